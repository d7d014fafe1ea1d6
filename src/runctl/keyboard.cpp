// keyboard.cpp: the keyboard's buffer and monitor, made for the session's terminal.
#include "runctl/keyboard.h"

#include "platform/terminal.h"

namespace equalg::runctl {

Keyboard::Keyboard(platform::TerminalSession& terminal, core::Requests& requests,
                   const core::StepCheck& check)
    : keys_kept_(terminal.streams().input_is_terminal),
      buffer_(requests, check, [fd = terminal.keyboard_fd()] { platform::discard_input(fd); }) {
  if (!keys_kept_) buffer_.drop_all_keys();
  if (terminal.shown_screen() != nullptr) {
    buffer_.set_overflow_bell([&terminal] { terminal.bell(); });
  }
  if (terminal.keyboard_fd() >= 0) monitor_.emplace(terminal.keyboard_fd(), requests, buffer_);
}

void Keyboard::start() {
  if (monitor_) monitor_->start();
}

}  // namespace equalg::runctl
