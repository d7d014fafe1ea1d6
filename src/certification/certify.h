// certify.h: how far given approximations of a polynomial's roots are from its true roots, with
// bounds that are proofs: every figure is rounded outward. The polynomial is the exact one of
// the binary64 coefficients. The arithmetic library (Arb) stays behind this header.
#pragma once

#include <complex>
#include <span>
#include <string>
#include <vector>

namespace equalg::certification {

inline constexpr int kMaxDegree = 80;

// One given root, matched one to one with a true root of the polynomial.
struct RootBound {
  // A disc that holds the true root matched to this one: for an isolated root that root alone;
  // for a cluster the whole cluster, whose roots cannot be told apart at the precision used.
  std::complex<double> centre;
  double radius = 0;
  int cluster = 0;        // how many roots (with multiplicity) the cluster holds; 1: isolated
  int cluster_index = 0;  // the same for every given root matched into one cluster
  // |given - true| <= error, whichever root of its cluster the true one is.
  double error = 0;
  double relative_error = 0;  // error / |true|; +inf when the cluster may hold 0
  double scaled_error = 0;    // error / max(1, |true|)
};

struct Certification {
  std::vector<RootBound> roots;  // in the order of the given roots
  int precision = 0;             // bits of the arithmetic of the last enclosures
  // Each bound is within 0.1% of the distance to the nearest point the true root may be at,
  // or below 2^-64 of the root: higher precision would not lower it noticeably.
  bool tight = false;
};

// A root as the program writes its two parts: number texts (sign position, digits, D for the
// exponent, trailing blank). The imaginary part's text is the magnitude the line writes; its
// sign is negative.
struct RootText {
  std::string re;
  std::string im;  // empty for a real root
  bool im_negative = false;
};

// coefficients a(1) .. a(n+1), highest power first: 2 to 81 finite values, a(1) not 0; roots:
// n finite values, or fewer (then matched one to one with some of the true roots). Otherwise
// std::invalid_argument. std::bad_alloc when memory is short.
Certification certify_roots(std::span<const double> coefficients,
                            std::span<const std::complex<double>> roots);

// The same for roots written as texts: the bounds hold for the decimal values of the texts.
// std::invalid_argument also for a text that is not a number text.
Certification certify_root_texts(std::span<const double> coefficients,
                                 std::span<const RootText> roots);

}  // namespace equalg::certification
