// utf8_text.h: the program's code page 437 texts as UTF-8, as its screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/cp437.h"

namespace equalg::library {

inline std::string utf8_text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) console::append_utf8(out, static_cast<std::uint8_t>(ch));
  return out;
}

}  // namespace equalg::library
