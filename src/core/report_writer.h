// report_writer.h: the results of an equation as typed lines, and where they go. The results
// steps, the solver and the verification say what each line is; the console writes it in the
// program's words, the library keeps its values. No line is ever read back from text.
#pragma once

#include <complex>
#include <variant>

namespace equalg::core {

namespace report {

struct RuleLine {};   // the line of "-" that opens the results
struct EmptyLine {};  // a line end alone

// The heading that names the number of roots to come.
struct ResultsHeading {
  int roots;
};

// x( number )= x
struct RealRoot {
  int number;
  double x;
};

// One line of a complex pair: x( k )= re + i im, then x( k+1 )= re - i im. Both lines write
// the same magnitude im (+0 or more) and put the sign in the text, so the second line's root
// has the imaginary part -im, -0 when im is +0.
struct ComplexRoot {
  int number;
  double re;
  double im;
  bool conjugate;  // the pair's second line

  std::complex<double> value() const { return {re, conjugate ? -im : im}; }
};

struct VerificationHeading {};

// VALORE di P (x( number )): p, the polynomial at a root with imaginary part 0.
struct RealResidual {
  int number;
  double p;
};

// VALORE di P (x( number )): p + i q, or p - i |q| when q < 0 (-0 is not below 0).
struct ComplexResidual {
  int number;
  double p;
  double q;
};

// The time the results took, in seconds.
struct TimingLine {
  double seconds;
};

}  // namespace report

using ReportEvent = std::variant<report::RuleLine, report::EmptyLine, report::ResultsHeading,
                                 report::RealRoot, report::ComplexRoot, report::VerificationHeading,
                                 report::RealResidual, report::ComplexResidual, report::TimingLine>;

// Takes the report's lines one at a time, in the order the steps reach them: a step check can
// end the run between any two.
class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  virtual void write(const ReportEvent& event) = 0;
};

}  // namespace equalg::core
