// charset.cpp: code page 437 converted to the locale's character set with iconv, once at start.
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>

#include "platform/cp437.h"

namespace equalg::platform {

namespace {

constexpr const char* kFallback = "?";
constexpr std::string_view kUtf8 = "UTF-8";

bool is_utf8(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

bool is_c_locale(std::string_view name) { return name.empty() || name == "C" || name == "POSIX"; }

// The codeset part of a locale name, language[_territory][.codeset][@modifier]; "" if none.
std::string_view codeset_in_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view rest = name.substr(dot + 1);
  return rest.substr(0, rest.find('@'));
}

// One iconv conversion from UTF-8 to a set, closed when it goes; a set iconv does not know
// leaves it unopened.
class Converter {
 public:
  explicit Converter(const std::string& to) : handle_(iconv_open(to.c_str(), "UTF-8")) {}
  ~Converter() {
    if (opened()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open's failure is the handle (iconv_t)-1.
  bool opened() const { return reinterpret_cast<std::intptr_t>(handle_) != -1; }

  // The character utf8 in the set, or the fallback.
  std::string convert(const std::string& utf8) const {
    std::string in = utf8;
    std::string out(16, '\0');
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per character
    if (iconv(handle_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0) {
      return kFallback;
    }
    out.resize(out.size() - out_left);
    if (out.empty()) return kFallback;
    return out;
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<TerminalGlyphs> glyphs_for_codeset(std::string_view codeset) {
  if (is_utf8(codeset)) return std::nullopt;
  const Converter converter{std::string(codeset)};
  TerminalGlyphs glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8;
    append_utf8(utf8, static_cast<std::uint8_t>(byte));
    auto& glyph = glyphs[static_cast<std::size_t>(byte)];
    if (byte >= 0x20 && byte < 0x7F) {
      glyph = utf8;  // ASCII is ASCII in every set a terminal uses
    } else if (!converter.opened()) {
      glyph = kFallback;  // a set iconv does not know: ASCII only
    } else {
      glyph = converter.convert(utf8);
    }
  }
  return glyphs;
}

std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string screen_codeset(std::string_view name, const char* installed_codeset) {
  if (is_c_locale(name)) return std::string(kUtf8);
  if (installed_codeset != nullptr) return installed_codeset;
  const std::string_view named = codeset_in_name(name);
  return std::string(named.empty() ? kUtf8 : named);
}

std::optional<TerminalGlyphs> glyphs_for_locale() {
  // Read once at start, before any other thread runs.
  const std::string name(ctype_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                           std::getenv("LANG")));
  // Only the name of the set is taken: the program itself goes on in the C locale.
  std::string installed;
  const bool have_locale = !is_c_locale(name) && std::setlocale(LC_CTYPE, "") != nullptr;
  if (have_locale) installed = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return glyphs_for_codeset(screen_codeset(name, have_locale ? installed.c_str() : nullptr));
}

}  // namespace equalg::platform
