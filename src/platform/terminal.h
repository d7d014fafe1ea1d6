// terminal.h: the terminal device: raw mode and its restoring, the size, reads and writes.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace equalg::platform {

struct TerminalSize {
  int rows;
  int cols;
};
inline constexpr TerminalSize kStandardScreen{25, 80};

// The size the terminal at fd reports (TIOCGWINSZ); the standard 25 x 80 when it reports none
// or fewer than 3 rows (no scrolling region of two rows above the last).
TerminalSize terminal_size(int fd);

// The columns the terminal at fd reports now; 0 when it reports none (fd is no terminal).
int terminal_columns(int fd);

bool is_terminal(int fd);

// Whether the process may draw on the terminal at fd now: it is in the terminal's foreground
// process group, or the terminal is not its controlling terminal (no job control decides
// there, and fd may be no terminal at all). A job in the background draws nothing over the
// user's shell.
bool in_foreground(int fd);

// fd opened again as a file description of its own, non-blocking, for writes that must never
// wait (O_NONBLOCK on fd itself would change it for whoever shares it, the shell included).
// -1 when it cannot be opened.
int open_nonblocking(int fd);

// Whether the terminal named by TERM can place the cursor: not "dumb" (Emacs shells, some
// editors' and CI consoles), where the screen's sequences would show as garbage.
bool terminal_places_cursor();

// The process's controlling terminal, read-write (for the screen when standard input is the
// keyboard but standard output is redirected). -1 when there is none.
int open_terminal();

// The terminal at fd opened again for reading (standard output may be open for writing only),
// to watch its keyboard. -1 when fd is no terminal or it cannot be opened.
int open_terminal_for_keys(int fd);

// Writes every byte, going on after short writes and EINTR. 0 when all were written, else the
// errno of the write that failed. Async-signal-safe.
[[nodiscard]] int write_all(int fd, std::string_view bytes);

// One wait of at most wait_ms for fd to take bytes, then one write of at most PIPE_BUF of them
// (a pipe takes those whole or not at all). The number of bytes written; 0 when fd took none
// within the wait or a signal came; -1 with errno when the write failed.
[[nodiscard]] long write_some(int fd, std::string_view bytes, int wait_ms);

// Writes every byte to fd without ever blocking in write: while fd takes nothing (a full pipe,
// a stream left non-blocking, a printer that is not ready) the wait is a poll of at most
// kWriteSliceMs, after which, and after every signal, on_wait runs (it may not return: a
// break); it returns whether to go on waiting, and false gives the write up with ECANCELED.
// The waits count towards stall_ms only while no byte is taken; after stall_ms without one
// the result is ETIMEDOUT (-1: no such limit). 0 when all were written, else the errno.
inline constexpr int kWriteSliceMs = 20;
[[nodiscard]] int write_waiting(int fd, std::string_view bytes,
                                const std::function<bool()>& on_wait = {}, int stall_ms = -1);

// Waits up to timeout_ms for bytes, then reads what is there (at most size bytes). Returns the
// number read; 0 when none came in time or the wait was interrupted by a signal; -1 at the
// end of input or when the device has gone.
int read_some(int fd, std::uint8_t* buffer, std::size_t size, int timeout_ms);

// Throws away the bytes typed but not yet read (keys typed ahead).
void discard_input(int fd);

// How long the restore at an ending or a stop waits for a terminal to take its bytes.
inline constexpr int kRestoreWaitMs = 50;

// Raw mode on the terminal at fd while the object lives, and the screen modes put back at
// every way out. The original termios is saved once, at construction; when fd is no terminal
// (or -1) the modes are left alone. screen_fd is where the program draws (-1: nowhere): the
// restore also sends it the prepared bytes that reset the scrolling region (cursor kept in
// place), the cursor shape and the cursor's visibility. The latest RawMode is the one the
// signal handlers restore (signals.h).
class RawMode {
 public:
  RawMode(int fd, int screen_fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // The original modes and the screen back, for good. Safe twice, and async-signal-safe:
  // tcsetattr and one write of prepared bytes, which never blocks: a terminal that takes no
  // output within a moment does not get them.
  void restore() noexcept;
  // The same while the process is stopped (SIGTSTP): reapply() may switch raw mode on again.
  // The bytes wait for the terminal at most wait_ms (what is left of the signal's restore).
  void suspend(int wait_ms = kRestoreWaitMs) noexcept;
  // Raw mode again after a stop (SIGCONT), unless restore() was called, whatever the modes
  // are now. Async-signal-safe.
  void reapply() noexcept;

  bool raw() const { return saved_ && engaged_.load(); }
  // The bytes that restore() sends to the screen.
  std::string_view restore_bytes() const { return restore_bytes_; }

 private:
  void put_back(int wait_ms) noexcept;

  int fd_;
  int screen_fd_;
  int restore_fd_ = -1;  // the screen opened again, non-blocking; -1: write to screen_fd
  bool saved_ = false;  // the original termios could be read: fd is a terminal
  termios original_{};
  termios raw_modes_{};
  std::string restore_bytes_;
  std::atomic<bool> wanted_{true};   // raw mode asked for: until restore()
  std::atomic<bool> engaged_{true};  // the modes are the program's now: not yet put back
};

}  // namespace equalg::platform
