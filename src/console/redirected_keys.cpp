// redirected_keys.cpp: line ends of redirected input, CR, CR LF or LF alone.
#include "console/redirected_keys.h"

namespace equalg::console {

namespace {
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
}  // namespace

std::optional<Key> RedirectedKeys::next_key() {
  const int byte = next_byte_();
  if (byte < 0) return std::nullopt;
  auto code = static_cast<std::uint8_t>(byte);
  const bool lone_line_feed = code == kLineFeed && !after_carriage_return_;
  after_carriage_return_ = code == kCarriageReturn;
  if (lone_line_feed) return Key{kCarriageReturn};
  return Key{code};
}

}  // namespace equalg::console
