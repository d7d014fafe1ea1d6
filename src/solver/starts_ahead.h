// starts_ahead.h: the first-iteration rows of the next few starts of the grid, built side by
// side in one loop, for the search to take when it reaches exactly those r and s.
#pragma once

#include <array>
#include <cstring>

#include "core/step_check.h"
#include "core/table.h"

namespace equalg::solver {

// Six chains of each row in flight. On x^80 - 1 (bench/factor_search_bench, degree 80, five
// repetitions each, one run) three gave 374 ns per iteration of the search, four 307, six 270,
// eight no better than six.
inline constexpr int kStartsInFlight = 6;

// The two rows of one start as the search's first iteration there stores them, entries
// 1 .. n+1. fits: no entry of either row is beyond binary64. Both rows are built whatever
// happens on the way: an entry too large is stored as an infinity (a NaN when it meets
// another), and only fits records it; the search then takes the start along its own
// store-checked path, so a fault still comes from that start's own iteration, at its own place.
struct StartRows {
  double r = 0;
  double s = 0;
  bool fits = false;
  std::array<double, core::kTableSize> b;
  std::array<double, core::kTableSize> c;

  // The same bits, so that -0 and +0 differ.
  bool is_for(double r_bits, double s_bits) const {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
    return std::memcmp(&r, &r_bits, sizeof r) == 0 && std::memcmp(&s, &s_bits, sizeof s) == 0;
  }
};

struct StartsAhead {
  int count = 0;  // lanes built, from the start asked for on
  std::array<StartRows, kStartsInFlight> lane;

  // The rows built for exactly this r and s, or null.
  const StartRows* find(double r, double s) const {
    for (int k = 0; k < count; ++k) {
      if (lane[static_cast<std::size_t>(k)].is_for(r, s)) return &lane[static_cast<std::size_t>(k)];
    }
    return nullptr;
  }
};

// Builds the rows of the kStartsInFlight starts (r[k], s[k]) from the coefficients
// a[1 .. n+1], n from 2 to 80. check runs once before every entry of the rows, all lanes at
// once.
void build_starts_ahead(const double* a, int n, const double* r, const double* s,
                        StartsAhead& ahead, core::StepCheck check);

}  // namespace equalg::solver
