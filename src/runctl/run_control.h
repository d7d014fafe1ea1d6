// run_control.h: how a run ends (normally, by a fault, by the user) and what the user's
// interruption, pause and printer-echo requests do when step_check takes them.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_output.h"
#include "core/fault.h"
#include "core/numbered_line.h"
#include "core/step_check.h"
#include "runctl/run_clock.h"

namespace equalg::runctl {

// Waits for the one key of the closing key wait, after throwing away keys typed ahead.
struct ClosingKeyWait {
  virtual ~ClosingKeyWait() = default;
  virtual void discard_typed_ahead() = 0;
  virtual void wait_for_key() = 0;  // Shift, Ctrl, Alt and the lock keys alone do not count
};

// What a run's requests and its ending ask of the program around them: the program's parts
// (its terminal, keyboard, status display and streams) behind one object, which main makes.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // One short wait of a pause: held output written, then until a request or a key comes, or a
  // short while has passed.
  virtual void wait_while_paused() = 0;
  // The status of a long search is due (kStatusRequest).
  virtual void show_status() = 0;
  // The status put away, and none after it: before anything of an ending shows.
  virtual void clear_status() = 0;
  // The screen drawn whole again (kRepaintRequest: the terminal was resized or continued).
  virtual void repaint() = 0;
  // The terminal's modes given back for good, before the process ends.
  virtual void restore_terminal() noexcept = 0;
  // Ends the process with status, and does not return (a table's host throws); held output is
  // written first unless the user gave up on it (a second break while the ending waited).
  virtual void exit_process(int status, bool output_abandoned) = 0;
};

struct RunControl {
  std::uint16_t stop_code = 0;  // 0 running or normal end; the message number; 0x800D break
  bool ending = false;          // the ending has begun: a further break ends the process
  bool output_abandoned = false;  // that break came: output still held is not waited for
  bool stdin_is_console = false;
  bool stdout_is_console = false;
  console::ConsoleOutput* out = nullptr;
  core::Requests* requests = nullptr;  // the keyboard monitor, the signals and the ticker post here
  ClosingKeyWait* key_wait = nullptr;  // null when there is no keyboard
  RunHost* host = nullptr;
  const RunClock* clock = &steady_clock();  // for the brief pause before the closing key wait
};

inline constexpr std::uint16_t kBreakStopCode = 0x800D;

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
