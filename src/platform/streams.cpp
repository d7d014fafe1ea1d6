// streams.cpp: writing redirected standard output, reading redirected standard input.
#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/terminal.h"

namespace equalg::platform {

void reserve_standard_descriptors() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free descriptor: this one, the lower ones being open by now.
    const int null_fd = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);  // no /dev/null where it should be
  }
}

std::optional<core::FaultCode> FdSink::write(std::string_view bytes) {
  if (stopped_) return std::nullopt;
  if (!kind_known_) {
    struct stat st {};
    regular_file_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    kind_known_ = true;
  }
  // A regular file never makes a write wait: no poll before each one (it doubled the system
  // calls of a redirected run).
  const int error = regular_file_ ? write_all(fd_, bytes) : write_waiting(fd_, bytes, [this] {
    if (on_wait_) on_wait_();
    return true;
  });
  if (error == 0) return std::nullopt;
  stopped_ = true;
  if (error != EPIPE) {
    std::string message = "equalg: standard output: ";
    message += std::strerror(error);
    message += '\n';
    // Standard error is the last place to say anything: a failure there has no one to hear.
    static_cast<void>(write_all(error_fd_, message));
  }
  return std::nullopt;
}

int ByteReader::next(const std::function<void()>& on_wait) {
  while (pos_ == end_) {
    if (ended_) return -1;
    const int n = read_some(fd_, buffer_.data(), buffer_.size(), wait_check_ms_);
    if (n > 0) {
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
    } else if (n == 0) {
      on_wait();  // no byte in time, or a signal interrupted the wait
    } else {
      ended_ = true;  // the end of the input, or an input that cannot be read (EIO, EISDIR)
    }
  }
  return buffer_[pos_++];
}

}  // namespace equalg::platform
