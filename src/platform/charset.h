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

// The name of the locale that decides the character set, as POSIX orders the variables: the
// first of lc_all, lc_ctype and lang (LC_ALL, LC_CTYPE, LANG) that is set and not empty, ""
// when none is. A null pointer stands for an unset variable.
std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang);

// The character set the screen is sent in under the locale called name. The C and POSIX
// locales (also a name that is empty) count as UTF-8, as most terminals are today. Another
// locale's set is installed_codeset, nl_langinfo(CODESET) of that locale; when the C library
// does not have the locale (installed_codeset null) the set its name gives after the dot
// ("de_DE.ISO-8859-15"), and UTF-8 when it gives none, the C locale being what the library
// then uses.
std::string screen_codeset(std::string_view name, const char* installed_codeset);

// The glyphs for the environment's locale (LC_ALL, LC_CTYPE, LANG), as screen_codeset
// chooses its set.
std::optional<TerminalGlyphs> glyphs_for_locale();

}  // namespace equalg::platform
