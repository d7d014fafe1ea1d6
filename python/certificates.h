// certificates.h: the certification of roots as Python sees it: numpy arrays in the order of the
// roots, the pickled form of a certified Solution and its checks.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>  // in every file of the module, as pybind11 asks

#include <complex>
#include <cstdint>
#include <vector>

#include "equalg/equalg.h"

namespace equalg_python {

namespace py = pybind11;

using Certificates = std::vector<equalg::RootCertificate>;
using Roots = std::vector<std::complex<double>>;

// Given roots: a flat sequence of real or complex numbers; else ValueError.
Roots to_roots(const py::handle& roots);

// The result of equalg.certify(): the roots given and their certificates.
struct PyCertification {
  Roots roots;
  Certificates certificates;
};

// One field of every certificate as a numpy array; None when there are none (a Solution that
// was not certified).
template <typename T, typename Field>
py::object certificate_array(const Certificates& certificates, Field field) {
  if (certificates.empty()) return py::none();
  py::array_t<T> array(static_cast<py::ssize_t>(certificates.size()));
  T* out = array.mutable_data();
  for (const equalg::RootCertificate& c : certificates) *out++ = static_cast<T>(field(c));
  return array;
}

inline constexpr const char* kCertificateFields = R"(errors: float64, certified upper bounds on |root - true root|
relative_errors: float64, the same divided by |true root| (inf for a true root that may be 0)
scaled_errors: float64, the same divided by max(1, |true root|)
true_roots: complex, the centres of the certified discs that hold the matched true roots
radii: float64, their radii (a cluster's disc holds the whole cluster)
clusters: int, how many roots (multiplicity counted) the cluster of each root holds; 1: isolated
cluster_indices: int, the same number for the roots of one cluster, from 0 in the order of the roots)";

// The fields of kCertificateFields on cls; certificates_of(self) gives the certificates.
template <typename Class, typename CertificatesOf>
void def_certificate_fields(Class& cls, CertificatesOf certificates_of) {
  using C = equalg::RootCertificate;
  const auto field = [certificates_of](auto value, auto typed) {
    using T = decltype(typed);
    return [certificates_of, value](py::handle self) {
      return certificate_array<T>(certificates_of(self), value);
    };
  };
  cls.def_property_readonly("errors", field([](const C& c) { return c.error; }, double{}));
  cls.def_property_readonly("relative_errors",
                            field([](const C& c) { return c.relative_error; }, double{}));
  cls.def_property_readonly("scaled_errors",
                            field([](const C& c) { return c.scaled_error; }, double{}));
  cls.def_property_readonly("true_roots", field([](const C& c) { return c.true_root; },
                                                std::complex<double>{}));
  cls.def_property_readonly("radii", field([](const C& c) { return c.radius; }, double{}));
  cls.def_property_readonly("clusters", field([](const C& c) { return c.cluster; }, std::int64_t{}));
  cls.def_property_readonly("cluster_indices",
                            field([](const C& c) { return c.cluster_index; }, std::int64_t{}));
}

// The pickled form: [(true_root, radius, cluster, cluster_index, error, relative_error,
// scaled_error), ...].
py::list pickled_certificates(const Certificates& certificates);

// The certificates of n roots from their pickled form; ValueError (with why) for a form that
// no certification gives.
Certificates unpickled_certificates(py::handle pickled, std::size_t n);

}  // namespace equalg_python
