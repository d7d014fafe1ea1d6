// streams.h: redirected standard output as a byte sink, redirected standard input as bytes.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/byte_sink.h"

namespace equalg::platform {

// Descriptors 0, 1 and 2 that are closed at start are opened on /dev/null, so that no file
// the program opens later (the terminal, the printer) takes their place: with `equalg >&-`
// the terminal would become standard output. Call first thing in main.
void reserve_standard_descriptors();

// Standard output when it is not the terminal. The program goes on whatever happens to the
// stream, as the old program went on after a failed write: when the reader has gone (EPIPE,
// SIGPIPE being ignored) writing stops silently; any other failure is reported once on
// error_fd and writing stops too, so the output is cut short rather than left with a gap.
// A stream that takes nothing for now (a full pipe, one left non-blocking by whoever started
// the program) is waited for, as long as it takes; on_wait runs every short while meanwhile
// and at every signal (the run control's check: a SIGINT break acts while the reader lags).
class FdSink : public console::ByteSink {
 public:
  explicit FdSink(int fd = STDOUT_FILENO, int error_fd = STDERR_FILENO,
                  std::function<void()> on_wait = {})
      : fd_(fd), error_fd_(error_fd), on_wait_(std::move(on_wait)) {}

  std::optional<core::FaultCode> write(std::string_view bytes) override;  // never a fault

 private:
  int fd_;
  int error_fd_;
  std::function<void()> on_wait_;
  bool kind_known_ = false;
  bool regular_file_ = false;  // written straight away: a file never keeps a write waiting
  bool stopped_ = false;
};

// Standard input when it is not the terminal, one byte at a time through a buffer.
class ByteReader {
 public:
  // A signal that comes just before the wait begins does not interrupt it: the check every
  // wait_check_ms still sees its request (-1: no such check).
  static constexpr int kWaitCheckMs = 200;
  explicit ByteReader(int fd = STDIN_FILENO, int wait_check_ms = kWaitCheckMs)
      : fd_(fd), wait_check_ms_(wait_check_ms) {}

  // The next byte (0..255), or -1 at the end of input and at every call after it; a read
  // error counts as the end. While no byte is there, on_wait runs each time the wait is
  // interrupted by a signal (a SIGINT break is acted on while blocked) and every
  // wait_check_ms, then the wait goes on. on_wait may leave by an exception or not return.
  int next(const std::function<void()>& on_wait);
  // Whether next returns a byte without reading the stream (one is already buffered).
  bool holds_bytes() const { return pos_ != end_; }

 private:
  int fd_;
  int wait_check_ms_;
  bool ended_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::array<std::uint8_t, 4096> buffer_{};
};

}  // namespace equalg::platform
