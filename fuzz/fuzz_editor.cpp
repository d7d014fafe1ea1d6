// fuzz_editor.cpp: any key sequence through the line editor and its view on the screen model.
// After every key the line keeps its limits, the model's cursor stays on the screen, and the
// cells show the text exactly.
//
// Input bytes: the first two place the cursor where editing begins; then each byte is the key
// with that code, except 0xFF, which takes the next byte k: k < 64 a key without a code,
// k < 128 a batch of (k - 64) % 16 + 1 characters from the bytes that follow, else the key k.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/edit_view.h"
#include "console/label_row.h"
#include "console/line_editor.h"

namespace {

using namespace equalg::console;

constexpr std::uint8_t kEscape = 0xFF;
constexpr int kKeyNames = static_cast<int>(KeyName::kOther) + 1;

void check(bool ok) {
  if (!ok) std::abort();
}

// The cells of every text position still on the screen hold the text.
void check_shown(const EditView& view, const ScreenModel& screen, const EditLine& line) {
  for (std::size_t pos = 0; pos < line.text.size(); ++pos) {
    const std::size_t offset = static_cast<std::size_t>(view.origin_col - 1) + pos;
    const int row = view.origin_row + static_cast<int>(offset / static_cast<std::size_t>(view.cols));
    const int col = static_cast<int>(offset % static_cast<std::size_t>(view.cols)) + 1;
    if (row < 1) continue;
    check(row <= screen.scroll_bottom());
    check(screen.cell(row, col).ch == static_cast<std::uint8_t>(line.text[pos]));
  }
}

struct Session {
  ScreenModel screen;
  EditView view;
  EditLine line;
  bool label_row_shown = false;

  Session(int row, int col) {
    screen.move_cursor(row, col);
    view = begin_edit(screen);
  }

  void after_edit(const EditEffects& effects) {
    check(line.text.size() <= kMaxLineLength);
    check(line.cursor <= line.text.size());
    redraw(view, screen, line, effects.first_changed);
    if (effects.toggle_label_row) {
      label_row_shown = !label_row_shown;
      if (label_row_shown) {
        show_label_row(screen);
      } else {
        hide_label_row(screen);
      }
    }
    check(screen.cursor_row() >= 1 && screen.cursor_row() <= screen.rows());
    check(screen.cursor_col() >= 1 && screen.cursor_col() <= screen.cols() + 1);
    check_shown(view, screen, line);
  }

  // The line is over: the next output starts below the cursor's row, and a new line begins.
  void next_line() {
    screen.move_cursor(row_of(view, line.cursor), 1);
    screen.line_end();
    line = EditLine{};
    view = begin_edit(screen);
  }

  void key(const Key& key) {
    EditEffects effects;
    const EditOutcome outcome = apply(line, key, effects);
    after_edit(effects);
    if (outcome != EditOutcome::kMore) next_line();
  }

  void batch(const std::vector<std::uint8_t>& chars) {
    EditEffects effects;
    const std::size_t before = line.text.size();
    const bool placed = apply_batch(line, chars, effects);
    check(placed || (line.text.size() == before && effects.bells == 1));
    after_edit(effects);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Session session(1 + data[0] % 24, 1 + data[1] % 81);
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] != kEscape || i + 1 == size) {
      session.key(Key{data[i]});
      continue;
    }
    const std::uint8_t k = data[++i];
    if (k < 64) {
      session.key(Key{static_cast<KeyName>(k % kKeyNames)});
    } else if (k < 128) {
      std::vector<std::uint8_t> chars;
      const auto wanted = static_cast<std::size_t>((k - 64) % 16 + 1);
      while (chars.size() < wanted && i + 1 < size) {
        const std::uint8_t c = data[++i];
        if (is_placeable(c)) chars.push_back(c);
      }
      session.batch(chars);
    } else {
      session.key(Key{k});
    }
  }
  return 0;
}
