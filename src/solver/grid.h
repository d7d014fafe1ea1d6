// grid.h: the grid of starting pairs (r, s) the factor search walks: its bounds, the walk's
// order, and a start's place in that order with its r and s.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/start_grid.h"

namespace equalg::solver::grid {

// The walk: r from kLowest up without bound; in every row s from kLowest to kHighest, s
// running fastest. Each step adds 1 before the value is used, so r and s begin at kBefore, and
// s reaching kPastRow ends the row.
inline constexpr double kLowest = core::kGridLowest;
inline constexpr double kHighest = core::kGridHighest;
inline constexpr double kBefore = kLowest - 1;
inline constexpr double kPastRow = kHighest + 1;

// A start's place in the walk's order: 0 for (kLowest, kLowest), the next start 1, the first
// start of the next row kRowLength. Places are kept for r below 2^40, where every r + 100 and
// every product with kRowLength is exact; kNoPlace stands for any other pair.
using Place = std::int64_t;
inline constexpr Place kNoPlace = -1;
inline constexpr Place kRowLength = static_cast<Place>(kHighest - kLowest) + 1;
inline constexpr double kPlacesBelowR = 0x1p40;

// The r and s of the start at place (whole numbers: a zero is +0, as the walk's -1 + 1).
constexpr double r_at(Place place) {
  // NOLINTNEXTLINE(bugprone-integer-division): the row, a whole number
  return static_cast<double>(place / kRowLength) + kLowest;
}
constexpr double s_at(Place place) {
  return static_cast<double>(place % kRowLength) + kLowest;
}

// The start after (r, s) in the walk's order, in place: s rises by 1, and past kHighest the
// next row begins. Whole numbers, so every step is exact and a zero is +0. (Stepping costs an
// addition where r_at and s_at cost a division: batches of starts are formed this way.)
constexpr void step_to_next(double& r, double& s) {
  s += 1;
  if (s > kHighest) {
    s = kLowest;
    r += 1;
  }
}

// The first place of the grid row after the one of place.
constexpr Place next_row(Place place) {
  return (place / kRowLength + 1) * kRowLength;
}

// The place of a start as the walk leaves start_r and start_s (whole, s within kLowest ..
// kHighest, r from kLowest on, a zero +0), or kNoPlace from r = 2^40 on. Only r's bound is
// tested: the walk asks at every start it counts, and there all of place_of's tests (then with
// std::floor, a call without SSE4.1) took 3% of a degree-80 search (bench/factor_search_bench).
inline Place place_of_walk_start(double start_r, double start_s) {
  if (!(start_r < kPlacesBelowR)) return kNoPlace;
  constexpr auto kFirst = static_cast<Place>(kLowest);
  return (static_cast<Place>(start_r) - kFirst) * kRowLength +
         (static_cast<Place>(start_s) - kFirst);
}

// The place of any (r, s), or kNoPlace unless it is a start of the walk with r below 2^40: r and
// s whole, s within kLowest .. kHighest, r from kLowest on, and a zero +0 (a -0 is no grid
// start). Within these bounds the conversion to an integer is exact exactly for whole numbers.
inline Place place_of(double r, double s) {
  if (!(s >= kLowest && s <= kHighest && r >= kLowest && r < kPlacesBelowR)) return kNoPlace;
  if (static_cast<double>(static_cast<Place>(r)) != r ||
      static_cast<double>(static_cast<Place>(s)) != s) {
    return kNoPlace;
  }
  if ((r == 0 && std::signbit(r)) || (s == 0 && std::signbit(s))) return kNoPlace;
  return place_of_walk_start(r, s);
}

}  // namespace equalg::solver::grid
