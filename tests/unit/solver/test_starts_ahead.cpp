// test_starts_ahead.cpp: the rows of the starts built ahead are, lane by lane, the rows the
// plain reference search stores for the same r and s, bit for bit; an entry too large is
// recorded in its lane, never raised, and leaves the other lanes whole; a lane is found by the
// bits of its r and s.
#include "solver/starts_ahead.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "reference_search.h"
#include "solver_fixture.h"

namespace equalg::solver {
namespace {

using Lanes = std::array<double, kStartsInFlight>;

struct AheadCase {
  std::vector<double> a;  // a(1) .. a(n+1)
  Lanes r, s;
  std::array<bool, kStartsInFlight> fits;
  const char* why;
};

std::vector<double> unit_roots(int n) {
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  a.front() = 1;
  a.back() = -1;
  return a;
}

const AheadCase kCases[] = {
    {unit_roots(80),
     {-100, -100, -1, 0, 1, 100},
     {-100, 100, 0, -0.0, 7, 100},
     {true, true, true, true, true, true},
     "x^80 - 1 at grid starts, from the corners to the origin"},
    {{1.25, -3.5, 0.001, 7, -2e5, 1e-300, 3, 0.5, -1, 4, 0.125},
     {0.375, -1.5, 0x1p40, -0.0, 1e-5, 2},
     {-2.25, 0.5, 3, 1, -1e-5, -0.0},
     {true, true, true, true, true, true},
     "degree 10, decimal coefficients, starts off the grid and zeros of both signs"},
    // b(i) = 2^1022 for r = +-1, s = 0, and c(4) = +-4 2^1022, beyond binary64: the first row
    // fits, the last entry of the second does not.
    {{0x1p1022, 0, 0, 0},
     {1, 0, -1, 0.5, 1, 0},
     {0, 0, 0, 0, 0, 0},
     {false, true, false, true, false, true},
     "degree 3: c(4) too large at r = 1 and -1"},
    // From r = 100, b(i) grows a hundredfold an entry up to b(6) = 1e310; from r = 0 with
    // s = 1e10, b(3) = 1e310 and b(4) = infinity times 0: not a number.
    {{1e300, 0, 0, 0, 0, 0},
     {100, 0, 0, 1, 0, -1},
     {0, 1e10, 100, 0, 0, 0},
     {false, false, true, true, true, true},
     "degree 5: the first row too large, an infinity and a NaN"},
};

TEST(StartsAhead, EveryLaneIsThePlainRowsOfItsStart) {
  for (const AheadCase& c : kCases) {
    SCOPED_TRACE(c.why);
    const core::SolveState st = state_for(c.a);
    const int n = static_cast<int>(st.degree);
    StartsAhead ahead;
    ASSERT_NO_THROW(
        build_starts_ahead(st.coef.entry.data(), n, c.r.data(), c.s.data(), ahead, {}));
    ASSERT_EQ(ahead.count, kStartsInFlight);
    for (std::size_t k = 0; k < kStartsInFlight; ++k) {
      SCOPED_TRACE("lane " + std::to_string(k));
      const StartRows& lane = ahead.lane[k];
      EXPECT_TRUE(same_bits(lane.r, c.r[k]) && same_bits(lane.s, c.s[k]));
      core::SolveState plain = st;
      plain.r = c.r[k];
      plain.s = c.s[k];
      EXPECT_EQ(lane.fits, c.fits[k]);
      if (!c.fits[k]) {
        // The plain rows stop the run at the entry too large: the lane only records it.
        EXPECT_THROW((reference::row(plain, plain.coef, plain.quot_b),
                      reference::row(plain, plain.quot_b, plain.quot_c)),
                     core::Fault);
        continue;
      }
      reference::row(plain, plain.coef, plain.quot_b);
      reference::row(plain, plain.quot_b, plain.quot_c);
      for (std::size_t i = 1; i <= static_cast<std::size_t>(n) + 1; ++i) {
        ASSERT_TRUE(same_bits(lane.b[i], plain.quot_b.entry[i])) << "b(" << i << ")";
        ASSERT_TRUE(same_bits(lane.c[i], plain.quot_c.entry[i])) << "c(" << i << ")";
      }
    }
  }
}

TEST(StartsAhead, FindsTheLaneOfTheSameBits) {
  const core::SolveState st = state_for(unit_roots(4));
  const Lanes r = {-100, -0.0, 0, 3, 3, 3};
  const Lanes s = {-100, 5, 5, 4, 4, 4};  // the last lanes repeat one start
  StartsAhead ahead;
  build_starts_ahead(st.coef.entry.data(), 4, r.data(), s.data(), ahead, {});
  EXPECT_EQ(ahead.find(-100, -100), ahead.lane.data());
  EXPECT_EQ(ahead.find(-0.0, 5), &ahead.lane[1]);
  EXPECT_EQ(ahead.find(0, 5), &ahead.lane[2]);
  EXPECT_EQ(ahead.find(3, 4), &ahead.lane[3]);  // the first of the repeats
  EXPECT_EQ(ahead.find(3, -4), nullptr);
  ahead.count = 1;
  EXPECT_EQ(ahead.find(3, 4), nullptr);  // lanes past count are not built
}

TEST(StartsAhead, RunsTheStepCheckOncePerPositionForAllLanes) {
  const core::SolveState st = state_for(unit_roots(5));
  core::Requests requests;
  requests.post(core::kPollRequest);  // left pending: the handler runs at every check
  int checks = 0;
  const core::StepCheck check(requests, [](void* count) { ++*static_cast<int*>(count); }, &checks);
  const Lanes r = {1, 2, 3, 4, 5, 6};
  StartsAhead ahead;
  build_starts_ahead(st.coef.entry.data(), 5, r.data(), r.data(), ahead, check);
  EXPECT_EQ(checks, 5);  // entries 1 and 2, then 3 .. 6
}

}  // namespace
}  // namespace equalg::solver
