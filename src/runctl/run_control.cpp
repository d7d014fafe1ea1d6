// run_control.cpp: the fault report, the interruption, the pause, the printer-echo switch and
// the ending that every run goes through.
#include "runctl/run_control.h"

#include <chrono>
#include <cstdlib>

#include "core/fault_report.h"

extern "C" const char __executable_start[];  // the linker's mark of the program's first byte

namespace equalg::runctl {

namespace {

using core::FaultCode;
using core::NumberedLine;

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr auto kPauseBeforeKeyWait = std::chrono::milliseconds(200);

void on_requests(void* run) { take_requests(*static_cast<RunControl*>(run)); }

[[noreturn]] void ending(RunControl& run) {
  run.ending = true;
  run.host->clear_status();
  console::ConsoleOutput& out = *run.out;
  if (run.stop_code != 0 && run.stdin_is_console && run.stdout_is_console &&
      run.key_wait != nullptr) {
    out.line_end();
    out.write_chars(kHitAnyKey);
    out.present();
    run.clock->sleep_for(kPauseBeforeKeyWait);
    run.key_wait->discard_typed_ahead();
    run.key_wait->wait_for_key();
    out.line_end();
  }
  out.present();
  run.host->restore_terminal();
  run.host->exit_process(0, run.output_abandoned);
  std::abort();  // exit_process does not return
}

[[noreturn]] void interrupt(RunControl& run) {
  run.ending = true;
  if (run.key_wait != nullptr) run.key_wait->discard_typed_ahead();
  run.stop_code = kBreakStopCode;
  run.host->clear_status();
  run.out->set_printer_echo(false);  // the texts of the ending are not printed
  run.out->write_text(core::kBreakText);   // an item: the fit rule keeps it whole on one row
  ending(run);
}

}  // namespace

core::StepCheck step_check_of(RunControl& run) {
  return {*run.requests, &on_requests, &run};
}

std::string fault_report(FaultCode code, NumberedLine line, std::uint32_t code_offset) {
  return core::fault_report_line(code, line, core::code_address(code_offset));
}

void report_fault(RunControl& run, const core::Fault& fault, NumberedLine line) {
  run.stop_code = static_cast<std::uint16_t>(fault.code);
  run.ending = true;
  // Where the failing operation called raise_fault from, relative to the program's first byte.
  const auto base = reinterpret_cast<std::uintptr_t>(__executable_start);
  const auto code_offset = static_cast<std::uint32_t>(fault.return_address - base);
  run.host->clear_status();
  console::ConsoleOutput& out = *run.out;
  out.set_printer_echo(false);  // the report is not printed (and a failing printer stays out)
  out.line_end();
  out.write_chars(fault_report(fault.code, line, code_offset));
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
  if ((run.requests->pending.exchange(0, std::memory_order_relaxed) & core::kBreakRequest) == 0) {
    return;
  }
  run.output_abandoned = true;
  run.host->restore_terminal();
  run.host->exit_process(0, run.output_abandoned);
}

}  // namespace

void take_requests(RunControl& run) {
  if (run.ending) return take_requests_while_ending(run);
  core::Requests& requests = *run.requests;
  for (;;) {
    const std::uint32_t bits = requests.pending.load(std::memory_order_relaxed);
    if ((bits & core::kEchoRequest) != 0) {
      requests.take(core::kEchoRequest);
      run.out->set_printer_echo(!run.out->printer_echo());
      continue;
    }
    if ((bits & core::kPauseRequest) != 0) {
      requests.take(core::kPauseRequest);
      requests.paused.store(!requests.paused.load(std::memory_order_relaxed),
                            std::memory_order_relaxed);
      continue;
    }
    if ((bits & core::kBreakRequest) != 0) {
      requests.take(core::kBreakRequest);
      requests.paused.store(false, std::memory_order_relaxed);
      interrupt(run);
    }
    if (requests.take(core::kStatusRequest)) run.host->show_status();
    if (requests.take(core::kRepaintRequest)) {
      run.host->repaint();
      continue;
    }
    if (requests.take(core::kKeyboardGone)) {
      // In a search or a pause no read will ever see the end: it ends the run here.
      requests.paused.store(false, std::memory_order_relaxed);
      core::raise_fault(FaultCode::kInputPastEndOfFile);
    }
    // No other request is posted in the program; one that is would only cost a pass here.
    requests.take(core::kPollRequest);
    if (!requests.paused.load(std::memory_order_relaxed)) return;
    // Paused: nothing runs and nothing is written until a request changes it.
    run.host->wait_while_paused();
  }
}

void interrupt_now(RunControl& run) {
  run.requests->post(core::kBreakRequest);
  take_requests(run);
  std::abort();  // not reached: the break ends the run
}

}  // namespace equalg::runctl
