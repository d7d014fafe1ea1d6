// terminal_session.cpp: the terminal of one run, decided once at start and given back at the end.
#include "platform/terminal_session.h"

namespace equalg::platform {

ConsoleStreams standard_streams() {
  ConsoleStreams streams;
  streams.input_is_terminal = is_terminal(streams.input);
  streams.output_is_terminal = is_terminal(streams.output);
  return streams;
}

// The terminal's size at start, fixed for the run.
TerminalSession::Screen::Screen(int fd, const TerminalGlyphs* glyphs)
    : Screen(fd, terminal_size(fd), glyphs) {}

TerminalSession::Screen::Screen(int fd, TerminalSize size, const TerminalGlyphs* glyphs)
    : model(size.rows, size.cols), renderer(fd) {
  renderer.set_glyphs(glyphs);
}

TerminalSession::TerminalSession(const ConsoleStreams& streams, core::Requests& requests,
                                 std::function<void()> on_wait)
    : streams_(streams), requests_(requests) {
  int screen_fd = -1;
  if (streams.output_is_terminal) {
    screen_fd = streams.output;
    screen_is_output_ = true;
  } else if (streams.input_is_terminal) {
    // Standard input may be open for reading only: the typed lines show on the terminal
    // opened afresh.
    opened_screen_fd_ = open_terminal();
    screen_fd = opened_screen_fd_;
  }
  if (screen_fd >= 0) {
    glyphs_ = glyphs_for_locale();
    // The renderer writes through a description of its own, non-blocking, so that a terminal
    // that stops reading keeps no write waiting in the kernel, where no check can run: its
    // waits are polls, with on_wait between them.
    drawing_fd_ = open_nonblocking(screen_fd);
    screen_ = std::make_unique<Screen>(drawing_fd_ >= 0 ? drawing_fd_ : screen_fd,
                                       glyphs_ ? &*glyphs_ : nullptr);
    screen_->renderer.set_on_wait(std::move(on_wait));
  }
  // Standard input is redirected but the screen is the terminal: its keyboard is watched all
  // the same, its keys other than the requests going nowhere, so that the terminal's own echo
  // does not write them into the screen and Ctrl+Break, the pause key and Ctrl+PrtSc act.
  if (streams.input_is_terminal) {
    keyboard_fd_ = streams.input;
  } else if (streams.output_is_terminal) {
    opened_keyboard_fd_ = open_terminal_for_keys(streams.output);
    keyboard_fd_ = opened_keyboard_fd_;
  }
  // Raw mode on the watched keyboard (also with no terminal to draw on); its restore also puts
  // the screen's modes (scrolling region, cursor) back.
  if (keyboard_fd_ >= 0 || screen_fd >= 0) raw_mode_.emplace(keyboard_fd_, screen_fd);
}

TerminalSession::~TerminalSession() {
  raw_mode_.reset();  // the modes back while the descriptors are still open
  screen_.reset();
  if (drawing_fd_ >= 0) close(drawing_fd_);
  if (opened_screen_fd_ >= 0) close(opened_screen_fd_);
  if (opened_keyboard_fd_ >= 0) close(opened_keyboard_fd_);
}

void TerminalSession::present(console::ScreenModel& screen) {
  // After SIGWINCH or SIGCONT the terminal may show anything.
  if (requests_.take(core::kRepaintRequest)) screen_->renderer.invalidate();
  screen_->renderer.present(screen);
}

void TerminalSession::repaint() {
  if (!screen_) return;
  screen_->renderer.invalidate();
  screen_->renderer.present(screen_->model);
}

void TerminalSession::bell() {
  if (!screen_) return;
  screen_->model.bell();
  present(screen_->model);
}

void TerminalSession::restore() noexcept {
  if (raw_mode_) raw_mode_->restore();
}

StatusLine TerminalSession::status_line() {
  if (!status_wanted()) return {};
  if (screen_) return {screen_->renderer, screen_->model};
  // A terminal that cannot place the cursor cannot erase a line either: the status would
  // pile up there, one copy after the other.
  if (is_terminal(streams_.error) && terminal_places_cursor()) return StatusLine(streams_.error);
  return {};
}

}  // namespace equalg::platform
