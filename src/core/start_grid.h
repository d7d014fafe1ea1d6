// start_grid.h: the bounds of the grid of starting pairs (r, s) the factor search walks, for the
// search itself and for the status that shows how far it has come.
#pragma once

namespace equalg::core {

// s runs over kGridLowest .. kGridHighest in every row of the grid; r starts at kGridLowest and
// rises without bound.
inline constexpr double kGridLowest = -100;
inline constexpr double kGridHighest = 100;

}  // namespace equalg::core
