// program_host.h: the program's parts as the run control asks for them: the terminal's repaint
// and restore, the keyboard's short wait, the status display, the held output and the exit.
#pragma once

#include <cstdlib>

#include "console/buffered_sink.h"
#include "platform/terminal_session.h"
#include "runctl/keyboard.h"
#include "runctl/run_control.h"
#include "runctl/status_display.h"

namespace equalg::dialogue {

class ProgramHost final : public runctl::RunHost {
 public:
  ProgramHost(platform::TerminalSession& terminal, runctl::Keyboard& keyboard,
              runctl::SearchStatusDisplay& status, console::BufferedSink& output)
      : terminal_(terminal), keyboard_(keyboard), status_(status), output_(output) {}

  void wait_while_paused() override {
    output_.flush();
    keyboard_.wait_a_little();
  }
  void show_status() override { status_.show(); }
  void clear_status() override { status_.clear(); }
  void repaint() override { terminal_.repaint(); }
  void restore_terminal() noexcept override { terminal_.restore(); }
  void exit_process(int status, bool output_abandoned) override {
    if (!output_abandoned) output_.flush();
    std::_Exit(status);
  }

 private:
  platform::TerminalSession& terminal_;
  runctl::Keyboard& keyboard_;
  runctl::SearchStatusDisplay& status_;
  console::BufferedSink& output_;
};

}  // namespace equalg::dialogue
