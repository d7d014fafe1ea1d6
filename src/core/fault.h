// fault.h: the run-time faults that end a run, their message texts, and how a failing operation
// reports one: it throws a Fault, which the caller of the solve turns into the fault report (the
// program) or an error of its own (a library).
#pragma once

#include <cstdint>
#include <string_view>

namespace equalg::core {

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

struct FaultText {
  FaultCode code;
  std::string_view text;
};

// Every fault with its message, as the report writes it.
inline constexpr FaultText kFaultTexts[] = {
    {FaultCode::kIllegalFunctionCall, "Illegal function call"},
    {FaultCode::kOverflow, "Overflow"},
    {FaultCode::kSubscriptOutOfRange, "Subscript out of range"},
    {FaultCode::kDivisionByZero, "Division by zero"},
    {FaultCode::kDeviceTimeout, "Device timeout"},
    {FaultCode::kDeviceFault, "Device fault"},
    {FaultCode::kOutOfPaper, "Out of paper"},
    {FaultCode::kDeviceIoError, "Device I/O error"},
    {FaultCode::kInputPastEndOfFile, "Input past end of file"},
    {FaultCode::kDeviceUnavailable, "Device unavailable"},
};

// The message of a fault; every FaultCode has one (checked below at compile time).
constexpr std::string_view fault_text(FaultCode code) {
  for (const FaultText& entry : kFaultTexts) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

static_assert(
    [] {
      for (const FaultText& entry : kFaultTexts) {
        if (fault_text(entry.code) != entry.text || entry.text.empty()) return false;
      }
      return true;
    }(),
    "each fault code appears once in kFaultTexts, with a text");

// What a failing operation throws. return_address is the point of the program's code just
// after the call that failed, which the fault report shows (relative to the program's start).
struct Fault {
  FaultCode code;
  std::uintptr_t return_address;
};

// Throws Fault{code, the caller's return address}. Kept out of line and cold, so the fast
// paths that test for a fault carry only a call in their unlikely branch.
[[noreturn]] void raise_fault(FaultCode code);

}  // namespace equalg::core
