// enclosures.h: discs that hold every root of a polynomial, and their clusters. Internal to
// certification/.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "certification/arb_handles.h"

namespace equalg::certification {

// The polynomial of the binary64 coefficients, exactly: x^zeros * rest(x), rest(0) not 0.
struct ExactPolynomial {
  Polynomial rest;
  int zeros = 0;   // roots exactly at 0 (the trailing zero coefficients)
  int degree = 0;  // of the whole polynomial
};

// coefficients highest power first; requires a(1) != 0, every one finite.
void set_exact_polynomial(ExactPolynomial& p, std::span<const double> coefficients);

// One disc per root (with multiplicity): the union holds every root, and each cluster (a
// connected component of the union) made of k discs holds exactly k roots.
struct Enclosures {
  explicit Enclosures(int degree);
  Balls centres;               // exact points
  Mags radii;                  // upper bounds
  std::vector<int> cluster;    // of each disc, 0 .. clusters - 1
  std::vector<int> cluster_size;
};

// The discs at prec bits. The centres come from Arb's Durand-Kerner iteration, started from
// *approximations when that holds one point per root of the rest (and left there for the next
// precision); their radii from the Weierstrass corrections. nullopt when the corrections
// cannot be bounded at this precision (two centres too close).
std::optional<Enclosures> enclose_roots(const ExactPolynomial& p, slong prec,
                                        std::optional<Balls>& approximations);

}  // namespace equalg::certification
