// root_bounds.cpp: the match of the given points to the clusters, and each point's bounds.
//
// Why the bounds hold. A cluster of k discs holds exactly k roots (enclosures.cpp), so any
// assignment that gives each cluster as many points as it has discs pairs the points one to one
// with the roots, multiplicity counted: inside a cluster any order will do. A point's error
// bound is the distance to the farthest point of its cluster's discs, max_i |p - z_i| + r_i,
// which bounds |p - root| whichever of the cluster's roots it is paired with. Fewer points than
// roots (the root lines of a run that ended in a fault) are matched one to one with some of
// the roots in the same way: each cluster takes at most as many points as it has roots. Every figure is
// an upper bound from Arb's balls and magnitudes (rounded outward), a lower one where it
// divides. Which assignment is taken changes only how tight the bounds are: the one of least
// product of the bounds (least sum of their logarithms), so that a point far from every root
// cannot push a close one away from its own root, as the least sum would when the large bound
// swamps the small ones in floating point.
#include "certification/root_bounds.h"

#include <algorithm>
#include <limits>

#include "certification/matching.h"

namespace equalg::certification {

namespace {

constexpr slong kTightBits = 10;       // within 2^-10 of the nearest possible distance
constexpr slong kNegligibleBits = 64;  // or below 2^-64 of the point
constexpr double kCostCeiling = 1e6;   // log2 of a bound: zero and infinite ones kept finite

// |a - b| rounded up and down.
void distance(mag_ptr up, mag_ptr down, acb_srcptr a, acb_srcptr b, slong prec) {
  Ball difference;
  acb_sub(difference.get(), a, b, prec);
  acb_get_mag(up, difference.get());
  acb_get_mag_lower(down, difference.get());
}

double cost_of(mag_srcptr bound) {
  if (mag_is_zero(bound)) return -kCostCeiling;
  if (mag_is_inf(bound)) return kCostCeiling;
  return std::clamp(mag_get_d_log2_approx(bound), -kCostCeiling, kCostCeiling);
}

double nearest_double(const arb_struct* x) { return arf_get_d(arb_midref(x), ARF_RND_NEAR); }

// A disc with a binary64 centre that holds all of a cluster's discs.
void cluster_disc(const Enclosures& e, int cluster, slong prec, RootBound& out) {
  const auto n = static_cast<slong>(e.cluster.size());
  Ball centre;
  int count = 0;
  for (slong i = 0; i < n; ++i) {
    if (e.cluster[static_cast<std::size_t>(i)] != cluster) continue;
    acb_add(centre.get(), centre.get(), e.centres[i], prec);
    ++count;
  }
  acb_div_ui(centre.get(), centre.get(), static_cast<ulong>(count), prec);
  out.centre = {nearest_double(acb_realref(centre.get())),
                nearest_double(acb_imagref(centre.get()))};
  acb_set_d_d(centre.get(), out.centre.real(), out.centre.imag());  // exactly the one given
  Mag reach;
  Mag up;
  Mag down;
  for (slong i = 0; i < n; ++i) {
    if (e.cluster[static_cast<std::size_t>(i)] != cluster) continue;
    distance(up.get(), down.get(), centre.get(), e.centres[i], prec);
    mag_add(up.get(), up.get(), e.radii[static_cast<std::size_t>(i)]);
    mag_max(reach.get(), reach.get(), up.get());
  }
  out.radius = upper_double(reach.get());
}

}  // namespace

double upper_double(mag_srcptr m) {
  arf_t x;
  arf_init(x);
  arf_set_mag(x, m);
  const double d = arf_get_d(x, ARF_RND_UP);
  arf_clear(x);
  return d;
}

double lower_double(mag_srcptr m) {
  arf_t x;
  arf_init(x);
  arf_set_mag(x, m);
  const double d = mag_is_inf(m) ? std::numeric_limits<double>::max() : arf_get_d(x, ARF_RND_DOWN);
  arf_clear(x);
  return d;
}

BoundedRoots bound_roots(const Enclosures& e, const Balls& points, slong prec) {
  const std::size_t n = e.cluster.size();  // discs; the points are given = n or fewer
  const auto given = static_cast<std::size_t>(points.size());
  const std::size_t clusters = e.cluster_size.size();

  // far: the bound if point k goes to cluster c; near: the least distance from k to c's discs.
  Mags far(given * clusters);
  Mags near(given * clusters);
  for (std::size_t k = 0; k < given; ++k) {
    for (std::size_t c = 0; c < clusters; ++c) mag_inf(near[k * clusters + c]);
  }
  Mag up;
  Mag down;
  for (std::size_t k = 0; k < given; ++k) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = k * clusters + static_cast<std::size_t>(e.cluster[i]);
      distance(up.get(), down.get(), points[static_cast<slong>(k)],
               e.centres[static_cast<slong>(i)], prec);
      mag_add(up.get(), up.get(), e.radii[i]);
      mag_max(far[at], far[at], up.get());
      mag_sub_lower(down.get(), down.get(), e.radii[i]);
      mag_min(near[at], near[at], down.get());
    }
  }

  // Columns: cluster c once per disc of it.
  std::vector<int> column_cluster;
  for (std::size_t c = 0; c < clusters; ++c) {
    column_cluster.insert(column_cluster.end(), static_cast<std::size_t>(e.cluster_size[c]),
                          static_cast<int>(c));
  }
  std::vector<double> costs(n * n, 0);  // rows past the given points cost nothing anywhere
  for (std::size_t k = 0; k < given; ++k) {
    for (std::size_t col = 0; col < n; ++col) {
      costs[k * n + col] = cost_of(far[k * clusters + static_cast<std::size_t>(column_cluster[col])]);
    }
  }
  const std::vector<int> column = least_cost_assignment(costs, static_cast<int>(n));

  // The least modulus a root of each cluster may have.
  Mags least_modulus(clusters);
  for (std::size_t c = 0; c < clusters; ++c) mag_inf(least_modulus[c]);
  for (std::size_t i = 0; i < n; ++i) {
    acb_get_mag_lower(down.get(), e.centres[static_cast<slong>(i)]);
    mag_sub_lower(down.get(), down.get(), e.radii[i]);
    mag_min(least_modulus[static_cast<std::size_t>(e.cluster[i])],
            least_modulus[static_cast<std::size_t>(e.cluster[i])], down.get());
  }

  BoundedRoots out;
  out.roots.resize(given);
  out.tight = true;
  std::vector<int> index_of(clusters, -1);  // clusters numbered in the order of the points
  int next_index = 0;
  Mag one;
  mag_one(one.get());
  Mag figure;
  Mag slack;
  for (std::size_t k = 0; k < given; ++k) {
    const auto c = static_cast<std::size_t>(column_cluster[static_cast<std::size_t>(column[k])]);
    RootBound& r = out.roots[k];
    if (index_of[c] < 0) index_of[c] = next_index++;
    r.cluster_index = index_of[c];
    r.cluster = e.cluster_size[c];
    cluster_disc(e, static_cast<int>(c), prec, r);

    mag_srcptr error = far[k * clusters + c];
    r.error = upper_double(error);
    mag_srcptr modulus = least_modulus[c];
    if (mag_is_zero(modulus)) {
      r.relative_error = std::numeric_limits<double>::infinity();
    } else {
      mag_div(figure.get(), error, modulus);
      r.relative_error = upper_double(figure.get());
    }
    if (mag_cmp(modulus, one.get()) > 0) {
      mag_div(figure.get(), error, modulus);
      r.scaled_error = upper_double(figure.get());
    } else {
      r.scaled_error = r.error;
    }

    // Tight: error - near <= 2^-10 error, or error <= 2^-64 |point|.
    mag_sub(slack.get(), error, near[k * clusters + c]);
    mag_mul_2exp_si(figure.get(), error, -kTightBits);
    const bool close = mag_cmp(slack.get(), figure.get()) <= 0;
    acb_get_mag_lower(figure.get(), points[static_cast<slong>(k)]);
    mag_mul_2exp_si(figure.get(), figure.get(), -kNegligibleBits);
    const bool negligible = mag_cmp(error, figure.get()) <= 0;
    if (!close && !negligible) out.tight = false;
  }
  return out;
}

}  // namespace equalg::certification
