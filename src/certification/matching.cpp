// matching.cpp: the Hungarian method with row and column potentials (Kuhn, Munkres), one row
// added at a time along a shortest augmenting path.
#include "certification/matching.h"

#include <cassert>
#include <limits>

namespace equalg::certification {

std::vector<int> least_cost_assignment(std::span<const double> costs, int n) {
  assert(n >= 0 && costs.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const auto cost = [&](int row, int col) {
    return costs[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(n) +
                 static_cast<std::size_t>(col - 1)];
  };
  const auto size = static_cast<std::size_t>(n) + 1;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Index 0 is the row being added (rows and columns 1 .. n). Invariant: u[row] + v[col] is at
  // most cost(row, col) everywhere, and equal on the columns matched so far.
  std::vector<double> u(size, 0);
  std::vector<double> v(size, 0);
  std::vector<int> row_of(size, 0);  // the row matched to each column, 0: none
  std::vector<int> way(size, 0);
  std::vector<double> least(size);
  std::vector<char> used(size);
  for (int row = 1; row <= n; ++row) {
    row_of[0] = row;
    int col0 = 0;
    std::fill(least.begin(), least.end(), kInf);
    std::fill(used.begin(), used.end(), 0);
    do {
      used[col0] = 1;
      const int row0 = row_of[col0];
      double delta = kInf;
      int next = 0;
      for (int col = 1; col <= n; ++col) {
        if (used[col]) continue;
        const double reduced = cost(row0, col) - u[row0] - v[col];
        if (reduced < least[col]) {
          least[col] = reduced;
          way[col] = col0;
        }
        if (least[col] < delta) {
          delta = least[col];
          next = col;
        }
      }
      for (int col = 0; col <= n; ++col) {
        if (used[col]) {
          u[row_of[col]] += delta;
          v[col] -= delta;
        } else {
          least[col] -= delta;
        }
      }
      col0 = next;
    } while (row_of[col0] != 0);
    do {  // the augmenting path back to the new row
      const int col1 = way[col0];
      row_of[col0] = row_of[col1];
      col0 = col1;
    } while (col0 != 0);
  }
  std::vector<int> column(static_cast<std::size_t>(n));
  for (int col = 1; col <= n; ++col) column[row_of[col] - 1] = col - 1;
  return column;
}

}  // namespace equalg::certification
