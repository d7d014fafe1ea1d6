// result_lines.cpp: x( k )= re [+ i im | - i im] and VALORE di P (x( k )): P [ + i Q | - i |Q|],
// each number in the program's number text (sign position, digits, one trailing blank).
#include "transcript/result_lines.h"

#include <cmath>
#include <optional>

#include "console/number_field.h"
#include "console/report_texts.h"
#include "core/fault.h"
#include "core/fault_report.h"
#include "transcript/program_lines.h"

namespace equalg::transcript {

namespace {

constexpr double kMaxRootNumber = 80;

// A number text at the start of text: a blank or "-", characters up to a blank, the blank.
std::optional<std::string> take_number_text(std::string_view& text) {
  if (text.size() < 3 || (text[0] != ' ' && text[0] != '-')) return std::nullopt;
  const std::size_t blank = text.find(' ', 1);
  if (blank == std::string_view::npos || blank == 1) return std::nullopt;
  std::string number(text.substr(0, blank + 1));
  text.remove_prefix(blank + 1);
  return number;
}

std::optional<double> value_of(std::string_view number_text) {
  const console::NumberField field = console::parse_number_field(number_text);
  if (field.status != console::NumberFieldStatus::kAccepted) return std::nullopt;
  return field.value;
}

// prefix number_text close re [sign im], sign one of plus and minus.
std::optional<NumberPair> read_pair(const Line& line, std::string_view prefix,
                                    std::string_view close, std::string_view plus,
                                    std::string_view minus) {
  std::string_view rest = line.text;
  if (!rest.starts_with(prefix)) return std::nullopt;
  rest.remove_prefix(prefix.size());
  const std::optional<std::string> k = take_number_text(rest);
  if (!k || !rest.starts_with(close)) return std::nullopt;
  rest.remove_prefix(close.size());
  // The program numbers its roots 1 .. 80; any other number is no line of its own.
  const std::optional<double> number = value_of(*k);
  if (!number || *number < 1 || *number > kMaxRootNumber || std::floor(*number) != *number) {
    return std::nullopt;
  }
  NumberPair pair;
  pair.line = line.number;
  pair.number = static_cast<int>(*number);
  const std::optional<std::string> re = take_number_text(rest);
  const std::optional<double> re_value = re ? value_of(*re) : std::nullopt;
  if (!re_value) return std::nullopt;
  pair.re_text = *re;
  pair.re = *re_value;
  if (rest.empty()) return pair;
  pair.im_negative = rest.starts_with(minus);
  if (!pair.im_negative && !rest.starts_with(plus)) return std::nullopt;
  rest.remove_prefix(plus.size());
  const std::optional<std::string> im = take_number_text(rest);
  const std::optional<double> im_value = im ? value_of(*im) : std::nullopt;
  if (!im_value || !rest.empty()) return std::nullopt;
  pair.im_text = *im;
  pair.im = pair.im_negative ? -*im_value : *im_value;
  return pair;
}

bool hex_digits(std::string_view text) {
  for (const char ch : text) {
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) return false;
  }
  return true;
}

}  // namespace

void read_result_lines(Equation& eq) {
  namespace words = console::report_texts;
  for (const Line& line : eq.results) {
    if (std::optional<NumberPair> root = read_pair(line, words::kRootBefore, words::kRootAfter,
                                                   words::kRootPlusI, words::kRootMinusI)) {
      eq.roots.push_back(*std::move(root));
    } else if (std::optional<NumberPair> value =
                   read_pair(line, words::kResidualBefore, words::kResidualAfter,
                             words::kResidualPlusI, words::kResidualMinusI)) {
      eq.residuals.push_back(*std::move(value));
    }
  }
}

bool is_fault_line(std::string_view text) {
  for (const core::FaultText& fault : core::kFaultTexts) {
    std::string_view rest = text;
    if (!rest.starts_with(fault.text)) continue;
    rest.remove_prefix(fault.text.size());
    if (!rest.starts_with(core::kInLine)) continue;
    rest.remove_prefix(core::kInLine.size());
    if (rest.starts_with(core::kNoLineNumber)) {
      rest.remove_prefix(core::kNoLineNumber.size());
    } else {
      const std::size_t digits = rest.find_first_not_of("0123456789");
      if (digits == 0 || digits == std::string_view::npos) continue;
      rest.remove_prefix(digits);
      if (!rest.starts_with(core::kOf)) continue;
      rest.remove_prefix(core::kOf.size());
    }
    const std::string module =
        std::string(core::kModule) + std::string(core::kModuleName) + std::string(core::kAtAddress);
    if (!rest.starts_with(module)) continue;
    rest.remove_prefix(module.size());
    if (rest.size() == 9 && rest[4] == ':' && hex_digits(rest.substr(0, 4)) &&
        hex_digits(rest.substr(5))) {
      return true;
    }
  }
  return false;
}

}  // namespace equalg::transcript
