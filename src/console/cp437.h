// cp437.h: code page 437 bytes and the Unicode characters a UTF-8 terminal shows for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace equalg::console {

// The character that shows the byte: bytes 1..31 and 127 as their code page 437 pictures
// (☺ ☻ ♥ … ⌂), the byte 0 as a blank.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte whose character is cp, or nullopt when code page 437 has no such character.
// The blank U+0020 is the byte 32 (never 0); U+0000..U+001F and U+007F have no byte here,
// since code page 437 shows pictures at those places.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);

// Appends the UTF-8 form of the byte's character (one to three bytes).
void append_utf8(std::string& out, std::uint8_t byte);

}  // namespace equalg::console
