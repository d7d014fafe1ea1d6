// test_factor_roots.cpp: the root lines of a factor, the roots recorded by number, the
// deflation, the last root of an odd degree, and its faults.
#include "solver/factor_roots.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "solver_fixture.h"

namespace equalg::solver {
namespace {

using core::FaultCode;
using core::NumberedLine;
using test_support::StringSink;

struct Root {
  int number;
  double re, im;
};

struct RootsCase {
  double r, s, degree, pair_number;
  std::vector<double> quot_b;  // b(1) .. b(n+1) as the search left them
  std::vector<std::string> lines;
  bool more;
  std::vector<Root> roots;
  std::vector<double> coef;  // the working polynomial afterwards, a(1) ..
  std::string_view why;
};

// The lines and roots worked by hand; the number form puts a blank or "-" in front of a
// number and a blank behind it.
const RootsCase kRoots[] = {
    {3,
     -2,
     2,
     -1,
     {1, 0, 0},
     {"x( 1 )= 2 ", "x( 2 )= 1 "},
     false,
     {{1, 2, 0}, {2, 1, 0}},
     {1},
     "x^2 - 3x + 2: disc = 1, two real roots, degree 2 ends with no further line"},
    {1.5,
     1,
     2,
     -1,
     {1, 0, 0},
     {"x( 1 )= 2 ", "x( 2 )=-.5 "},
     false,
     {{1, 2, 0}, {2, -0.5, 0}},
     {1},
     "disc = 6.25: a negative root has no blank before it"},
    {0,
     -1,
     2,
     -1,
     {1, 0, 0},
     {"x( 1 )= 0 + i 1 ", "x( 2 )= 0 - i 1 "},
     false,
     {{1, 0, 1}, {2, 0, -1}},
     {1},
     "x^2 + 1: disc = -4, a complex pair"},
    {2,
     -1,
     2,
     -1,
     {1, 0, 0},
     {"x( 1 )= 1 + i 0 ", "x( 2 )= 1 - i 0 "},
     false,
     {{1, 1, 0}, {2, 1, -0.0}},
     {1},
     "(x - 1)^2: r = 2 squares exactly, disc = 0 is a pair with imaginary part 0 (and -0)"},
    {3,
     -2,
     3,
     -1,
     {1, -3, 0, 0},
     {"x( 1 )= 2 ", "x( 2 )= 1 ", "x( 3 )= 3 "},
     false,
     {{1, 2, 0}, {2, 1, 0}, {3, 3, 0}},
     {1, -3},
     "(x - 1)(x - 2)(x - 3): the last root -b(2)/a(1) = 3 as root number 3"},
    {0,
     -1,
     4,
     1,
     {1, -3, 2, 0, 0},
     {"x( 3 )= 0 + i 1 ", "x( 4 )= 0 - i 1 "},
     true,
     {{3, 0, 1}, {4, 0, -1}},
     {1, -3, 2},
     "the second factor of (x^2 + 1)(x^2 - 3x + 2): roots 3 and 4, another factor to find"},
};

TEST(FactorRoots, LinesRootsAndDeflation) {
  for (const auto& c : kRoots) {
    SCOPED_TRACE(c.why);
    core::SolveState st = state_for({1, 0, 0, 0, 0}, c.degree);  // coef to be replaced
    st.last_root_number = 3;
    st.r = c.r;
    st.s = c.s;
    st.pair_number = c.pair_number;
    for (std::size_t i = 0; i < c.quot_b.size(); ++i) st.quot_b.entry[i + 1] = c.quot_b[i];
    st.quot_c.entry[1] = 7;  // left by the search
    StringSink sink;
    console::ConsoleOutput out(sink);
    console::ReportRenderer lines(out);
    core::SolveContext ctx{{}, &lines};

    EXPECT_EQ(factor_roots(st, ctx), c.more);
    EXPECT_EQ(split_lines(sink.bytes), c.lines);
    EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - 2), "\r\n") << "every line ended";
    EXPECT_EQ(st.pair_number, c.pair_number + 2);
    EXPECT_EQ(st.degree, c.degree - 2);
    for (const auto& root : c.roots) {
      const auto k = static_cast<std::size_t>(root.number);
      EXPECT_TRUE(same_bits(st.root_re.entry[k], root.re)) << "root_re(" << k << ")";
      EXPECT_TRUE(same_bits(st.root_im.entry[k], root.im)) << "root_im(" << k << ")";
    }
    for (std::size_t i = 0; i <= 100; ++i) {
      const double want = i >= 1 && i <= c.coef.size() ? c.coef[i - 1] : 0.0;
      EXPECT_TRUE(same_bits(st.coef.entry[i], want)) << "coef(" << i << ")";
      EXPECT_TRUE(same_bits(st.quot_c.entry[i], 0.0)) << "quot_c(" << i << ")";
      if (c.more) {
        EXPECT_TRUE(same_bits(st.quot_b.entry[i], 0.0)) << "quot_b(" << i << ")";
      }
    }
  }
}

struct RootFaultCase {
  std::vector<double> quot_b;
  FaultCode code;
  std::string_view why;
};

// Degree 3 whose remaining linear factor has the leading coefficient 0.
const RootFaultCase kRootFaults[] = {
    {{0, 5, 0, 0}, FaultCode::kDivisionByZero, "-5 / 0"},
    {{0, 0, 0, 0}, FaultCode::kOverflow, "-0 / 0 is invalid"},
};

TEST(FactorRoots, LastRootOfAZeroLeadingCoefficient) {
  for (const auto& c : kRootFaults) {
    SCOPED_TRACE(c.why);
    core::SolveState st = state_for({0, 1, 2, 3});
    st.r = 3;
    st.s = -2;
    for (std::size_t i = 0; i < c.quot_b.size(); ++i) st.quot_b.entry[i + 1] = c.quot_b[i];
    StringSink sink;
    console::ConsoleOutput out(sink);
    console::ReportRenderer lines(out);
    core::SolveContext ctx{{}, &lines};
    ctx.enter_line(NumberedLine::kIterate);
    try {
      factor_roots(st, ctx);
      ADD_FAILURE() << "no fault";
    } catch (const core::Fault& fault) {
      EXPECT_EQ(fault.code, c.code);
      EXPECT_EQ(ctx.line, NumberedLine::kReport);
    }
    EXPECT_EQ(sink.bytes, "x( 1 )= 2 \r\nx( 2 )= 1 \r\n") << "nothing of the last root";
    EXPECT_EQ(st.root_re.entry[3], 0);
  }
}

}  // namespace
}  // namespace equalg::solver
