// test_whole_equation.cpp: equations with known roots solved through the factor search, the
// root report and the verification, checked from the written lines alone.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "solver_fixture.h"

namespace equalg::solver {
namespace {

using Complex = std::complex<double>;

/* ===== Reading the written lines back ===== */

// One number item: a blank or "-" in front, digits with at most one point, maybe D and an
// exponent, one blank behind. Consumes it from text.
std::optional<double> take_number(std::string_view& text) {
  if (text.size() < 3 || (text[0] != ' ' && text[0] != '-')) return std::nullopt;
  const std::size_t blank = text.find(' ', 1);
  if (blank == std::string_view::npos || blank == 1) return std::nullopt;
  std::string body(text.substr(1, blank - 1));
  for (const char ch : body) {
    if (std::string_view("0123456789.D+-").find(ch) == std::string_view::npos) return std::nullopt;
  }
  const std::size_t d = body.find('D');
  if (d != std::string::npos) body[d] = 'e';
  char* end = nullptr;
  const double magnitude = std::strtod(body.c_str(), &end);
  if (end != body.c_str() + body.size()) return std::nullopt;
  const bool negative = text[0] == '-';
  text.remove_prefix(blank + 1);
  return negative ? -magnitude : magnitude;
}

bool take_text(std::string_view& text, std::string_view piece) {
  if (text.substr(0, piece.size()) != piece) return false;
  text.remove_prefix(piece.size());
  return true;
}

// "x( k )= re " or "x( k )= re + i im " or "x( k )= re - i im ".
struct RootLine {
  int number;
  Complex root;
  bool complex_form;
};

std::optional<RootLine> parse_root_line(std::string_view text) {
  if (!take_text(text, "x(")) return std::nullopt;
  const auto number = take_number(text);
  if (!number || !take_text(text, ")=")) return std::nullopt;
  const auto re = take_number(text);
  if (!re) return std::nullopt;
  if (text.empty()) return RootLine{static_cast<int>(*number), {*re, 0}, false};
  const bool plus = take_text(text, "+ i");
  if (!plus && !take_text(text, "- i")) return std::nullopt;
  const auto im = take_number(text);
  if (!im || *im < 0 || !text.empty()) return std::nullopt;
  return RootLine{static_cast<int>(*number), {*re, plus ? *im : -*im}, true};
}

// "VALORE di P (x( j )): P " or with "  + i Q " / "  - i |Q| " after P.
struct ValueLine {
  int number;
  bool complex_form;
};

std::optional<ValueLine> parse_value_line(std::string_view text) {
  if (!take_text(text, "VALORE di P (x(")) return std::nullopt;
  const auto number = take_number(text);
  if (!number || !take_text(text, ")):") || !take_number(text)) return std::nullopt;
  if (text.empty()) return ValueLine{static_cast<int>(*number), false};
  if (!take_text(text, " + i") && !take_text(text, " - i")) return std::nullopt;
  const auto q = take_number(text);
  if (!q || *q < 0 || !text.empty()) return std::nullopt;
  return ValueLine{static_cast<int>(*number), true};
}

/* ===== Equations with known roots ===== */

struct Equation {
  std::string name;            // the test's name
  std::vector<double> a;       // a(1) .. a(n+1)
  std::vector<Complex> roots;  // all n of them
};

void PrintTo(const Equation& e, std::ostream* os) { *os << e.name; }

// Coefficients of the product of (x - z) over the roots, each conjugate pair multiplied out
// as x^2 - 2 Re z x + |z|^2 so that the coefficients are real. Exact for the integer roots.
std::vector<double> from_roots(const std::vector<Complex>& roots) {
  std::vector<double> a = {1};
  const auto multiply = [&a](std::vector<double> factor) {
    std::vector<double> product(a.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += a[i] * factor[j];
    }
    a = product;
  };
  for (const Complex& z : roots) {
    if (z.imag() > 0) {
      multiply({1, -2 * z.real(), std::norm(z)});
    } else if (z.imag() == 0) {
      multiply({1, -z.real()});
    }
  }
  return a;
}

Equation integer_roots(int n) {
  Equation e{"IntegerRoots" + std::to_string(n), {}, {}};  // (x - 1) ... (x - n)
  for (int k = 1; k <= n; ++k) e.roots.emplace_back(k, 0);
  e.a = from_roots(e.roots);
  return e;
}

// T_n by the recurrence T_(k+1) = 2x T_k - T_(k-1), exact in binary64 up to n = 20; roots
// cos((2k - 1) pi / 2n).
Equation chebyshev(int n) {
  std::vector<double> previous = {1};  // highest power first
  std::vector<double> current = {1, 0};
  for (int k = 1; k < n; ++k) {
    std::vector<double> next(current.size() + 1, 0.0);
    for (std::size_t i = 0; i < current.size(); ++i) next[i] += 2 * current[i];
    for (std::size_t i = 0; i < previous.size(); ++i) next[i + 2] -= previous[i];
    previous = current;
    current = next;
  }
  Equation e{"Chebyshev" + std::to_string(n), current, {}};
  for (int k = 1; k <= n; ++k) {
    e.roots.emplace_back(std::cos((2 * k - 1) * std::numbers::pi / (2 * n)), 0);
  }
  return e;
}

Equation unit_roots(int n) {
  Equation e{"UnitRoots" + std::to_string(n), std::vector<double>(n + 1, 0.0), {}};  // x^n - 1
  e.a.front() = 1;
  e.a.back() = -1;
  for (int k = 0; k < n; ++k) e.roots.push_back(std::polar(1.0, 2 * std::numbers::pi * k / n));
  return e;
}

// How far a computed root may lie from the true one z: the first-order change of a simple
// root when every coefficient moves by the relative amount coefficient_error(n),
// sum |a(i)| |z|^(n+1-i) / |p'(z)|, plus a floor for roots near 0. The allowance is set a
// priori, not from the program's results: every factor is accepted with a last correction of
// up to 10^-13 unapplied, and each of the n/2 deflations hands that error, grown by the size of
// the quotient's coefficients, to the factors found after it. n * 1e-8 covers that growth and
// still lies far below the distance between neighbouring roots of these equations.
double coefficient_error(std::size_t n) {
  return static_cast<double>(n) * 1e-8;
}

double allowed_error(const std::vector<double>& a, Complex z) {
  const std::size_t n = a.size() - 1;
  double magnitude_sum = 0;
  Complex derivative = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto power = static_cast<double>(n - i);
    magnitude_sum += std::abs(a[i]) * std::pow(std::abs(z), power);
    derivative += a[i] * power * std::pow(z, power - 1);
  }
  magnitude_sum += std::abs(a[n]);
  return coefficient_error(n) * magnitude_sum / std::abs(derivative) + 1e-12;
}

class WholeEquation : public ::testing::TestWithParam<Equation> {};

TEST_P(WholeEquation, KnownRootsAndTheirVerification) {
  const Equation& e = GetParam();
  const std::size_t n = e.roots.size();
  ASSERT_EQ(e.a.size(), n + 1);
  core::SolveState st = state_for(e.a);
  const Written written = find_and_verify(st);
  ASSERT_FALSE(written.fault) << "fault " << static_cast<int>(written.fault->code);
  ASSERT_EQ(written.lines.size(), n + 4 + n) << "n root lines, the heading, n value lines";

  std::vector<bool> matched(n, false);
  std::vector<RootLine> root_lines;
  for (std::size_t j = 0; j < n; ++j) {
    const auto line = parse_root_line(written.lines[j]);
    ASSERT_TRUE(line) << written.lines[j];
    EXPECT_EQ(line->number, static_cast<int>(j + 1)) << written.lines[j];
    root_lines.push_back(*line);
    // The nearest known root not yet taken, within its allowed error.
    std::size_t best = n;
    for (std::size_t k = 0; k < n; ++k) {
      if (!matched[k] &&
          (best == n || std::abs(line->root - e.roots[k]) < std::abs(line->root - e.roots[best]))) {
        best = k;
      }
    }
    ASSERT_LT(best, n);
    matched[best] = true;
    EXPECT_LE(std::abs(line->root - e.roots[best]), allowed_error(e.a, e.roots[best]))
        << written.lines[j] << " against " << e.roots[best];
  }
  for (std::size_t j = 0; j < n; ++j) {
    const std::string& text = written.lines[n + 4 + j];
    const auto line = parse_value_line(text);
    ASSERT_TRUE(line) << text;
    EXPECT_EQ(line->number, static_cast<int>(j + 1)) << text;
    // The real form exactly when the imaginary part is 0 after snapping: 0 itself, or
    // at most 10^-15 above it.
    const double im = root_lines[j].root.imag();
    EXPECT_EQ(line->complex_form, !(im == 0 || (im > 0 && im < 1e-15))) << text;
  }
}

// One test per equation, so that CTest runs them side by side.
INSTANTIATE_TEST_SUITE_P(
    KnownRoots, WholeEquation,
    ::testing::Values(integer_roots(3), integer_roots(6), integer_roots(9), chebyshev(5),
                      chebyshev(12), chebyshev(20), unit_roots(7), unit_roots(16), unit_roots(41),
                      unit_roots(80),
                      Equation{"ImaginaryPairsAndThree",  // (x^2 + 1)(x^2 + 4)(x - 3)
                               from_roots({{0, 1}, {0, -1}, {0, 2}, {0, -2}, {3, 0}}),
                               {{0, 1}, {0, -1}, {0, 2}, {0, -2}, {3, 0}}}),
    [](const ::testing::TestParamInfo<Equation>& info) { return info.param.name; });

}  // namespace
}  // namespace equalg::solver
