// clock.h: the time of day as the program reads it: seconds since local midnight in hundredths,
// held as a binary32 value.
#pragma once

namespace equalg::platform {

// The binary32 value nearest to the centiseconds since local midnight divided by 100, from the
// system clock (hundredths truncated). Restarts at 0 at midnight.
float clock_reading();

// The same for a given time. Requires 0 <= hours <= 23, 0 <= minutes <= 59,
// 0 <= seconds <= 60 (a leap second), 0 <= hundredths <= 99.
float clock_reading_at(int hours, int minutes, int seconds, int hundredths);

}  // namespace equalg::platform
