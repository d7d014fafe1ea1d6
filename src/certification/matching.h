// matching.h: the one-to-one assignment of least total cost. No Arb.
#pragma once

#include <span>
#include <vector>

namespace equalg::certification {

// costs holds n rows of n finite costs, row by row; the result gives each row its column, so
// that the sum of the chosen costs is the least there is (the Hungarian method, O(n^3)).
// Among assignments of equal cost the result depends only on the costs.
std::vector<int> least_cost_assignment(std::span<const double> costs, int n);

}  // namespace equalg::certification
