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

using core::FaultCode;

// What the status lines of a parallel port say, or nullopt when they report no trouble (the
// order of the Linux lp driver's own checks).
std::optional<FaultCode> status_fault(int status) {
  if ((status & LP_POUTPA) != 0) return FaultCode::kOutOfPaper;
  if ((status & LP_PSELECD) == 0) return FaultCode::kDeviceTimeout;  // off line: not ready
  if ((status & LP_PERRORP) == 0) return FaultCode::kDeviceFault;    // error line active low
  return std::nullopt;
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

std::optional<FaultCode> PrinterDevice::write(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  if (fd_ < 0) {
    // A missing device, a missing directory, a directory, no permission: whatever keeps the
    // printer from being opened, it is not there for the program.
    const int create = path_.starts_with("/dev/") ? 0 : O_CREAT;
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | create, 0644);
    if (fd_ < 0) return FaultCode::kDeviceUnavailable;
  }
  const int error = write_all(fd_, bytes);
  if (error == 0) return std::nullopt;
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
