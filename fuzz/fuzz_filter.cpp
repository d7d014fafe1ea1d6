// fuzz_filter.cpp: any bytes as a polynomial and one batch of kFilterWidth (24) grid starts for
// the vector filter of the factor search; every verdict must prove the very way the plain
// reference search's first iteration at that start ends (an undecided start is always right),
// on every vector target of the filter that this processor runs.
// Bytes: the degree (2 + byte % 79), then eight bytes per coefficient (a double; a NaN or an
// infinity becomes 1), then two bytes per start: r = -100 + byte, s = -100 + byte % 201.
// Run: fuzz_filter -max_len=700
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "arith/arithmetic.h"
#include "core/solve_state.h"
#include "solver/first_row_filter.h"
#include "reference_search.h"

namespace solver = equalg::solver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int n = 2 + data[0] % 79;
  const std::size_t need =
      1 + 8 * static_cast<std::size_t>(n + 1) + 2 * static_cast<std::size_t>(solver::kFilterWidth);
  if (size < need) return 0;
  equalg::core::SolveState st;
  st.degree = n;
  for (int i = 1; i <= n + 1; ++i) {
    double x;
    std::memcpy(&x, data + 1 + 8 * static_cast<std::size_t>(i - 1), sizeof x);
    st.coef.entry[static_cast<std::size_t>(i)] = std::isfinite(x) ? x : 1;
  }
  const std::uint8_t* starts = data + 1 + 8 * static_cast<std::size_t>(n + 1);
  double r[solver::kFilterWidth];
  double s[solver::kFilterWidth];
  for (int k = 0; k < solver::kFilterWidth; ++k) {
    const std::uint8_t* start = starts + 2 * static_cast<std::size_t>(k);
    r[k] = -100 + start[0];
    s[k] = -100 + start[1] % 201;
  }
  static const solver::FilterLimits limits =
      solver::limits_around(equalg::arith::power(10, 100), equalg::arith::power(10, 20));
  // The way each start's first iteration ends, found once for all targets.
  std::optional<std::optional<solver::IterationEnd>> ends[solver::kFilterWidth];
  for (const solver::FilterTarget& target : solver::filter_targets()) {
    if (!target.runs_here) continue;
    if (!solver::hold_filter_to(target.name)) std::abort();
    solver::FilterVerdict verdict[solver::kFilterWidth];
    solver::filter_first_rows(st.coef.entry.data(), n, r, s, limits, verdict);
    for (int k = 0; k < solver::kFilterWidth; ++k) {
      const std::optional<solver::IterationEnd> proved = solver::proved_end(verdict[k]);
      if (!proved) continue;
      if (!ends[k]) {
        equalg::core::SolveState one = st;
        one.r = r[k];
        one.s = s[k];
        ends[k].emplace();
        try {
          *ends[k] = solver::reference::iterate(one);
        } catch (const equalg::core::Fault&) {
          // a decided start never stops the run: the end stays empty, unlike any proved end
        }
      }
      if (*ends[k] != proved) std::abort();
    }
  }
  solver::hold_filter_to({});
  return 0;
}
