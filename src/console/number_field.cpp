// number_field.cpp: a typed line read as one number: decimal or base-prefixed, the type
// letter, and the refusals "Redo from start", "Overflow" and "Type mismatch". No I/O.
#include "console/number_field.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace equalg::console {

namespace {

constexpr char kBlank = ' ';
constexpr int kSignificantDigits = 18;
// Exponent digits saturate here: far beyond any value that is neither 0 nor an overflow,
// and small enough that adding the line's own point shift cannot overflow an int64.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// The decimal orders that can give a finite non-zero binary64 value: a number in
// [10^(order-1), 10^order) with order above kMaxOrder exceeds the largest finite value
// (1.8 * 10^308), one with order below kMinOrder is under half the smallest subnormal
// (4.9 * 10^-324). Between them the conversion decides.
constexpr std::int64_t kMaxOrder = 310;
constexpr std::int64_t kMinOrder = -324;

NumberField refused(NumberFieldStatus status) { return {status, 0.0}; }
NumberField accepted(double value) { return {NumberFieldStatus::kAccepted, value}; }

// The unread rest of the line.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : line_(line) {}

  bool at_end() const { return pos_ == line_.size(); }
  char peek() const { return at_end() ? '\0' : line_[pos_]; }
  void take() {
    assert(!at_end());
    ++pos_;
  }
  void skip_blanks() {
    while (!at_end() && line_[pos_] == kBlank) ++pos_;
  }
  // Takes the next character if it is c1 or c2.
  bool take_either(char c1, char c2) {
    if (at_end() || (peek() != c1 && peek() != c2)) return false;
    take();
    return true;
  }
  // Takes a sign if one stands here; true for a minus.
  bool take_sign() {
    const bool minus = peek() == '-';
    take_either('+', '-');
    return minus;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_type_letter(char c) { return c == '#' || c == '!' || c == '%' || c == '&'; }

// The type letter right at the cursor, taken, or '\0' when there is none.
char take_type_letter(Cursor& in) {
  const char c = in.peek();
  if (!is_type_letter(c)) return '\0';
  in.take();
  return c;
}

// Blanks, then the end of the line: anything else is a second field or a stray character.
NumberField only_blanks_left(Cursor& in, double value) {
  in.skip_blanks();
  return in.at_end() ? accepted(value) : refused(NumberFieldStatus::kRedoFromStart);
}

// ===== Decimal numbers =====

// Value = digits * 10^(scale + exponent), exponent with its sign.
struct DecimalNumber {
  bool negative = false;
  std::uint64_t digits = 0;   // the first 18 significant digits, below 10^18
  int kept = 0;               // how many of them
  std::int64_t scale = 0;     // power of ten of the last kept digit, the exponent apart
  bool any_digit = false;     // leading zeros included
  bool has_point = false;
  bool has_exponent = false;  // an exponent letter, with or without digits
  std::int64_t exponent = 0;  // signed, saturated at +-kExponentCap
};

void add_mantissa_digit(DecimalNumber& d, char c) {
  d.any_digit = true;
  if (d.kept == 0 && c == '0') {  // a leading zero only moves the point
    if (d.has_point) --d.scale;
    return;
  }
  if (d.kept < kSignificantDigits) {
    d.digits = d.digits * 10 + static_cast<std::uint64_t>(c - '0');
    ++d.kept;
    if (d.has_point) --d.scale;
  } else if (!d.has_point) {  // dropped, but it still makes the number ten times larger
    ++d.scale;
  }
}

// After the exponent letter: blanks, a sign, digits (blanks among them too).
void scan_exponent(Cursor& in, DecimalNumber& d) {
  d.has_exponent = true;
  in.skip_blanks();
  const bool negative = in.take_sign();
  std::int64_t magnitude = 0;
  for (in.skip_blanks(); is_digit(in.peek()); in.skip_blanks()) {
    magnitude = std::min(magnitude * 10 + (in.peek() - '0'), kExponentCap);
    in.take();
  }
  d.exponent = negative ? -magnitude : magnitude;
}

// Everything that can continue a decimal number, blanks ignored; stops before the first
// character that cannot.
DecimalNumber scan_decimal(Cursor& in) {
  DecimalNumber d;
  in.skip_blanks();
  d.negative = in.take_sign();
  for (;;) {
    in.skip_blanks();
    const char c = in.peek();
    if (is_digit(c)) {
      add_mantissa_digit(d, c);
      in.take();
    } else if (c == '.' && !d.has_point) {
      d.has_point = true;
      in.take();
    } else if (c == '.' && !d.any_digit) {  // ".." : taken, and the number ends (value 0)
      in.take();
      return d;
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      in.take();
      scan_exponent(in, d);
      return d;
    } else {
      return d;
    }
  }
}

// Digits only (a sign allowed): no point, no exponent letter; and within [-limit - 1, limit].
bool whole_within(const DecimalNumber& d, std::uint64_t limit) {
  if (d.has_point || d.has_exponent) return false;
  if (d.scale > 0) return false;  // more than 18 digits before the point
  return d.digits <= (d.negative ? limit + 1 : limit);
}

// The magnitude digits * 10^power, correctly rounded, or kOverflow. digits > 0.
// from_chars rounds the decimal value itself to nearest. Scaling the integer by 64-bit powers
// of ten and then rounding to binary64 would round twice and may miss by one bit near a
// midpoint; the correctly rounded value is never farther from the typed number.
NumberField decimal_magnitude(std::uint64_t digits, int kept, std::int64_t power) {
  const std::int64_t order = kept + power;
  if (order > kMaxOrder) return refused(NumberFieldStatus::kOverflow);
  if (order < kMinOrder) return accepted(0.0);

  // "<digits>e<power>": at most 18 digits, the letter, a sign and 3 digits.
  char text[40];
  char* const letter = std::to_chars(text, text + 20, digits).ptr;
  *letter = 'e';
  char* const end = std::to_chars(letter + 1, std::end(text), power).ptr;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text, end, value);
  assert(ptr == end);
  if (ec == std::errc::result_out_of_range) {  // beyond the largest finite value, or below
    return order > 0 ? refused(NumberFieldStatus::kOverflow) : accepted(0.0);
  }
  return accepted(value);
}

NumberField parse_decimal(Cursor& in) {
  const DecimalNumber d = scan_decimal(in);
  in.skip_blanks();
  const char type = take_type_letter(in);

  // The type letter is tested before the magnitude.
  if (type == '%' && !whole_within(d, 32767)) return refused(NumberFieldStatus::kTypeMismatch);
  if (type == '&' && !whole_within(d, 2147483647)) {
    return refused(NumberFieldStatus::kTypeMismatch);
  }

  if (d.digits == 0) return only_blanks_left(in, 0.0);  // every zero is +0
  const NumberField magnitude = decimal_magnitude(d.digits, d.kept, d.scale + d.exponent);
  if (magnitude.status != NumberFieldStatus::kAccepted) return magnitude;
  if (magnitude.value == 0) return only_blanks_left(in, 0.0);  // underflow, sign dropped
  return only_blanks_left(in, d.negative ? -magnitude.value : magnitude.value);
}

// ===== Numbers with a base prefix =====

// The digit's value in base 8 or 16, or -1 when it is none.
int base_digit(char c, int base) {
  if (c >= '0' && c <= '7') return c - '0';
  if (base == 8) return -1;
  if (c == '8' || c == '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The cursor stands on the '&'.
NumberField parse_base_prefixed(Cursor& in) {
  in.take();
  int base = 8;  // a bare & introduces octal digits from the very next character
  if (in.take_either('H', 'h')) {
    base = 16;
  } else {
    in.take_either('O', 'o');
  }
  const bool negative = in.take_sign();

  std::uint64_t digits = 0;
  bool beyond_32_bits = false;
  for (int v = base_digit(in.peek(), base); v >= 0; v = base_digit(in.peek(), base)) {
    if (!beyond_32_bits) {
      digits = digits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(v);
      beyond_32_bits = digits > 0xFFFF'FFFFULL;
    }
    in.take();
  }
  const char type = take_type_letter(in);  // directly after the digits, no blanks between

  // The 32-bit two's-complement value, before the 16-bit reading.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - digits : digits);
  const auto value32 = static_cast<std::int32_t>(bits);
  if (type == '%' && (beyond_32_bits || value32 < -32768 || value32 > 32767)) {
    return refused(NumberFieldStatus::kTypeMismatch);
  }
  if (type == '&' && beyond_32_bits) return refused(NumberFieldStatus::kTypeMismatch);
  // Digits beyond 32 bits leave no meaningful value: refused as too large, like a decimal.
  if (beyond_32_bits) return refused(NumberFieldStatus::kOverflow);

  if ((bits >> 16) == 0 && type != '&') {
    return only_blanks_left(in, static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)));
  }
  return only_blanks_left(in, value32);
}

}  // namespace

NumberField parse_number_field(std::string_view line) {
  Cursor in(line);
  in.skip_blanks();
  if (in.peek() == '&') return parse_base_prefixed(in);
  return parse_decimal(in);
}

}  // namespace equalg::console
