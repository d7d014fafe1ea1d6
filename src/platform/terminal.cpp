// terminal.cpp: termios raw mode, the terminal's size, and the loops around read and write.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/sequences.h"
#include "platform/signals.h"

namespace equalg::platform {

namespace {

// The modes cfmakeraw sets, each with its reason.
termios raw_modes_of(const termios& original) {
  termios raw = original;
  // Input: no break as a signal, no parity marks, all eight bits, CR and LF unchanged (the line
  // editor tells Enter from Ctrl+J), Ctrl+S and Ctrl+Q reach the editor (no flow control).
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Output: bytes go out as written; the renderer places the cursor itself.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Byte at a time; the program echoes; Ctrl+C, Ctrl+Z and Ctrl+\ arrive as bytes; Ctrl+V
  // and Ctrl+O are keys, not terminal commands.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Eight data bits, no parity.
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there (the keyboard monitor polls first).
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

namespace {
constexpr int kMinRows = 3;
constexpr int kMaxRows = 255;
constexpr int kMaxCols = 254;  // column cols + 1 must still fit 8 bits: a full row
}  // namespace

TerminalSize terminal_size(int fd) {
  winsize size{};
  // The scrolling region is every row but the last, and DECSTBM needs two rows at least:
  // a terminal of one or two rows counts as the standard screen.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row < kMinRows || size.ws_col == 0) {
    return kStandardScreen;
  }
  // The console keeps its rows and columns in 8 bits: a larger terminal is used in part.
  return {std::min<int>(size.ws_row, kMaxRows), std::min<int>(size.ws_col, kMaxCols)};
}

int terminal_columns(int fd) {
  winsize size{};
  return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

bool in_foreground(int fd) {
  const pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

int open_nonblocking(int fd) {
  if (fd < 0) return -1;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool terminal_places_cursor() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

int open_terminal() {
  return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

int open_terminal_for_keys(int fd) {
  const char* name = ttyname(fd);
  return name == nullptr ? -1 : open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

long write_some(int fd, std::string_view bytes, int wait_ms) {
  // Poll first: after POLLOUT a write of at most PIPE_BUF bytes does not block on a pipe,
  // and a descriptor left blocking by whoever shares it is written as if it were not.
  pollfd p{fd, POLLOUT, 0};
  const int ready = poll(&p, 1, wait_ms);
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  const ssize_t n = write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
  if (n >= 0) return n;
  if (errno == EINTR) return 0;
  if (errno != EAGAIN) return -1;
  // Ready but nothing taken: a device that answers poll falsely (the lp driver has no poll of
  // its own); wait all the same instead of spinning.
  poll(nullptr, 0, wait_ms);
  return 0;
}

int write_waiting(int fd, std::string_view bytes, const std::function<bool()>& on_wait,
                  int stall_ms) {
  using Clock = std::chrono::steady_clock;
  Clock::duration stalled{};
  while (!bytes.empty()) {
    const Clock::time_point before = Clock::now();
    const long n = write_some(fd, bytes, kWriteSliceMs);
    if (n < 0) return errno;
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      stalled = {};
      continue;
    }
    stalled += Clock::now() - before;
    if (stall_ms >= 0 && stalled >= std::chrono::milliseconds(stall_ms)) return ETIMEDOUT;
    if (on_wait && !on_wait()) return ECANCELED;
  }
  return 0;
}

int read_some(int fd, std::uint8_t* buffer, std::size_t size, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready == 0) return 0;
  if (ready < 0) return errno == EINTR ? 0 : -1;
  const ssize_t n = read(fd, buffer, size);
  if (n > 0) return static_cast<int>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return -1;  // end of input (0), or the terminal has gone (EIO after a hangup)
}

void discard_input(int fd) {
  tcflush(fd, TCIFLUSH);
}

RawMode::RawMode(int fd, int screen_fd) : fd_(fd), screen_fd_(screen_fd) {
  // DECSTBM puts the cursor at the top left: DECSC and DECRC keep it where the program left
  // it, so the shell's prompt follows the last output.
  restore_bytes_.append(kSaveCursor);
  restore_bytes_.append(kWholeScreenScrolls);
  restore_bytes_.append(kRestoreCursor);
  restore_bytes_.append(kDefaultCursorShape);
  restore_bytes_.append(kShowCursor);
  // A description of the screen of its own, non-blocking, for the restore: a terminal that
  // takes no output (its reader stopped, output suspended) must not hold up the way out.
  restore_fd_ = open_nonblocking(screen_fd_);
  saved_ = tcgetattr(fd_, &original_) == 0;
  if (saved_) raw_modes_ = raw_modes_of(original_);
  // Known to the signal handlers before the modes change: a SIGTERM right after the change
  // still finds what to put back.
  restore_on_signals(this);
  if (saved_) tcsetattr(fd_, TCSANOW, &raw_modes_);
}

RawMode::~RawMode() {
  restore();
  if (restore_fd_ >= 0) close(restore_fd_);
}

void RawMode::put_back(int wait_ms) noexcept {
  if (!engaged_.exchange(false)) return;
  // Best effort, never blocking: the bytes go if the terminal takes them within a moment,
  // else they are dropped (nothing can be done about a failure here: the terminal has gone,
  // or the process is on its way out). The modes go back whatever happened to the bytes.
  if (screen_fd_ >= 0) {
    pollfd p{screen_fd_, POLLOUT, 0};
    if (poll(&p, 1, wait_ms) > 0 && (p.revents & POLLOUT) != 0) {
      const int fd = restore_fd_ >= 0 ? restore_fd_ : screen_fd_;
      [[maybe_unused]] const ssize_t sent = write(fd, restore_bytes_.data(), restore_bytes_.size());
    }
  }
  if (saved_) tcsetattr(fd_, TCSANOW, &original_);
}

void RawMode::restore() noexcept {
  wanted_.store(false);
  no_restore_on_signals(this);
  put_back(kRestoreWaitMs);
}

void RawMode::suspend(int wait_ms) noexcept {
  put_back(wait_ms);
}

void RawMode::reapply() noexcept {
  // Set whatever the flag says: a continue that overtook the stop (or a shell that set its own
  // modes at fg) leaves the terminal cooked while engaged_ still holds. From a background
  // process group tcsetattr stops the program with SIGTTOU; the fg that follows resumes the
  // call, so raw mode comes back exactly when the program is in the foreground again.
  if (!wanted_.load()) return;
  engaged_.store(true);
  if (saved_) tcsetattr(fd_, TCSANOW, &raw_modes_);
}

}  // namespace equalg::platform
