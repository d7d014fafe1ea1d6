// test_grid_verdicts.cpp: a start's place in the walk's order and back, and the window of the
// filter's verdicts: every verdict it gives is the filter's on that very start, across a grid
// row's end, across a batch's end, when the window slides and when it starts again, whether
// helper threads judge the batches ahead or not.
#include "solver/grid_verdicts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "arith/arithmetic.h"
#include "core/worker_pool.h"
#include "solver/grid.h"
#include "solver_fixture.h"

namespace equalg::solver {
namespace {

/* ===== A start's place ===== */

struct PlaceCase {
  grid::Place place;
  double r, s;
  const char* why;
};
constexpr PlaceCase kPlaces[] = {
    {0, -100, -100, "the first start"},
    {1, -100, -99, "s runs fastest"},
    {200, -100, 100, "the last start of the first row"},
    {201, -99, -100, "the first start of the second row"},
    {100 * 201 + 100, 0, 0, "the origin"},
    {((grid::Place{1} << 40) + 99) * 201 + 200, 0x1p40 - 1, 100, "the last start with a place"},
};

TEST(Grid, PlaceAndBack) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(same_bits(grid::r_at(c.place), c.r));  // a zero is +0
    EXPECT_TRUE(same_bits(grid::s_at(c.place), c.s));
    EXPECT_EQ(grid::place_of(c.r, c.s), c.place);
    EXPECT_EQ(grid::place_of_walk_start(c.r, c.s), c.place);
  }
  EXPECT_EQ(grid::place_of_walk_start(0x1p40, -100), grid::kNoPlace);  // r has no bound
}

TEST(Grid, PairsThatAreNoGridStart) {
  struct NoStart {
    double r, s;
    const char* why;
  };
  const NoStart cases[] = {
      {-0.0, 5, "r = -0: the walk's zero is +0"},
      {5, -0.0, "s = -0"},
      {0.5, 0, "r not whole"},
      {0, -99.5, "s not whole"},
      {-101, 0, "r before the grid"},
      {0, 101, "s past the row"},
      {0, -101, "s before the row"},
      {0x1p40, 0, "r from 2^40 on"},
      {NAN, 0, "r not a number"},
      {0, NAN, "s not a number"},
  };
  for (const NoStart& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(grid::place_of(c.r, c.s), grid::kNoPlace);
  }
}

// The walk as the search steps it, every value stored: places 0, 1, 2, ... in turn, each
// start also the step from the one before.
TEST(Grid, TheWalkVisitsThePlacesInOrder) {
  grid::Place expected = 0;
  double stepped_r = grid::kLowest;
  double stepped_s = grid::kLowest;
  double start_r = grid::kBefore;
  for (int row = 0; row < 3; ++row) {
    start_r = arith::store_value(arith::Working{start_r} + 1);
    // cppcheck-suppress constStatement ; cppcheck 2.10 misreads the braced Working{...} casts
    for (double start_s = arith::store_value(arith::Working{grid::kBefore} + 1);
         start_s != grid::kPastRow; start_s = arith::store_value(arith::Working{start_s} + 1)) {
      SCOPED_TRACE(std::to_string(start_r) + ", " + std::to_string(start_s));
      ASSERT_EQ(grid::place_of(start_r, start_s), expected);
      ASSERT_EQ(grid::place_of_walk_start(start_r, start_s), expected);
      ASSERT_TRUE(same_bits(stepped_r, start_r) && same_bits(stepped_s, start_s));
      grid::step_to_next(stepped_r, stepped_s);
      ++expected;
    }
    EXPECT_EQ(grid::next_row(expected - 1), expected);
  }
}

/* ===== The window of verdicts ===== */

// x^40 - 1, a(1) at position 1. No row of it comes near binary64's overflow over the grid's
// first rows, so every start's verdict is its own whatever batch judges it. Its verdicts are
// mixed where the rows r = -2 .. 0 meet: the rows r = -2 and -1 decided on Nr but near s = 0,
// the row r = 0 undecided.
std::vector<double> unit_roots_40() {
  std::vector<double> a(core::kTableSize, 0.0);
  a[1] = 1;
  a[41] = -1;
  return a;
}
constexpr int kDegree = 40;

FilterLimits search_limits() {
  return limits_around(arith::power(10, 100), arith::power(10, 20));
}

// The filter's verdict on the one start (r, s), judged in a batch of its own.
FilterVerdict alone(const std::vector<double>& a, double r, double s) {
  double rs[kFilterWidth];
  double ss[kFilterWidth];
  for (int k = 0; k < kFilterWidth; ++k) {
    rs[k] = r;
    ss[k] = s;
  }
  FilterVerdict verdict[kFilterWidth];
  filter_first_rows(a.data(), kDegree, rs, ss, search_limits(), verdict);
  return verdict[0];
}

// The starts of rows r = -2 .. 0, place by place, with their own verdicts.
struct Judged {
  grid::Place place;
  double r, s;
  FilterVerdict verdict;
};
std::vector<Judged> rows_around_the_origin(const std::vector<double>& a) {
  std::vector<Judged> starts;
  for (double r = -2; r <= 0; ++r) {
    for (double s = -100; s <= 100; ++s) {
      starts.push_back({grid::place_of(r, s), r, s, alone(a, r, s)});
    }
  }
  return starts;
}

TEST(GridVerdicts, EachVerdictIsTheFiltersOnThatStart) {
  const std::vector<double> a = unit_roots_40();
  const std::vector<Judged> starts = rows_around_the_origin(a);
  std::size_t decided = 0;
  for (const Judged& j : starts) decided += j.verdict != FilterVerdict::kUndecided;
  ASSERT_GT(decided, 0U);
  ASSERT_LT(decided, starts.size());
  // The walk asks from a few places on: batches that begin mid-row, end across a row's end
  // (the last s of a row is followed by the next r's first), and many more than the window
  // keeps, so that it slides.
  struct From {
    std::size_t index;  // into starts
    const char* why;
  };
  const From froms[] = {{0, "from a row's first start"},
                        {190, "batches across the end of row -2"},
                        {201 + 200, "from the last start of row -1"},
                        {300, "from the middle of row -1"}};
  for (const From& from : froms) {
    SCOPED_TRACE(from.why);
    GridVerdicts window(a.data(), kDegree, search_limits(), {});
    for (std::size_t k = from.index; k < starts.size(); ++k) {
      const Judged& j = starts[k];
      ASSERT_EQ(window.at(j.place), j.verdict) << "start (" << j.r << ", " << j.s << ")";
    }
  }
}

TEST(GridVerdicts, JudgesWholeBatchesFromThePlaceAsked) {
  const std::vector<double> a = unit_roots_40();
  const std::vector<Judged> starts = rows_around_the_origin(a);
  GridVerdicts window(a.data(), kDegree, search_limits(), {});
  const grid::Place first = starts[190].place;
  window.at(first);
  EXPECT_EQ(window.judged_end(), first + kFilterWidth);
  // The batch's last place is judged; the next one waits for the next batch.
  EXPECT_EQ(window.judged_at(first + kFilterWidth - 1), starts[190 + kFilterWidth - 1].verdict);
  EXPECT_EQ(window.judged_at(first + kFilterWidth), FilterVerdict::kUndecided);
  EXPECT_EQ(window.judged_at(first - 1), FilterVerdict::kUndecided);
  window.at(first + kFilterWidth);
  EXPECT_EQ(window.judged_end(), first + 2 * grid::Place{kFilterWidth});
}

TEST(GridVerdicts, KeepsWhatIsJudgedWhileTheWalkAsksWithinTheWindow) {
  const std::vector<double> a = unit_roots_40();
  const std::vector<Judged> starts = rows_around_the_origin(a);
  // Row -2's decided starts from s = -100: a verdict kept reads as decided.
  ASSERT_NE(starts[0].verdict, FilterVerdict::kUndecided);
  GridVerdicts window(a.data(), kDegree, search_limits(), {});
  const grid::Place first = starts[0].place;
  window.at(first);
  for (grid::Place ahead = 0; ahead < GridVerdicts::kCapacity - kFilterWidth; ++ahead) {
    window.at(first + ahead);
  }
  EXPECT_EQ(window.judged_at(first), starts[0].verdict);
  // One batch further, the oldest batch makes room.
  window.at(first + GridVerdicts::kCapacity);
  EXPECT_EQ(window.judged_at(first), FilterVerdict::kUndecided);
  // A place before the window starts it again from there.
  EXPECT_EQ(window.at(first), starts[0].verdict);
  EXPECT_EQ(window.judged_end(), first + kFilterWidth);
}

TEST(GridVerdicts, RunsTheStepCheckBeforeEveryBatch) {
  const std::vector<double> a = unit_roots_40();
  core::Requests requests;
  requests.post(core::kPollRequest);  // left pending: the handler runs at every check
  int checks = 0;
  const core::StepCheck check(requests, [](void* count) { ++*static_cast<int*>(count); }, &checks);
  GridVerdicts window(a.data(), kDegree, search_limits(), check);
  for (grid::Place place = 0; place < 3 * grid::Place{kFilterWidth}; ++place) window.at(place);
  EXPECT_EQ(checks, 3);
}

/* ===== Helper threads ===== */

// The helpers of the windows below: 1, 2 and 7 of one pool (threads 2, 3 and 8 of a search).
core::WorkerPool& helper_pool() {
  static core::WorkerPool pool;
  return pool;
}

TEST(GridVerdicts, HelpersGiveEachStartItsOwnVerdict) {
  const std::vector<double> a = unit_roots_40();
  const std::vector<Judged> starts = rows_around_the_origin(a);
  for (const int helpers : {1, 2, 7}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    // The rows around the origin in turn, then again from the first (the helpers taken back
    // and lent anew), several times over: the walk and the helpers meet at every stage of a
    // unit.
    GridVerdicts window(a.data(), kDegree, search_limits(), {}, {&helper_pool(), helpers});
    for (int round = 0; round < 40; ++round) {
      for (const Judged& j : starts) {
        ASSERT_EQ(window.at(j.place), j.verdict) << "round " << round << ", start (" << j.r
                                                 << ", " << j.s << ")";
      }
    }
  }
}

// Walks the grid's first `rows` rows of x^40 - 1 with `window` from the first place, again and
// again while helpers have judged none of its batches, for at most a few seconds (threads just
// started may not run at once on a busy machine): every verdict the one of `plain`.
void walk_until_helped(GridVerdicts& window, GridVerdicts& plain, grid::Place rows) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    for (grid::Place place = 0; place < rows * grid::kRowLength; ++place) {
      ASSERT_EQ(window.at(place), plain.at(place)) << "place " << place;
    }
  } while (window.batches_from_helpers() == 0 && std::chrono::steady_clock::now() < give_up);
}

TEST(GridVerdicts, HelpersJudgeTheBatchesAheadOfALongWalk) {
  const std::vector<double> a = unit_roots_40();
  GridVerdicts plain(a.data(), kDegree, search_limits(), {});
  GridVerdicts helped(a.data(), kDegree, search_limits(), {}, {&helper_pool(), 3});
  walk_until_helped(helped, plain, 60);
  EXPECT_GT(helped.batches_from_helpers(), 0);
  EXPECT_EQ(plain.batches_from_helpers(), 0);
}

TEST(GridVerdicts, NoHelperIsLentWhileAnotherWindowHasThem) {
  // Two searches at once on one pool: the second judges every batch itself.
  const std::vector<double> a = unit_roots_40();
  GridVerdicts plain(a.data(), kDegree, search_limits(), {});
  GridVerdicts first(a.data(), kDegree, search_limits(), {}, {&helper_pool(), 2});
  GridVerdicts second(a.data(), kDegree, search_limits(), {}, {&helper_pool(), 2});
  walk_until_helped(first, plain, 20);
  ASSERT_GT(first.batches_from_helpers(), 0);
  for (grid::Place place = 0; place < 20 * grid::kRowLength; ++place) {
    ASSERT_EQ(second.at(place), plain.at(place)) << "place " << place;
  }
  EXPECT_EQ(second.batches_from_helpers(), 0);
}

}  // namespace
}  // namespace equalg::solver
