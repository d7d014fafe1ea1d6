// The number field: decimal and base-prefixed numbers, type letters, and the three refusals.
// Expected binary64 values were checked with python3's float(), which rounds correctly.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/number_field.h"

namespace equalg::console {
namespace {

using S = NumberFieldStatus;

struct FieldCase {
  std::string_view line;
  S status;
  double value;  // +0 for the refusals
  std::string_view why;
};

// Bit for bit, so that -0 is not taken for +0.
void expect_fields(std::span<const FieldCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const NumberField got = parse_number_field(c.line);
    EXPECT_EQ(got.status, c.status) << "line [" << c.line << "]";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(c.value))
        << "line [" << c.line << "] gave " << std::hexfloat << got.value << ", want "
        << c.value;
  }
}

TEST(NumberField, WorkedExamples) {
  const FieldCase cases[] = {
      {"3", S::kAccepted, 3, "a digit"},
      {"  -2.5  ", S::kAccepted, -2.5, "blanks around"},
      {"1 000", S::kAccepted, 1000, "a blank inside is ignored"},
      {"2.5E3", S::kAccepted, 2500, "E exponent"},
      {"2.5e3", S::kAccepted, 2500, "e exponent"},
      {"2.5D3", S::kAccepted, 2500, "D exponent"},
      {" 2.5 E 3", S::kAccepted, 2500, "blanks around the exponent letter"},
      {".5", S::kAccepted, 0.5, "point first"},
      {"5.", S::kAccepted, 5, "point last"},
      {"1E", S::kAccepted, 1, "exponent letter without digits"},
      {"1E+", S::kAccepted, 1, "exponent letter and sign without digits"},
      {"", S::kAccepted, 0, "empty line"},
      {"   ", S::kAccepted, 0, "blanks only"},
      {"+", S::kAccepted, 0, "a sign alone"},
      {"-", S::kAccepted, 0, "minus alone is +0"},
      {".", S::kAccepted, 0, "a point alone"},
      {"..", S::kAccepted, 0, "two points read as 0"},
      {"E", S::kAccepted, 0, "an exponent letter alone"},
      {"D", S::kAccepted, 0, "D alone"},
      {"0.1", S::kAccepted, 0x1.999999999999ap-4, "nearest to 0.1"},
      {"1.7976931348623157E308", S::kAccepted, 0x1.fffffffffffffp+1023, "largest finite"},
      {"1E309", S::kOverflow, 0, "too large"},
      {"1E-400", S::kAccepted, 0, "too small: +0"},
      {"1,5", S::kRedoFromStart, 0, "a comma is never a decimal point"},
      {"1.2.3", S::kRedoFromStart, 0, "a second point after a digit ends the number"},
      {"12abc", S::kRedoFromStart, 0, "letters after the number"},
      {"5%5", S::kRedoFromStart, 0, "a digit after the type letter"},
      {"..5", S::kRedoFromStart, 0, "the second point ends the number"},
      {"5%", S::kAccepted, 5, "% after a small whole number"},
      {"5&", S::kAccepted, 5, "& after a whole number"},
      {"7#", S::kAccepted, 7, "# changes nothing"},
      {"7!", S::kAccepted, 7, "! changes nothing, no single precision"},
      {"5.0%", S::kTypeMismatch, 0, "% after a number with a point"},
      {"40000%", S::kTypeMismatch, 0, "% beyond 16 bits"},
      {"1E2%", S::kTypeMismatch, 0, "% after a number with an exponent"},
      {"5.5&", S::kTypeMismatch, 0, "& after a number with a point"},
      {"1E2&", S::kTypeMismatch, 0, "& after a number with an exponent"},
      {"&H80000000", S::kAccepted, -0x1p31, "upper 16 bits set: 32-bit reading"},
      {"&HFF", S::kAccepted, 255, "hex"},
      {"&hff", S::kAccepted, 255, "hex, small letters"},
      {"&HFFFF", S::kAccepted, -1, "upper 16 bits zero: 16-bit reading"},
      {"&HFFFF&", S::kAccepted, 65535, "& keeps the 32-bit reading"},
      {"&O17", S::kAccepted, 15, "octal"},
      {"&17", S::kAccepted, 15, "a bare & is octal"},
      {"&H-10", S::kAccepted, -16, "sign after the prefix"},
      {"&H", S::kAccepted, 0, "prefix without digits"},
      {"&18", S::kRedoFromStart, 0, "8 is no octal digit and is left over"},
  };
  expect_fields(cases);
}

TEST(NumberField, OnlyTheSpaceIsABlank) {
  const FieldCase cases[] = {
      {"\t5", S::kRedoFromStart, 0, "a Tab before the number"},
      {"5\t", S::kRedoFromStart, 0, "a Tab after the number"},
      {"1\t000", S::kRedoFromStart, 0, "a Tab inside the number"},
      {"- 2 . 5", S::kAccepted, -2.5, "blanks after the sign and around the point"},
      {"1E - 2", S::kAccepted, 0.01, "blanks around the exponent sign"},
      {"1 2 E 1 0", S::kAccepted, 12e10, "blanks among all digits"},
      {". .", S::kAccepted, 0, "two points with a blank between"},
      {"5 %", S::kAccepted, 5, "blanks before the type letter of a decimal number"},
      {"5 ,", S::kRedoFromStart, 0, "a comma after blanks"},
  };
  expect_fields(cases);
}

TEST(NumberField, SignsPointsAndExponents) {
  const FieldCase cases[] = {
      {"-0", S::kAccepted, 0, "zero is always +0"},
      {"-0.000E5", S::kAccepted, 0, "zero with point and exponent is +0"},
      {"-E5", S::kAccepted, 0, "no digit, whatever the exponent"},
      {"+5", S::kAccepted, 5, "plus sign"},
      {"--5", S::kRedoFromStart, 0, "a second sign"},
      {"5-", S::kRedoFromStart, 0, "a sign after the digits"},
      {"1E+-5", S::kRedoFromStart, 0, "two exponent signs"},
      {"1E5.3", S::kRedoFromStart, 0, "a point after the exponent"},
      {"1E5E3", S::kRedoFromStart, 0, "a second exponent letter"},
      {"5..", S::kRedoFromStart, 0, "a second point after a digit is left over"},
      {"0..", S::kRedoFromStart, 0, "a zero counts as a digit seen"},
      {"+..", S::kAccepted, 0, "sign and two points"},
      {"1e-5", S::kAccepted, 1e-5, "small e, negative exponent"},
      {"1d2", S::kAccepted, 100, "small d"},
      {".E5", S::kAccepted, 0, "a point and an exponent, no digit"},
      {"1E0000000000000000000000000000308", S::kAccepted, 1e308, "long exponent, leading zeros"},
      {"1E99999999999999999999999999999", S::kOverflow, 0, "huge exponent saturates"},
      {"1E-99999999999999999999999999999", S::kAccepted, 0, "huge negative exponent"},
      {"0E99999999999999999999", S::kAccepted, 0, "zero with a huge exponent"},
      {"0.001E311", S::kAccepted, 1e308, "point shift and exponent combined"},
      {"-1E-400", S::kAccepted, 0, "underflow drops the minus sign"},
  };
  expect_fields(cases);
}

TEST(NumberField, EighteenSignificantDigitsRoundedOnce) {
  const FieldCase cases[] = {
      {"1.000000000000000112", S::kAccepted, 1.0,
       "the 19th digit is dropped: 1.00000000000000011 lies below the midpoint 1 + 2^-53"},
      {"1.00000000000000012", S::kAccepted, 0x1.0000000000001p+0, "18 digits above the midpoint"},
      {"1234567890123456789012", S::kAccepted, 1.23456789012345678e21,
       "dropped digits before the point still give the size"},
      {"0.000000001234567890123456789", S::kAccepted, 1.23456789012345678e-9,
       "leading zeros are not significant"},
      {"000000000000000000000000000000042", S::kAccepted, 42, "many leading zeros"},
      {"9007199254740993", S::kAccepted, 0x1p53, "2^53 + 1: a tie, to even"},
      {"9007199254740995", S::kAccepted, 0x1.0000000000002p+53, "2^53 + 3: a tie, to even"},
      {"1.79769313486231580E308", S::kAccepted, 0x1.fffffffffffffp+1023,
       "just below 1.797693134862315807937e308, the midpoint of the largest finite and 2^1024"},
      {"1.79769313486231581E308", S::kOverflow, 0, "just above that midpoint"},
      {"1.797693134862315808E308", S::kAccepted, 0x1.fffffffffffffp+1023,
       "19 digits: the 8 that would lift it above the midpoint is dropped"},
      {"-1E309", S::kOverflow, 0, "too large, negative"},
      {"1E308", S::kAccepted, 1e308, "large, accepted"},
      {"2.2250738585072014E-308", S::kAccepted, 0x1p-1022, "smallest normal"},
      {"4.9406564584124654E-324", S::kAccepted, 0x0.0000000000001p-1022, "smallest subnormal"},
      {"2.4703282292062328E-324", S::kAccepted, 0x0.0000000000001p-1022,
       "just above half the smallest subnormal"},
      {"2.4703282292062327E-324", S::kAccepted, 0, "just below it: +0"},
      {"-1.5E-320", S::kAccepted, -0x0.0000000000bdcp-1022, "a negative subnormal"},
  };
  expect_fields(cases);
}

TEST(NumberField, BasePrefixes) {
  const FieldCase cases[] = {
      {"&o17", S::kAccepted, 15, "small o"},
      {"&O", S::kAccepted, 0, "octal prefix without digits"},
      {"&", S::kAccepted, 0, "a bare & without digits"},
      {"&H+10", S::kAccepted, 16, "plus sign after the prefix"},
      {"&-17", S::kAccepted, -15, "sign after a bare &"},
      {"  &H10  ", S::kAccepted, 16, "blanks before and after"},
      {"&H 10", S::kRedoFromStart, 0, "no blanks inside: &H is 0, then 10 is left over"},
      {"& H10", S::kRedoFromStart, 0, "a blank after &"},
      {"&H1G", S::kRedoFromStart, 0, "G is no hex digit"},
      {"&O8", S::kRedoFromStart, 0, "8 is no octal digit"},
      {"&H10000", S::kAccepted, 65536, "upper 16 bits set"},
      {"&H8000", S::kAccepted, -32768, "16-bit reading, sign bit set"},
      {"&HFFFFFFFF", S::kAccepted, -1, "32-bit two's complement"},
      {"&H-8000", S::kAccepted, -32768, "-32768 with the sign applied"},
      {"&H-FFFFFFFF", S::kAccepted, 1, "the sign applied modulo 2^32"},
      {"&H0000000000FF", S::kAccepted, 255, "leading zeros do not count as bits"},
      {"&37777777777", S::kAccepted, -1, "octal 2^32 - 1"},
      {"&H100000000", S::kOverflow, 0, "more than 32 bits: refused as too large"},
      {"&40000000000", S::kOverflow, 0, "octal 2^32"},
      {"&H-100000000", S::kOverflow, 0, "more than 32 bits with a sign"},
      {"&H100000000 junk", S::kOverflow, 0, "the field's failure comes before the rest"},
      {"&HFFFF#", S::kAccepted, -1, "# keeps the 16-bit reading"},
      {"&HFFFF!", S::kAccepted, -1, "! keeps the 16-bit reading"},
  };
  expect_fields(cases);
}

TEST(NumberField, TypeLetters) {
  const FieldCase cases[] = {
      {"-32768%", S::kAccepted, -32768, "lowest % value"},
      {"32767%", S::kAccepted, 32767, "highest % value"},
      {"32768%", S::kTypeMismatch, 0, "above the % range"},
      {"-32769%", S::kTypeMismatch, 0, "below the % range"},
      {"000032767%", S::kAccepted, 32767, "leading zeros do not count"},
      {"-0%", S::kAccepted, 0, "zero"},
      {"2147483647&", S::kAccepted, 2147483647, "highest & value"},
      {"-2147483648&", S::kAccepted, -2147483648.0, "lowest & value"},
      {"2147483648&", S::kTypeMismatch, 0, "above the & range"},
      {"1234567890123456789012&", S::kTypeMismatch, 0, "more than 18 digits"},
      {"1E999%", S::kTypeMismatch, 0, "the type test comes before the magnitude"},
      {"1E999#", S::kOverflow, 0, "# does not prevent the magnitude test"},
      {"5.5%x", S::kTypeMismatch, 0, "the field's failure comes before the rest"},
      {"1E309,5", S::kOverflow, 0, "the field's failure comes before the rest"},
      {"&H7FFF%", S::kAccepted, 32767, "base-prefixed within the % range"},
      {"&HFFFF%", S::kTypeMismatch, 0, "65535 before the 16-bit reading"},
      {"&H-8000%", S::kAccepted, -32768, "-32768 after the prefix"},
      {"&H80000000&", S::kAccepted, -0x1p31, "32-bit value with &"},
      {"&H100000000%", S::kTypeMismatch, 0, "beyond 32 bits does not fit %"},
      {"&H100000000&", S::kTypeMismatch, 0, "beyond 32 bits does not fit &"},
      {"&H10 %", S::kRedoFromStart, 0, "no blanks before the type letter of a prefixed number"},
      {"%", S::kAccepted, 0, "no digits: 0, no point, no exponent"},
      {".%", S::kTypeMismatch, 0, "no digits but a point"},
      {"5%%", S::kRedoFromStart, 0, "a second type letter"},
      {"5#!", S::kRedoFromStart, 0, "a second type letter"},
      {"5& H10", S::kRedoFromStart, 0, "text after the type letter"},
  };
  expect_fields(cases);
}

}  // namespace
}  // namespace equalg::console
