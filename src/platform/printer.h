// printer.h: the standard printer for the printer echo: a device or file, opened at first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/byte_sink.h"
#include "core/fault.h"

namespace equalg::platform {

inline constexpr std::string_view kDefaultPrinter = "/dev/lp0";

// The printer's path: the environment variable EQUALG_PRINTER, /dev/lp0 when it is unset or
// empty.
std::string printer_path();

class PrinterDevice : public console::ByteSink {
 public:
  explicit PrinterDevice(std::string path) : path_(std::move(path)) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Opens the printer at the first byte (appending to a file, creating it outside /dev: a
  // device that is not there is never made a file), then writes.
  // nullopt when every byte was written, else the fault: a printer that cannot be opened is
  // "Device unavailable"; a failed write is sorted by write_fault.
  std::optional<core::FaultCode> write(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
};

// The fault for a write to fd that failed with error. A parallel-port printer that answers
// LPGETSTATUS says itself: paper out "Out of paper", not selected "Device timeout", error
// "Device fault". Otherwise: no space on a character device "Out of paper" (so /dev/full is
// out of paper), a timeout or a device that would block "Device timeout", EIO "Device fault",
// anything else "Device I/O error".
core::FaultCode write_fault(int fd, int error);

}  // namespace equalg::platform
