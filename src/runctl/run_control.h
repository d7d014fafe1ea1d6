// run_control.h: how a run ends (normally, by a fault, by the user) and what the user's
// interruption, pause and printer-echo requests do when step_check takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console_output.h"
#include "runctl/fault.h"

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
  bool stdin_is_console = false;
  bool stdout_is_console = false;
  console::ConsoleOutput* out = nullptr;
  ClosingKeyWait* key_wait = nullptr;          // null when there is no keyboard
  std::function<void()> wake_while_paused;     // called between the checks of a pause
  std::function<void()> repaint;               // draws the screen again (a repaint request)
  std::function<void()> restore_system;        // terminal modes and signal handling back
  std::function<void(int)> exit_process;       // ends the process with the status
};

inline constexpr std::uint16_t kBreakStopCode = 0x800D;
inline constexpr std::string_view kModuleName = "TANVERIL";

// Makes run the target of raise_fault and of step_check's requests for the rest of the run.
void install(RunControl& run);

[[noreturn]] void end_run(RunControl& run);
[[noreturn]] void report_fault(RunControl& run, FaultCode code, std::uint32_t code_offset);

// The report line: message, numbered line, module and the address SSSS:OOOO.
std::string fault_report(FaultCode code, NumberedLine line, std::uint32_t code_offset);
std::string_view fault_message(FaultCode code);

// step_check's slow path: takes the pending requests in the order echo, pause, break; then a
// repaint, and the keyboard's terminal gone, which ends the run as the end of input does.
void take_requests(RunControl& run);

}  // namespace equalg::runctl
