// number_text.h: the text of a number item: a sign position (blank or "-"), at most 16
// significant digits in fixed form or in exponent form with the letter D, one trailing blank.
#pragma once

#include <string>

namespace equalg::console {

inline constexpr int kNumberTextMaxLength = 24;

// The text of v, trailing blank included. v is finite (no stored value is ever infinite).
std::string number_text(double v);

}  // namespace equalg::console
