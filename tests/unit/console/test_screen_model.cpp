// The screen model: the character rule at the right margin, the line end and the scrolling
// region of every row but the last, clearing.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"
#include "support/screen_rows.h"

namespace equalg::console {
namespace {

using test_support::row_text;

void write_row(ScreenModel& screen, std::string_view text) {
  for (const char c : text) screen.put_char(static_cast<std::uint8_t>(c));
}

// Row r holds the letter 'a' + r - 1 in every cell; the last row holds '#'.
void fill_rows(ScreenModel& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    const char mark = row == screen.rows() ? '#' : static_cast<char>('a' + row - 1);
    for (int col = 1; col <= screen.cols(); ++col) screen.put(row, col, mark);
  }
}

TEST(ScreenModel, EightyCharactersThenALineEndTakeOneRow) {
  ScreenModel screen;
  screen.move_cursor(3, 1);
  write_row(screen, std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 81) << "the row is full";
  screen.line_end();
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(row_text(screen, 4), std::string(80, ' '));
}

TEST(ScreenModel, CharacterOnAFullRowGoesToTheNextRow) {
  ScreenModel screen;
  screen.move_cursor(3, 1);
  write_row(screen, std::string(81, 'x'));
  EXPECT_EQ(row_text(screen, 4), std::string("x").append(79, ' '));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 2);
}

TEST(ScreenModel, LineEndOnTheRegionsBottomRowScrollsItAndLeavesTheLastRow) {
  ScreenModel screen;
  fill_rows(screen);
  screen.move_cursor(24, 5);
  screen.line_end();
  EXPECT_EQ(screen.pending_effects().scrolls, 1);
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'b')) << "row 1 is gone";
  EXPECT_EQ(row_text(screen, 23), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 24), std::string(80, ' ')) << "the new bottom row is blank";
  EXPECT_EQ(row_text(screen, 25), std::string(80, '#')) << "the last row does not move";
  EXPECT_EQ(screen.cell(24, 1).attr, kLightGreyOnBlack);
}

TEST(ScreenModel, LineEndAboveTheBottomRowOnlyMovesDown) {
  ScreenModel screen;
  fill_rows(screen);
  screen.move_cursor(23, 40);
  screen.line_end();
  EXPECT_EQ(screen.pending_effects().scrolls, 0);
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'a'));
}

TEST(ScreenModel, SmallerScreenKeepsItsLastRowOutOfTheRegion) {
  ScreenModel screen(5, 10);
  fill_rows(screen);
  screen.move_cursor(4, 1);
  write_row(screen, std::string(11, 'z'));
  EXPECT_EQ(screen.pending_effects().scrolls, 1);
  EXPECT_EQ(row_text(screen, 3), std::string(10, 'z'));
  EXPECT_EQ(row_text(screen, 4), std::string("z").append(9, ' '));
  EXPECT_EQ(row_text(screen, 5), std::string(10, '#'));
}

TEST(ScreenModel, ClearBlanksEveryCellAndHomesTheCursor) {
  ScreenModel screen;
  fill_rows(screen);
  screen.move_cursor(17, 33);
  screen.clear();
  for (int row = 1; row <= screen.rows(); ++row) {
    EXPECT_EQ(row_text(screen, row), std::string(80, ' ')) << "row " << row;
  }
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 1);
}

}  // namespace
}  // namespace equalg::console
