// fault.h: the run-time faults that end a run, and the numbered line that a fault report names.
// Header-only: every layer may raise a fault; the run control installs the handler at start.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace equalg::runctl {

// Message numbers of the faults this program can meet.
enum class FaultCode : std::uint16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kDeviceIoError = 57,
  kInputPastEndOfFile = 62,
  kDeviceUnavailable = 68,
};

// The program text is divided by five numbered lines; a fault names the one covering the
// failing step. kNone covers the banner and the instructions, which have no number.
enum class NumberedLine : std::uint16_t {
  kNone = 0,
  kEntry = 130,     // degree and coefficient entry
  kSetup = 555,     // copying, heading, clock; the start of every factor search
  kNextRow = 100,   // next row of the starting grid
  kIterate = 110,   // the factor search proper
  kReport = 120,    // roots, verification, timing, closing question
};

// Which numbered line covers the step now running. Written at the boundaries only.
inline NumberedLine current_line = NumberedLine::kNone;

inline void enter_line(NumberedLine line) noexcept { current_line = line; }

// Receives every fault. Never returns: it ends the run (or, in tests, throws).
using FaultHandler = void (*)(FaultCode);
inline FaultHandler fault_handler = nullptr;

[[noreturn]] inline void raise_fault(FaultCode code) {
  if (fault_handler != nullptr) fault_handler(code);
  std::abort();  // a handler that returns is a programming error
}

}  // namespace equalg::runctl
