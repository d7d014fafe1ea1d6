// Line ends of redirected input: CR, CR LF and a lone LF each end one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/redirected_keys.h"

namespace equalg::console {
namespace {

std::vector<int> keys_of(std::string_view bytes) {
  std::size_t at = 0;
  RedirectedKeys keys([&]() -> int {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at++]) : -1;
  });
  std::vector<int> codes;
  while (std::optional<Key> key = keys.next_key()) codes.push_back(std::get<std::uint8_t>(*key));
  return codes;
}

TEST(RedirectedKeys, LineEnds) {
  struct Case {
    std::string_view bytes;
    std::vector<int> codes;
    std::string_view why;
  };
  const Case cases[] = {
      {"1\r", {'1', 13}, "a carriage return accepts"},
      {"1\r\n2\r\n", {'1', 13, 10, '2', 13, 10}, "the LF after CR stays a do-nothing key"},
      {"1\n2\n", {'1', 13, '2', 13}, "a lone LF accepts"},
      {"\n\n", {13, 13}, "empty lines"},
      {"\r\r\n", {13, 13, 10}, "only the LF right after a CR is kept"},
      {"\x8A\x03", {0x8A, 3}, "other bytes pass unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(keys_of(c.bytes), c.codes);
  }
}

}  // namespace
}  // namespace equalg::console
