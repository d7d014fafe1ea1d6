// arithmetic.h: how numbers are held, computed, rounded and turned into table positions.
// Every stored number is a binary64 double; every formula is worked out in Working, the x87
// 80-bit extended format, and rounded to double only by store_value. Faults call raise_fault.
#pragma once

#include <array>
#include <cstdint>

namespace equalg::arith {

using Working = long double;
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the working format is the x87 extended format with a 64-bit significand");

// Rounds to binary64, to nearest with ties to even. A result too large for binary64 is the
// fault "Overflow"; a result too small becomes the subnormal or zero that rounding gives.
double store_value(Working x);

// base^exponent through log2 and 2^x (x87 fyl2x, f2xm1, fscale); the result stays in Working.
// Special cases first: exponent 0 -> 1; base 0 -> +0 (exponent > 0) or "Illegal function
// call" (exponent < 0); a negative base needs a whole exponent below 2^64 in magnitude.
Working power(Working base, Working exponent);

// The greatest whole number not above x, exact; -0 stays -0.
Working whole_below(Working x);

// a / b: "Division by zero" for a non-zero a over zero, "Overflow" for 0 / 0.
Working divide(Working a, Working b);

// Square root, correctly rounded to Working; "Illegal function call" for a negative
// non-zero operand; the root of -0 is -0.
Working square_root(Working x);

// A number as a table position: rounded to nearest, ties to even; outside -32768 .. 32767
// is "Overflow".
std::int16_t table_index(Working x);

inline constexpr int kTableSize = 101;  // positions 0 .. 100

// A table of 101 binary64 entries, fixed in place; every entry reads +0 until written.
struct Table {
  std::array<double, kTableSize> entry{};
};

// The entry at position p; "Subscript out of range" when p < 0 or p > 100.
double& table_entry(Table& table, std::int16_t position);
double table_entry(const Table& table, std::int16_t position);

// Every entry, positions 0 .. 100, becomes +0.
void clear_table(Table& table);

}  // namespace equalg::arith
