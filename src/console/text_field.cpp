// text_field.cpp: a typed line read as one text, quoted or plain; texts compared byte by byte.
#include "console/text_field.h"

#include <algorithm>
#include <cstddef>

namespace equalg::console {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';

bool only_blanks(std::string_view s) { return s.find_first_not_of(kBlank) == std::string_view::npos; }

// The text after the opening quote: up to the closing quote or the end of the line.
std::optional<std::string> quoted_field(std::string_view after_quote) {
  const std::size_t close = after_quote.find(kQuote);
  if (close == std::string_view::npos) return std::string(after_quote);
  if (!only_blanks(after_quote.substr(close + 1))) return std::nullopt;
  return std::string(after_quote.substr(0, close));
}

}  // namespace

std::optional<std::string> parse_text_field(std::string_view line) {
  const std::size_t start = std::min(line.find_first_not_of(kBlank), line.size());
  const std::string_view field = line.substr(start);
  if (!field.empty() && field.front() == kQuote) return quoted_field(field.substr(1));
  if (field.find(kComma) != std::string_view::npos) return std::nullopt;
  return std::string(field.substr(0, field.find_last_not_of(kBlank) + 1));
}

// char_traits<char> compares bytes as unsigned char, so 0x8A sorts above 'z', and a prefix
// before the longer text.
int compare_text(std::string_view a, std::string_view b) { return a.compare(b); }

}  // namespace equalg::console
