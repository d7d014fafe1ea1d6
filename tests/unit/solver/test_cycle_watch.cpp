// test_cycle_watch.cpp: Brent's detection of a repeated (r, s) on sequences whose way in and
// period are known: the period it gives, how soon it sees it, and what counts as the same state.
#include "solver/cycle_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace equalg::solver {
namespace {

struct CycleCase {
  std::int64_t way_in;  // iterations before the first state of the cycle
  std::int64_t period;
  const char* why;
};
constexpr CycleCase kCycles[] = {
    {0, 1, "a fixed point from the start"},
    {1, 1, "a fixed point after one step"},
    {0, 4, "the start itself inside a cycle"},
    {5, 4, "entered between two saves"},
    {7, 12, "entered right at a save"},
    {100, 33, "a long way in, a period not a power of two"},
    {3, 1024, "a period of a power of two"},
    {1000, 1097, "a period just above a power of two"},
};

// The state after i iterations: distinct values along the way in, then the cycle.
double r_after(std::int64_t i, const CycleCase& c) {
  const std::int64_t place = i < c.way_in ? i : c.way_in + (i - c.way_in) % c.period;
  return static_cast<double>(place) + 0.5;
}

TEST(CycleWatch, GivesThePeriodSoonAfterTheCycleBegins) {
  for (const CycleCase& c : kCycles) {
    SCOPED_TRACE(c.why);
    CycleWatch watch;
    watch.begin(r_after(0, c), -1);
    const std::int64_t bound = 2 * std::max(c.way_in + 1, c.period) + c.period;
    std::int64_t seen_at = 0;
    std::int64_t period = 0;
    for (std::int64_t i = 1; i <= bound && period == 0; ++i) {
      period = watch.period_after(r_after(i, c), -1);
      seen_at = i;
    }
    EXPECT_EQ(period, c.period);
    EXPECT_GE(seen_at, c.way_in + c.period);  // never before the state has come round
  }
}

TEST(CycleWatch, TheSameStateIsTheSameBits) {
  struct Pair {
    double r, s;
  };
  struct BitsCase {
    Pair first, second;  // the states alternate: first, second, first, ...
    std::int64_t period;
    const char* why;
  };
  const BitsCase cases[] = {
      {{0.0, 1}, {-0.0, 1}, 2, "+0 and -0 in r are two states"},
      {{1, 0.0}, {1, -0.0}, 2, "+0 and -0 in s are two states"},
      {{2, 3}, {3, 2}, 2, "r and s are not exchangeable"},
      {{0x1p0, 1}, {0x1.0000000000001p0, 1}, 2, "one unit in the last place apart"},
      {{5, 7}, {5, 7}, 1, "equal in both"},
  };
  for (const BitsCase& c : cases) {
    SCOPED_TRACE(c.why);
    CycleWatch watch;
    watch.begin(c.first.r, c.first.s);
    std::int64_t period = 0;
    for (int i = 1; i <= 8 && period == 0; ++i) {
      const Pair& now = i % 2 == 0 ? c.first : c.second;
      period = watch.period_after(now.r, now.s);
    }
    EXPECT_EQ(period, c.period);
  }
}

TEST(CycleWatch, BeginForgetsThePreviousStart) {
  CycleWatch watch;
  watch.begin(1, 1);
  EXPECT_EQ(watch.period_after(2, 2), 0);
  watch.begin(3, 3);
  // (2, 2) was saved for the old start; the new one has not seen it.
  EXPECT_EQ(watch.period_after(2, 2), 0);
  EXPECT_EQ(watch.period_after(2, 2), 1);
}

}  // namespace
}  // namespace equalg::solver
