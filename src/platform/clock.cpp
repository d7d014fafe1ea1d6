// clock.cpp: the time of day rounded once, from whole centiseconds to binary32.
#include "platform/clock.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace equalg::platform {

namespace {

constexpr std::int64_t kSignificandLow = std::int64_t{1} << 23;  // binary32: 24-bit significand
[[maybe_unused]] constexpr std::int64_t kSignificandHigh = std::int64_t{1} << 24;  // asserts only

// q / d rounded to the nearest integer, ties to even. Requires q >= 0, d > 0.
std::int64_t divide_to_nearest_even(std::int64_t q, std::int64_t d) {
  const std::int64_t whole = q / d;
  const std::int64_t twice_rest = 2 * (q % d);
  if (twice_rest > d || (twice_rest == d && (whole & 1) != 0)) return whole + 1;
  return whole;
}

// The binary32 value nearest to centiseconds / 100, rounded once: with the shift s chosen so
// that centiseconds * 2^s / 100 lies in [2^23, 2^24), its nearest integer is the significand
// and the result is that integer times 2^-s, both exact in binary32. Requires
// 0 <= centiseconds < 2^24 (a day has 8,640,000), so centiseconds * 2^s < 2^55.
float centiseconds_to_float(std::int64_t centiseconds) {
  assert(centiseconds >= 0 && centiseconds < kSignificandHigh);
  if (centiseconds == 0) return 0.0f;
  int shift = 0;
  while ((centiseconds << shift) < 100 * kSignificandLow) ++shift;
  const std::int64_t significand = divide_to_nearest_even(centiseconds << shift, 100);
  // significand may have rounded up to 2^24, which binary32 still holds exactly.
  return std::ldexp(static_cast<float>(significand), -shift);
}

}  // namespace

float clock_reading_at(int hours, int minutes, int seconds, int hundredths) {
  assert(hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59);
  assert(seconds >= 0 && seconds <= 60 && hundredths >= 0 && hundredths <= 99);
  const std::int64_t centiseconds =
      ((std::int64_t{hours} * 60 + minutes) * 60 + seconds) * 100 + hundredths;
  return centiseconds_to_float(centiseconds);
}

float clock_reading() {
  static const bool zone_known = (tzset(), true);  // localtime_r needs the zone set up once
  static_cast<void>(zone_known);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return clock_reading_at(local.tm_hour, local.tm_min, local.tm_sec,
                          static_cast<int>(now.tv_nsec / 10'000'000));
}

}  // namespace equalg::platform
