// arithmetic.h: how numbers are held, computed, rounded and turned into table positions.
// Every stored number is a binary64 double; every formula is worked out in Working, the x87
// 80-bit extended format, and rounded to double only by store_value. Faults throw core::Fault.
// store_value, divide, table_index and table_entry sit in the factor search's inner loop and
// are defined here, inline; the rest lives in power.cpp and operations.cpp.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "core/fault.h"
#include "core/table.h"

namespace equalg::arith {

using Working = long double;
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the working format is the x87 extended format with a 64-bit significand");

// Half an ulp above DBL_MAX, (2 - 2^-53) * 2^1023: the least magnitude that rounds to
// infinity (the tie goes to the even neighbour, 2^1024). Anything below it, however close,
// rounds to at most DBL_MAX.
inline constexpr Working kStoreLimit = 0x1.fffffffffffff8p1023L;

// Rounds to binary64, to nearest with ties to even. A result too large for binary64 is the
// fault "Overflow"; a result too small becomes the subnormal or zero that rounding gives.
// A NaN (only an infinity met by another infinity or by zero can make one) is "Overflow" too,
// so no stored value is ever an infinity or a NaN.
inline double store_value(Working x) {
  if (!(std::fabs(x) < kStoreLimit)) [[unlikely]] {
    core::raise_fault(core::FaultCode::kOverflow);
  }
  return static_cast<double>(x);
}

// base^exponent through log2 and 2^x (x87 fyl2x, f2xm1, fscale); the result stays in Working.
// Special cases first: exponent 0 -> 1; base 0 -> +0 (exponent > 0) or "Illegal function
// call" (exponent < 0); a negative base needs a whole exponent below 2^64 in magnitude.
// |y| = |exponent * log2|base|| >= 32767.5 is "Overflow" when y > 0 and +0 when y < 0.
// Overflow, underflow and inexact inside leave no x87 exception flag behind.
Working power(Working base, Working exponent);

// The greatest whole number not above x, exact; -0 stays -0.
Working whole_below(Working x);

// a / b: "Division by zero" for a non-zero a over zero, "Overflow" for 0 / 0.
inline Working divide(Working a, Working b) {
  if (b == 0) [[unlikely]] {
    core::raise_fault(a == 0 ? core::FaultCode::kOverflow : core::FaultCode::kDivisionByZero);
  }
  return a / b;
}

// Square root, correctly rounded to Working; "Illegal function call" for a negative
// non-zero operand; the root of -0 is -0.
Working square_root(Working x);

// A number as a table position: rounded to nearest, ties to even; outside -32768 .. 32767
// is "Overflow".
inline std::int16_t table_index(Working x) {
  // The rounded value lies in -32768 .. 32767 exactly when x does in [-32768.5, 32767.5):
  // -32768.5 rounds to the even -32768, 32767.5 to the even 32768. A NaN fails the test too.
  if (!(x >= -32768.5L && x < 32767.5L)) [[unlikely]] {
    core::raise_fault(core::FaultCode::kOverflow);
  }
  // Whole numbers near 1.5 * 2^63 are one ulp apart, so the sum is x rounded to a whole
  // number, ties to even, in the one rounding of the addition; the subtraction is exact.
  constexpr Working kRounder = 0x1.8p63L;
  const Working whole = (x + kRounder) - kRounder;
  return static_cast<std::int16_t>(whole);
}

// The tables are the core's; the arithmetic adds the checked access to their entries.
using core::kTableSize;
using core::Table;

// The entry at position p; "Subscript out of range" when p < 0 or p > 100. The test comes
// before the reference exists, so a write whose position fails leaves the table unchanged.
inline double& table_entry(Table& table, std::int16_t position) {
  if (position < 0 || position >= kTableSize) [[unlikely]] {
    core::raise_fault(core::FaultCode::kSubscriptOutOfRange);
  }
  return table.entry[static_cast<std::size_t>(position)];
}

inline double table_entry(const Table& table, std::int16_t position) {
  if (position < 0 || position >= kTableSize) [[unlikely]] {
    core::raise_fault(core::FaultCode::kSubscriptOutOfRange);
  }
  return table.entry[static_cast<std::size_t>(position)];
}

// A formula's table operand: the number position becomes a table position and is tested.
inline double read_entry(const Table& table, Working position) {
  return table_entry(table, table_index(position));
}

// An assignment to a table entry: the right-hand side is already evaluated (value); then the
// target's position is converted and tested; then the value is stored.
inline void assign_entry(Table& table, Working position, Working value) {
  double& target = table_entry(table, table_index(position));
  target = store_value(value);
}

// Every entry, positions 0 .. 100, becomes +0.
void clear_table(Table& table);

}  // namespace equalg::arith
