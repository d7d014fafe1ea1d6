// terminal_session.h: the terminal of one run: which standard streams are it, the screen the
// program draws on (its model, the renderer, the locale's glyphs), raw mode on the keyboard it
// watches, the repaint after a resize or a continue, and where a long search's status shows.
#pragma once

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "console/console_output.h"
#include "console/screen_model.h"
#include "core/step_check.h"
#include "platform/charset.h"
#include "platform/renderer.h"
#include "platform/status_line.h"
#include "platform/terminal.h"

namespace equalg::platform {

// The standard streams, and which of them are the terminal: tested once, at start.
struct ConsoleStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int error = STDERR_FILENO;
  bool input_is_terminal = false;   // standard input is the keyboard
  bool output_is_terminal = false;  // standard output is the screen
};
ConsoleStreams standard_streams();

class TerminalSession : public console::ScreenPresenter {
 public:
  // Decides where the program draws and which keyboard it watches, and switches that keyboard
  // to raw mode: standard output's screen, or the terminal opened afresh when only standard
  // output is redirected (it shows the lines as they are typed); the keyboard of standard
  // input, or of the terminal standard output is when only standard input is redirected.
  // Neither stream a terminal: no terminal is touched at all. requests: where the signals ask
  // for a repaint (kRepaintRequest), taken by the next present. on_wait: what runs every short
  // while that the screen takes no output (the run's step check: a break acts meanwhile).
  TerminalSession(const ConsoleStreams& streams, core::Requests& requests,
                  std::function<void()> on_wait = {});
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const ConsoleStreams& streams() const { return streams_; }
  // The screen the dialogue's output goes to; null when standard output is redirected.
  console::ScreenModel* output_screen() { return screen_is_output_ ? shown_screen() : nullptr; }
  // The screen that shows a line while it is typed (the output's, or the terminal's when only
  // standard output is redirected), and what draws it; both null when there is none.
  console::ScreenModel* shown_screen() { return screen_ ? &screen_->model : nullptr; }
  console::ScreenPresenter* shown_presenter() { return screen_ ? this : nullptr; }
  // The terminal the keyboard monitor reads; -1 when there is none.
  int keyboard_fd() const { return keyboard_fd_; }

  // Draws screen on the terminal; the whole of it when a repaint was asked for since.
  void present(console::ScreenModel& screen) override;
  void repaint();  // the shown screen drawn whole again now; nothing when there is none
  void bell();     // one bell on the shown screen
  // Raw mode and the screen's modes back for good (the scrolling region, the cursor).
  void restore() noexcept;

  // Where a long search's status shows: over the last row of the shown screen; on standard
  // error when no screen is shown and that is a terminal that can erase a line (not
  // TERM=dumb); nowhere with EQUALG_PROGRESS=0.
  StatusLine status_line();

 private:
  struct Screen {
    Screen(int fd, const TerminalGlyphs* glyphs);
    Screen(int fd, TerminalSize size, const TerminalGlyphs* glyphs);
    console::ScreenModel model;
    TerminalRenderer renderer;
  };

  ConsoleStreams streams_;
  core::Requests& requests_;
  std::optional<TerminalGlyphs> glyphs_;  // the screen's characters where the locale is not UTF-8
  std::unique_ptr<Screen> screen_;
  bool screen_is_output_ = false;
  int keyboard_fd_ = -1;
  int opened_screen_fd_ = -1;    // the terminal opened for the screen, closed at the end
  int drawing_fd_ = -1;          // the screen opened again non-blocking, for the renderer
  int opened_keyboard_fd_ = -1;  // the terminal opened for the keyboard
  std::optional<RawMode> raw_mode_;
};

}  // namespace equalg::platform
