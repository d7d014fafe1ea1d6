// test_clock.cpp: the time of day rounded once, from whole centiseconds to binary32.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <ctime>
#include <string_view>

namespace equalg::platform {
namespace {

struct ClockCase {
  int hours, minutes, seconds, hundredths;
  float reading;
  const char* why;
};

// Expected readings: the binary32 nearest to centiseconds / 100, worked out in exact rational
// arithmetic.
constexpr ClockCase kReadings[] = {
    {0, 0, 0, 0, 0.0f, "midnight"},
    {0, 0, 0, 1, 0x1.47ae14p-7f, "one hundredth"},
    {0, 0, 0, 10, 0x1.99999ap-4f, "one tenth"},
    {0, 0, 1, 0, 1.0f, "one second"},
    {2, 16, 32, 67, 0x1.00055cp+13f, "just above 2^13 seconds"},
    {10, 0, 0, 45, 0x1.1940e6p+15f, "36000.45 reads 36000.44921875"},
    {10, 0, 0, 50, 0x1.1941p+15f, "36000.5 is exact"},
    {10, 0, 1, 5, 0x1.19421ap+15f, "36001.05 reads 36001.05078125"},
    {12, 0, 0, 0, 0x1.518p+15f, "noon"},
    {23, 59, 59, 99, 0x1.517ffep+16f, "the last hundredth of the day"},
    {23, 59, 60, 99, 0x1.5180fep+16f, "a leap second"},
};

TEST(Clock, ReadingsOfATable) {
  for (const auto& c : kReadings) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(clock_reading_at(c.hours, c.minutes, c.seconds, c.hundredths), c.reading);
  }
}

// Every hundredth of the day against std::from_chars of its decimal text "seconds.hh", which
// rounds the decimal value correctly, once.
TEST(Clock, EveryHundredthOfTheDayIsRoundedOnce) {
  int wrong = 0;
  std::array<char, 16> text{};
  for (int h = 0; h < 24; ++h) {
    for (int m = 0; m < 60; ++m) {
      for (int s = 0; s < 60; ++s) {
        const int whole = (h * 60 + m) * 60 + s;
        char* point = std::to_chars(text.data(), text.data() + 8, whole).ptr;
        point[0] = '.';
        for (int cs = 0; cs < 100; ++cs) {
          point[1] = static_cast<char>('0' + cs / 10);
          point[2] = static_cast<char>('0' + cs % 10);
          float want = -1.0f;
          std::from_chars(text.data(), point + 3, want);
          if (clock_reading_at(h, m, s, cs) != want && ++wrong <= 5) {
            ADD_FAILURE() << std::string_view(text.data(), static_cast<std::size_t>(point + 3 - text.data()));
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Clock, ReadsTheLocalTimeOfDay) {
  const std::time_t before = std::time(nullptr);
  const float reading = clock_reading();
  const std::time_t after = std::time(nullptr);
  std::tm t0{}, t1{};
  localtime_r(&before, &t0);
  localtime_r(&after, &t1);
  const float low = clock_reading_at(t0.tm_hour, t0.tm_min, t0.tm_sec, 0);
  const float high = clock_reading_at(t1.tm_hour, t1.tm_min, t1.tm_sec, 99);
  if (high < low) GTEST_SKIP() << "midnight passed during the test";
  EXPECT_GE(reading, low);
  EXPECT_LE(reading, high);
}

}  // namespace
}  // namespace equalg::platform
