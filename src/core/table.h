// table.h: the program's tables: 101 binary64 entries, positions 0 .. 100, fixed in place.
#pragma once

#include <array>

namespace equalg::core {

inline constexpr int kTableSize = 101;  // positions 0 .. 100

// Every entry reads +0 until written.
struct Table {
  std::array<double, kTableSize> entry{};
};

}  // namespace equalg::core
