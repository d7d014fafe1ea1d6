// certify.cpp: the given roots checked against enclosures of the true ones at rising
// precision, until the bounds are as tight as more precision could make them.
#include "certification/certify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "certification/arb_handles.h"
#include "certification/enclosures.h"
#include "certification/root_bounds.h"

namespace equalg::certification {

namespace {

// The bits double until the bounds are tight. At 128 bits nearly every root is done in one
// round: its disc is far smaller than the error of a binary64 root (at 64 bits the discs were
// too wide for the tightness test, and a second round cost more than one at 128 bits). Roots
// that are truly multiple never split and stop at the last precision.
constexpr slong kFirstPrecision = 128;
constexpr slong kLastPrecision = 2048;

// Arb ends the process when an allocation fails. Its largest need here (degree 80 at the last
// precision, a few hundred balls of 2048 bits) stays far below this; asking for it first turns
// a short memory into std::bad_alloc before Arb allocates anything.
constexpr std::size_t kWorkingMemory = std::size_t{8} << 20;

void check_memory() {
  // Through a volatile pointer: a compiler may drop a malloc whose block is never used
  // (clang does), and the question would never be asked.
  void* volatile room = std::malloc(kWorkingMemory);
  if (room == nullptr) throw std::bad_alloc();
  std::free(room);
}

void check_coefficients(std::span<const double> coefficients, std::size_t roots) {
  if (coefficients.size() < 2 || coefficients.size() > kMaxDegree + 1) {
    throw std::invalid_argument("equalg: the degree must be from 1 to 80");
  }
  for (const double a : coefficients) {
    if (!std::isfinite(a)) throw std::invalid_argument("equalg: a coefficient is not finite");
  }
  if (coefficients[0] == 0) throw std::invalid_argument("equalg: the coefficient a(1) is 0");
  if (roots > coefficients.size() - 1) {
    throw std::invalid_argument("equalg: there are more roots than the degree");
  }
}

// A number text (blanks, an optional minus, digits with at most one point, an optional
// exponent D or E with a sign) as a ball holding its decimal value; false if it is none.
bool set_number_text(arb_ptr x, std::string_view text, slong prec) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string decimal;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) decimal += text[at++];
  bool digits = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch >= '0' && ch <= '9') {
      decimal += ch;
      digits = true;
    } else if (ch == '.' && !point) {
      if (!digits) decimal += '0';
      decimal += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (at < text.size()) {
    if (text[at] != 'D' && text[at] != 'E') return false;
    decimal += 'e';
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) decimal += text[at++];
    if (at == text.size()) return false;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return false;
      decimal += text[at];
    }
  }
  return arb_set_str(x, decimal.c_str(), prec) == 0;
}

// Where the root finder starts: the given roots, which are near the true ones most of the time
// (Durand-Kerner then needs a few steps), less the zeros' number of those nearest 0 (the
// zeros are set apart exactly). Each is moved by about 2^-26 of its size in a direction of
// its own: the iteration divides by the differences of the points, so equal ones (a double
// root written twice) must be split, and points on the real axis would keep it from leaving
// the axis for roots that are not real.
Balls starting_points(const ExactPolynomial& p, const Balls& points) {
  std::vector<std::pair<double, std::complex<double>>> by_size;
  for (slong k = 0; k < points.size(); ++k) {
    const std::complex<double> z(arf_get_d(arb_midref(acb_realref(points[k])), ARF_RND_NEAR),
                                 arf_get_d(arb_midref(acb_imagref(points[k])), ARF_RND_NEAR));
    by_size.emplace_back(std::abs(z), z);
  }
  std::stable_sort(by_size.begin(), by_size.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const slong d = p.rest.degree();
  Balls start(d);
  const std::complex<double> turn(0.4, 0.9);  // as Arb's own first points
  std::complex<double> shift = 0x1p-26;
  for (slong i = 0; i < d; ++i) {
    const auto& [size, z] = by_size[static_cast<std::size_t>(p.zeros + i)];
    shift *= turn;
    const std::complex<double> at = z + shift * std::max(size, 0x1p-20);
    acb_set_d_d(start[i], at.real(), at.imag());
  }
  return start;
}

// set_points(points, prec) puts the given roots into points as balls at prec bits.
// FLINT keeps freed big integers in caches of the calling thread, which only flint_cleanup
// frees: a thread that certifies and ends (a worker of the check) would leave them behind, and
// a host's thread would keep them. They are given back at the end of every certification.
class ThreadCaches {
 public:
  ThreadCaches() = default;
  ~ThreadCaches() { flint_cleanup(); }
  ThreadCaches(const ThreadCaches&) = delete;
  ThreadCaches& operator=(const ThreadCaches&) = delete;
};

template <typename SetPoints>
Certification certify_points(std::span<const double> coefficients, slong given,
                             SetPoints set_points) {
  check_memory();
  const ThreadCaches caches;
  ExactPolynomial p;
  set_exact_polynomial(p, coefficients);
  Balls points(given);
  set_points(points, kFirstPrecision);
  std::optional<Balls> approximations;
  if (given == p.degree) approximations.emplace(starting_points(p, points));

  Certification result;
  for (slong prec = kFirstPrecision;; prec *= 2) {
    if (const std::optional<Enclosures> e = enclose_roots(p, prec, approximations)) {
      set_points(points, prec);
      BoundedRoots bounded = bound_roots(*e, points, prec);
      result.roots = std::move(bounded.roots);
      result.precision = static_cast<int>(prec);
      result.tight = bounded.tight;
      if (result.tight) break;
    } else {
      approximations.reset();  // start the next round afresh, from Arb's own points
    }
    if (prec >= kLastPrecision) break;
  }
  if (result.roots.empty()) {  // never enclosed: nothing is known
    constexpr double kInf = std::numeric_limits<double>::infinity();
    result.roots.assign(static_cast<std::size_t>(given),
                        RootBound{{0, 0}, kInf, p.degree, 0, kInf, kInf, kInf});
  }
  return result;
}

}  // namespace

Certification certify_roots(std::span<const double> coefficients,
                            std::span<const std::complex<double>> roots) {
  check_coefficients(coefficients, roots.size());
  for (const std::complex<double>& z : roots) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
      throw std::invalid_argument("equalg: a root is not finite");
    }
  }
  const auto given = static_cast<slong>(roots.size());
  return certify_points(coefficients, given, [roots](Balls& points, slong /*prec*/) {
    for (std::size_t k = 0; k < roots.size(); ++k) {
      acb_set_d_d(points[static_cast<slong>(k)], roots[k].real(), roots[k].imag());
    }
  });
}

Certification certify_root_texts(std::span<const double> coefficients,
                                 std::span<const RootText> roots) {
  check_coefficients(coefficients, roots.size());
  arb_t check;
  arb_init(check);
  bool valid = true;
  for (const RootText& r : roots) {
    valid = valid && set_number_text(check, r.re, kFirstPrecision) &&
            (r.im.empty() || set_number_text(check, r.im, kFirstPrecision));
  }
  arb_clear(check);
  if (!valid) throw std::invalid_argument("equalg: a root text is not a number text");
  const auto given = static_cast<slong>(roots.size());
  return certify_points(coefficients, given, [roots](Balls& points, slong prec) {
    for (std::size_t k = 0; k < roots.size(); ++k) {
      acb_ptr z = points[static_cast<slong>(k)];
      set_number_text(acb_realref(z), roots[k].re, prec);
      if (roots[k].im.empty()) {
        arb_zero(acb_imagref(z));
      } else {
        set_number_text(acb_imagref(z), roots[k].im, prec);
        if (roots[k].im_negative) arb_neg(acb_imagref(z), acb_imagref(z));
      }
    }
  });
}

}  // namespace equalg::certification
