// number_text.cpp: a binary64 value as the program writes it: up to 16 significant digits found
// in the x87 extended format, then the fixed form or the exponent form with the letter D.
#include "console/number_text.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace equalg::console {

namespace {

static_assert(__LDBL_MANT_DIG__ == 64, "the digits are found in the x87 extended format");

constexpr int kMaxDigits = 16;

// The significant digits of a non-zero value: |v| ~ 0.d1 d2 ... dN * 10^exponent.
struct Digits {
  char d[kMaxDigits];  // '1'..'9' at d[0] and d[count - 1]
  int count;           // N, 1 .. 16
  int exponent;        // E
};

// Powers of ten rounded to nearest 64-bit-significand values, one table per octal digit of
// the decimal exponent: kTenTo[k][o] = 10^(o * 8^k), kTenToMinus[k][o] = 10^-(o * 8^k).
// The compiler rounds these literals correctly; a product of smaller powers would not be.
constexpr long double kTenTo[3][8] = {
    {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L},
    {1.0L, 1e8L, 1e16L, 1e24L, 1e32L, 1e40L, 1e48L, 1e56L},
    {1.0L, 1e64L, 1e128L, 1e192L, 1e256L, 1e320L, 1e384L, 1e448L},
};
constexpr long double kTenToMinus[3][8] = {
    {1.0L, 1e-1L, 1e-2L, 1e-3L, 1e-4L, 1e-5L, 1e-6L, 1e-7L},
    {1.0L, 1e-8L, 1e-16L, 1e-24L, 1e-32L, 1e-40L, 1e-48L, 1e-56L},
    {1.0L, 1e-64L, 1e-128L, 1e-192L, 1e-256L, 1e-320L, 1e-384L, 1e-448L},
};

// 922 * 2^-64, just under 5 * 10^-17: half a unit of the 16th decimal place, added to the
// scaled value so that cutting the digits rounds them. 1 - kHalfUnit is exact (64 bits).
constexpr long double kHalfUnit = 922 * 0x1p-64L;
constexpr long double kTenthExtended = 0.1L;
constexpr unsigned __int128 kHalfUnitFixed = 922 << 3;  // kHalfUnit * 2^67
constexpr unsigned __int128 kTenTo16 = 10'000'000'000'000'000ULL;

// floor(a / b) for b > 0, whatever the sign of a.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The decimal exponent estimate from the extended format's biased exponent e and the top
// 8 bits t of the significand: floor(log10 m) + 1, or floor(log10 m) a little above a power
// of ten (the correction step then divides by 10 once more).
int estimate_exponent(long double m) {
  int binary_exponent = 0;
  const long double fraction = std::frexp(m, &binary_exponent);  // m = fraction * 2^be
  const std::int64_t e = binary_exponent - 1 + 16383;            // fraction in [0.5, 1)
  const auto t = static_cast<std::int64_t>(std::ldexp(fraction, 8));  // 128 .. 255
  return static_cast<int>(floor_div(19728 * e + 77 * (e / 256) + 154 * t - 323162868, 65536));
}

// m * 10^-e0, multiplying by the power for each octal digit of |e0|, lowest first, and
// rounding after each factor. Requires |e0| < 512.
long double scale(long double m, int e0) {
  assert(e0 > -512 && e0 < 512);
  const auto& powers = e0 > 0 ? kTenToMinus : kTenTo;
  int rest = e0 > 0 ? e0 : -e0;
  long double s = m;
  for (const auto& table : powers) {
    const int octal_digit = rest % 8;
    if (octal_digit != 0) s *= table[octal_digit];
    rest /= 8;
  }
  return s;
}

// floor((s + 922 * 2^-64) * 10^16), the sum taken exactly: a long double sum that crosses
// into the next binade (0.125, 0.25, 0.5) would round, and could then cut 1250000000000000
// instead of 1249999999999999. With 1/16 <= s < 1, s * 2^67 is the integer K * 2^(be + 3)
// (K the 64-bit significand, s = K * 2^(be - 64)), below 2^67; times 10^16 it stays below 2^121.
std::uint64_t sixteen_digits_after_half_unit(long double s) {
  int binary_exponent = 0;
  const long double fraction = std::frexp(s, &binary_exponent);
  assert(binary_exponent >= -3 && binary_exponent <= 0);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const unsigned __int128 fixed =
      (static_cast<unsigned __int128>(significand) << (binary_exponent + 3)) + kHalfUnitFixed;
  return static_cast<std::uint64_t>(fixed * kTenTo16 >> 67);
}

// Requires m > 0 finite.
Digits significant_digits(long double m) {
  // Estimate the decimal exponent.
  Digits out{};
  out.exponent = estimate_exponent(m);

  // Scale into [0.1, 1), or a little above 1 when the estimate was one low.
  long double s = scale(m, out.exponent);

  // Correct a low estimate, so that adding the half unit keeps the sum below 1.
  if (s >= 1 - kHalfUnit) {
    s *= kTenthExtended;
    ++out.exponent;
  }
  assert(s < 1 - kHalfUnit);

  // Round by adding half a unit, then cut 16 digits without rounding.
  std::uint64_t q = sixteen_digits_after_half_unit(s);
  assert(q >= 1'000'000'000'000'000ULL && q < 10'000'000'000'000'000ULL);  // d1 is never 0

  // Drop the trailing zeros.
  int count = kMaxDigits;
  while (q % 10 == 0) {
    q /= 10;
    --count;
  }
  out.count = count;
  for (int i = count - 1; i >= 0; --i) {
    out.d[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  return out;
}

// P = E digits before the point (P <= 0: a point and -P zeros first).
void append_fixed(std::string& out, const Digits& g) {
  const int before_point = g.exponent;
  if (before_point <= 0) {
    out += '.';
    out.append(static_cast<std::size_t>(-before_point), '0');
    out.append(g.d, static_cast<std::size_t>(g.count));
  } else if (before_point < g.count) {
    out.append(g.d, static_cast<std::size_t>(before_point));
    out += '.';
    out.append(g.d + before_point, static_cast<std::size_t>(g.count - before_point));
  } else {
    out.append(g.d, static_cast<std::size_t>(g.count));
    out.append(static_cast<std::size_t>(before_point - g.count), '0');
  }
}

// d1[.d2...dN]D+xx: the exponent of d1.d2... is E - 1, two digits, three from 100 up.
void append_exponent_form(std::string& out, const Digits& g) {
  out += g.d[0];
  if (g.count > 1) {
    out += '.';
    out.append(g.d + 1, static_cast<std::size_t>(g.count - 1));
  }
  const int power = g.exponent - 1;
  out += 'D';
  out += power >= 0 ? '+' : '-';
  const int magnitude = power >= 0 ? power : -power;
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

}  // namespace

std::string number_text(double v) {
  assert(std::isfinite(v));
  if (v == 0) return " 0 ";  // negative zero too

  const Digits g = significant_digits(std::fabs(static_cast<long double>(v)));
  std::string out;
  out.reserve(kNumberTextMaxLength);
  out += v < 0 ? '-' : ' ';

  // The fixed form needs at most 16 digits before the point and its last digit at most 16
  // places after it; X = E - N is the power of ten of the last digit.
  const int last_digit_power = g.exponent - g.count;
  if (last_digit_power > kMaxDigits || last_digit_power < -kMaxDigits ||
      g.exponent > kMaxDigits) {
    append_exponent_form(out, g);
  } else {
    append_fixed(out, g);
  }
  out += ' ';
  assert(out.size() <= static_cast<std::size_t>(kNumberTextMaxLength));
  return out;
}

}  // namespace equalg::console
