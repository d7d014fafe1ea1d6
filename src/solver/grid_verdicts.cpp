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
    std::array<double, kFilterWidth> r{};
    std::array<double, kFilterWidth> s{};
    for (int k = 0; k < kFilterWidth; ++k) {
      const std::int64_t at = from_ + count_ + k;
      r[static_cast<std::size_t>(k)] = grid_r(at);
      s[static_cast<std::size_t>(k)] = grid_s(at);
    }
    check_();
    filter_first_rows(a_, n_, r.data(), s.data(), limits_, verdicts_.data() + count_);
    count_ += kFilterWidth;
  }
}

}  // namespace equalg::solver
