// grid_verdicts.cpp: the window of the filter's verdicts over consecutive grid starts.
#include "solver/grid_verdicts.h"

#include <algorithm>
#include <cmath>

namespace equalg::solver {

std::int64_t grid_place(double r, double s) {
  if (!(s >= -100 && s <= 100 && r >= -100 && r < 0x1p40)) return -1;
  if (r != std::floor(r) || s != std::floor(s)) return -1;
  if ((r == 0 && std::signbit(r)) || (s == 0 && std::signbit(s))) return -1;
  return static_cast<std::int64_t>(r + 100) * kGridRowLength + static_cast<std::int64_t>(s + 100);
}

// A StepCheck is three words, taken by value as everywhere in the search.
GridVerdicts::GridVerdicts(const double* a, int n, const FilterLimits& limits,
                           core::StepCheck check)  // cppcheck-suppress passedByValue ; above
    : a_(a), n_(n), limits_(limits), check_(check) {
  // Once for the search, not at every batch.
  for (int i = 1; i <= n + 1; ++i) {
    limits_.largest_coefficient = std::max(limits_.largest_coefficient, std::fabs(a[i]));
  }
}

// Judges grid starts, kFilterWidth at a time, until place is judged: from the first one not
// judged when place follows the stretch kept, else from place. The oldest verdicts make room.
void GridVerdicts::judge_through(std::int64_t place) {
  if (place < from_ || place > from_ + count_) {
    from_ = place;
    count_ = 0;
  }
  while (!judged(place)) {
    if (count_ + kFilterWidth > kCapacity) {
      std::copy(verdicts_.begin() + kFilterWidth, verdicts_.begin() + count_, verdicts_.begin());
      from_ += kFilterWidth;
      count_ -= kFilterWidth;
    }
    std::array<double, kFilterWidth> r;  // every lane written below
    std::array<double, kFilterWidth> s;
    // Place by place from the first: s rises by 1, and past 100 the next row begins (whole
    // numbers, so every step is exact and -100 + k stays +0 at 0).
    double next_r = grid_r(from_ + count_);
    double next_s = grid_s(from_ + count_);
    for (int k = 0; k < kFilterWidth; ++k) {
      r[static_cast<std::size_t>(k)] = next_r;
      s[static_cast<std::size_t>(k)] = next_s;
      next_s += 1;
      if (next_s > 100) {
        next_s = -100;
        next_r += 1;
      }
    }
    check_();
    filter_first_rows(a_, n_, r.data(), s.data(), limits_, verdicts_.data() + count_);
    count_ += kFilterWidth;
  }
}

}  // namespace equalg::solver
