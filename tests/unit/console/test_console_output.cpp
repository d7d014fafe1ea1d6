// Placement of items on 80-column lines, on the screen model and in redirected output.
#include <gtest/gtest.h>

#include <string>

#include "console/console_output.h"
#include "support/screen_rows.h"
#include "support/string_sink.h"

namespace equalg::console {
namespace {

using test_support::StringSink;

using test_support::row_trimmed;

TEST(ConsoleOutputStream, NumbersKeepTheirBlanksAndLinesEndWithCrLf) {
  StringSink sink;
  ConsoleOutput out(sink);
  out.write_text("x(");
  out.write_number(1);
  out.write_text(")=");
  out.write_number(2, true);
  out.write_text({}, true);
  EXPECT_EQ(sink.bytes, "x( 1 )= 2 \r\n\r\n");
}

struct FitCase {
  int filled;           // characters already on the row
  double number;        // the item written after them
  std::string_view bytes;  // what follows the filled characters
  std::string_view why;
};

TEST(ConsoleOutputStream, FitRuleMovesAnItemWholeToTheNextLine) {
  const FitCase cases[] = {
      {70, 12345678, " 12345678 ", "10 characters fill the row exactly"},
      {70, 123456789, "\r\n 123456789 ", "11 characters do not fit"},
      {0, 123456789, " 123456789 ", "an empty row takes anything"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StringSink sink;
    ConsoleOutput out(sink);
    out.write_text(std::string(static_cast<std::size_t>(c.filled), '-'));
    out.write_number(c.number);
    EXPECT_EQ(sink.bytes.substr(static_cast<std::size_t>(c.filled)), c.bytes);
  }
}

TEST(ConsoleOutputStream, EmptyItemOnAFullRowWritesNothing) {
  StringSink sink;
  ConsoleOutput out(sink);
  out.write_text(std::string(80, 'x'));
  out.write_text({});
  EXPECT_EQ(sink.bytes, std::string(80, 'x'));
  out.write_text("y");
  EXPECT_EQ(sink.bytes, std::string(80, 'x') + "\r\ny");
}

TEST(ConsoleOutputScreen, EightyCharactersAndALineEndTakeOneRow) {
  ScreenModel screen;
  ConsoleOutput out(screen, nullptr);
  out.write_text(std::string(80, '='), true);
  out.write_text("next", true);
  EXPECT_EQ(row_trimmed(screen, 1), std::string(80, '='));
  EXPECT_EQ(row_trimmed(screen, 2), "next");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST(ConsoleOutputScreen, FitRuleUsesTheCursorColumn) {
  ScreenModel screen;
  ConsoleOutput out(screen, nullptr);
  out.write_text(std::string(70, '-'));
  out.write_number(123456789);
  EXPECT_EQ(row_trimmed(screen, 1), std::string(70, '-'));
  EXPECT_EQ(row_trimmed(screen, 2), " 123456789");
  EXPECT_EQ(screen.cursor_col(), 12);
}

TEST(ConsoleOutputScreen, LineEndOnTheLastRegionRowScrollsAndLeavesTheLastRow) {
  ScreenModel screen;
  screen.put(25, 1, 'Z');
  ConsoleOutput out(screen, nullptr);
  for (int i = 1; i <= 24; ++i) out.write_text(std::string(1, static_cast<char>('a' + i - 1)), true);
  EXPECT_EQ(row_trimmed(screen, 1), "b");
  EXPECT_EQ(row_trimmed(screen, 23), "x");
  EXPECT_EQ(row_trimmed(screen, 24), "");
  EXPECT_EQ(row_trimmed(screen, 25), "Z");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.pending_effects().scrolls, 1);
}

TEST(ConsoleOutputScreen, PromptCharactersWrapWithoutTheFitRule) {
  ScreenModel screen;
  ConsoleOutput out(screen, nullptr);
  out.write_text(std::string(75, '.'));
  out.write_chars("INTRODURRE");
  EXPECT_EQ(row_trimmed(screen, 1), std::string(75, '.') + "INTRO");
  EXPECT_EQ(row_trimmed(screen, 2), "DURRE");
}

TEST(ConsoleOutputStream, AnEmptyItemFitsPastTheMargin) {
  StringSink sink;
  ConsoleOutput out(sink);
  out.write_chars(std::string(90, '7'));  // a typed line runs past column 80
  out.write_text({}, true);
  EXPECT_EQ(sink.bytes, std::string(90, '7') + "\r\n") << "one line end, no empty row";
}

struct FailingPrinter : ByteSink {
  std::optional<core::FaultCode> write(std::string_view) override {
    return core::FaultCode::kOutOfPaper;
  }
};

TEST(ConsoleOutputScreen, APrinterFailureIsTheFaultItNames) {
  ScreenModel screen;
  FailingPrinter printer;
  ConsoleOutput out(screen, nullptr);
  out.set_printer(&printer);
  out.set_printer_echo(true);
  try {
    out.write_text("x");
    FAIL() << "the failed echo went unnoticed";
  } catch (const core::Fault& fault) {
    EXPECT_EQ(fault.code, core::FaultCode::kOutOfPaper);
  }
  EXPECT_EQ(screen.cell(1, 1).ch, 'x') << "the screen shows the item before the printer fails";
}

TEST(ConsoleOutputScreen, PrinterEchoCopiesCharactersAndCrLf) {
  ScreenModel screen;
  StringSink printer;
  ConsoleOutput out(screen, nullptr);
  out.set_printer(&printer);
  out.write_text("off", true);
  out.set_printer_echo(true);
  out.write_text("x(");
  out.write_number(-0.5, true);
  out.accepted_text("typed");
  EXPECT_EQ(printer.bytes, "x(-.5 \r\ntyped");
}

TEST(ConsoleOutputStream, RedirectedOutputIsNeverEchoed) {
  StringSink stream;
  StringSink printer;
  ConsoleOutput out(stream);
  out.set_printer(&printer);
  out.set_printer_echo(true);
  out.write_text("abc", true);
  out.accepted_text("12");
  EXPECT_EQ(stream.bytes, "abc\r\n12");
  EXPECT_EQ(printer.bytes, "");
}

}  // namespace
}  // namespace equalg::console
