// test_horner_check.cpp: the verification heading, the residual lines in their three forms,
// the snapping of root parts just above a whole number, and the rows cleared.
#include "verify/horner_check.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "solver/solver_fixture.h"

namespace equalg::verify {
namespace {

using solver::same_bits;
using solver::split_lines;
using solver::state_for;
using test_support::StringSink;

const std::vector<std::string> kHeadingLines = {
    "", "", "----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------", ""};

struct Root {
  double re, im;
};

struct HornerCase {
  std::vector<double> a;
  std::vector<Root> roots;         // root 1, 2, ... as the root report left them
  std::vector<std::string> lines;  // after the heading
  std::vector<Root> snapped;       // root_re, root_im afterwards
  std::string_view why;
};

// Worked by hand. 0x1.0000000000001p1 is 2.0000000000000004, 0x1.fffffffffffffp0 is
// 1.9999999999999998.
const HornerCase kChecks[] = {
    {{1, -3, 2},
     {{2, 0}, {1, 0}},
     {"VALORE di P (x( 1 )): 0 ", "VALORE di P (x( 2 )): 0 "},
     {{2, 0}, {1, 0}},
     "x^2 - 3x + 2 at 2 and 1"},
    {{1, 0, 1},
     {{0, 1}, {0, -1}},
     {"VALORE di P (x( 1 )): 0  + i 0 ", "VALORE di P (x( 2 )): 0  + i 0 "},
     {{0, 1}, {0, -1}},
     "x^2 + 1 at i and -i: Q = -0 at -i is not below 0"},
    {{1, -2, 1},
     {{1, 0}, {1, -0.0}},
     {"VALORE di P (x( 1 )): 0 ", "VALORE di P (x( 2 )): 0 "},
     {{1, 0}, {1, -0.0}},
     "(x - 1)^2 as the pair 1 + i0, 1 - i0: -0 - floor(-0) = +0 snaps -0 to itself, a real root"},
    {{0, 1, 0},
     {{0, 1.5}, {0, -1.5}},
     {"VALORE di P (x( 1 )): 0  + i 1.5 ", "VALORE di P (x( 2 )): 0  - i 1.5 "},
     {{0, 1.5}, {0, -1.5}},
     "P(z) = z at +-1.5i: Q < 0 is written as - i |Q|"},
    {{1, -3, 2},
     {{0x1.0000000000001p1, 0}, {1, 0}},
     {"VALORE di P (x( 1 )): 0 ", "VALORE di P (x( 2 )): 0 "},
     {{2, 0}, {1, 0}},
     "2.0000000000000004 lies 4.4e-16 above 2: snapped, P = 0"},
    {{1, 3, 2},
     {{-0x1.fffffffffffffp0, 0}, {-1, 0}},
     {"VALORE di P (x( 1 )): 0 ", "VALORE di P (x( 2 )): 0 "},
     {{-2, 0}, {-1, 0}},
     "-1.9999999999999998 lies 2.2e-16 above -2: snapped"},
    {{1, -3, 2},
     {{0x1.fffffffffffffp0, 0}, {1, 0}},
     // x - 3 = -1 - 2^-52 stores exactly; x (-1 - 2^-52) = -2 - 2^-52 + 2^-104 rounds to
     // -2 - 2^-52 in 64 bits; + 2 gives -2^-52.
     // 2^-52 = 2.2204460492503130808...e-16: 16 digits, exponent form.
     {"VALORE di P (x( 1 )):-2.220446049250313D-16 ", "VALORE di P (x( 2 )): 0 "},
     {{0x1.fffffffffffffp0, 0}, {1, 0}},
     "1.9999999999999998 lies almost 1 above 1: kept"},
    {{1, -2, 1},
     {{1, 1e-16}, {1, -1e-16}},
     // At 1 - i 1e-16: row 2 = -1 - i 1e-16; P = (-1 - 1e-32) + 1 = 0 (1e-32 is lost next
     // to 1), Q = 1e-16 - 1e-16 = 0.
     {"VALORE di P (x( 1 )): 0 ", "VALORE di P (x( 2 )): 0  + i 0 "},
     {{1, 0}, {1, -1e-16}},
     "an imaginary part 1e-16 snaps to 0, a real root; its conjugate -1e-16 is kept"},
};

TEST(HornerCheck, ResidualLines) {
  for (const auto& c : kChecks) {
    SCOPED_TRACE(c.why);
    core::SolveState st = state_for(c.a);
    st.coef.entry = {};  // the working polynomial is used up; the check reads coef_saved only
    for (std::size_t j = 0; j < c.roots.size(); ++j) {
      st.root_re.entry[j + 1] = c.roots[j].re;
      st.root_im.entry[j + 1] = c.roots[j].im;
    }
    StringSink sink;
    console::ConsoleOutput out(sink);
    console::ReportRenderer lines(out);
    core::SolveContext ctx{{}, &lines};
    horner_check(st, ctx);

    std::vector<std::string> want = kHeadingLines;
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(split_lines(sink.bytes), want);
    EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - 2), "\r\n");
    for (std::size_t j = 0; j < c.snapped.size(); ++j) {
      EXPECT_TRUE(same_bits(st.root_re.entry[j + 1], c.snapped[j].re)) << "root_re " << j + 1;
      EXPECT_TRUE(same_bits(st.root_im.entry[j + 1], c.snapped[j].im)) << "root_im " << j + 1;
    }
    for (std::size_t i = 0; i <= 100; ++i) {
      EXPECT_TRUE(same_bits(st.horner_re.entry[i], 0.0)) << "horner_re(" << i << ")";
      EXPECT_TRUE(same_bits(st.horner_im.entry[i], 0.0)) << "horner_im(" << i << ")";
    }
  }
}

// The residual lines as the check gives them to the report: their form and their values.
struct ResidualLine {
  int number;
  bool complex;
  double p, q;
};

struct ResidualRecorder : core::ReportWriter {
  std::vector<ResidualLine> lines;
  void write(const core::ReportEvent& event) override {
    if (const auto* r = std::get_if<core::report::RealResidual>(&event)) {
      lines.push_back({r->number, false, r->p, 0});
    } else if (const auto* c = std::get_if<core::report::ComplexResidual>(&event)) {
      lines.push_back({c->number, true, c->p, c->q});
    }
  }
};

struct ResidualCase {
  double a[3];  // a quadratic at its two roots
  Root roots[2];
  ResidualLine want[2];
  std::string_view why;
};

constexpr ResidualCase kResidualValues[] = {
    {{0, 1, 0},
     {{0, 1.5}, {0, -1.5}},
     {{1, true, 0, 1.5}, {2, true, 0, -1.5}},
     "Q < 0 is given as it is: only the line writes |Q|"},
    {{1, 0, 1},
     {{0, 1}, {0, -1}},
     {{1, true, 0, 0}, {2, true, 0, -0.0}},
     "Q = -0 at -i keeps its sign"},
    {{1, -2, 1},
     {{1, 1e-16}, {1, -1e-16}},
     {{1, false, 0, 0}, {2, true, 0, 0}},
     "the form follows the snapped root: 1 + i 1e-16 became real, its conjugate did not"},
};

TEST(HornerCheck, ResidualFormsAndValues) {
  for (const auto& c : kResidualValues) {
    SCOPED_TRACE(c.why);
    core::SolveState st = state_for({std::begin(c.a), std::end(c.a)});
    for (std::size_t j = 0; j < std::size(c.roots); ++j) {
      st.root_re.entry[j + 1] = c.roots[j].re;
      st.root_im.entry[j + 1] = c.roots[j].im;
    }
    ResidualRecorder recorder;
    core::SolveContext ctx{{}, &recorder};
    horner_check(st, ctx);
    ASSERT_EQ(recorder.lines.size(), std::size(c.want));
    for (std::size_t j = 0; j < std::size(c.want); ++j) {
      const ResidualLine& got = recorder.lines[j];
      EXPECT_EQ(got.number, c.want[j].number);
      EXPECT_EQ(got.complex, c.want[j].complex) << "line " << j + 1;
      EXPECT_TRUE(same_bits(got.p, c.want[j].p)) << "P of line " << j + 1;
      EXPECT_TRUE(same_bits(got.q, c.want[j].q)) << "Q of line " << j + 1;
    }
  }
}

}  // namespace
}  // namespace equalg::verify
