// charset.h: the characters of code page 437 in the terminal's character set, from the locale.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace equalg::platform {

// What the terminal is sent for each code page 437 byte.
using TerminalGlyphs = std::array<std::string, 256>;

// The glyphs for a terminal in the character set codeset (as nl_langinfo(CODESET) names it):
// nullopt for UTF-8, which append_utf8 writes; otherwise each byte's character converted with
// iconv, and "?" for a character the set lacks (in ASCII everything above 127 and the
// pictures of the control bytes; in ISO-8859-1 è and ù stay, the box lines become "?").
std::optional<TerminalGlyphs> glyphs_for_codeset(std::string_view codeset);

// The same for the character set of the environment's locale (LC_ALL, LC_CTYPE, LANG).
std::optional<TerminalGlyphs> glyphs_for_locale();

}  // namespace equalg::platform
