// grid_verdicts.h: the vector filter's verdicts on the grid starts of one search, judged a
// batch at a time ahead of the walk over the grid and kept for a stretch of consecutive places.
#pragma once

#include <array>
#include <cstdint>

#include "core/step_check.h"
#include "solver/first_row_filter.h"

namespace equalg::solver {

// A grid start's place in the grid's order: s runs fastest over -100 .. 100, r from -100 up.
inline constexpr std::int64_t kGridRowLength = 201;

inline double grid_r(std::int64_t place) {
  // NOLINTNEXTLINE(bugprone-integer-division): the row, a whole number
  return static_cast<double>(place / kGridRowLength) - 100;
}
inline double grid_s(std::int64_t place) {
  return static_cast<double>(place % kGridRowLength) - 100;
}
inline std::int64_t first_place_of_next_row(std::int64_t place) {
  return (place / kGridRowLength + 1) * kGridRowLength;
}

// The place of (r, s) if it is a grid start below r = 2^40, else -1: r and s whole, s within
// -100 .. 100, r from -100 on, and a zero +0 (the grid's -1 + 1 rounds to +0).
std::int64_t grid_place(double r, double s);

class GridVerdicts {
 public:
  // a[1 .. n+1]: the coefficients, which stay as they are for the whole search. check runs
  // before every batch the filter judges.
  GridVerdicts(const double* a, int n, const FilterLimits& limits, core::StepCheck check);

  // Places ahead of the present one that stay judged, whatever is judged on the way.
  static constexpr int kCapacity = 8 * kFilterWidth;

  // The verdict at place, judging the starts from the last judged one (or from place) on.
  std::uint8_t at(std::int64_t place) {
    if (!judged(place)) judge_through(place);
    return judged_at(place);
  }
  // The verdict at place if it is judged already, else kUndecided.
  std::uint8_t judged_at(std::int64_t place) const {
    if (!judged(place)) return kUndecided;
    return verdicts_[static_cast<std::size_t>(place - from_)];
  }
  // The first place not judged yet, after the stretch kept.
  std::int64_t judged_end() const { return from_ + count_; }

 private:
  bool judged(std::int64_t place) const { return place >= from_ && place < from_ + count_; }
  void judge_through(std::int64_t place);

  const double* a_;
  int n_;
  FilterLimits limits_;  // the guards' thresholds as doubles around them
  core::StepCheck check_;
  // The verdicts on the grid starts at places from_ .. from_ + count_ - 1.
  std::int64_t from_ = 0;
  int count_ = 0;
  std::array<std::uint8_t, kCapacity> verdicts_{};
};

}  // namespace equalg::solver
