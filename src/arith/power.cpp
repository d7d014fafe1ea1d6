// power.cpp: base^exponent as the x87 forms it, through log2 and 2^x, special cases first.
#include <cmath>
#include <cstdint>

#include "arith/arithmetic.h"

namespace equalg::arith {
namespace {

using core::FaultCode;

// |y| at and above which 2^y is out of reach: "Overflow" for y > 0, +0 for y < 0.
constexpr Working kExponentLimit = 32767.5L;

// A negative base needs a whole exponent of magnitude below this.
constexpr Working kNegativeBaseLimit = 0x1p64L;

/* ===== The x87 instructions, one each ===== */

// The "t" operand is st(0), the "u" operand st(1); each instruction leaves its result in st(0).

// y * log2(x) in one rounding (FYL2X pops st(1)). Requires x > 0.
Working x87_y_log2x(Working x, Working y) {
  Working r;
  asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// x rounded to a whole number in the current rounding mode: nearest, ties to even (FRNDINT).
Working x87_round(Working x) {
  Working r;
  asm("frndint" : "=t"(r) : "0"(x));
  return r;
}

// 2^x - 1 (F2XM1). Requires -1 <= x <= 1.
Working x87_exp2_minus_1(Working x) {
  Working r;
  asm("f2xm1" : "=t"(r) : "0"(x));
  return r;
}

// x * 2^n, exact unless the result leaves the extended range (FSCALE). Requires n whole.
Working x87_scale(Working x, Working n) {
  Working r;
  asm("fscale" : "=t"(r) : "0"(x), "u"(n));
  return r;
}

// Clears the x87 exception flags (FNCLEX). Taking the result as an operand orders it after
// every instruction that formed the result.
void x87_clear_flags(Working& result) { asm volatile("fnclex" : "+t"(result)); }

/* ===== The general path ===== */

// 2^y for |y| < 32767.5: n = y rounded half-even, f = y - n (exact, |f| <= 1/2),
// g = (2^|f| - 1) + 1, inverted when f < 0, then scaled by 2^n.
Working exp2_x87(Working y) {
  const Working n = x87_round(y);
  const Working f = y - n;
  Working g = x87_exp2_minus_1(std::fabs(f)) + 1;
  if (f < 0) g = 1 / g;
  return x87_scale(g, n);
}

Working exp2_out_of_range(Working y) {
  if (y > 0) core::raise_fault(FaultCode::kOverflow);
  return +0.0L;
}

// Requires base > 0.
Working power_x87(Working base, Working exponent) {
  const Working y = x87_y_log2x(base, exponent);
  // A NaN y (only from a NaN operand) takes the general path and stays NaN.
  Working g = std::fabs(y) >= kExponentLimit ? exp2_out_of_range(y) : exp2_x87(y);
  x87_clear_flags(g);
  return g;
}

/* ===== Special cases ===== */

Working power_zero_exponent(Working /*base*/) { return 1; }

// Requires base == 0 (either sign) and exponent != 0.
Working power_zero_base(Working exponent) {
  if (!(exponent > 0)) core::raise_fault(FaultCode::kIllegalFunctionCall);
  return +0.0L;
}

// Requires base < 0 and exponent != 0.
Working power_negative_base(Working base, Working exponent) {
  const Working magnitude = std::fabs(exponent);
  if (!(magnitude < kNegativeBaseLimit) || whole_below(exponent) != exponent) {
    core::raise_fault(FaultCode::kIllegalFunctionCall);
  }
  // Unsigned: a whole magnitude from 2^63 up does not fit a signed 64-bit integer.
  const bool odd = (static_cast<std::uint64_t>(magnitude) & 1U) != 0;
  const Working g = power_x87(-base, exponent);
  return odd ? -g : g;
}

}  // namespace

Working power(Working base, Working exponent) {
  if (exponent == 0) return power_zero_exponent(base);
  if (base == 0) return power_zero_base(exponent);
  if (base < 0) return power_negative_base(base, exponent);
  return power_x87(base, exponent);
}

}  // namespace equalg::arith
