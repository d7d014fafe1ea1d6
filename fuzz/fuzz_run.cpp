// fuzz_run.cpp: any bytes as a redirected standard input, through the whole program with both
// streams redirected: the console over a byte sink, the redirected keys over the bytes, the
// dialogue with a fixed clock, and the run control, whose process exit is a private exception
// caught here. Checks that every run ends (normally, by a fault report or by a break) with
// exit status 0 and that the output holds only the program's own texts, its numbers and the
// accepted lines.
//
// A run is bounded by a budget of steps (every step_check counts) and by a wall-clock budget;
// when either is spent a break is requested, as Ctrl+Break would, and the run ends with
// "*Break*". The step budget keeps runs reproducible; the clock is the backstop.
// Run: fuzz_run -max_len=4096 CORPUS_DIR (seeds: tests/transcripts/*.in)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/byte_sink.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/dialogue_texts.h"
#include "console/line_editor.h"
#include "console/redirected_keys.h"
#include "console/report_renderer.h"
#include "console/report_texts.h"
#include "core/fault.h"
#include "core/fault_report.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "core/step_check.h"
#include "dialogue/dialogue_driver.h"
#include "runctl/run_control.h"
#include "support/string_sink.h"

namespace {

using namespace equalg;
using core::FaultCode;
namespace report_texts = console::report_texts;

constexpr std::size_t kMaxInput = 4096;
constexpr long kStepBudget = 400'000;  // a few tenths of a second with the sanitizers
constexpr long kClockCheckEvery = 4096;
constexpr auto kTimeBudget = std::chrono::seconds(3);

// Kept in the request bits for the whole run so that every step_check takes the slow path
// and is counted; take_requests acts only on the bits it knows.
constexpr std::uint32_t kCountBit = 1u << 31;

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCtrlC = 3;

// The output of the run being checked, shown when a check fails.
std::string_view checked_output;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s\noutput (last 600 bytes):\n", what);
  const std::string_view tail = checked_output.substr(checked_output.size() -
                                                      std::min<std::size_t>(600, checked_output.size()));
  for (const char c : tail) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n' || (b >= 32 && b < 127)) {
      std::fputc(b, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", b);
    }
  }
  std::fputc('\n', stderr);
  std::abort();
}

// The exit of the process, thrown by the host's exit_process and caught by the target.
struct ProcessExit {
  int status;
};

// The program around the run, with both streams redirected: no terminal, no status, no
// keyboard; a pause (which redirected input cannot ask for) waits a moment.
struct RedirectedHost final : runctl::RunHost {
  void wait_while_paused() override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  void show_status() override {}
  void clear_status() override {}
  void repaint() override {}
  void restore_terminal() noexcept override {}
  void exit_process(int status, bool /*output_abandoned*/) override {
    throw ProcessExit{status};
  }
};

// What one run consumed and whether the budget stopped it.
struct RunLog {
  runctl::RunControl* run = nullptr;
  core::Requests requests;
  long steps = 0;
  bool budget_spent = false;
  std::chrono::steady_clock::time_point deadline;
  std::size_t bytes_read = 0;
  bool input_ended = false;
  bool ctrl_c_read = false;
  long lines_accepted = 0;  // carriage returns, and line feeds not right after one
};

void counted_step(void* owner) {
  RunLog& log = *static_cast<RunLog*>(owner);
  ++log.steps;
  if (!log.budget_spent &&
      (log.steps >= kStepBudget ||
       (log.steps % kClockCheckEvery == 0 && std::chrono::steady_clock::now() > log.deadline))) {
    log.budget_spent = true;
    log.requests.post(core::kBreakRequest);
  }
  if ((log.requests.pending.load(std::memory_order_relaxed) & ~kCountBit) != 0) {
    runctl::take_requests(*log.run);
  }
}

// The texts the program writes on its own, apart from numbers and the accepted lines.
using console::refusals::kOverflow;
using console::refusals::kRedoFromStart;
using console::refusals::kTypeMismatch;
using core::kBreakText;
constexpr std::string_view kCoefficientPrompt = "a(";
constexpr std::string_view kQuestionMark = "? ";
constexpr std::string_view kClosingPrompt = " ? ";
constexpr std::string_view kNumberAlphabet = "0123456789.D+- ";
constexpr std::string_view kAddressAlphabet = "0123456789ABCDEF:";

constexpr std::array kWholeLines = {
    std::string_view{}, console::dialogue_texts::kTitle, console::dialogue_texts::kFormula,
    console::dialogue_texts::kAttention, console::dialogue_texts::kAttention2,
    console::dialogue_texts::kDegreeAboveOne, console::dialogue_texts::kDegreeTooHigh,
    console::dialogue_texts::kDegreeNotWhole, console::dialogue_texts::kCoefficientsHeading,
    console::dialogue_texts::kLeadingNotZero, console::dialogue_texts::kAnotherEquation,
    console::dialogue_texts::kOrLeave, kRedoFromStart, kOverflow, kTypeMismatch,
    report_texts::kVerificationHeading,
};

// Lines that begin with a prompt: the text typed there follows it.
constexpr std::array kPromptStarts = {
    console::dialogue_texts::kDegreePrompt, kCoefficientPrompt, kQuestionMark, kClosingPrompt,
};

// Lines that begin with a fixed text and go on with numbers.
constexpr std::array kNumberLineStarts = {
    report_texts::kResultsBefore, report_texts::kTimeBefore, report_texts::kRootBefore,
    report_texts::kResidualBefore,
};

constexpr std::array kFaults = {
    FaultCode::kIllegalFunctionCall, FaultCode::kOverflow, FaultCode::kDivisionByZero,
    FaultCode::kInputPastEndOfFile,
};

bool starts_with_any(std::string_view line, auto const& starts) {
  return std::any_of(starts.begin(), starts.end(),
                     [line](std::string_view s) { return line.starts_with(s); });
}

bool is_rule(std::string_view line, char c, std::size_t length) {
  return line.size() == length && line.find_first_not_of(c) == std::string_view::npos;
}

// "MESSAGE in line N of module TANVERIL at address SSSS:OOOO", N one of the numbered lines.
bool is_fault_report(std::string_view line, FaultCode code) {
  std::string_view rest = line;
  const std::string_view message = core::fault_text(code);
  if (!rest.starts_with(message)) return false;
  rest.remove_prefix(message.size());
  bool numbered = false;
  for (const char* n : {"130", "555", "100", "110", "120"}) {
    const std::string head = std::string(" in line ") + n + " of module TANVERIL at address ";
    if (rest.starts_with(head)) {
      rest.remove_prefix(head.size());
      numbered = true;
    }
  }
  if (!numbered || rest.size() != 9 || rest[4] != ':') return false;
  return rest.find_first_not_of(kAddressAlphabet) == std::string_view::npos;
}

bool is_program_line(std::string_view line) {
  return std::find(kWholeLines.begin(), kWholeLines.end(), line) != kWholeLines.end() ||
         is_rule(line, '-', report_texts::kRuleLength) ||
         is_rule(line, '=', console::dialogue_texts::kDoubleRuleLength) ||
         starts_with_any(line, kPromptStarts) || starts_with_any(line, kNumberLineStarts) ||
         std::any_of(kFaults.begin(), kFaults.end(),
                     [line](FaultCode c) { return is_fault_report(line, c); });
}

// Every byte the program's own texts and numbers can hold.
std::array<bool, 256> program_bytes() {
  std::array<bool, 256> allowed{};
  const auto allow = [&allowed](std::string_view text) {
    for (const char c : text) allowed[static_cast<std::uint8_t>(c)] = true;
  };
  for (const std::string_view text : kWholeLines) allow(text);
  for (const std::string_view text : kPromptStarts) allow(text);
  for (const std::string_view text : kNumberLineStarts) allow(text);
  for (const FaultCode code : kFaults) allow(runctl::fault_report(code, core::NumberedLine::kEntry, 0));
  for (const std::string_view text :
       {report_texts::kResultsAfter, report_texts::kTimeAfter, report_texts::kRootAfter,
        report_texts::kRootPlusI, report_texts::kRootMinusI, report_texts::kResidualAfter,
        report_texts::kResidualPlusI, report_texts::kResidualMinusI}) {
    allow(text);
  }
  allow(kBreakText);
  allow(kNumberAlphabet);
  allow(kAddressAlphabet);
  allow("-=\r\n");
  return allowed;
}

void check_output(std::string_view out, const std::array<bool, 256>& allowed,
                  const RunLog& log, std::uint16_t stop_code) {
  checked_output = out;
  for (const char c : out) {
    check(allowed[static_cast<std::uint8_t>(c)], "a byte neither in the texts nor typed");
  }

  // Lines end in CR LF: no CR or LF anywhere else.
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  for (std::size_t at = out.find_first_of("\r\n"); at != std::string_view::npos;
       at = out.find_first_of("\r\n", from)) {
    check(out[at] == '\r' && at + 1 < out.size() && out[at + 1] == '\n',
          "a CR or LF that is not a CR LF line end");
    lines.push_back(out.substr(from, at - from));
    from = at + 2;
  }
  const std::string_view open_line = out.substr(from);  // text after the last line end

  long prompts = 0;
  for (const std::string_view line : lines) {
    check(is_program_line(line), "a line that is not the program's");
    const bool whole = std::find(kWholeLines.begin(), kWholeLines.end(), line) != kWholeLines.end();
    if (!whole && starts_with_any(line, kPromptStarts)) ++prompts;  // the formula begins "a("
  }
  // Every prompt but the one the run may have ended at is answered by an accepted line.
  check(prompts <= log.lines_accepted + 1, "more prompts than lines typed");

  // How the run ended.
  check(!lines.empty(), "no line at all");
  if (stop_code == 0) {
    check(open_line.empty(), "normal end: an open line");
    check(lines.back().starts_with(kClosingPrompt), "normal end not after the closing question");
  } else if (stop_code == runctl::kBreakStopCode) {
    check(log.budget_spent || log.ctrl_c_read, "a break that nobody asked for");
    // "*Break*" at the cursor: at the start of a line, or after a prompt or a part of a line.
    check(open_line.ends_with(kBreakText), "break: *Break* is not the end of the output");
    const std::string_view before = open_line.substr(0, open_line.size() - kBreakText.size());
    check(before.empty() || starts_with_any(before, kPromptStarts) ||
              starts_with_any(before, kNumberLineStarts),
          "break: *Break* after a text that is not a line start");
  } else {
    const auto code = static_cast<FaultCode>(stop_code);
    check(std::find(kFaults.begin(), kFaults.end(), code) != kFaults.end(),
          "a fault that redirected streams cannot meet");
    check(open_line.empty(), "fault: the report line is not ended");
    check(is_fault_report(lines.back(), code), "fault: the last line is not the report");
    if (code == FaultCode::kInputPastEndOfFile) {
      check(log.input_ended, "end of file reported before the input ended");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  static const std::array<bool, 256> kProgramBytes = program_bytes();

  RunLog log;
  log.requests.pending.store(kCountBit);
  const core::StepCheck step_check(log.requests, &counted_step, &log);
  log.deadline = std::chrono::steady_clock::now() + kTimeBudget;
  std::array<bool, 256> allowed = kProgramBytes;

  test_support::StringSink sink;
  console::ConsoleOutput out(sink);
  bool after_carriage_return = false;
  console::RedirectedKeys keys([&]() -> int {
    step_check();
    if (log.bytes_read == size) {
      log.input_ended = true;
      return -1;
    }
    const std::uint8_t byte = data[log.bytes_read++];
    if (byte == kCarriageReturn || (byte == kLineFeed && !after_carriage_return)) {
      ++log.lines_accepted;
    }
    after_carriage_return = byte == kCarriageReturn;
    if (byte == kCtrlC) log.ctrl_c_read = true;
    if (console::is_placeable(byte)) allowed[byte] = true;
    return byte;
  });
  RedirectedHost host;
  runctl::RunControl run{.out = &out, .requests = &log.requests, .host = &host};
  log.run = &run;
  console::ConsoleInput in(out, keys, nullptr, nullptr, [&run] { runctl::interrupt_now(run); });

  core::SolveState state;
  console::ReportRenderer report(out);
  core::SolveContext ctx{step_check, &report};
  float now = 36000.5F;
  dialogue::DialogueDriver driver{state, ctx, out, in, run, [&now] { return now += 0.25F; }};
  int status = -1;
  try {
    dialogue::run_dialogue(driver);
  } catch (const ProcessExit& exit) {
    status = exit.status;
  }

  checked_output = sink.bytes;
  check(status == 0, "exit status not 0");
  check_output(sink.bytes, allowed, log, run.stop_code);
  return 0;
}
