// printer.cpp: opening the printer, writing to it, and sorting its failures.
#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/terminal.h"

namespace equalg::platform {

namespace {

using core::FaultCode;

// What the status lines of a parallel port say, or nullopt when they report no trouble (the
// order of the Linux lp driver's own checks).
std::optional<FaultCode> status_fault(int status) {
  if ((status & LP_POUTPA) != 0) return FaultCode::kOutOfPaper;
  if ((status & LP_PSELECD) == 0) return FaultCode::kDeviceTimeout;  // off line: not ready
  if ((status & LP_PERRORP) == 0) return FaultCode::kDeviceFault;    // error line active low
  return std::nullopt;
}

bool is_fifo(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool is_character_device(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
constexpr int kMaxLinks = 40;  // as the kernel's own limit on links followed in one lookup

// The path a final symbolic link that leads nowhere yet would create, links followed; the
// path itself when its last part is no link.
std::string target_of_links(std::string path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    if (target.front() == '/') {
      path = target;
    } else {
      const std::size_t slash = path.rfind('/');
      path.resize(slash == std::string::npos ? 0 : slash + 1);  // the directory, with its slash
      path += target;
    }
  }
  return path;
}

// A printer file that is not there yet is created, but only in a directory that is not on
// the devices' file system: decided by where the file would really be made (the directory
// opened, every link followed), not by how the path is spelt, so that `//dev/lp9` or a link
// into /dev never makes a regular file among the devices. O_EXCL | O_NOFOLLOW: the file is
// made exactly there, or not at all.
int create_printer_file(const std::string& path) {
  const std::string real = target_of_links(path);
  const std::size_t slash = real.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : real.substr(0, slash);
  const std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    errno = EISDIR;
    return -1;
  }
  const int dir_fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return -1;
  struct stat where {};
  struct stat devices {};
  int fd = -1;
  if (fstat(dir_fd, &where) == 0 &&
      (stat("/dev", &devices) != 0 || where.st_dev != devices.st_dev)) {
    fd = openat(dir_fd, name.c_str(), kOpenFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EEXIST) fd = openat(dir_fd, name.c_str(), kOpenFlags | O_NOFOLLOW);
  } else {
    errno = ENOENT;  // among the devices: a printer that is not there
  }
  const int saved_errno = errno;
  close(dir_fd);
  errno = saved_errno;
  return fd;
}

}  // namespace

std::string printer_path() {
  const char* name = std::getenv("EQUALG_PRINTER");
  if (name == nullptr || *name == '\0') return std::string(kDefaultPrinter);
  return name;
}

PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) close(fd_);
}

// The descriptor, or -1 with errno (ECANCELED: on_wait gave the wait up). O_NONBLOCK: a FIFO with
// no reader fails with ENXIO at once instead of blocking, and a device that is not ready refuses
// writes instead of hanging.
int PrinterDevice::open_waiting() {
  int waited_ms = 0;
  for (;;) {
    const int fd = open(path_.c_str(), kOpenFlags);
    if (fd >= 0) return fd;
    if (errno == ENOENT) return create_printer_file(path_);
    if (errno != ENXIO || !is_fifo(path_)) return -1;
    if (waited_ms >= timeout_ms_) {
      errno = ETIMEDOUT;
      return -1;
    }
    poll(nullptr, 0, kWriteSliceMs);  // no reader yet: try again in a moment
    waited_ms += kWriteSliceMs;
    if (on_wait_ && !on_wait_()) {
      errno = ECANCELED;
      return -1;
    }
  }
}

std::optional<FaultCode> PrinterDevice::write(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  if (fd_ < 0) {
    fd_ = open_waiting();
    // A missing device, a missing directory, a directory, no permission: whatever keeps the
    // printer from being opened, it is not there for the program.
    if (fd_ < 0) {
      if (errno == ECANCELED) return std::nullopt;
      return errno == ETIMEDOUT ? FaultCode::kDeviceTimeout : FaultCode::kDeviceUnavailable;
    }
  }
  const int error = write_waiting(fd_, bytes, on_wait_, timeout_ms_);
  if (error == 0 || error == ECANCELED) return std::nullopt;
  return write_fault(fd_, error);
}

FaultCode write_fault(int fd, int error) {
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) == 0) {
    if (const std::optional<FaultCode> fault = status_fault(status)) return *fault;
  }
  if (error == ENOSPC && is_character_device(fd)) return FaultCode::kOutOfPaper;
  if (error == ETIMEDOUT || error == EAGAIN) return FaultCode::kDeviceTimeout;
  if (error == EIO) return FaultCode::kDeviceFault;
  return FaultCode::kDeviceIoError;
}

}  // namespace equalg::platform
