// The key table of the line editor: text, cursor, insert mode and bells after key sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "support/typed_keys.h"

namespace equalg::console {
namespace {

using Keys = std::vector<Key>;

Key code(int c) { return Key{static_cast<std::uint8_t>(c)}; }

using test_support::typed;

const Key kBackspace = code(8);
const Key kTab = code(9);
const Key kLineFeed = code(10);
const Key kEnter = code(13);
const Key kCtrlR = code(18);
const Key kEsc = code(27);

std::string xs(std::size_t n) { return std::string(n, 'x'); }

struct EditCase {
  std::string text;
  std::size_t cursor;
  bool insert;
  Keys keys;
  std::string want_text;
  std::size_t want_cursor;
  bool want_insert;
  int bells;
  std::string_view why;
};

void run_cases(const std::vector<EditCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EditLine line{c.text, c.cursor, c.insert};
    EditEffects effects;
    for (const Key& key : c.keys) EXPECT_EQ(apply(line, key, effects), EditOutcome::kMore);
    EXPECT_EQ(line.text, c.want_text);
    EXPECT_EQ(line.cursor, c.want_cursor);
    EXPECT_EQ(line.insert_mode, c.want_insert);
    EXPECT_EQ(effects.bells, c.bells);
  }
}

TEST(LineEditor, CharactersArePlacedAtTheCursor) {
  run_cases({
      {"", 0, false, typed("abc"), "abc", 3, false, 0, "typing lengthens an empty text"},
      {"abc", 1, false, typed("X"), "aXc", 2, false, 0, "overwrite replaces the character"},
      {"abc", 3, false, typed("d"), "abcd", 4, false, 0, "overwrite at the end lengthens"},
      {"abc", 1, true, typed("XY"), "aXYbc", 3, true, 0, "insert moves the rest right"},
      {"", 0, false, {code(1), code(4), code(15), code(16), code(17), code(19), code(22),
                      code(23), code(24), code(25), code(26)},
       "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", 11, false, 0,
       "Ctrl+A, D, O, P, Q, S, V .. Z are placed like printable characters"},
      {"", 0, false, {code(' '), code(0x7e), code(0x7f), code(0x8a), code(0x97), code(224),
                      code(240), code(254), code(255)},
       " ~\x7f\x8a\x97\xe0\xf0\xfe\xff", 9, false, 0, "32 .. 255 are placed"},
      {"ab", 1, true, {code(253)}, "ab", 1, true, 0, "253 cannot be typed: dropped silently"},
  });
}

TEST(LineEditor, TextNeverPassesTheLimit) {
  run_cases({
      {xs(254), 254, false, typed("y"), xs(254) + "y", 255, false, 0, "the 255th is accepted"},
      {xs(255), 255, false, typed("y"), xs(255), 255, false, 1, "the 256th rings"},
      {xs(254), 254, false, typed("yz"), xs(254) + "y", 255, false, 1, "one accepted, one refused"},
      {xs(255), 10, false, typed("y"), xs(10) + "y" + xs(244), 11, false, 0,
       "overwriting inside a full text does not lengthen it"},
      {xs(255), 10, true, typed("y"), xs(255), 10, true, 1, "inserting into a full text rings"},
      {xs(255), 255, false, {code(28)}, xs(255), 255, false, 1,
       "Right at the end of a full text rings like a typed blank"},
  });
}

TEST(LineEditor, BackspaceAndDelete) {
  const Key del = KeyName::kDelete;
  run_cases({
      {"abc", 2, false, {kBackspace}, "ac", 1, false, 0, "deletes before the cursor"},
      {"abc", 3, false, {kBackspace, kBackspace}, "a", 1, false, 0, "from the end"},
      {"abc", 0, false, {kBackspace}, "bc", 0, false, 0, "at position 0 deletes the first"},
      {"", 0, false, {kBackspace}, "", 0, false, 0, "on an empty text nothing"},
      {"abc", 2, true, {kBackspace}, "ac", 1, true, 0, "keeps insert mode"},
      {"abc", 1, false, {del}, "ac", 1, false, 0, "Del deletes under the cursor"},
      {"abc", 0, false, {del, del, del, del}, "", 0, false, 0, "Del until empty, then nothing"},
      {"abc", 3, false, {del}, "abc", 3, false, 0, "Del at the end does nothing"},
      {"abc", 1, true, {del}, "ac", 1, true, 0, "Del keeps insert mode"},
  });
}

TEST(LineEditor, TabPlacesBlanksToTheNextMultipleOfEight) {
  run_cases({
      {"abc", 3, false, {kTab}, "abc     ", 8, false, 0, "at 3: five blanks"},
      {"abcdefgh", 8, false, {kTab}, "abcdefgh        ", 16, false, 0, "at 8: eight blanks"},
      {"", 0, false, {kTab, kTab}, std::string(16, ' '), 16, false, 0, "at 0: eight, twice"},
      {"abcdefghij", 2, false, {kTab}, "ab      ij", 8, false, 0,
       "overwrite mode: the blanks replace what they cover, as typed ones would"},
      {"abcdefghij", 2, true, {kTab}, "ab      cdefghij", 8, true, 0,
       "insert mode: the blanks go in before the cursor; insert mode stays on"},
      {xs(247), 247, false, {kTab}, xs(247) + " ", 248, false, 0, "one blank still fits"},
      {xs(250), 250, false, {kTab}, xs(250), 250, false, 1, "six blanks would pass 255: refused whole"},
      {xs(248), 248, false, {kTab}, xs(248), 248, false, 1, "eight blanks would pass 255"},
      {xs(250), 240, false, {kTab}, xs(240) + std::string(8, ' ') + "xx", 248, false, 0,
       "overwriting blanks inside the text do not lengthen it"},
  });
}

TEST(LineEditor, CursorMovement) {
  run_cases({
      {"abc", 2, false, {code(29)}, "abc", 1, false, 0, "Ctrl+] one left"},
      {"abc", 0, false, {code(29)}, "abc", 0, false, 0, "Left at 0 nothing"},
      {"abc", 2, true, {Key{KeyName::kLeft}}, "abc", 1, false, 0, "Left turns insert mode off"},
      {"abc", 1, false, {code(28)}, "abc", 2, false, 0, "Ctrl+backslash one right"},
      {"abc", 3, false, {code(28)}, "abc ", 4, false, 0, "Right at the end adds a blank"},
      {"abc", 3, true, {Key{KeyName::kRight}, Key{KeyName::kRight}}, "abc  ", 5, false, 0,
       "Right turns insert mode off and adds blanks"},
      {"abc", 2, true, {code(11)}, "abc", 0, false, 0, "Ctrl+K home"},
      {"abc", 2, false, {Key{KeyName::kHome}}, "abc", 0, false, 0, "Home"},
      {"abc", 0, true, {code(14)}, "abc", 3, false, 0, "Ctrl+N end"},
      {"abc", 1, false, {Key{KeyName::kEnd}}, "abc", 3, false, 0, "End"},
  });
}

TEST(LineEditor, WordMovement) {
  // Positions: a0 b1 ·2 ·3 c4 d5 ,6 e7 f8, end 9.
  const std::string text = "ab  cd,ef";
  const Key left = code(2);
  const Key right = code(6);
  run_cases({
      {text, 9, false, {left}, text, 7, false, 0, "from the end to the start of the last word"},
      {text, 7, false, {left}, text, 4, false, 0, "from a word's start over a separator"},
      {text, 5, false, {left}, text, 4, false, 0, "from inside a word to its start"},
      {text, 4, false, {left, left}, text, 0, false, 0, "to position 0 at most"},
      {text, 2, true, {Key{KeyName::kCtrlLeft}}, text, 0, false, 0, "Ctrl+Left, insert off"},
      {text, 0, false, {right}, text, 4, false, 0, "over the word, then the blanks"},
      {text, 4, false, {right}, text, 7, false, 0, "a comma separates words"},
      {text, 7, false, {right}, text, 9, false, 0, "the last word: to the end"},
      {text, 2, false, {right}, text, 4, false, 0, "from a separator to the next word"},
      {text, 9, true, {Key{KeyName::kCtrlRight}}, text, 9, false, 0, "Ctrl+Right, insert off"},
      {"x\x8ay", 0, false, {right}, "x\x8ay", 2, false, 0, "letters above 127 separate words"},
      {"09AZaz_b", 0, false, {right}, "09AZaz_b", 7, false, 0, "digits and letters make words"},
  });
}

TEST(LineEditor, EraseAndClear) {
  run_cases({
      {"abcdef", 2, true, {code(5)}, "ab", 2, false, 0, "Ctrl+E erases to the end"},
      {"abcdef", 6, false, {Key{KeyName::kCtrlEnd}}, "abcdef", 6, false, 0, "at the end nothing"},
      {"abcdef", 3, true, {kEsc}, "", 0, false, 0, "Esc clears; the cursor goes back to 0"},
      {"abcdef", 6, false, {code(21)}, "", 0, false, 0, "Ctrl+U clears"},
      {"", 0, true, {kEsc}, "", 0, false, 0, "clearing an empty text turns insert mode off"},
  });
}

TEST(LineEditor, InsertModeSwitches) {
  run_cases({
      {"ab", 1, false, {kCtrlR}, "ab", 1, true, 0, "Ctrl+R on"},
      {"ab", 1, false, {kCtrlR, kCtrlR}, "ab", 1, false, 0, "and off again"},
      {"ab", 1, false, {Key{KeyName::kInsert}}, "ab", 1, true, 0, "Ins on"},
      {"ab", 1, true, {kLineFeed}, "ab", 1, false, 0, "a line feed does nothing but turn it off"},
      {"ab", 1, true, {code(20)}, "ab", 1, true, 0, "Ctrl+T keeps it"},
  });
}

TEST(LineEditor, BellKeysRingAndChangeNothing) {
  std::vector<EditCase> cases;
  for (const Key& key : {code(7), code(12), code(30), code(31), Key{KeyName::kUp},
                         Key{KeyName::kDown}, Key{KeyName::kPageUp}, Key{KeyName::kPageDown},
                         Key{KeyName::kCtrlHome}, Key{KeyName::kCtrlPageUp},
                         Key{KeyName::kCtrlPageDown}, Key{KeyName::kShiftTab},
                         Key{KeyName::kCtrl2}, Key{KeyName::kModifiedFunction},
                         Key{KeyName::kAltCharacter}, Key{KeyName::kCtrlPrintScreen}}) {
    cases.push_back({"ab", 1, true, {key}, "ab", 1, true, 1, "a bell key"});
  }
  run_cases(cases);
}

TEST(LineEditor, OtherKeysAreIgnoredWithoutASound) {
  std::vector<EditCase> cases;
  for (const Key& key : {code(0), code(253), Key{KeyName::kFunction}, Key{KeyName::kPause},
                         Key{KeyName::kShift}, Key{KeyName::kCtrl}, Key{KeyName::kAlt},
                         Key{KeyName::kCapsLock}, Key{KeyName::kNumLock},
                         Key{KeyName::kScrollLock}, Key{KeyName::kOther}}) {
    cases.push_back({"ab", 1, true, {key}, "ab", 1, true, 0, "an ignored key"});
  }
  run_cases(cases);
}

struct OutcomeCase {
  Key key;
  EditOutcome outcome;
  std::size_t cursor;  // from "abc" with the cursor at 1
  std::string_view why;
};

TEST(LineEditor, EnterAcceptsAndTheBreakKeysInterrupt) {
  const OutcomeCase cases[] = {
      {kEnter, EditOutcome::kAccepted, 1, "Enter in the middle: the whole text counts"},
      {code(3), EditOutcome::kInterrupted, 3, "Ctrl+C moves the cursor to the end first"},
      {Key{KeyName::kCtrlBreak}, EditOutcome::kInterrupted, 1, "Ctrl+Break leaves it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EditLine line{"abc", 1, false};
    EditEffects effects;
    EXPECT_EQ(apply(line, c.key, effects), c.outcome);
    EXPECT_EQ(line.text, "abc");
    EXPECT_EQ(line.cursor, c.cursor);
    EXPECT_EQ(effects.bells, 0);
  }
}

TEST(LineEditor, CtrlTAsksForTheLabelRowAndLeavesTheLine) {
  EditLine line{"abc", 1, false};
  EditEffects effects;
  apply(line, code(20), effects);
  EXPECT_TRUE(effects.toggle_label_row);
  EXPECT_EQ(effects.first_changed, EditEffects::kNothingChanged);
  apply(line, code(20), effects);
  EXPECT_FALSE(effects.toggle_label_row) << "twice before a redraw: shown and hidden again";
  EXPECT_EQ(line.text, "abc");
  EXPECT_EQ(line.cursor, 1u);
}

struct ChangeCase {
  std::string text;
  std::size_t cursor;
  Keys keys;
  std::size_t first_changed;
  std::size_t old_length;
  std::string_view why;
};

TEST(LineEditor, EffectsNameTheFirstChangedPosition) {
  constexpr auto kNothing = EditEffects::kNothingChanged;
  const ChangeCase cases[] = {
      {"abcd", 2, typed("X"), 2, 4, "a typed character"},
      {"abcd", 3, {kBackspace}, 2, 4, "Backspace changes the position before the cursor"},
      {"abcd", 0, {kBackspace}, 0, 4, "Backspace at 0"},
      {"abcd", 4, {Key{KeyName::kDelete}}, kNothing, 0, "Del at the end changes nothing"},
      {"abcd", 4, {code(28)}, 4, 4, "Right at the end adds a position"},
      {"abcd", 2, {code(29), code(11), code(2), code(6)}, kNothing, 0, "moves change nothing"},
      {"abcd", 3, {kEsc}, 0, 4, "clearing"},
      {"abcd", 4, {code('e'), code('f'), code(11), code(5)}, 0, 4,
       "effects add up: the earliest position, the length before the first change"},
      {"abcd", 0, {code('X'), code(14), code('Y')}, 0, 4, "a later change further right"},
      {xs(255), 255, typed("y"), kNothing, 0, "a refused character changes nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EditLine line{c.text, c.cursor, false};
    EditEffects effects;
    for (const Key& key : c.keys) apply(line, key, effects);
    EXPECT_EQ(effects.first_changed, c.first_changed);
    if (c.first_changed != kNothing) {
      EXPECT_EQ(effects.old_length, c.old_length);
    }
  }
}

struct BatchCase {
  std::string text;
  std::size_t cursor;
  bool insert;
  std::string batch;
  bool accepted;
  std::string want_text;
  std::size_t want_cursor;
  std::string_view why;
};

TEST(LineEditor, BatchIsOneEditRefusedWhole) {
  const BatchCase cases[] = {
      {"ab", 2, false, "cdef", true, "abcdef", 6, "appended"},
      {"abcdef", 1, false, "XY", true, "aXYdef", 3, "overwriting"},
      {"abcdef", 1, true, "XY", true, "aXYbcdef", 3, "inserted"},
      {xs(250), 250, false, "12345", true, xs(250) + "12345", 255, "exactly to 255"},
      {xs(250), 250, false, "123456", false, xs(250), 250, "one too many: refused whole"},
      {xs(255), 0, false, std::string(16, 'y'), true, std::string(16, 'y') + xs(239), 16,
       "a full batch overwriting a full text"},
      {xs(250), 0, true, "123456", false, xs(250), 0, "inserting would pass 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EditLine line{c.text, c.cursor, c.insert};
    EditEffects effects;
    const std::vector<std::uint8_t> chars(c.batch.begin(), c.batch.end());
    EXPECT_EQ(apply_batch(line, chars, effects), c.accepted);
    EXPECT_EQ(line.text, c.want_text);
    EXPECT_EQ(line.cursor, c.want_cursor);
    EXPECT_EQ(effects.bells, c.accepted ? 0 : 1);
    EXPECT_EQ(effects.first_changed, c.accepted ? c.cursor : EditEffects::kNothingChanged);
  }
}

TEST(LineEditor, PlaceableCodes) {
  std::string placeable;
  for (int c = 0; c < 256; ++c) {
    if (is_placeable(static_cast<std::uint8_t>(c))) placeable += static_cast<char>(c);
  }
  std::string want = "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a";
  for (int c = 32; c < 256; ++c) {
    if (c != 253) want += static_cast<char>(c);
  }
  EXPECT_EQ(placeable, want);
}

}  // namespace
}  // namespace equalg::console
