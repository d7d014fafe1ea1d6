// equalg.h: the equalg solver in-process. An equation of degree 2 to 80 solved by the same
// steps, to the same bits, as the program solves it; the program's number text and number
// field for reading and writing its printouts. Every function may be called from several
// threads at once: nothing is shared between two solves.
#pragma once

#include <chrono>
#include <complex>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define EQUALG_API __attribute__((visibility("default")))

namespace equalg {

inline constexpr int kMinDegree = 2;
inline constexpr int kMaxDegree = 80;

// How one factor search ended, as the program holds it when the factor is accepted.
struct FactorSearch {
  double iterations = 0;       // iterations since the tolerance was last loosened
  int tolerance_exponent = 0;  // the accepted tolerance is 10^tolerance_exponent (-13 at first)
  double r = 0;                // the factor x^2 - r*x - s
  double s = 0;
};

// How far a root is from a true root of the polynomial of the exact binary64 coefficients,
// proved (every figure rounded outward): the roots are matched one to one with the true ones,
// multiplicity counted. Roots that the arithmetic cannot tell apart form a cluster; the bound
// of a root in a cluster holds whichever of the cluster's roots is its match.
struct RootCertificate {
  std::complex<double> true_root;  // the centre of a disc that holds the matched true root
  double radius = 0;               // (the whole cluster for a cluster)
  int cluster = 1;                 // the cluster's roots, multiplicity counted; 1: isolated
  int cluster_index = 0;           // the same for the roots of one cluster, from 0
  double error = 0;                // |root - true root| <= error
  double relative_error = 0;       // error / |true root|; +inf when the true root may be 0
  double scaled_error = 0;         // error / max(1, |true root|)
};

struct Solution {
  // x(1) .. x(n): the values the program writes, in its order. A complex pair is re + i im,
  // re - i im; a double root from a zero discriminant is such a pair with im = +0 and -0.
  std::vector<std::complex<double>> roots;
  // The polynomial as entered at x(1) .. x(n), as the verification writes it (the imaginary
  // part is +0 for a real root, whose line shows none). The verification first snaps a root
  // part less than 10^-15 above a whole number to that number: the residual is at that value.
  std::vector<std::complex<double>> residuals;
  std::vector<FactorSearch> factors;  // in the order found
  // When asked for: the bytes the program writes to a redirected standard output for these
  // results, from the rule line through the last residual line (and the timing line when a
  // figure is given), CR LF line ends, code page 437.
  std::string transcript;
  // When asked for: one certificate per root, in the order of roots.
  std::vector<RootCertificate> certificates;
};

// Every member has an initializer, so that {.transcript = true} names only what it sets.
struct SolveOptions {
  bool transcript = false;
  std::optional<float> seconds{};  // the timing line with this finite figure; none: no line
  // Bounds on the solve, checked every few milliseconds while it runs; when one is met the
  // solve throws Cancelled. cancel returning true cancels; an exception it throws ends the
  // solve and reaches the caller unchanged.
  std::optional<std::chrono::steady_clock::time_point> deadline{};
  std::function<bool()> cancel{};
  // Fill Solution::certificates (the roots themselves never change). The certification runs
  // after the solve, outside deadline and cancel: it takes less than the solve for most
  // equations (9 ms for x^80 - 1), up to about a second for a root of multiplicity 40.
  bool certify = false;
};

// coefficients a(1) .. a(n+1), highest power first, n from 2 to 80, each finite, a(1) not 0
// (else std::invalid_argument, as for a figure of the timing line that is not finite).
// -0 is taken as +0, as the program reads every zero.
// Throws Fault for a fault of the solve, Cancelled when a bound is met.
EQUALG_API Solution solve(std::span<const double> coefficients, const SolveOptions& options = {});

// The certificates of the given roots of the polynomial with these coefficients (as solve
// takes them); roots: as many finite values as the degree, in any order. Else
// std::invalid_argument; std::bad_alloc when memory is short.
EQUALG_API std::vector<RootCertificate> certify(std::span<const double> coefficients,
                                                std::span<const std::complex<double>> roots);

// A run-time fault of the solve ("Overflow", "Division by zero", ...): the program's message
// number, its text and the numbered line of the failing step (555, 100, 110 or 120).
class EQUALG_API Fault : public std::runtime_error {
 public:
  Fault(int code, std::string text, int line);
  int code() const noexcept { return code_; }
  const std::string& text() const noexcept { return text_; }
  int line() const noexcept { return line_; }

 private:
  int code_;
  std::string text_;
  int line_;
};

// A solve ended by its deadline or its cancel callback.
class EQUALG_API Cancelled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's text of a number item: sign position, at most 16 significant digits in fixed
// form or in exponent form with D, one trailing blank. value must be finite.
EQUALG_API std::string format_number(double value);

enum class NumberStatus {
  kAccepted,       // value holds the number
  kRedoFromStart,  // not exactly one well-formed number
  kOverflow,       // beyond the largest finite binary64 value
  kTypeMismatch,   // a % or & type letter after a number that does not qualify
};

struct ParsedNumber {
  NumberStatus status = NumberStatus::kAccepted;
  double value = 0;  // +0 unless accepted, and +0 for every zero
};

// A typed line (code page 437 bytes) read as the program reads a number.
EQUALG_API ParsedNumber parse_number(std::string_view line);

}  // namespace equalg
