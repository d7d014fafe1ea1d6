// outcome.h: what an arithmetic operation gave, a value or the fault that stopped the run,
// and its exact text for the tables of these tests.
#pragma once

#include <cstdio>
#include <string>
#include <optional>

#include "arith/arithmetic.h"
#include "core/fault.h"

namespace equalg::arith {

// A plain record rather than a variant: GCC notes an ABI change when a union holding a long
// double is passed by value.
struct Outcome {
  Outcome(Working v) : value(v) {}  // implicit, so that table rows read unwrapped
  Outcome(core::FaultCode c) : value(0), fault(c) {}
  Working value;
  std::optional<core::FaultCode> fault;
};

template <typename Fn>
Outcome outcome_of(Fn fn) {
  try {
    return static_cast<Working>(fn());
  } catch (const core::Fault& fault) {
    return fault.code;
  }
}

// Hex digits tell every bit of a value and the sign of a zero; a fault reads as its message.
inline std::string describe(const Outcome& outcome) {
  using core::FaultCode;
  if (outcome.fault) {
    switch (*outcome.fault) {
      case FaultCode::kOverflow: return "Overflow";
      case FaultCode::kDivisionByZero: return "Division by zero";
      case FaultCode::kIllegalFunctionCall: return "Illegal function call";
      case FaultCode::kSubscriptOutOfRange: return "Subscript out of range";
      default: return "fault " + std::to_string(static_cast<int>(*outcome.fault));
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%La", outcome.value);
  return text;
}

}  // namespace equalg::arith
