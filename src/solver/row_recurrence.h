// row_recurrence.h: Bairstow's two rows for the trial factor x^2 - r*x - s, written once for
// every way the search forms them: for one start or several side by side, each entry rounded
// or store-checked, the two rows one after the other or both in one pass.
//   b(1) = a(1); b(2) = b(1)*r + a(2); b(i) = (b(i-1)*r + a(i)) + b(i-2)*s,  i = 3 .. n+1;
//   c the same over b in place of a.
// Every operation is rounded to the working format and every entry to binary64 at its store,
// once. (Entry 2 is not the general formula with an entry 0 of +0: (x + 0*s) would turn a -0
// into +0.)
#pragma once

#include "arith/arithmetic.h"
#include "core/step_check.h"

namespace equalg::solver {

// How an entry is stored: rounded to binary64 with no test, where a bound proves that no entry
// can overflow (or where an entry too large is only recorded: it is stored as an infinity,
// which every later entry of its rows carries on); or through store_value, which faults on a
// value too large.
struct RoundedStore {
  double operator()(arith::Working x) const { return static_cast<double>(x); }
  double operator()(double x) const { return x; }  // entry 1, a copy
};
struct CheckedStore {
  double operator()(arith::Working x) const { return arith::store_value(x); }
};

// A compiler barrier, no instruction: the entry just stored is read back from its row, as the
// formula reads it. Without it Clang carries b(i) to c(i) through a stack slot and an SSE
// register, two store-to-load hops on the recurrence instead of one: 25% at degree 40.
inline void read_back_rows() {
  asm volatile("" ::: "memory");
}

// Which rows one call forms: the first (b over a), the second (c over b, formed already), or
// both in one pass, each c(i) right after b(i) (c(i) needs only b(i) and earlier entries, so
// the roundings are those of the two passes).
enum class Formed { kFirstRow, kSecondRow, kBothRows };

// Where the step check runs: nowhere; before entries 1 and 2 and before every later entry of
// every row; or before entries 1 and 2 and once per position i for all rows and starts.
enum class Checks { kNone, kEveryEntry, kEveryPosition };
// Where the entries just stored are read back: nowhere; after the first row's entry of each
// position; after each row's.
enum class ReadBack { kNone, kAfterFirstRow, kAfterEachRow };
struct Pace {
  Checks checks;
  ReadBack read_back;
};

// The rows of one start, its r and s in the working format.
struct OneStart {
  static constexpr int kStarts = 1;
  double* b_row;
  double* c_row;
  arith::Working r_value;
  arith::Working s_value;

  double* b(int /*k*/) const { return b_row; }
  double* c(int /*k*/) const { return c_row; }
  arith::Working r(int /*k*/) const { return r_value; }
  arith::Working s(int /*k*/) const { return s_value; }
};

// Entries 1 .. last of the rows kRows of every start of `to` from the coefficients a[1 .. last],
// last from 3 to 81. Destination has kStarts and, for k < kStarts, b(k) and c(k) (the rows,
// indexed by position) and r(k), s(k). The starts are independent chains, formed position by
// position side by side, which the processor overlaps. Where the pace runs the step check,
// check is best a local copy of the caller's: the compiler keeps it in registers across the
// read-backs, where a member would be loaded again after each.
template <Formed kRows, Pace kPace, class Store, class Destination>
[[gnu::always_inline]] inline void form_rows(const double* a, int last, const Destination& to,
                                             const core::StepCheck& check) {
  constexpr bool kFirst = kRows != Formed::kSecondRow;
  constexpr bool kSecond = kRows != Formed::kFirstRow;
  constexpr int kStarts = Destination::kStarts;
  const Store store;
  if constexpr (kPace.checks != Checks::kNone) check();
#pragma GCC unroll 8
  for (int k = 0; k < kStarts; ++k) {
    // The order of entries 1 and 2 as measured (bench/factor_search_bench). For one start, b(1)
    // and b(2) together: GCC merges their stores and forms c(2) from a(1)*r, one product
    // fewer; the lanes' order was 3% slower at degree 40. For several starts, entry 1 of each
    // row, then entry 2: there the merged store was read back in the middle for c(2), 6% of
    // the starts built ahead at degree 2.
    double* b = to.b(k);
    double* c = to.c(k);
    if constexpr (kStarts == 1) {
      if constexpr (kFirst) {
        b[1] = store(a[1]);
        b[2] = store(b[1] * to.r(k) + a[2]);
      }
      if constexpr (kSecond) {
        c[1] = store(b[1]);
        c[2] = store(c[1] * to.r(k) + b[2]);
      }
    } else {
      if constexpr (kFirst) b[1] = store(a[1]);
      if constexpr (kSecond) c[1] = store(b[1]);
      if constexpr (kFirst) b[2] = store(b[1] * to.r(k) + a[2]);
      if constexpr (kSecond) c[2] = store(c[1] * to.r(k) + b[2]);
    }
  }
  for (int i = 3; i <= last; ++i) {
    // Invariant: entries 1 .. i-1 of the rows formed hold the recurrences for their r and s.
    if constexpr (kFirst) {
      if constexpr (kPace.checks != Checks::kNone) check();
#pragma GCC unroll 8
      for (int k = 0; k < kStarts; ++k) {
        double* b = to.b(k);
        b[i] = store((b[i - 1] * to.r(k) + a[i]) + b[i - 2] * to.s(k));
      }
      if constexpr (kPace.read_back != ReadBack::kNone) read_back_rows();
    }
    if constexpr (kSecond) {
      if constexpr (kPace.checks == Checks::kEveryEntry ||
                    (kPace.checks == Checks::kEveryPosition && !kFirst)) {
        check();
      }
#pragma GCC unroll 8
      for (int k = 0; k < kStarts; ++k) {
        const double* b = to.b(k);
        double* c = to.c(k);
        c[i] = store((c[i - 1] * to.r(k) + b[i]) + c[i - 2] * to.s(k));
      }
      if constexpr (kPace.read_back == ReadBack::kAfterEachRow) read_back_rows();
    }
  }
}

}  // namespace equalg::solver
