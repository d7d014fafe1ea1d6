// test_arithmetic.cpp: storing, dividing, square roots, rounding down, table positions.
#include "arith/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string_view>

#include "outcome.h"

namespace equalg::arith {
namespace {

using core::FaultCode;

constexpr Working kNaN = std::numeric_limits<Working>::quiet_NaN();
constexpr Working kInf = std::numeric_limits<Working>::infinity();
constexpr Working kTiny = 0x1p-16445L;  // the least subnormal of the working format

/* ===== store_value ===== */

struct StoreCase {
  Working x;
  Outcome want;
  std::string_view why;
};

// The 1e200 and 1e300 operands are binary64 values, as fields are. The second row's stored
// value was worked out with exact rationals (Python fractions): the product and the quotient
// each rounded to 64 bits, then to 53; it is one ulp below the double nearest 1e100.
const StoreCase kStores[] = {
    {static_cast<Working>(1e200) * 1e200, FaultCode::kOverflow, "1e200 * 1e200"},
    {static_cast<Working>(1e200) * 1e200 / 1e300, 0x1.249ad2594c37cp+332L,
     "(1e200 * 1e200) / 1e300: beyond binary64 only in between"},
    {static_cast<Working>(1e-200) * 1e-200, +0.0L, "1e-200 * 1e-200 underflows to +0"},
    {DBL_MAX, DBL_MAX, "the largest double"},
    {0x1.fffffffffffff7fep1023L, DBL_MAX, "one working ulp below the rounding boundary"},
    {kStoreLimit, FaultCode::kOverflow, "the boundary: the tie rounds to even, 2^1024"},
    {-kStoreLimit, FaultCode::kOverflow, "the boundary, negative"},
    {-0x1.fffffffffffff7fep1023L, -DBL_MAX, "just inside, negative"},
    {0x1p1024L, FaultCode::kOverflow, "2^1024"},
    {kInf, FaultCode::kOverflow, "an infinity from power"},
    {kNaN, FaultCode::kOverflow, "a NaN, as from an infinity minus an infinity"},
    {0x1.00000000000008p0L, 1.0L, "a tie below: to the even 1"},
    {0x1.00000000000018p0L, 0x1.0000000000002p0L, "a tie above: to the even neighbour"},
    {0x1.0000000000000802p0L, 0x1.0000000000001p0L, "just above a tie: up"},
    {0x1p-1074L, 0x1p-1074L, "the least subnormal double"},
    {0x1.8p-1075L, 0x1p-1074L, "three quarters of it: up to it"},
    {0x1p-1075L, +0.0L, "half of it: the tie goes to the even 0"},
    {-0x1p-1075L, -0.0L, "half of it, negative: -0"},
    {0x1.ffffffffffffep-1023L, 0x1.ffffffffffffep-1023L, "a subnormal double, exact"},
    {kTiny, +0.0L, "a working subnormal"},
    {-0.0L, -0.0L, "-0 keeps its sign"},
};

TEST(StoreValue, RoundsToDoubleAndStopsOnOverflow) {
  for (const auto& c : kStores) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return store_value(c.x); })), describe(c.want));
  }
}

/* ===== divide ===== */

struct DivideCase {
  Working a, b;
  Outcome want;
  std::string_view why;
};

const DivideCase kDivisions[] = {
    {1, 0.0L, FaultCode::kDivisionByZero, "1 / 0"},
    {-1, 0.0L, FaultCode::kDivisionByZero, "-1 / 0"},
    {1, -0.0L, FaultCode::kDivisionByZero, "1 / -0"},
    {kTiny, 0.0L, FaultCode::kDivisionByZero, "a subnormal is not zero"},
    {0.0L, 0.0L, FaultCode::kOverflow, "0 / 0 is invalid, reported as Overflow"},
    {-0.0L, 0.0L, FaultCode::kOverflow, "-0 / 0"},
    {0.0L, -0.0L, FaultCode::kOverflow, "0 / -0"},
    {0.0L, 5, +0.0L, "0 / 5"},
    {-0.0L, 5, -0.0L, "-0 / 5"},
    {0.0L, -5, -0.0L, "0 / -5"},
    {1, 3, 0xa.aaaaaaaaaaaaaabp-5L, "one rounding to the working format, not to double"},
    {0x1p-16000L, 0x1p16000L, +0.0L, "underflow passes"},
};

TEST(Divide, FaultsOnZeroDivisor) {
  for (const auto& c : kDivisions) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return divide(c.a, c.b); })), describe(c.want));
  }
}

/* ===== square_root ===== */

struct RootCase {
  Working x;
  Outcome want;
  std::string_view why;
};

const RootCase kRoots[] = {
    {4, 2.0L, "a perfect square"},
    {2.25L, 1.5L, "a perfect square below 10"},
    {2, 0xb.504f333f9de6484p-3L, "root 2 rounded to 64 bits (from Python's math.isqrt)"},
    {0x1p-16444L, 0x1p-8222L, "a subnormal operand"},
    {+0.0L, +0.0L, "+0"},
    {-0.0L, -0.0L, "the root of -0 is -0"},
    {-1, FaultCode::kIllegalFunctionCall, "a negative operand"},
    {-kTiny, FaultCode::kIllegalFunctionCall, "the least negative operand"},
};

TEST(SquareRoot, CorrectlyRoundedAndRefusesNegatives) {
  for (const auto& c : kRoots) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return square_root(c.x); })), describe(c.want));
  }
}

/* ===== whole_below ===== */

struct WholeCase {
  Working x, want;
  std::string_view why;
};

const WholeCase kWholes[] = {
    {2.75L, 2, "positive, fraction dropped"},
    {-2.25L, -3, "negative, toward minus infinity"},
    {-0.5L, -1, "negative fraction"},
    {5, 5, "whole, unchanged"},
    {-0.0L, -0.0L, "-0 stays -0"},
    {+0.0L, +0.0L, "+0 stays +0"},
    {kTiny, +0.0L, "the least positive value"},
    {-kTiny, -1, "the least negative value"},
    {0x1.fffffffffffffffep62L, 0x1.fffffffffffffffcp62L, "2^63 - 1/2: beyond a signed int64"},
    {-0x1.fffffffffffffffep62L, -0x1p63L, "-(2^63 - 1/2)"},
    {0x1.fffffffffffffffep63L, 0x1.fffffffffffffffep63L, "2^64 - 1, whole"},
    {1e4000L, 1e4000L, "beyond binary64 and whole"},
};

TEST(WholeBelow, RoundsTowardMinusInfinityExactly) {
  for (const auto& c : kWholes) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(whole_below(c.x)), describe(c.want));
  }
}

TEST(WholeBelow, FractionPartOfWholeNumberIsPlusZero) {
  for (const Working x : {-0.0L, +0.0L, 5.0L, -3.0L, 1e4000L}) {
    SCOPED_TRACE(describe(x));
    EXPECT_EQ(describe(x - whole_below(x)), describe(+0.0L));
  }
}

/* ===== table positions ===== */

struct IndexCase {
  Working x;
  Outcome want;
  std::string_view why;
};

const IndexCase kIndexes[] = {
    {1.5L, 2.0L, "tie, to even"},
    {2.5L, 2.0L, "tie, to even"},
    {0.5L, 0.0L, "tie, to even 0"},
    {-0.5L, 0.0L, "tie, to even 0"},
    {-1.5L, -2.0L, "negative tie"},
    {100.5L, 100.0L, "tie, to even 100"},
    {100.6L, 101.0L, "nearest"},
    {0x1.3ffffffffffffffep1L, 2.0L, "just below a tie"},
    {0x1.4000000000000002p1L, 3.0L, "just above a tie"},
    {kTiny, 0.0L, "a subnormal"},
    {32767.4999L, 32767.0L, "the top"},
    {32767.5L, FaultCode::kOverflow, "rounds to 32768"},
    {-32768.5L, -32768.0L, "rounds to the even -32768"},
    {-0x1.0001000000000002p15L, FaultCode::kOverflow, "just beyond -32768.5"},
    {-32769, FaultCode::kOverflow, "below the range"},
    {1e4000L, FaultCode::kOverflow, "far above"},
    {kNaN, FaultCode::kOverflow, "not a number"},
};

TEST(TableIndex, RoundsHalfEvenWithinSixteenBits) {
  for (const auto& c : kIndexes) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return table_index(c.x); })), describe(c.want));
  }
}

// Entry p holds p + 0.25 so that a read shows which position it reached.
Table numbered_table() {
  Table table;
  for (int p = 0; p < kTableSize; ++p) table.entry[static_cast<std::size_t>(p)] = p + 0.25;
  return table;
}

struct PositionCase {
  Working x;
  Outcome want;  // the entry read, or the fault of table_index or table_entry
  std::string_view why;
};

const PositionCase kPositions[] = {
    {1.5L, 2.25L, "1.5 -> 2"},
    {2.5L, 2.25L, "2.5 -> 2"},
    {0.5L, 0.25L, "0.5 -> 0"},
    {-0.5L, 0.25L, "-0.5 -> 0"},
    {100.5L, 100.25L, "100.5 -> 100"},
    {100.6L, FaultCode::kSubscriptOutOfRange, "100.6 -> 101"},
    {101, FaultCode::kSubscriptOutOfRange, "101"},
    {-1, FaultCode::kSubscriptOutOfRange, "-1"},
    {-32768.5L, FaultCode::kSubscriptOutOfRange, "-32768.5 -> -32768"},
    {32767.5L, FaultCode::kOverflow, "no position at all"},
    {-32769, FaultCode::kOverflow, "no position at all"},
};

TEST(TableEntry, ReadsOnlyPositionsZeroToHundred) {
  Table table = numbered_table();
  const Table& fixed = table;
  for (const auto& c : kPositions) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(outcome_of([&] { return table_entry(table, table_index(c.x)); })),
              describe(c.want));
    EXPECT_EQ(describe(outcome_of([&] { return table_entry(fixed, table_index(c.x)); })),
              describe(c.want));
  }
}

TEST(TableEntry, FailingWriteLeavesTableUnchanged) {
  const std::int16_t positions[] = {-1, 101, -32768, 32767};
  for (const std::int16_t p : positions) {
    SCOPED_TRACE(p);
    Table table = numbered_table();
    const Outcome got = outcome_of([&] { return table_entry(table, p) = 7.0; });
    EXPECT_EQ(describe(got), describe(FaultCode::kSubscriptOutOfRange));
    EXPECT_EQ(table.entry, numbered_table().entry);
  }
}

TEST(TableEntry, WriteReachesOnlyItsPosition) {
  const std::int16_t positions[] = {0, 1, 57, 100};
  for (const std::int16_t p : positions) {
    SCOPED_TRACE(p);
    Table table = numbered_table();
    table_entry(table, p) = -7.0;
    Table want = numbered_table();
    want.entry[static_cast<std::size_t>(p)] = -7.0;
    EXPECT_EQ(table.entry, want.entry);
  }
}

TEST(ClearTable, EveryPositionReadsPlusZero) {
  Table table = numbered_table();
  table.entry[0] = -0.0;
  table.entry[100] = -DBL_MAX;
  clear_table(table);
  for (std::int16_t p = 0; p < kTableSize; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(describe(table_entry(table, p)), describe(+0.0L));
  }
}

}  // namespace
}  // namespace equalg::arith
