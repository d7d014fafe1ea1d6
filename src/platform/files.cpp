// files.cpp: open, fstat, read to the end; the failures in words.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace equalg::platform {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileBytes failed(int error) { return {{}, std::strerror(error)}; }

FileBytes read_to_end(int fd, std::size_t limit) {
  FileBytes out;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed(errno);
    if (got == 0) break;
    if (out.bytes.size() + static_cast<std::size_t>(got) > limit) {
      return {{}, "larger than " + std::to_string(limit >> 20) + " MB: not a transcript"};
    }
    out.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

}  // namespace

FileBytes read_file(const std::string& path, std::size_t limit) {
  // O_NONBLOCK: a FIFO with no writer does not hold the check; O_CLOEXEC: nothing leaks.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return failed(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return failed(errno);
  if (S_ISDIR(st.st_mode)) return failed(EISDIR);
  if (!S_ISREG(st.st_mode)) return {{}, "not a regular file"};
  return read_to_end(fd.get(), limit);
}

FileBytes read_standard_input(std::size_t limit) { return read_to_end(STDIN_FILENO, limit); }

}  // namespace equalg::platform
