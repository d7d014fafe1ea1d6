// certificates.cpp: the roots given to certify(), and the pickled certificates and their checks.
#include "certificates.h"

#include <cmath>
#include <string>
#include <tuple>

namespace equalg_python {

namespace {

using Pickled = std::tuple<std::complex<double>, double, int, int, double, double, double>;

// A bound as a certification gives it: a number from 0 up (+inf where nothing better is proved).
bool bound(double value) { return value >= 0; }

bool finite(std::complex<double> z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Why certificates of n roots are none a certification gives, or null: each field in its range;
// clusters numbered from 0 in the order of the roots, each with as many roots as its size, all
// of them with its one disc.
const char* problem_of(const Certificates& certificates, std::size_t n) {
  if (certificates.size() != n) return "as many certificates as roots";
  const auto count = static_cast<int>(n);
  std::vector<const equalg::RootCertificate*> first_of(n, nullptr);  // per cluster index
  std::vector<int> roots_of(n, 0);
  int clusters = 0;
  for (const equalg::RootCertificate& c : certificates) {
    if (!finite(c.true_root) || !bound(c.radius) || !bound(c.error) || !bound(c.relative_error) ||
        !bound(c.scaled_error)) {
      return "a certificate's figure that is not a bound";
    }
    if (c.cluster < 1 || c.cluster > count || c.cluster_index < 0 || c.cluster_index >= count) {
      return "a cluster out of range";
    }
    const auto index = static_cast<std::size_t>(c.cluster_index);
    if (first_of[index] == nullptr) {
      if (c.cluster_index != clusters++) return "clusters not numbered in the order of the roots";
      first_of[index] = &c;
    }
    const equalg::RootCertificate& first = *first_of[index];
    if (c.cluster != first.cluster || c.true_root != first.true_root || c.radius != first.radius) {
      return "the roots of a cluster with different discs";
    }
    ++roots_of[index];
  }
  for (std::size_t index = 0; index < static_cast<std::size_t>(clusters); ++index) {
    if (roots_of[index] != first_of[index]->cluster) return "a cluster of another size";
  }
  return nullptr;
}

}  // namespace

Roots to_roots(const py::handle& roots) {
  const py::array given = py::array::ensure(roots);
  const char kind = given ? given.dtype().kind() : '?';
  const bool numbers = kind == 'i' || kind == 'u' || kind == 'f' || kind == 'c';
  using Complex = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>;
  const Complex array = numbers ? Complex::ensure(given) : Complex();
  if (!numbers || !array || array.ndim() != 1) {
    throw py::value_error("equalg: the roots must be a flat sequence of numbers");
  }
  return Roots(array.data(), array.data() + array.size());
}

py::list pickled_certificates(const Certificates& certificates) {
  py::list out;
  for (const equalg::RootCertificate& c : certificates) {
    out.append(py::make_tuple(c.true_root, c.radius, c.cluster, c.cluster_index, c.error,
                              c.relative_error, c.scaled_error));
  }
  return out;
}

Certificates unpickled_certificates(py::handle pickled, std::size_t n) {
  const auto refuse = [](const char* why) {
    return py::value_error(std::string("equalg: not the state of a Solution: ") + why);
  };
  std::vector<Pickled> fields;
  try {
    if (!py::isinstance<py::list>(pickled)) throw py::cast_error();
    fields = pickled.cast<std::vector<Pickled>>();
  } catch (const py::cast_error&) {
    throw refuse("certificates of the wrong type");
  }
  Certificates certificates;
  for (const auto& [true_root, radius, cluster, index, error, relative, scaled] : fields) {
    certificates.push_back({true_root, radius, cluster, index, error, relative, scaled});
  }
  if (const char* why = problem_of(certificates, n)) throw refuse(why);
  return certificates;
}

}  // namespace equalg_python
