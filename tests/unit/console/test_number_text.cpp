// The number text form: sign position, digits, fixed or exponent form, trailing blank.
//
// How the expected texts were made: outside the program, with python3. The decimal module gave
// the exact decimal value of each binary64 input (Decimal(float) is exact), rounded to 16
// significant digits with a remainder of one half or more carried; the form rule was then
// applied by hand. The rows in the tie region (remainder from one half to a few 10^-4 above)
// were worked out with the fractions module instead, step by step as the digit generation
// does it: each product rounded to 64 significand bits, ties to even, the powers of ten rounded
// from their exact values. The same model agreed with number_text on 29000 further values
// (random bit patterns, neighbours of 10^k for k = -323 .. 308, 17-digit halves), not kept here.
#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "console/number_text.h"

namespace equalg::console {
namespace {

struct TextCase {
  double value;
  std::string_view text;
  std::string_view why;
};

void expect_texts(std::span<const TextCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(number_text(c.value), c.text) << std::hexfloat << c.value;
  }
}

TEST(NumberText, WorkedExamples) {
  const TextCase cases[] = {
      {0.0, " 0 ", "zero"},
      {-0.0, " 0 ", "negative zero has a blank sign position"},
      {1.0, " 1 ", "1"},
      {2.0, " 2 ", "2"},
      {80.0, " 80 ", "80"},
      {-1.0, "-1 ", "-1"},
      {0.5, " .5 ", "no 0 before the point"},
      {-0.5, "-.5 ", "-0.5"},
      {1.5, " 1.5 ", "1.5"},
      {1.0 / 3.0, " .3333333333333333 ", "1/3"},
      {2.0 / 3.0, " .6666666666666666 ", "2/3, held as 0.66666666666666662966"},
      {2.0 / 7.0, " .2857142857142857 ", "2/7, held as 0.28571428571428569843"},
      {0.1, " .1 ", "0.1, held as 0.1000000000000000055511"},
      {0.1 + 0.2, " .3 ", "0.1 + 0.2, held as 0.30000000000000004441"},
      {123.456, " 123.456 ", "123.456"},
      {1e15, " 1000000000000000 ", "10^15: 16 digits before the point"},
      {0x1p53, " 9007199254740992 ", "2^53"},
      {1e16, " 1D+16 ", "10^16: 17 digits before the point"},
      {0x1p54, " 1.801439850948198D+16 ", "2^54 = 18014398509481984"},
      {1e17, " 1D+17 ", "10^17"},
      {1e23, " 9.999999999999999D+22 ", "10^23, held as 99999999999999991611392"},
      {1e-5, " .00001 ", "10^-5"},
      {1.234e-13, " .0000000000001234 ", "last digit 16 places after the point"},
      {1e-16, " .0000000000000001 ", "10^-16: last digit 16 places after the point"},
      {1.234e-14, " 1.234D-14 ", "last digit 17 places after the point"},
      {1e-17, " 1D-17 ", "10^-17"},
      {1.0 / 30.0, " 3.333333333333333D-02 ", "1/30: its 16th digit lies 17 places after the point"},
      {1.2345678901234567e-20, " 1.234567890123457D-20 ", "rounded to 16 digits"},
      {-2.5e300, "-2.5D+300 ", "three exponent digits"},
      {36000.5 - 36000.44921875, " .05078125 ", "difference of two clock readings"},
  };
  expect_texts(cases);
}

TEST(NumberText, RemainderNearOneHalf) {
  const TextCase cases[] = {
      {1234567890123456.5, " 1234567890123456 ", "remainder exactly one half"},
      {623203260495222.75, " 623203260495222.7 ", "remainder exactly one half, after the point"},
      {0x1.78297b16f42bcp+6, " 94.04050861230183 ",
       "94.04050861230183500835...: remainder 0.50008 of a unit, still dropped"},
      {0x1.352bdfa311aebp+19, " 633182.9886558926 ",
       "633182.98865589255001396...: remainder 0.50014 of a unit, carried"},
      {0x1.fffffffffffffp-1, " .9999999999999999 ",
       "1 - 2^-53 = 0.99999999999999988898: carried into the 16th digit, not to 1"},
  };
  expect_texts(cases);
}

TEST(NumberText, FormChoiceAtItsLimits) {
  const TextCase cases[] = {
      {0x1.1c37937e07fffp+53, " 9999999999999998 ", "largest 16-digit double below 10^16"},
      {1234567890123456.0, " 1234567890123456 ", "16 digits, fixed"},
      {12345678901234567.0, " 1.234567890123457D+16 ", "17 digits before the point"},
      {1.2e-15, " .0000000000000012 ", "last digit 16 places after the point"},
      {1.5e-16, " 1.5D-16 ", "last digit 17 places after the point"},
      {1.1e-16, " 1.1D-16 ", "first digit 16 places after the point, last 17"},
      {123456789012345.6, " 123456789012345.6 ", "16 digits with a point"},
      {0.0625, " .0625 ", "exact binary fraction"},
      {1e-100, " 1D-100 ", "three-digit negative exponent"},
      {1e99, " 1D+99 ", "two-digit exponent up to 99"},
      {1e100, " 1D+100 ", "exponent 100"},
  };
  expect_texts(cases);
}

TEST(NumberText, ExtremeValues) {
  const TextCase cases[] = {
      {0x1.fffffffffffffp+1023, " 1.797693134862316D+308 ", "largest finite value"},
      {-0x1.fffffffffffffp+1023, "-1.797693134862316D+308 ", "the longest text: 24 characters"},
      {0x1p-1022, " 2.225073858507201D-308 ", "smallest normal: 2.22507385850720138309e-308"},
      {0x0.0000000000001p-1022, " 4.940656458412465D-324 ",
       "smallest subnormal: 4.94065645841246544177e-324"},
      {-0x0.0000000000001p-1022, "-4.940656458412465D-324 ", "its negative"},
      {0x0.0000000000003p-1022, " 1.48219693752374D-323 ", "three times it: 15 digits"},
      {0x1.fffffffffffffp+52, " 9007199254740991 ", "2^53 - 1"},
      {0x1.0000000000001p+53, " 9007199254740994 ", "2^53 + 2, the neighbour above 2^53 (2^53 + 1 is no double)"},
  };
  expect_texts(cases);
}

// The exponent estimate is floor(log10 m) + 1, but floor(log10 m) for values at or a little
// above a power of ten; the correction step then divides by ten once more. Values just below
// 10^k whose 16-digit rounding reaches 10^k pass through the same step.
TEST(NumberText, NeighboursOfPowersOfTen) {
  const TextCase cases[] = {
      {0x1.0000000000001p+0, " 1 ", "1 + 2^-52: estimate 0, one low"},
      {0x1.3ffffffffffffp+3, " 9.999999999999998 ", "just below 10: estimate right"},
      {10.0, " 10 ", "10: estimate one low"},
      {0x1.4000000000001p+3, " 10 ", "just above 10: estimate one low"},
      {0x1.1c37937e08001p+53, " 1D+16 ", "10^16 + 2"},
      {0x1.52d02c7e14af7p+76, " 1D+23 ", "100000000000000008388608, the double above 10^23"},
      {0x1.a784379d99db4p+79, " 1D+24 ", "999999999999999983222784: below 10^24, rounds up to it"},
      {0x1.249ad2594c37dp+332, " 1D+100 ", "10^100, held a little above it"},
      {0x1.79ca10c924223p-67, " 9.999999999999999D-21 ", "10^-20, held as 9.99999999999999945e-21"},
      {0x1.79ca10c924224p-67, " 1D-20 ", "the double above it: estimate one low"},
      {0x1.c16c5c5253575p-1014, " 1D-305 ", "10^-305, held a little below it, rounds up to it"},
  };
  expect_texts(cases);
}

}  // namespace
}  // namespace equalg::console
