// The text field (plain and quoted, the comma rule) and the byte-wise text comparison.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/text_field.h"

namespace equalg::console {
namespace {

struct TextFieldCase {
  std::string_view line;
  std::optional<std::string> text;  // nullopt: "Redo from start"
  std::string_view why;
};

void expect_text_fields(std::span<const TextFieldCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(parse_text_field(c.line), c.text) << "line [" << c.line << "]";
  }
}

TEST(TextField, ClosingQuestionAnswers) {
  const TextFieldCase cases[] = {
      {"  si  ", "si", "blanks around are removed"},
      {"\"si\"", "si", "quoted"},
      {"si, no", std::nullopt, "a comma makes the line invalid"},
      {"", "", "an empty line gives the empty text"},
      {"    ", "", "blanks only give the empty text"},
      {"Si", "Si", "case is kept"},
  };
  expect_text_fields(cases);
}

TEST(TextField, PlainField) {
  const TextFieldCase cases[] = {
      {"s i  ", "s i", "inner blanks kept, trailing removed"},
      {"s\"i\"", "s\"i\"", "a double quote that is not first is an ordinary byte"},
      {",", std::nullopt, "a comma alone"},
      {"si,", std::nullopt, "a comma at the end"},
      {"\tsi", "\tsi", "a Tab is no blank: not skipped"},
      {"si\t", "si\t", "a Tab is no blank: not trimmed"},
      {"\x8A\x97", "\x8A\x97", "code page 437 bytes are kept"},
  };
  expect_text_fields(cases);
}

TEST(TextField, QuotedField) {
  const TextFieldCase cases[] = {
      {"\"si, no\"", "si, no", "commas inside the quotes are ordinary"},
      {"\"  si  \"", "  si  ", "blanks inside the quotes are kept"},
      {"   \"si\"   ", "si", "blanks before the quote and after the closing one"},
      {"\"si", "si", "no closing quote: up to the end of the line"},
      {"\"si, no  ", "si, no  ", "no closing quote: nothing trimmed"},
      {"\"\"", "", "empty quotes"},
      {"\"", "", "a quote alone"},
      {"\"si\" x", std::nullopt, "text after the closing quote"},
      {"\"si\",", std::nullopt, "a comma after the closing quote"},
      // NOLINTNEXTLINE(modernize-raw-string-literal): quotes escaped as in the rows above
      {"\"si\"\"", std::nullopt, "a third quote"},
  };
  expect_text_fields(cases);
}

struct CompareCase {
  std::string_view a;
  std::string_view b;
  int sign;  // -1, 0, 1
  std::string_view why;
};

int sign_of(int x) { return (x > 0) - (x < 0); }

TEST(TextComparison, BytesAsUnsignedThenLength) {
  const CompareCase cases[] = {
      {"si", "si", 0, "equal"},
      {"SI", "SI", 0, "equal, capitals"},
      {"Si", "si", -1, "no case folding: 'S' < 's'"},
      {"sI", "SI", 1, "no case folding"},
      {"si.", "si", 1, "a longer text after an equal start is greater"},
      {"si", "si.", -1, "the shorter text is smaller"},
      {"", "", 0, "two empty texts"},
      {"", "a", -1, "the empty text is smallest"},
      {"\x8A", "z", 1, "0x8A is above 'z' as an unsigned byte"},
      {"a\xFF", "b", -1, "the first differing byte decides"},
      {" si", "si", -1, "no trimming: a blank is below 's'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(sign_of(compare_text(c.a, c.b)), c.sign);
  }
}

TEST(TextComparison, ClosingAnswerEqualsSiOnlyWhenExactlyTyped) {
  struct AnswerCase {
    std::string_view line;
    bool yes;
  };
  const AnswerCase cases[] = {
      {"si", true}, {"SI", true}, {"  SI  ", true}, {"\"si\"", true},
      {"Si", false}, {"sI", false}, {"si.", false}, {"", false}, {"s i", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::string> answer = parse_text_field(c.line);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(compare_text(*answer, "si") == 0 || compare_text(*answer, "SI") == 0, c.yes);
  }
}

}  // namespace
}  // namespace equalg::console
