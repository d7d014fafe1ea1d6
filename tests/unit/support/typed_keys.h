// typed_keys.h: the keys of characters typed one after another.
#pragma once

#include <string_view>
#include <vector>

#include "console/key.h"

namespace equalg::test_support {

inline std::vector<console::Key> typed(std::string_view chars) {
  std::vector<console::Key> keys;
  for (const char c : chars) keys.emplace_back(static_cast<std::uint8_t>(c));
  return keys;
}

}  // namespace equalg::test_support
