// status_line.cpp: the status of a long search on the screen's last row or on standard error.
#include "platform/status_line.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/cp437.h"
#include "platform/sequences.h"
#include "platform/status_put_back.h"
#include "platform/terminal.h"

namespace equalg::platform {

// The line on standard error: the descriptor its size and foreground are asked of, the one it
// is written to (opened again non-blocking where possible: a write then never waits in the
// kernel), and what puts it away on a signal.
struct StatusLine::ErrorLine {
  explicit ErrorLine(int error_fd)
      : fd(error_fd), opened(open_nonblocking(error_fd)), put_back(out()) {}
  ~ErrorLine() {
    put_back.drop();  // the signals forget it before its descriptor goes
    if (opened >= 0) close(opened);
  }
  ErrorLine(const ErrorLine&) = delete;
  ErrorLine& operator=(const ErrorLine&) = delete;

  int out() const { return opened >= 0 ? opened : fd; }
  bool send_rest(int wait_ms);

  int fd;
  int opened;  // -1: written to fd itself (a SIGINT still ends a write that waits there)
  bool shown = false;
  std::string rest;  // the end of the last bytes, cut short: it goes before anything else
  std::string buffer;
  StatusPutBack put_back;
};

namespace {

// "\r" and EL 0: the line from its start, emptied.
std::string cleared_line() {
  std::string bytes = "\r";
  bytes += kEraseToLineEnd;
  return bytes;
}

}  // namespace

StatusLine::StatusLine() = default;
StatusLine::StatusLine(TerminalRenderer& renderer, console::ScreenModel& screen)
    : renderer_(&renderer), screen_(&screen) {}
StatusLine::StatusLine(int fd) : error_(std::make_unique<ErrorLine>(fd)) {}
StatusLine::~StatusLine() = default;
StatusLine::StatusLine(StatusLine&&) noexcept = default;
StatusLine& StatusLine::operator=(StatusLine&&) noexcept = default;

int StatusLine::width() const {
  if (renderer_ != nullptr) {
    // The screen's width, or less where the terminal has been made narrower since.
    if (!in_foreground(renderer_->fd())) return 0;
    const int terminal = terminal_columns(renderer_->fd());
    return terminal > 0 ? std::min(screen_->cols(), terminal) : screen_->cols();
  }
  if (error_ == nullptr || !in_foreground(error_->fd)) return 0;
  // A terminal that reports no size (a serial line often does) counts as the standard 80.
  const int reported = terminal_columns(error_->fd);
  const int columns = reported > 0 ? reported : kStandardScreen.cols;
  return columns - 1;
}

void StatusLine::show(std::string_view text) {
  if (renderer_ != nullptr) {
    if (in_foreground(renderer_->fd())) renderer_->show_overlay(text);
    return;
  }
  const int room = width();
  if (room <= 0) return;
  ErrorLine& line = *error_;
  if (!line.send_rest(0)) return;  // the terminal still has not taken the last one
  // The line is rewritten from its start; EL clears what a longer one left behind.
  line.buffer.clear();
  line.buffer += '\r';
  for (const char ch : text.substr(0, static_cast<std::size_t>(room))) {
    append_utf8(line.buffer, static_cast<std::uint8_t>(ch));
  }
  line.buffer += kEraseToLineEnd;
  line.put_back.prepare(cleared_line());  // before the first byte goes
  line.rest = line.buffer;
  line.send_rest(0);
  if (line.rest.size() == line.buffer.size()) {  // none of it went: dropped
    line.rest.clear();
    if (!line.shown) line.put_back.drop();
    return;
  }
  line.shown = true;
}

// A status is put away at the end of a search and before an ending: a terminal that takes
// nothing is waited for as briefly as the restore of an ending waits. What still does not go
// stays in rest, for the next status to send first.
void StatusLine::clear() {
  if (renderer_ != nullptr) {
    renderer_->put_back_overlay(*screen_);
    return;
  }
  if (error_ == nullptr || !error_->shown) return;
  ErrorLine& line = *error_;
  line.shown = false;
  if (!in_foreground(line.fd)) {
    // The line is the shell's now, or the user's: nothing of the program's goes there.
    line.rest.clear();
    line.put_back.drop();
    return;
  }
  line.rest += cleared_line();
  if (line.send_rest(kRestoreWaitMs)) line.put_back.drop();
}

// rest written, waiting at most wait_ms for the terminal to take it; whether all of it went.
// A terminal that fails the write has gone: nothing more is sent there.
bool StatusLine::ErrorLine::send_rest(int wait_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(wait_ms);
  std::size_t sent = 0;
  while (sent < rest.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    const long n = write_some(out(), std::string_view(rest).substr(sent),
                              static_cast<int>(std::max<long>(0, left.count())));
    if (n < 0) {
      rest.clear();
      return false;
    }
    if (n == 0 && Clock::now() >= end) break;
    sent += static_cast<std::size_t>(n);
  }
  rest.erase(0, sent);
  return rest.empty();
}

bool status_wanted() {
  const char* setting = std::getenv("EQUALG_PROGRESS");
  return setting == nullptr || std::string_view(setting) != "0";
}

}  // namespace equalg::platform
