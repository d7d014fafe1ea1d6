// keyboard.h: the keyboard of a run: the buffer of the keys let through, and the monitor that
// reads the session's terminal into it on a thread of its own.
#pragma once

#include <optional>

#include "core/step_check.h"
#include "platform/terminal_session.h"
#include "runctl/keyboard_buffer.h"
#include "runctl/keyboard_monitor.h"

namespace equalg::runctl {

class Keyboard {
 public:
  // Watches terminal's keyboard, if it has one; its keys go to the input lines only when
  // standard input is that keyboard (else only the requests count). A full buffer's bell rings
  // on the screen that shows the typed lines.
  Keyboard(platform::TerminalSession& terminal, core::Requests& requests,
           const core::StepCheck& check);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The monitor reads the terminal from now on, until the process ends.
  void start();

  KeyboardBuffer& buffer() { return buffer_; }
  // The closing key wait; null unless standard input is the keyboard.
  ClosingKeyWait* closing_key_wait() { return keys_kept_ ? &buffer_ : nullptr; }
  // Sleeps until a request or a key arrives, or a short time has passed (the pause).
  void wait_a_little() { buffer_.wait_a_little(); }

 private:
  bool keys_kept_;
  KeyboardBuffer buffer_;
  std::optional<KeyboardMonitor> monitor_;  // after the buffer: stopped before it goes
};

}  // namespace equalg::runctl
