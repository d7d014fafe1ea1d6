// root_bounds.h: given points matched one to one to the roots the enclosures hold, and the
// error bounds of each. Internal to certification/.
#pragma once

#include <vector>

#include "certification/certify.h"
#include "certification/enclosures.h"

namespace equalg::certification {

struct BoundedRoots {
  std::vector<RootBound> roots;  // in the order of the points
  bool tight = false;            // as Certification::tight says
};

// points: one per disc of e, or fewer. The match gives each cluster of k discs k points (at
// most k when fewer are given), with the least product of the points' error bounds.
BoundedRoots bound_roots(const Enclosures& e, const Balls& points, slong prec);

}  // namespace equalg::certification
