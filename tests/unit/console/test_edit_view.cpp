// The edit line on the screen model: wrapping, blanking, scrolling, the cursor; the label row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/edit_view.h"
#include "console/label_row.h"
#include "support/screen_rows.h"
#include "support/typed_keys.h"

namespace equalg::console {
namespace {

using Keys = std::vector<Key>;

using test_support::typed;
using test_support::row_text;

// Every cell holds '.', so that blanked cells and untouched ones differ.
void fill_dots(ScreenModel& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int col = 1; col <= screen.cols(); ++col) screen.put(row, col, '.');
  }
}

// An editor on a screen: each key is applied and the line drawn again, as the input does.
struct Editing {
  ScreenModel& screen;
  EditView view;
  EditLine line;

  explicit Editing(ScreenModel& s) : screen(s), view(begin_edit(s)) {}

  void keys(const Keys& keys) {
    for (const Key& key : keys) {
      EditEffects effects;
      apply(line, key, effects);
      redraw(view, screen, line, effects.first_changed);
    }
  }
};

TEST(EditView, TextRunsOnPastTheRightMargin) {
  ScreenModel screen;
  fill_dots(screen);
  screen.move_cursor(5, 76);
  Editing e(screen);
  e.keys(typed("abcdefgh"));
  EXPECT_EQ(row_text(screen, 5).substr(70), std::string(5, '.') + "abcde");
  EXPECT_EQ(row_text(screen, 6).substr(0, 5), "fgh..");
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_col(), 4);
  EXPECT_EQ(row_of(e.view, 8), 6);
  EXPECT_EQ(row_of(e.view, 4), 5) << "position 4 stands in column 80";
  EXPECT_EQ(row_of(e.view, 5), 6);
  EXPECT_EQ(screen.pending_effects().scrolls, 0);
}

TEST(EditView, EndOfATextThatFillsItsRowLeavesTheRowFull) {
  ScreenModel screen;
  screen.move_cursor(24, 76);
  Editing e(screen);
  e.keys(typed("abcde"));
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_col(), 81) << "the row is full, as after output";
  EXPECT_EQ(row_of(e.view, 5), 24) << "the line end after Enter starts from row 24";
  EXPECT_EQ(screen.pending_effects().scrolls, 0) << "no scroll before a character needs row 25";
  e.keys(typed("f"));
  EXPECT_EQ(screen.pending_effects().scrolls, 1);
  EXPECT_EQ(row_text(screen, 23).substr(75), "abcde");
  EXPECT_EQ(screen.cell(24, 1).ch, 'f');
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_col(), 2);
}

TEST(EditView, CellsOfALongerEarlierTextAreBlanked) {
  ScreenModel screen;
  fill_dots(screen);
  screen.move_cursor(3, 10);
  Editing e(screen);
  e.keys(typed("abcdef"));
  e.keys({Key{std::uint8_t{11}}, Key{std::uint8_t{6}}});  // Home, then to the end of the word
  e.keys({Key{std::uint8_t{29}}, Key{std::uint8_t{29}}, Key{std::uint8_t{29}},
          Key{std::uint8_t{8}}});  // back to position 3, Backspace
  EXPECT_EQ(row_text(screen, 3).substr(0, 20), ".........abdef .....");
  EXPECT_EQ(screen.cursor_col(), 12);
  e.keys({Key{std::uint8_t{27}}});
  EXPECT_EQ(row_text(screen, 3).substr(0, 20), ".........      .....");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 10) << "Esc: back to where editing began";
}

TEST(EditView, ClearingAWrappedTextBlanksEveryRowItUsed) {
  ScreenModel screen;
  fill_dots(screen);
  screen.move_cursor(10, 41);
  Editing e(screen);
  e.keys(typed(std::string(100, 'x')));
  EXPECT_EQ(row_text(screen, 11), std::string(60, 'x') + std::string(20, '.'));
  e.keys({Key{std::uint8_t{21}}});
  EXPECT_EQ(row_text(screen, 10), std::string(40, '.') + std::string(40, ' '));
  EXPECT_EQ(row_text(screen, 11), std::string(60, ' ') + std::string(20, '.'));
  EXPECT_EQ(screen.cursor_row(), 10);
  EXPECT_EQ(screen.cursor_col(), 41);
}

TEST(EditView, PromptEndingAtTheMarginStartsTheTextOnTheNextRow) {
  struct Case {
    int row;
    int origin_row;
    int scrolls;
    std::string_view why;
  };
  const Case cases[] = {{2, 3, 0, "the next row"}, {24, 24, 1, "the bottom row scrolls first"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScreenModel screen;
    screen.move_cursor(c.row, 1);
    for (int i = 0; i < 80; ++i) screen.put_char('p');
    ASSERT_EQ(screen.cursor_col(), 81);
    Editing e(screen);
    EXPECT_EQ(e.view.origin_row, c.origin_row);
    EXPECT_EQ(e.view.origin_col, 1);
    EXPECT_EQ(screen.pending_effects().scrolls, c.scrolls);
    e.keys(typed("7"));
    EXPECT_EQ(screen.cell(c.origin_row, 1).ch, '7');
    EXPECT_EQ(screen.cell(c.origin_row - 1, 80).ch, 'p');
  }
}

TEST(EditView, TextPastTheRegionScrollsItAndLeavesTheLastRow) {
  ScreenModel screen;
  fill_dots(screen);
  screen.move_cursor(24, 71);
  Editing e(screen);
  e.keys(typed("0123456789abcde"));
  EXPECT_EQ(screen.pending_effects().scrolls, 1);
  EXPECT_EQ(e.view.origin_row, 23);
  EXPECT_EQ(row_text(screen, 23).substr(70), "0123456789");
  EXPECT_EQ(row_text(screen, 24), std::string("abcde").append(75, ' '));
  EXPECT_EQ(row_text(screen, 25), std::string(80, '.'));
  e.keys({Key{KeyName::kHome}});
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_col(), 71);
  EXPECT_EQ(row_of(e.view, 0), 23);
}

TEST(EditView, LongestTextScrollsOnceForEveryRowPastTheRegion) {
  ScreenModel screen;
  screen.move_cursor(24, 1);
  Editing e(screen);
  const std::string text(255, 'x');
  const std::vector<std::uint8_t> batch(16, 'x');
  while (e.line.text.size() + batch.size() <= text.size()) {
    EditEffects effects;
    ASSERT_TRUE(apply_batch(e.line, batch, effects));
    redraw(e.view, screen, e.line, effects.first_changed);
  }
  e.keys(typed(std::string(text.size() - e.line.text.size(), 'x')));
  EXPECT_EQ(e.line.text, text);
  EXPECT_EQ(screen.pending_effects().scrolls, 3);
  EXPECT_EQ(e.view.origin_row, 21);
  EXPECT_EQ(row_text(screen, 21), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 24), std::string(15, 'x') + std::string(65, ' '));
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_col(), 16);
}

TEST(EditView, ControlCharactersAreStoredAsTheirBytes) {
  ScreenModel screen;
  Editing e(screen);
  e.keys({Key{std::uint8_t{1}}, Key{std::uint8_t{26}}, Key{std::uint8_t{0x8a}}});
  EXPECT_EQ(screen.cell(1, 1).ch, 0x01);
  EXPECT_EQ(screen.cell(1, 2).ch, 0x1a);
  EXPECT_EQ(screen.cell(1, 3).ch, 0x8a);
}

TEST(EditView, RedrawWritesFromTheFirstChangedPositionOnly) {
  ScreenModel screen;
  Editing e(screen);
  e.keys(typed("abcdef"));
  screen.put(1, 1, '#');  // a cell the next redraw must leave alone
  e.line.cursor = 3;
  e.keys(typed("X"));
  EXPECT_EQ(row_text(screen, 1).substr(0, 7), "#bcXef ");
  EXPECT_EQ(screen.cursor_col(), 5);
}

TEST(EditView, CursorOnlyMovesWhenNothingChanged) {
  ScreenModel screen;
  screen.move_cursor(7, 79);
  Editing e(screen);
  e.keys(typed("abcd"));
  e.keys({Key{KeyName::kLeft}, Key{KeyName::kLeft}, Key{KeyName::kLeft}});
  EXPECT_EQ(screen.cursor_row(), 7);
  EXPECT_EQ(screen.cursor_col(), 80);
  place_cursor(e.view, screen, 4);
  EXPECT_EQ(screen.cursor_row(), 8);
  EXPECT_EQ(screen.cursor_col(), 3);
}

// A label row built by hand: the key numbers 1 .. labels every 8 columns, blanks elsewhere.
std::string labels(int cols, int count) {
  std::string row(static_cast<std::size_t>(cols), ' ');
  for (int key = 1; key <= count; ++key) {
    const std::string number = std::to_string(key);
    row.replace(static_cast<std::size_t>(key - 1) * 8, number.size(), number);
  }
  return row;
}

TEST(LabelRow, ShowsTheKeyNumbersOnTheLastRowAndHides) {
  ScreenModel screen;
  fill_dots(screen);
  screen.move_cursor(12, 34);
  show_label_row(screen);
  EXPECT_EQ(row_text(screen, 25), labels(80, 10));
  EXPECT_EQ(row_text(screen, 25).substr(0, 10), "1       2 ") << "2 in column 9";
  EXPECT_EQ(row_text(screen, 25).substr(72, 3), "10 ") << "10 in columns 73 and 74";
  EXPECT_EQ(row_text(screen, 24), std::string(80, '.'));
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_col(), 34);
  hide_label_row(screen);
  EXPECT_EQ(row_text(screen, 25), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_col(), 34);
}

TEST(LabelRow, OneLabelPerEightColumnsForTheKeysThereAre) {
  struct Case {
    int cols;
    int count;
    std::string_view why;
  };
  const Case cases[] = {
      {40, 5, "a 40-column screen"},
      {20, 2, "a part label is left out"},
      {100, 12, "F11 and F12"},
      {104, 12, "room for 13, but there are 12 keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScreenModel screen(25, c.cols);
    show_label_row(screen);
    EXPECT_EQ(row_text(screen, 25), labels(c.cols, c.count));
  }
}

}  // namespace
}  // namespace equalg::console
