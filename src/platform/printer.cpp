// printer.cpp: opening the printer, writing to it, and sorting its failures.
#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal.h"

namespace equalg::platform {

namespace {

// What the status lines of a parallel port say, or 0 when they report no trouble (the order
// of the Linux lp driver's own checks).
std::uint16_t status_fault(int status) {
  if ((status & LP_POUTPA) != 0) return kOutOfPaper;
  if ((status & LP_PSELECD) == 0) return kDeviceTimeout;  // off line: not ready
  if ((status & LP_PERRORP) == 0) return kDeviceFault;    // the error line is active low
  return 0;
}

bool is_fifo(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool is_character_device(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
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

// The descriptor, or -1 with errno. O_NONBLOCK: a FIFO with no reader fails with ENXIO at
// once instead of blocking, and a device that is not ready refuses writes instead of hanging.
int PrinterDevice::open_waiting() {
  const int create = path_.starts_with("/dev/") ? 0 : O_CREAT;
  const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | create;
  int waited_ms = 0;
  for (;;) {
    const int fd = open(path_.c_str(), flags, 0644);
    if (fd >= 0 || errno != ENXIO || !is_fifo(path_)) return fd;
    if (waited_ms >= timeout_ms_) {
      errno = ETIMEDOUT;
      return -1;
    }
    poll(nullptr, 0, kWriteSliceMs);  // no reader yet: try again in a moment
    waited_ms += kWriteSliceMs;
    if (on_wait_) on_wait_();
  }
}

std::uint16_t PrinterDevice::write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    fd_ = open_waiting();
    // A missing device, a missing directory, a directory, no permission: whatever keeps the
    // printer from being opened, it is not there for the program.
    if (fd_ < 0) return errno == ETIMEDOUT ? kDeviceTimeout : kDeviceUnavailable;
  }
  const int error = write_waiting(fd_, bytes, on_wait_, timeout_ms_);
  return error == 0 ? 0 : write_fault(fd_, error);
}

std::uint16_t write_fault(int fd, int error) {
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) == 0) {
    if (const std::uint16_t fault = status_fault(status); fault != 0) return fault;
  }
  if (error == ENOSPC && is_character_device(fd)) return kOutOfPaper;
  if (error == ETIMEDOUT || error == EAGAIN) return kDeviceTimeout;
  if (error == EIO) return kDeviceFault;
  return kDeviceIoError;
}

}  // namespace equalg::platform
