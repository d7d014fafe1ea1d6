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

TerminalSession::TerminalSession(const ConsoleStreams& streams, core::Requests& requests)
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
    screen_ = std::make_unique<Screen>(screen_fd, glyphs_ ? &*glyphs_ : nullptr);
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
  if (is_terminal(streams_.error)) return StatusLine(streams_.error);
  return {};
}

}  // namespace equalg::platform
