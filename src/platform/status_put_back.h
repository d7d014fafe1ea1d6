// status_put_back.h: the bytes that put a long search's status away, prepared in the
// program's flow for the signal handlers that give the terminal back (SIGTERM, SIGHUP,
// SIGTSTP, a program gone wrong): the screen's last row as it is under the overlay, or the
// line of standard error cleared.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace equalg::platform {

// Two buffers, one of them published at a time: a handler that interrupts a change finds the
// whole bytes of the one before. Prepared and dropped only by the main thread, the one that
// the handled signals reach (every other thread blocks them).
class StatusPutBack {
 public:
  explicit StatusPutBack(int fd) : fd_(fd) {}  // fd: where the bytes go, best non-blocking
  ~StatusPutBack();
  StatusPutBack(const StatusPutBack&) = delete;
  StatusPutBack& operator=(const StatusPutBack&) = delete;

  // From now on bytes put the status away, and the signal handlers know this object.
  void prepare(std::string_view bytes);
  // The status is away: nothing to put back, and the handlers forget this object.
  void drop() noexcept;
  bool prepared() const { return published_.load() >= 0; }

  // The prepared bytes, in one write, if fd takes output within wait_ms (nothing when none
  // are prepared). Returns what is left of wait_ms. Async-signal-safe.
  int write_now(int wait_ms) const noexcept;

 private:
  int fd_;
  std::string bytes_[2];
  std::atomic<int> published_{-1};  // the index of the bytes in force; -1: none
};

}  // namespace equalg::platform
