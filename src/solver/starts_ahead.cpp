// starts_ahead.cpp: the rows of several grid starts in one loop. Each lane is the recurrence of
// the search's first iteration, b(1) = a(1), b(2) = b(1)*r + a(2),
// b(i) = (b(i-1)*r + a(i)) + b(i-2)*s, and c the same over b, every operation rounded to the
// working format and every entry to binary64 at its store, as the search forms them. The
// lanes are independent chains: the processor overlaps them, where one start's rows are one
// long chain of dependent x87 operations.
#include "solver/starts_ahead.h"

#include <cmath>

#include "arith/arithmetic.h"

namespace equalg::solver {
namespace {

using arith::Working;

// As in the search: the entry just stored is read back from its row, not carried on.
inline void read_back_rows() {
  asm volatile("" ::: "memory");
}

}  // namespace

// A StepCheck is three words, taken by value: the loop's copy, which nothing else changes.
void build_starts_ahead(const double* a, int n, const double* r, const double* s,
                        StartsAhead& ahead,
                        core::StepCheck check) {  // cppcheck-suppress passedByValue ; above
  constexpr int kLanes = kStartsInFlight;
  StartRows* lane = ahead.lane.data();
  for (int k = 0; k < kLanes; ++k) {
    lane[k].r = r[k];
    lane[k].s = s[k];
  }
  ahead.count = kLanes;

  const int last = n + 1;
  check();
#pragma GCC unroll 6
  for (int k = 0; k < kLanes; ++k) {
    double* b = lane[k].b.data();
    double* c = lane[k].c.data();
    b[1] = a[1];
    c[1] = b[1];
    b[2] = static_cast<double>(b[1] * Working{lane[k].r} + a[2]);
    c[2] = static_cast<double>(c[1] * Working{lane[k].r} + b[2]);
  }
  for (int i = 3; i <= last; ++i) {
    // Invariant: entries 1 .. i-1 of every lane's rows hold that lane's recurrences.
    check();
#pragma GCC unroll 6
    for (int k = 0; k < kLanes; ++k) {
      double* b = lane[k].b.data();
      b[i] = static_cast<double>((b[i - 1] * Working{lane[k].r} + a[i]) +
                                 b[i - 2] * Working{lane[k].s});
    }
    read_back_rows();
#pragma GCC unroll 6
    for (int k = 0; k < kLanes; ++k) {
      const double* b = lane[k].b.data();
      double* c = lane[k].c.data();
      c[i] = static_cast<double>((c[i - 1] * Working{lane[k].r} + b[i]) +
                                 c[i - 2] * Working{lane[k].s});
    }
    read_back_rows();
  }
  // An entry beyond binary64 is stored as an infinity, and from there every later entry of its
  // row and of the second row is an infinity or a NaN: x*r and x*s of an infinity are
  // infinities or NaNs (r = 0), and a sum with one never comes back to a finite value. So the
  // last entries tell whether any store of the lane was too large.
  for (int k = 0; k < kLanes; ++k) {
    lane[k].fits = std::isfinite(lane[k].b[static_cast<std::size_t>(last)]) &&
                   std::isfinite(lane[k].c[static_cast<std::size_t>(last)]);
  }
}

}  // namespace equalg::solver
