// run_control.h: how a run ends (normally, by a fault, by the user) and what the user's
// interruption, pause and printer-echo requests do when step_check takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console_output.h"
#include "core/fault.h"
#include "core/numbered_line.h"
#include "core/step_check.h"

namespace equalg::runctl {

// Waits for the one key of the closing key wait, after throwing away keys typed ahead.
struct ClosingKeyWait {
  virtual ~ClosingKeyWait() = default;
  virtual void discard_typed_ahead() = 0;
  virtual void wait_for_key() = 0;  // Shift, Ctrl, Alt and the lock keys alone do not count
};

struct RunControl {
  std::uint16_t stop_code = 0;  // 0 running or normal end; the message number; 0x800D break
  bool ending = false;          // the ending has begun: a further break ends the process
  bool output_abandoned = false;  // that break came: output still held is not waited for
  bool stdin_is_console = false;
  bool stdout_is_console = false;
  console::ConsoleOutput* out = nullptr;
  core::Requests* requests = nullptr;          // the keyboard monitor and SIGINT post here
  ClosingKeyWait* key_wait = nullptr;          // null when there is no keyboard
  std::function<void()> wake_while_paused;     // called between the checks of a pause
  std::function<void()> show_status;           // the status of a long search, when it is due
  std::function<void()> clear_status;          // put away before anything of an ending shows
  std::function<void()> repaint;               // draws the screen again (a repaint request)
  std::function<void()> restore_system;        // terminal modes and signal handling back
  std::function<void(int)> exit_process;       // ends the process with the status
};

inline constexpr std::uint16_t kBreakStopCode = 0x800D;
inline constexpr std::string_view kModuleName = "TANVERIL";

// The run's step_check: one load of run.requests; take_requests when any is pending.
core::StepCheck step_check_of(RunControl& run);

[[noreturn]] void end_run(RunControl& run);
// The fault report of fault, met in the step that numbered line covers, then the ending.
[[noreturn]] void report_fault(RunControl& run, const core::Fault& fault, core::NumberedLine line);

// The report line: message, numbered line, module and the address SSSS:OOOO.
std::string fault_report(core::FaultCode code, core::NumberedLine line, std::uint32_t code_offset);

// step_check's slow path: takes the pending requests in the order echo, pause, break; then a
// repaint, and the keyboard's terminal gone, which ends the run as the end of input does.
void take_requests(RunControl& run);

// Ctrl+C or Ctrl+Break typed in an input line: the break is taken at once.
[[noreturn]] void interrupt_now(RunControl& run);

}  // namespace equalg::runctl
