// run_control.cpp: the fault report, the interruption, the pause, the printer-echo switch and
// the ending that every run goes through.
#include "runctl/run_control.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "runctl/step_check.h"

extern "C" const char __executable_start[];  // the linker's mark of the program's first byte

namespace equalg::runctl {

namespace {

// The run that raise_fault and step_check act on; set once by install().
RunControl* active_run = nullptr;

constexpr std::string_view kBreakText = "*Break*";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kNoLineNumber = "No line number in ";
constexpr auto kPauseBeforeKeyWait = std::chrono::milliseconds(200);

// Where the failing operation called raise_fault from, relative to the program's first byte.
[[gnu::noinline]] void on_fault(FaultCode code) {
  const auto from = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const auto base = reinterpret_cast<std::uintptr_t>(__executable_start);
  report_fault(*active_run, code, static_cast<std::uint32_t>(from - base));
}

void on_requests() { take_requests(*active_run); }

[[noreturn]] void ending(RunControl& run) {
  run.ending = true;
  console::ConsoleOutput& out = *run.out;
  if (run.stop_code != 0 && run.stdin_is_console && run.stdout_is_console &&
      run.key_wait != nullptr) {
    out.line_end();
    out.write_chars(kHitAnyKey);
    out.present();
    std::this_thread::sleep_for(kPauseBeforeKeyWait);
    run.key_wait->discard_typed_ahead();
    run.key_wait->wait_for_key();
    out.line_end();
  }
  out.present();
  if (run.restore_system) run.restore_system();
  run.exit_process(0);
  std::abort();  // exit_process does not return
}

[[noreturn]] void interrupt(RunControl& run) {
  run.ending = true;
  if (run.key_wait != nullptr) run.key_wait->discard_typed_ahead();
  run.stop_code = kBreakStopCode;
  run.out->set_printer_echo(false);  // the texts of the ending are not printed
  run.out->write_text(kBreakText);   // an item: the fit rule keeps it whole on one row
  ending(run);
}

}  // namespace

void install(RunControl& run) {
  active_run = &run;
  fault_handler = &on_fault;
  request_handler = &on_requests;
}

std::string_view fault_message(FaultCode code) {
  switch (code) {
    case FaultCode::kIllegalFunctionCall: return "Illegal function call";
    case FaultCode::kOverflow: return "Overflow";
    case FaultCode::kSubscriptOutOfRange: return "Subscript out of range";
    case FaultCode::kDivisionByZero: return "Division by zero";
    case FaultCode::kDeviceTimeout: return "Device timeout";
    case FaultCode::kDeviceFault: return "Device fault";
    case FaultCode::kOutOfPaper: return "Out of paper";
    case FaultCode::kDeviceIoError: return "Device I/O error";
    case FaultCode::kInputPastEndOfFile: return "Input past end of file";
    case FaultCode::kDeviceUnavailable: return "Device unavailable";
  }
  return "Device I/O error";
}

std::string fault_report(FaultCode code, NumberedLine line, std::uint32_t code_offset) {
  std::string report{fault_message(code)};
  report += " in line ";
  if (line == NumberedLine::kNone) {
    report += kNoLineNumber;
  } else {
    report += std::to_string(static_cast<unsigned>(line));
    report += " of ";
  }
  report += "module ";
  report += kModuleName;
  report += " at address ";
  std::array<char, 10> address{};
  std::snprintf(address.data(), address.size(), "%04X:%04X", (code_offset >> 16) & 0xFFFFu,
                code_offset & 0xFFFFu);
  report += address.data();
  return report;
}

void report_fault(RunControl& run, FaultCode code, std::uint32_t code_offset) {
  run.stop_code = static_cast<std::uint16_t>(code);
  run.ending = true;
  console::ConsoleOutput& out = *run.out;
  out.set_printer_echo(false);  // the report is not printed (and a failing printer stays out)
  out.line_end();
  out.write_chars(fault_report(code, current_line, code_offset));
  out.line_end();
  ending(run);
}

void end_run(RunControl& run) {
  run.stop_code = 0;
  ending(run);
}

namespace {

// In the ending only a break counts: the text of the ending may wait for a reader that never
// reads, and a second Ctrl+Break (or SIGINT) must still end the program.
void take_requests_while_ending(RunControl& run) {
  if ((pending_requests.exchange(0, std::memory_order_relaxed) & kBreakRequest) == 0) return;
  if (run.restore_system) run.restore_system();
  run.exit_process(0);
}

}  // namespace

void take_requests(RunControl& run) {
  if (run.ending) return take_requests_while_ending(run);
  for (;;) {
    const std::uint32_t bits = pending_requests.load(std::memory_order_relaxed);
    if ((bits & kEchoRequest) != 0) {
      pending_requests.fetch_and(~kEchoRequest, std::memory_order_relaxed);
      run.out->set_printer_echo(!run.out->printer_echo());
      continue;
    }
    if ((bits & kPauseRequest) != 0) {
      pending_requests.fetch_and(~kPauseRequest, std::memory_order_relaxed);
      paused.store(!paused.load(std::memory_order_relaxed), std::memory_order_relaxed);
      continue;
    }
    if ((bits & kBreakRequest) != 0) {
      pending_requests.fetch_and(~kBreakRequest, std::memory_order_relaxed);
      paused.store(false, std::memory_order_relaxed);
      interrupt(run);
    }
    if ((bits & kRepaintRequest) != 0) {
      pending_requests.fetch_and(~kRepaintRequest, std::memory_order_relaxed);
      if (run.repaint) run.repaint();
      continue;
    }
    if ((bits & kKeyboardGone) != 0) {
      // In a search or a pause no read will ever see the end: it ends the run here.
      pending_requests.fetch_and(~kKeyboardGone, std::memory_order_relaxed);
      paused.store(false, std::memory_order_relaxed);
      raise_fault(FaultCode::kInputPastEndOfFile);
    }
    if (!paused.load(std::memory_order_relaxed)) return;
    // Paused: nothing runs and nothing is written until a request changes it.
    if (run.wake_while_paused) {
      run.wake_while_paused();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

}  // namespace equalg::runctl
