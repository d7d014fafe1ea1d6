// The fault report, the order in which requests are taken, the pause, and the endings.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "runctl/keyboard_monitor.h"
#include "runctl/run_control.h"
#include "core/step_check.h"
#include "support/manual_clock.h"
#include "support/string_sink.h"

extern "C" const char __executable_start[];  // the linker's mark of the program's first byte

namespace equalg::runctl {
namespace {

using core::FaultCode;
using core::kBreakRequest;
using core::kEchoRequest;
using core::kPauseRequest;
using core::NumberedLine;

using console::Key;
using console::KeyName;

struct ProcessExit {
  int status;
};

// The program around the run, recorded: what the run control asked of it, in order, and an
// exit that throws, so that an ending can be inspected.
struct RecordingHost final : RunHost {
  explicit RecordingHost(const std::string& output) : output(output) {}
  const std::string& output;  // the run's output so far
  std::vector<std::string> calls;
  std::function<void()> while_paused = [] {};
  std::optional<std::string> output_when_status_cleared;  // at the first clear

  void wait_while_paused() override {
    calls.emplace_back("wait");
    while_paused();
  }
  void show_status() override { calls.emplace_back("status"); }
  void clear_status() override {
    calls.emplace_back("clear status");
    if (!output_when_status_cleared) output_when_status_cleared = output;
  }
  void repaint() override { calls.emplace_back("repaint"); }
  void restore_terminal() noexcept override { calls.emplace_back("restore"); }
  void exit_process(int status, bool output_abandoned) override {
    calls.emplace_back(output_abandoned ? "exit, output abandoned" : "exit");
    throw ProcessExit{status};
  }
};

// The closing key wait, recorded with the clock's time of each call.
struct RecordingKeyWait final : ClosingKeyWait {
  explicit RecordingKeyWait(const RunClock& clock) : clock(clock) {}
  const RunClock& clock;
  std::vector<std::pair<std::string, RunClock::Time>> calls;
  void discard_typed_ahead() override { calls.emplace_back("discard", clock.now()); }
  void wait_for_key() override { calls.emplace_back("wait for key", clock.now()); }
};

// A run over a redirected stream.
struct RunFixture : ::testing::Test {
  test_support::StringSink stream;
  console::ConsoleOutput out{stream};
  core::Requests requests;
  RecordingHost host{stream.bytes};
  test_support::ManualClock clock;
  RunControl run{.out = &out, .requests = &requests, .host = &host, .clock = &clock};

  void post_request(core::RequestBit bit) { requests.post(bit); }
  void ctrl_break_pressed() { requests.ctrl_break_pressed(); }
};

using Calls = std::vector<std::string>;

// The way out of every ending: the terminal given back, then the exit, held output written.
void expect_restored_then_exited(const Calls& calls) {
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "restore");
  EXPECT_EQ(calls.back(), "exit");
}

TEST(FaultReport, NamesMessageLineModuleAndAddress) {
  struct Case {
    FaultCode code;
    NumberedLine line;
    std::uint32_t offset;
    std::string_view text;
  };
  const Case cases[] = {
      {FaultCode::kDivisionByZero, NumberedLine::kReport, 0x00012AB4,
       "Division by zero in line 120 of module TANVERIL at address 0001:2AB4"},
      {FaultCode::kSubscriptOutOfRange, NumberedLine::kIterate, 0x0,
       "Subscript out of range in line 110 of module TANVERIL at address 0000:0000"},
      {FaultCode::kInputPastEndOfFile, NumberedLine::kEntry, 0xFFFFFFFF,
       "Input past end of file in line 130 of module TANVERIL at address FFFF:FFFF"},
      {FaultCode::kOverflow, NumberedLine::kSetup, 0x10,
       "Overflow in line 555 of module TANVERIL at address 0000:0010"},
      {FaultCode::kIllegalFunctionCall, NumberedLine::kNextRow, 0x10,
       "Illegal function call in line 100 of module TANVERIL at address 0000:0010"},
      {FaultCode::kDeviceIoError, NumberedLine::kNone, 0x10,
       "Device I/O error in line No line number in module TANVERIL at address 0000:0010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fault_report(c.code, c.line, c.offset), c.text);
  }
}

TEST_F(RunFixture, FaultOverRedirectedStreamsEndsTheLineAndDoesNotWaitForAKey) {
  out.write_text("x(");
  const auto base = reinterpret_cast<std::uintptr_t>(__executable_start);
  try {
    // Never returns: the fixture's exit_process throws, and after it report_fault aborts.
    report_fault(run, core::Fault{FaultCode::kDivisionByZero, base + 0x1234},
                 NumberedLine::kReport);
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(stream.bytes,
            "x(\r\nDivision by zero in line 120 of module TANVERIL at address 0000:1234\r\n");
  EXPECT_EQ(run.stop_code, 11);
  EXPECT_EQ(host.output_when_status_cleared, "x(") << "the status goes before the report";
  expect_restored_then_exited(host.calls);
}

TEST_F(RunFixture, EchoRequestsToggleThePrinterEchoEachTime) {
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_TRUE(out.printer_echo());
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_FALSE(out.printer_echo());
  EXPECT_EQ(requests.pending.load(), 0u);
}

TEST_F(RunFixture, EchoIsTakenBeforeAPause) {
  bool echo_during_pause = false;
  host.while_paused = [&] {
    echo_during_pause = out.printer_echo();
    post_request(kPauseRequest);  // resume
  };
  post_request(kPauseRequest);
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_TRUE(echo_during_pause);
  EXPECT_FALSE(requests.paused.load());
}

TEST_F(RunFixture, BreakWritesTheTextAtTheCursorAndEndsWithStatusZero) {
  out.write_text("INTRODURRE il GRADO dell'EQUAZIONE:");
  post_request(kBreakRequest);
  try {
    take_requests(run);
    FAIL() << "the break returned";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(stream.bytes, "INTRODURRE il GRADO dell'EQUAZIONE:*Break*");
  EXPECT_EQ(run.stop_code, kBreakStopCode);
  EXPECT_EQ(host.output_when_status_cleared, "INTRODURRE il GRADO dell'EQUAZIONE:")
      << "the status goes before *Break*";
  expect_restored_then_exited(host.calls);
}

TEST_F(RunFixture, BreakWhilePausedResumesInsteadOfStopping) {
  int checks_while_paused = 0;
  host.while_paused = [&] {
    ++checks_while_paused;
    if (checks_while_paused == 3) ctrl_break_pressed();  // the key arrives during the pause
  };
  post_request(kPauseRequest);
  take_requests(run);  // returns only when the pause has ended
  EXPECT_EQ(checks_while_paused, 3);
  EXPECT_FALSE(requests.paused.load());
  EXPECT_EQ(stream.bytes, "");
}

// Standard input and output the console: the ending writes its prompt, pauses briefly, and
// only then throws away the keys typed ahead, so a key typed during the pause does not count.
TEST_F(RunFixture, AtTheConsoleABreakWaitsForAKeyTypedAfterTheBriefPause) {
  RecordingKeyWait keyboard(clock);
  run.stdin_is_console = true;
  run.stdout_is_console = true;
  run.key_wait = &keyboard;
  const RunClock::Time start = clock.now();
  out.write_text("x(");
  post_request(kBreakRequest);
  EXPECT_THROW(take_requests(run), ProcessExit);
  EXPECT_EQ(stream.bytes, "x(*Break*\r\nHit any key to return to system\r\n");
  EXPECT_EQ(clock.slept(), std::chrono::milliseconds(200));
  const std::vector<std::pair<std::string, RunClock::Time>> want = {
      {"discard", start},  // the break itself throws the keys typed ahead away
      {"discard", start + std::chrono::milliseconds(200)},
      {"wait for key", start + std::chrono::milliseconds(200)},
  };
  EXPECT_EQ(keyboard.calls, want);
  expect_restored_then_exited(host.calls);
}

// A repaint asked for during a pause (the terminal resized) is drawn while the pause goes on.
TEST_F(RunFixture, StatusAndRepaintRequestsReachTheProgramAlsoWhilePaused) {
  post_request(core::kStatusRequest);
  post_request(core::kRepaintRequest);
  take_requests(run);
  EXPECT_EQ(host.calls, (Calls{"status", "repaint"}));
  host.calls.clear();
  int waits = 0;
  host.while_paused = [&] { post_request(++waits == 1 ? core::kRepaintRequest : kPauseRequest); };
  post_request(kPauseRequest);
  take_requests(run);
  EXPECT_EQ(host.calls, (Calls{"wait", "repaint", "wait"}));
  EXPECT_FALSE(requests.paused.load());
}

// Once the ending has begun its text may wait for a reader that never reads: a request other
// than a break is dropped, and a break ends the process at once, not waiting for the output.
TEST_F(RunFixture, InTheEndingOnlyABreakCountsAndItAbandonsTheOutput) {
  run.ending = true;
  post_request(kEchoRequest);
  take_requests(run);
  EXPECT_FALSE(out.printer_echo());
  EXPECT_EQ(requests.pending.load(), 0u);
  EXPECT_TRUE(host.calls.empty());
  post_request(kBreakRequest);
  EXPECT_THROW(take_requests(run), ProcessExit);
  EXPECT_EQ(host.calls, (Calls{"restore", "exit, output abandoned"}));
}

TEST_F(RunFixture, NormalEndWritesNothing) {
  out.write_text("answer", true);
  EXPECT_THROW(end_run(run), ProcessExit);
  EXPECT_EQ(stream.bytes, "answer\r\n");
  EXPECT_EQ(run.stop_code, 0);
}

TEST_F(RunFixture, MonitorRules) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  monitor_key(Key{std::uint8_t{'a'}}, requests, buffer);
  monitor_key(Key{KeyName::kCtrlPrintScreen}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kEchoRequest);
  monitor_key(Key{KeyName::kPause}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  requests.paused.store(true);
  monitor_key(Key{KeyName::kInsert}, requests, buffer);  // swallowed, the pause goes on
  monitor_key(Key{KeyName::kShift}, requests, buffer);   // passed on, the pause goes on
  EXPECT_EQ(requests.pending.load(), 0u);
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);  // resumes
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  monitor_key(Key{std::uint8_t{'z'}}, requests, buffer);  // resumes and is swallowed
  EXPECT_EQ(requests.pending.exchange(0), kPauseRequest);
  requests.paused.store(false);
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kBreakRequest);

  std::vector<Key> queued;
  while (buffer.key_waiting()) queued.push_back(*buffer.next_key());
  const std::vector<Key> expected{Key{std::uint8_t{'a'}}, Key{KeyName::kCtrlPrintScreen},
                                  Key{KeyName::kShift}};
  EXPECT_EQ(queued, expected);
}

TEST_F(RunFixture, AClosedKeyboardEndsTheInputAfterItsKeys) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  buffer.push(Key{std::uint8_t{'7'}});
  buffer.close();  // the terminal has gone
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'7'}}));
  EXPECT_EQ(buffer.next_key(), std::nullopt) << "no key will come: the input ends";
  buffer.wait_for_key();  // returns at once instead of waiting for ever
}

// Keys the monitor read before a discard but pushes after it were typed ahead too: dropped.
TEST_F(RunFixture, KeysReadBeforeADiscardAreDiscardedWithIt) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  buffer.begin_batch();
  buffer.discard_typed_ahead();
  EXPECT_TRUE(buffer.batch_discarded());
  buffer.push(Key{std::uint8_t{'a'}});
  EXPECT_FALSE(buffer.key_waiting()) << "read before the discard";
  buffer.begin_batch();
  EXPECT_FALSE(buffer.batch_discarded());
  buffer.push(Key{std::uint8_t{'b'}});
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'b'}})) << "read after it";
}

// A paste larger than the buffer: the keys past the bound are dropped with one bell, rung in
// the program's flow when the input next reads; Ctrl+Break still acts.
TEST_F(RunFixture, AFullKeyboardBufferDropsKeysWithOneBell) {
  KeyboardBuffer buffer(requests, core::StepCheck{});
  int bells = 0;
  buffer.set_overflow_bell([&bells] { ++bells; });
  for (std::size_t i = 0; i < KeyboardBuffer::kCapacity + 1000; ++i) {
    monitor_key(Key{std::uint8_t{'1'}}, requests, buffer);
  }
  monitor_key(Key{KeyName::kCtrlBreak}, requests, buffer);
  EXPECT_EQ(requests.pending.exchange(0), kBreakRequest) << "Ctrl+Break is never dropped";
  std::size_t taken = 0;
  while (buffer.key_waiting()) {
    buffer.next_key();
    ++taken;
  }
  EXPECT_EQ(taken, KeyboardBuffer::kCapacity);
  EXPECT_EQ(bells, 1) << "one bell for all the keys dropped";
  buffer.push(Key{std::uint8_t{'2'}});
  EXPECT_EQ(buffer.next_key(), std::optional<Key>(Key{std::uint8_t{'2'}})) << "room again";
  EXPECT_EQ(bells, 1);
}

}  // namespace
}  // namespace equalg::runctl
