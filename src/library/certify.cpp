// certify.cpp: equalg::certify over the certification's own bounds, field by field.
#include <stdexcept>

#include <equalg/equalg.h>

#include "certification/certify.h"
#include "library/float_env.h"

namespace equalg {

std::vector<RootCertificate> certify(std::span<const double> coefficients,
                                     std::span<const std::complex<double>> roots) {
  const library::DefaultFloatEnv float_env;  // the same starting points in every host
  if (coefficients.size() < kMinDegree + 1 || coefficients.size() > kMaxDegree + 1) {
    throw std::invalid_argument("equalg: the degree must be from 2 to 80 (3 to 81 coefficients)");
  }
  if (roots.size() + 1 != coefficients.size()) {
    throw std::invalid_argument("equalg: there must be as many roots as the degree");
  }
  const certification::Certification c = certification::certify_roots(coefficients, roots);
  std::vector<RootCertificate> out;
  out.reserve(c.roots.size());
  for (const certification::RootBound& r : c.roots) {
    out.push_back({r.centre, r.radius, r.cluster, r.cluster_index, r.error, r.relative_error,
                   r.scaled_error});
  }
  return out;
}

}  // namespace equalg
