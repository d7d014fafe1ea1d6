// printer.cpp: opening the printer, writing to it, and sorting its failures.
#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::uint16_t PrinterDevice::write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    // A missing device, a missing directory, a directory, no permission: whatever keeps the
    // printer from being opened, it is not there for the program.
    const int create = path_.starts_with("/dev/") ? 0 : O_CREAT;
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | create, 0644);
    if (fd_ < 0) return kDeviceUnavailable;
  }
  const int error = write_all(fd_, bytes);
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
