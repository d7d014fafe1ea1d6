// printer.h: the standard printer for the printer echo: a device or file, opened at first use.
#pragma once

#include <functional>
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

// How long the printer may take no byte at all before it counts as not ready: the Linux lp
// driver's own timeout for a polled port. A real printer busy with a line, a form feed or a
// full buffer takes bytes again well within it; one that is off line or jammed never does.
inline constexpr int kPrinterTimeoutMs = 10'000;

class PrinterDevice : public console::ByteSink {
 public:
  // on_wait runs every short while that the printer keeps the program waiting (the run
  // control's check, so that Ctrl+Break and SIGINT act while it stalls), and says whether the
  // printer is still wanted: false (the echo was switched off meanwhile) gives the wait up.
  explicit PrinterDevice(std::string path, std::function<bool()> on_wait = {},
                         int timeout_ms = kPrinterTimeoutMs)
      : path_(std::move(path)), on_wait_(std::move(on_wait)), timeout_ms_(timeout_ms) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Opens the printer at the first byte (appending to a file, creating it in a directory that
  // is not on the devices' file system, wherever the path's links lead: a device that is not
  // there is never made a file), then writes. Neither the open nor the
  // writes block: a FIFO with no reader yet is opened again every short while, and a printer
  // that takes nothing is waited for, both up to timeout_ms, then "Device timeout".
  // nullopt when every byte was written, or when on_wait gave the wait up (the bytes not yet
  // written are dropped, and a printer not yet opened is opened at the next write); else the
  // fault: a printer that cannot be opened is "Device unavailable"; a failed write is sorted
  // by write_fault.
  std::optional<core::FaultCode> write(std::string_view bytes) override;

 private:
  int open_waiting();

  std::string path_;
  std::function<bool()> on_wait_;
  int timeout_ms_;
  int fd_ = -1;
};

// The fault for a write to fd that failed with error. A parallel-port printer that answers
// LPGETSTATUS says itself: paper out "Out of paper", not selected "Device timeout", error
// "Device fault". Otherwise: no space on a character device "Out of paper" (so /dev/full is
// out of paper), a timeout or a device that would block "Device timeout", EIO "Device fault",
// anything else "Device I/O error".
core::FaultCode write_fault(int fd, int error);

}  // namespace equalg::platform
