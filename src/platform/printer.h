// printer.h: the standard printer for the printer echo: a device or file, opened at first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/byte_sink.h"

namespace equalg::platform {

// Message numbers of the printer faults (the fault report's numbers: the tests hold them to it).
inline constexpr std::uint16_t kDeviceTimeout = 24;
inline constexpr std::uint16_t kDeviceFault = 25;
inline constexpr std::uint16_t kOutOfPaper = 27;
inline constexpr std::uint16_t kDeviceIoError = 57;
inline constexpr std::uint16_t kDeviceUnavailable = 68;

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
  // 0 when every byte was written, else the message number of the failure: a printer that
  // cannot be opened is "Device unavailable"; a failed write is sorted by write_fault.
  std::uint16_t write(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
};

// The message number for a write to fd that failed with error. A parallel-port printer that
// answers LPGETSTATUS says itself: paper out 27, not selected 24, error 25. Otherwise: no
// space on a character device 27 (so /dev/full is out of paper), a timeout or a device that
// would block 24, EIO 25, anything else 57.
std::uint16_t write_fault(int fd, int error);

}  // namespace equalg::platform
