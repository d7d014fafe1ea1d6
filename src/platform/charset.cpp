// charset.cpp: code page 437 converted to the locale's character set with iconv, once at start.
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>

#include "platform/cp437.h"

namespace equalg::platform {

namespace {

constexpr char kFallback = '?';

bool is_utf8(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// The UTF-8 form of the character in the set of converter, or the fallback.
std::string converted(iconv_t converter, const std::string& utf8) {
  std::string in = utf8;
  std::string out(16, '\0');
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per character
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return std::string(1, kFallback);
  }
  out.resize(out.size() - out_left);
  if (out.empty()) return std::string(1, kFallback);
  return out;
}

}  // namespace

std::optional<TerminalGlyphs> glyphs_for_codeset(std::string_view codeset) {
  if (is_utf8(codeset)) return std::nullopt;
  const std::string name(codeset);
  const iconv_t converter = iconv_open(name.c_str(), "UTF-8");
  TerminalGlyphs glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8;
    append_utf8(utf8, static_cast<std::uint8_t>(byte));
    auto& glyph = glyphs[static_cast<std::size_t>(byte)];
    if (byte >= 0x20 && byte < 0x7F) {
      glyph = utf8;  // ASCII is ASCII in every set a terminal uses
    } else if (converter == reinterpret_cast<iconv_t>(-1)) {
      glyph.assign(1, kFallback);  // a set iconv does not know: ASCII only
    } else {
      glyph = converted(converter, utf8);
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return glyphs;
}

std::optional<TerminalGlyphs> glyphs_for_locale() {
  // Only the name of the set is taken: the program itself goes on in the C locale.
  std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return glyphs_for_codeset(codeset);
}

}  // namespace equalg::platform
