// grid_verdicts.cpp: the window of the filter's verdicts over consecutive grid starts.
#include "solver/grid_verdicts.h"

#include <algorithm>
#include <cmath>

namespace equalg::solver {

GridVerdicts::GridVerdicts(const double* a, int n, const FilterLimits& limits,
                           const core::StepCheck& check)
    : a_(a), n_(n), limits_(limits), check_(check) {
  // Once for the search, not at every batch.
  for (int i = 1; i <= n + 1; ++i) {
    limits_.largest_coefficient = std::max(limits_.largest_coefficient, std::fabs(a[i]));
  }
}

void GridVerdicts::judge_batch(grid::Place first, FilterVerdict* verdict) const {
  std::array<double, kFilterWidth> r;  // every lane written below
  std::array<double, kFilterWidth> s;
  double next_r = grid::r_at(first);
  double next_s = grid::s_at(first);
  for (std::size_t k = 0; k < kFilterWidth; ++k) {
    r[k] = next_r;
    s[k] = next_s;
    grid::step_to_next(next_r, next_s);
  }
  filter_first_rows(a_, n_, r.data(), s.data(), limits_, verdict);
}

// Judges batches until place is judged: from the first place not judged when place follows
// the stretch kept, else from place. The oldest batch makes room for a new one.
void GridVerdicts::judge_through(grid::Place place) {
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
    check_();
    judge_batch(from_ + count_, verdicts_.data() + count_);
    count_ += kFilterWidth;
  }
}

}  // namespace equalg::solver
