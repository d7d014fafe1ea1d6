// test_power.cpp: power's special cases, its exact results, its accuracy and its faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

#include "arith/arithmetic.h"
#include "outcome.h"

namespace equalg::arith {
namespace {

using core::FaultCode;

constexpr Working kInf = std::numeric_limits<Working>::infinity();
constexpr Working kTiny = 0x1p-16445L;  // the least subnormal of the working format

struct PowerCase {
  Working base, exponent;
  Outcome want;
  std::string_view why;
};

// Results that must come out exact: powers of two (f = 0 there), a unit base, the special
// cases, and the signs that a negative base gives.
const PowerCase kExact[] = {
    {2, 2, 4.0L, "2^2"},
    {-2, 2, 4.0L, "(-2)^2: the square of a negative value is positive"},
    {-2, 3, -8.0L, "odd exponent: negated"},
    {-2, -1, -0.5L, "negative odd exponent"},
    {0.5L, 2, 0.25L, "y = -2"},
    {-0x1p-100L, 2, 0x1p-200L, "square of a small power of two"},
    {2, 16383, 0x1p16383L, "the top binade of the working format"},
    {2, -16445, kTiny, "scaled down to the least subnormal"},
    {2, 16384, kInf, "beyond the working range: +infinity, no stop"},
    {2, -32767, +0.0L, "below the working range: +0, no stop"},
    {2, -32767.5L, +0.0L, "|y| = 32767.5 and y < 0: +0"},
    {10, -10000, +0.0L, "y far below: +0"},
    {-10, -10001, -0.0L, "y far below with a negative base and an odd exponent"},
    {0.0L, 2, +0.0L, "0^2"},
    {-0.0L, 3, +0.0L, "(-0)^3 is +0 as well"},
    {0.0L, 0.5L, +0.0L, "0 to a positive fraction"},
    {1, 2, 1.0L, "unit base"},
    {1, -7, 1.0L, "unit base, negative exponent: y = -0"},
    {1, 0.5L, 1.0L, "unit base, fraction"},
    {1, 1e4000L, 1.0L, "unit base, huge exponent"},
    {-1, 0x1.fffffffffffffffep63L, -1.0L, "2^64 - 1: odd, the largest allowed"},
    {-1, 0x1p63L, 1.0L, "2^63: even, beyond a signed int64"},
    {-1, -0x1p63L, 1.0L, "-2^63: even"},
    {0.0L, 0, 1.0L, "0^0"},
    {-0.0L, 0, 1.0L, "(-0)^0"},
    {-3, 0, 1.0L, "negative base, zero exponent"},
    {-3, -0.0L, 1.0L, "a zero exponent of either sign"},
    {1e300L, 0, 1.0L, "large base"},
    {kTiny, 0, 1.0L, "subnormal base"},
    {-1e4000L, 0, 1.0L, "base beyond binary64"},
};

TEST(Power, ExactResults) {
  for (const auto& c : kExact) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return power(c.base, c.exponent); })),
              describe(c.want));
  }
}

const PowerCase kFaults[] = {
    {0.0L, -1, FaultCode::kIllegalFunctionCall, "0 to a negative exponent"},
    {-0.0L, -2, FaultCode::kIllegalFunctionCall, "-0 to a negative exponent"},
    {-2, 0.5L, FaultCode::kIllegalFunctionCall, "negative base, fraction"},
    {-2, -2.5L, FaultCode::kIllegalFunctionCall, "negative base, negative fraction"},
    {-2, 0x1p64L, FaultCode::kIllegalFunctionCall, "negative base, exponent 2^64"},
    {-2, -0x1p64L, FaultCode::kIllegalFunctionCall, "negative base, exponent -2^64"},
    {-1, 1e300L, FaultCode::kIllegalFunctionCall, "whole but far beyond 2^64"},
    {10, 10000, FaultCode::kOverflow, "y far above"},
    {2, 32767.5L, FaultCode::kOverflow, "y = 32767.5 exactly"},
    {0.5L, -32767.5L, FaultCode::kOverflow, "y = +32767.5 from a base below 1"},
    {-2, 40001, FaultCode::kOverflow, "negative base, y far above"},
};

TEST(Power, Faults) {
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return power(c.base, c.exponent); })),
              describe(c.want));
  }
}

// y = e * log2(b) carries up to an ulp of its own, which 2^y turns into a relative error of
// ln 2 * ulp(y); f2xm1, the inversion and the rounding add a few ulps of the result. So the
// error grows with |y|: seen on x86-64 (GCC 12 and Clang 14, -O0 and -O2), in ulps of the
// result and relative: 10^100 +69 (6.5e-18), 10^20 +4 (3.2e-19), 10^-13 -15 (-9.2e-19),
// 10^-15 +10 (9.6e-19), (-3)^2 and 1.1^2 exact, 10^2 one ulp below 100.
struct NearCase {
  Working base, exponent, want;  // want: the power correctly rounded to the working format
  std::string_view why;
};

const NearCase kNear[] = {
    {10, 100, 1e100L, "the starting bound of the factor search"},
    {10, 20, 1e20L, "10^20"},
    {10, -13, 1e-13L, "a tolerance"},
    {10, -15, 1e-15L, "10^-15"},
    {-3, 2, 9, "(-3)^2"},
    {10, 2, 100, "10^2"},
    {1.1L, 2, 1.21L, "1.1^2"},
    {2, 0.5L, std::numbers::sqrt2_v<Working>, "2^(1/2)"},
    {-0.75L, 7, -2187.0L / 16384, "(-0.75)^7, odd: negative"},
};

TEST(Power, CloseToTheTruePower) {
  for (const auto& c : kNear) {
    SCOPED_TRACE(c.why);
    const Working got = power(c.base, c.exponent);
    const Working y = c.exponent * std::log2(std::fabs(c.base));
    const Working ulp_y = std::ldexp(1.0L, std::ilogb(y) - 63);
    const Working bound = std::numbers::ln2_v<Working> * ulp_y + 0x1p-61L;
    EXPECT_EQ(std::signbit(got), std::signbit(c.want));
    EXPECT_LE(std::fabs(got - c.want) / std::fabs(c.want), bound) << describe(got);
  }
}

// The x87 status word's exception flags: invalid, denormal, zero divide, overflow,
// underflow, precision.
std::uint16_t x87_exception_flags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

void x87_clear_flags() { asm volatile("fnclex"); }

struct FlagCase {
  Working base, exponent;
  std::string_view why;
};

const FlagCase kRaisingFlags[] = {
    {2, 20000, "overflow in the scaling"},
    {2, -20000, "underflow in the scaling"},
    {2, -16440.5L, "a subnormal result"},
    {10, 0.3L, "inexact"},
    {10, -10000, "y far below"},
    {-10, 3, "negative base"},
};

TEST(Power, LeavesNoExceptionFlags) {
  for (const auto& c : kRaisingFlags) {
    SCOPED_TRACE(c.why);
    x87_clear_flags();
    const volatile Working got = power(c.base, c.exponent);
    static_cast<void>(got);
    EXPECT_EQ(x87_exception_flags(), 0);
  }
}

}  // namespace
}  // namespace equalg::arith
