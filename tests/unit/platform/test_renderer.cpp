// test_renderer.cpp: the renderer's bytes, played on a tiny terminal, must show the model.
#include "platform/renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/pty_fixture.h"
#include "platform/terminal.h"

namespace equalg::platform {
namespace {

using console::CursorShape;
using console::ScreenModel;

// A terminal that knows only what the renderer sends: UTF-8 text with auto-wrap, LF, BEL,
// CUP, ED 2, SGR 0 and 7, DECSTBM, DECSC/DECRC, DECSCUSR and DECTCEM. Anything else fails the
// test.
class TestTerminal {
 public:
  TestTerminal(int rows, int cols, char32_t fill = U' ')
      : rows_(rows), cols_(cols), bottom_(rows), cells_(static_cast<std::size_t>(rows * cols), fill),
        reversed_(cells_.size(), false) {}

  void feed(std::string_view bytes) {
    for (char ch : bytes) byte(static_cast<std::uint8_t>(ch));
  }

  char32_t at(int row, int col) const { return cells_[index(row, col)]; }
  bool reversed(int row, int col) const { return reversed_[index(row, col)]; }
  // The characters of a row, as UTF-32.
  std::u32string row_text(int row) const {
    return {cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1)),
            cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1)) + cols_};
  }
  int row() const { return row_; }
  int col() const { return col_; }
  bool visible() const { return visible_; }
  int shape() const { return shape_; }
  int bells() const { return bells_; }
  int top() const { return top_; }
  int bottom() const { return bottom_; }

 private:
  enum class State { kGround, kEscape, kCsi };

  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col - 1);
  }

  void byte(std::uint8_t b) {
    switch (state_) {
      case State::kGround: ground(b); return;
      case State::kEscape: escape(b); return;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kGround;
          csi(params_, static_cast<char>(b));
        } else {
          params_ += static_cast<char>(b);
        }
        return;
    }
  }

  void ground(std::uint8_t b) {
    if (utf8_left_ > 0) {
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) print(cp_);
    } else if (b >= 0xF0) {
      cp_ = b & 0x07;
      utf8_left_ = 3;
    } else if (b >= 0xE0) {
      cp_ = b & 0x0F;
      utf8_left_ = 2;
    } else if (b >= 0xC0) {
      cp_ = b & 0x1F;
      utf8_left_ = 1;
    } else if (b == 0x1B) {
      state_ = State::kEscape;
    } else if (b == '\n') {
      wrap_pending_ = false;
      line_feed();
    } else if (b == '\a') {
      ++bells_;
    } else if (b >= 0x20 && b < 0x7F) {
      print(b);
    } else {
      ADD_FAILURE() << "unexpected byte " << int{b};
    }
  }

  void escape(std::uint8_t b) {
    state_ = State::kGround;
    if (b == '[') {
      state_ = State::kCsi;
      params_.clear();
    } else if (b == '7') {
      saved_row_ = row_;
      saved_col_ = col_;
    } else if (b == '8') {
      move(saved_row_, saved_col_);
    } else {
      ADD_FAILURE() << "unexpected ESC " << char(b);
    }
  }

  // The numbers of "a;b", 0 for an empty one.
  static std::vector<int> numbers(std::string_view p) {
    std::vector<int> out{0};
    for (char c : p) {
      if (c == ';') {
        out.push_back(0);
      } else {
        out.back() = out.back() * 10 + (c - '0');
      }
    }
    return out;
  }

  void csi(const std::string& p, char final) {
    if (final == 'H' && p.find_first_not_of("0123456789;") == std::string::npos) {
      const auto n = numbers(p);
      move(std::max(n[0], 1), n.size() > 1 ? std::max(n[1], 1) : 1);
    } else if (final == 'J' && p == "2") {
      std::fill(cells_.begin(), cells_.end(), U' ');
      std::fill(reversed_.begin(), reversed_.end(), false);
    } else if (final == 'm' && (p.empty() || p == "0")) {
      reverse_ = false;  // the colours: nothing else to keep
    } else if (final == 'm' && p == "7") {
      reverse_ = true;
    } else if (final == 'r' && p.empty()) {
      top_ = 1;
      bottom_ = rows_;
      move(1, 1);
    } else if (final == 'r' && p.find(';') != std::string::npos) {
      const auto n = numbers(p);
      top_ = n[0];
      bottom_ = n[1];
      move(1, 1);
    } else if ((final == 'h' || final == 'l') && p == "?25") {
      visible_ = final == 'h';
    } else if (final == 'q' && p.size() == 2 && p[1] == ' ') {
      shape_ = p[0] - '0';
    } else {
      ADD_FAILURE() << "unexpected CSI " << p << final;
    }
  }

  void move(int row, int col) {
    row_ = std::min(row, rows_);
    col_ = std::min(col, cols_);
    wrap_pending_ = false;
  }

  // xterm's auto-wrap: a character in the last column leaves the cursor there, and the next
  // character goes to the start of the next row first.
  void print(char32_t cp) {
    if (wrap_pending_) {
      wrap_pending_ = false;
      col_ = 1;
      line_feed();
    }
    cells_[index(row_, col_)] = cp;
    reversed_[index(row_, col_)] = reverse_;
    if (col_ == cols_) {
      wrap_pending_ = true;
    } else {
      ++col_;
    }
  }

  void line_feed() {
    if (row_ == bottom_) {
      auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index(top_, 1));
      auto end = cells_.begin() + static_cast<std::ptrdiff_t>(index(bottom_, 1)) + cols_;
      std::copy(first + cols_, end, first);
      std::fill(end - cols_, end, U' ');
      const auto attrs = reversed_.begin() + (first - cells_.begin());
      const auto attrs_end = reversed_.begin() + (end - cells_.begin());
      std::copy(attrs + cols_, attrs_end, attrs);
      std::fill(attrs_end - cols_, attrs_end, false);
    } else if (row_ < rows_) {
      ++row_;
    }
  }

  int rows_;
  int cols_;
  int top_ = 1;
  int bottom_;
  std::vector<char32_t> cells_;
  std::vector<bool> reversed_;  // drawn in reverse video
  bool reverse_ = false;
  int row_ = 1;
  int col_ = 1;
  bool wrap_pending_ = false;
  int saved_row_ = 1;
  int saved_col_ = 1;
  bool visible_ = true;
  int shape_ = 0;
  int bells_ = 0;
  State state_ = State::kGround;
  std::string params_;
  char32_t cp_ = 0;
  int utf8_left_ = 0;
};

void expect_shows(const TestTerminal& term, const ScreenModel& model) {
  int wrong = 0;
  for (int row = 1; row <= model.rows(); ++row) {
    for (int col = 1; col <= model.cols(); ++col) {
      const char32_t want = cp437_to_unicode(model.cell(row, col).ch);
      if (term.at(row, col) != want && ++wrong <= 5) {
        ADD_FAILURE() << "cell " << row << "," << col << ": shows U+" << std::hex
                      << static_cast<unsigned>(term.at(row, col)) << ", model U+"
                      << static_cast<unsigned>(want);
      }
      // The model holds the default colours only.
      if (term.reversed(row, col) && ++wrong <= 5) {
        ADD_FAILURE() << "cell " << row << "," << col << " is in reverse video";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(term.row(), model.cursor_row());
  EXPECT_EQ(term.col(), std::min(model.cursor_col(), model.cols()));
  EXPECT_EQ(term.visible(), model.cursor_shape() != CursorShape::kHidden);
  if (model.cursor_shape() == CursorShape::kUnderline) {
    EXPECT_EQ(term.shape(), 4);
  } else if (model.cursor_shape() == CursorShape::kHalfBlock) {
    EXPECT_EQ(term.shape(), 2);
  }
}

void put_text(ScreenModel& model, std::string_view text) {
  for (char ch : text) model.put_char(static_cast<std::uint8_t>(ch));
}

// Every row of the scrolling region full, each different.
void fill_region(ScreenModel& model, char first) {
  for (int row = 1; row <= model.scroll_bottom(); ++row) {
    for (int col = 1; col <= model.cols(); ++col) {
      model.put(row, col, static_cast<std::uint8_t>(first + (row + col) % 40));
    }
  }
  model.move_cursor(model.scroll_bottom(), 1);
}

// A test that would hang on a write that waits for ever ends by SIGALRM instead, as a failure.
class HangGuard {
 public:
  static constexpr unsigned kSeconds = 20;
  HangGuard() { alarm(kSeconds); }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

std::string render(TerminalRenderer& renderer, ScreenModel& model) {
  std::string out;
  renderer.render(model, out);
  return out;
}

TEST(TerminalRenderer, FirstPresentClearsAndSetsTheRegion) {
  ScreenModel model;
  put_text(model, "INTRODURRE il GRADO dell'EQUAZIONE:");
  model.put(25, 1, '1');  // the label row, outside the region
  TestTerminal term(25, 80, U'#');  // whatever the terminal showed before
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  expect_shows(term, model);
  EXPECT_EQ(term.top(), 1);
  EXPECT_EQ(term.bottom(), 24);
}

TEST(TerminalRenderer, PicturesAndCodePage437) {
  ScreenModel model;
  const std::uint8_t bytes[] = {0x00, 0x01, 0x1B, 0x7F, 0x8A, 0x97, 0xDB, 0xFF};
  for (std::uint8_t b : bytes) model.put_char(b);
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  expect_shows(term, model);
  EXPECT_EQ(term.at(1, 2), U'\u263A');
  EXPECT_EQ(term.at(1, 5), U'\u00E8');
}

TEST(TerminalRenderer, NothingChangedSendsNothing) {
  ScreenModel model;
  put_text(model, "abc");
  TerminalRenderer renderer(-1);
  render(renderer, model);
  EXPECT_EQ(render(renderer, model), "");
}

TEST(TerminalRenderer, OneChangedCellCostsAFewBytes) {
  ScreenModel model;
  fill_region(model, 'A');
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  model.put(12, 40, 0x97);  // ù: three bytes of UTF-8
  const std::string bytes = render(renderer, model);
  term.feed(bytes);
  expect_shows(term, model);
  EXPECT_LE(bytes.size(), 24u) << "cursor there, the character, cursor back";
}

// A scroll is the terminal's own: its cost does not depend on what the screen holds.
TEST(TerminalRenderer, AScrollCostsTheSameOnAnyScreen) {
  std::vector<std::size_t> costs;
  for (char first : {'A', 'a', '0'}) {
    ScreenModel model;
    fill_region(model, first);
    TestTerminal term(25, 80);
    TerminalRenderer renderer(-1);
    term.feed(render(renderer, model));
    model.line_end();  // on row 24: the region scrolls
    const std::string bytes = render(renderer, model);
    term.feed(bytes);
    expect_shows(term, model);
    costs.push_back(bytes.size());
  }
  EXPECT_EQ(costs[0], costs[1]);
  EXPECT_EQ(costs[0], costs[2]);
  EXPECT_LE(costs[0], 16u);
}

TEST(TerminalRenderer, SeveralScrollsInOnePresent) {
  for (int scrolls : {2, 23, 24, 30}) {
    SCOPED_TRACE(scrolls);
    ScreenModel model;
    fill_region(model, 'A');
    model.put(25, 3, '7');  // row 25 never scrolls
    TestTerminal term(25, 80);
    TerminalRenderer renderer(-1);
    term.feed(render(renderer, model));
    for (int i = 0; i < scrolls; ++i) {
      put_text(model, "x");
      model.line_end();
    }
    term.feed(render(renderer, model));
    expect_shows(term, model);
    EXPECT_EQ(model.pending_effects().scrolls, 0) << "the renderer takes them";
  }
}

// The renderer's copy scrolls with the terminal: a row written again like the one that
// scrolled away from it (a repeated "Redo from start") must still be sent.
TEST(TerminalRenderer, ARowLikeTheOneThatScrolledAway) {
  ScreenModel model;
  model.move_cursor(24, 1);
  put_text(model, "Redo from start");
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  model.line_end();
  put_text(model, "Redo from start");
  term.feed(render(renderer, model));
  expect_shows(term, model);
}

// After the last column the terminal's cursor waits to wrap; writing that cell again needs
// the cursor placed first, or the character lands on the next row.
TEST(TerminalRenderer, TheLastColumnWrittenAgain) {
  ScreenModel model;
  model.move_cursor(3, 1);
  put_text(model, std::string(80, '='));
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  model.move_cursor(3, 80);
  put_text(model, "!");
  term.feed(render(renderer, model));
  expect_shows(term, model);
}

TEST(TerminalRenderer, FullRowShowsTheCursorInTheLastColumn) {
  ScreenModel model;
  put_text(model, std::string(80, '-'));
  ASSERT_EQ(model.cursor_col(), 81);
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  term.feed(render(renderer, model));
  expect_shows(term, model);
  put_text(model, "z");  // the next character goes to the next row, as in the model
  term.feed(render(renderer, model));
  expect_shows(term, model);
}

TEST(TerminalRenderer, BellsAfterTheCells) {
  ScreenModel model;
  TerminalRenderer renderer(-1);
  render(renderer, model);
  model.bell();
  model.bell();
  put_text(model, "a");
  const std::string bytes = render(renderer, model);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 2);
  EXPECT_LT(bytes.find('a'), bytes.find('\a'));
  EXPECT_EQ(model.pending_effects().bells, 0);
  EXPECT_EQ(render(renderer, model), "") << "each bell sounds once";
}

TEST(TerminalRenderer, CursorShapes) {
  struct ShapeCase {
    CursorShape shape;
    bool visible;
    int decscusr;
  };
  constexpr ShapeCase kShapes[] = {
      {CursorShape::kUnderline, true, 4},
      {CursorShape::kHalfBlock, true, 2},  // steady block: the stand-in for the half block
      {CursorShape::kHidden, false, 2},    // hiding keeps the shape
      {CursorShape::kUnderline, true, 4},
      {CursorShape::kHidden, false, 4},
      {CursorShape::kHalfBlock, true, 2},
  };
  ScreenModel model;
  TestTerminal term(25, 80);
  TerminalRenderer renderer(-1);
  for (const auto& c : kShapes) {
    model.set_cursor_shape(c.shape);
    term.feed(render(renderer, model));
    EXPECT_EQ(term.visible(), c.visible);
    EXPECT_EQ(term.shape(), c.decscusr);
    EXPECT_EQ(render(renderer, model), "") << "an unchanged cursor sends nothing";
  }
}

TEST(TerminalRenderer, InvalidateRepaintsEverything) {
  ScreenModel model;
  fill_region(model, 'A');
  model.set_cursor_shape(CursorShape::kHalfBlock);
  TerminalRenderer renderer(-1);
  render(renderer, model);
  renderer.invalidate();
  TestTerminal garbled(25, 80, U'?');  // the terminal after a stop or a resize
  garbled.feed(render(renderer, model));
  expect_shows(garbled, model);
  EXPECT_EQ(garbled.bottom(), 24);
}

TEST(TerminalRenderer, PresentWritesTheBytesOnce) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ScreenModel model;
  put_text(model, "tempo impiegato:");
  ScreenModel copy = model;
  TerminalRenderer renderer(pipe_fds[1]);
  renderer.present(model);
  TerminalRenderer twin(-1);
  const std::string want = render(twin, copy);
  std::string got(want.size() + 16, '\0');
  const ssize_t n = read(pipe_fds[0], got.data(), got.size());
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  EXPECT_EQ(got, want);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

// A terminal left non-blocking and full for now: the renderer waits until it takes the bytes,
// instead of believing it drew what was refused.
TEST(TerminalRenderer, AFullNonBlockingTerminalIsWaitedFor) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string filler(4096, 'f');
  std::size_t filled = 0;
  for (ssize_t n; (n = write(pipe_fds[1], filler.data(), filler.size())) > 0;) {
    filled += static_cast<std::size_t>(n);
  }
  std::string drained;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the terminal lags
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
      drained.append(buffer, static_cast<std::size_t>(n));
    }
  });
  ScreenModel model;
  put_text(model, "x( 1 )= 2");
  ScreenModel copy = model;
  TerminalRenderer renderer(pipe_fds[1]);
  renderer.present(model);
  close(pipe_fds[1]);
  reader.join();
  close(pipe_fds[0]);
  TerminalRenderer twin(-1);
  ASSERT_GE(drained.size(), filled);
  EXPECT_EQ(drained.substr(filled), render(twin, copy));
}

// A pipe for the renderer's writes; what it wrote so far, read back without waiting.
class WrittenBytes {
 public:
  WrittenBytes() {
    EXPECT_EQ(pipe(fds_), 0);
    EXPECT_EQ(fcntl(fds_[0], F_SETFL, O_NONBLOCK), 0);
  }
  ~WrittenBytes() {
    close(fds_[0]);
    close(fds_[1]);
  }
  WrittenBytes(const WrittenBytes&) = delete;
  WrittenBytes& operator=(const WrittenBytes&) = delete;

  int fd() const { return fds_[1]; }
  // The pipe filled up through a non-blocking description of its own (the renderer's stays
  // blocking); the bytes it took.
  std::size_t fill() {
    const int filler_fd = open_nonblocking(fds_[1]);
    EXPECT_GE(filler_fd, 0);
    const std::string filler(4096, 'f');
    std::size_t filled = 0;
    for (ssize_t n; (n = write(filler_fd, filler.data(), filler.size())) > 0;) {
      filled += static_cast<std::size_t>(n);
    }
    close(filler_fd);
    return filled;
  }
  std::string take() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

// What the last row shows instead of the model's: the status text in reverse video, cut or
// filled with blanks to the row's width.
void expect_overlay(const TestTerminal& term, const ScreenModel& model, std::string_view text) {
  std::u32string want;
  for (int col = 1; col <= model.cols(); ++col) {
    const auto i = static_cast<std::size_t>(col - 1);
    want += cp437_to_unicode(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
  EXPECT_TRUE(term.row_text(model.rows()) == want) << "the last row is not the status";
  int plain = 0;
  for (int col = 1; col <= model.cols(); ++col) plain += term.reversed(model.rows(), col) ? 0 : 1;
  EXPECT_EQ(plain, 0) << "cells of the status not in reverse video";
}

// The status of a long search over the last row: the row in reverse video, outside the model,
// the cursor left where the model has it; then the row put back exactly as the model holds it.
TEST(TerminalRenderer, StatusOverlayCoversTheLastRowAndIsPutBackAsTheModelHoldsIt) {
  struct Case {
    int rows, cols;
    std::string_view status;
    std::string_view why;
  };
  constexpr Case kCases[] = {
      {25, 80, "Fattore 1/2  partenza -100,-99  toll. 1D-13  3 s  Alt+Ctrl+C ferma, Ctrl+C dopo",
       "the standard screen, a status of exactly 80 columns"},
      {25, 80, "Fattore 1/1  partenza 3,-2", "a short status: the rest of the row blank"},
      {24, 40, "Fattore 1/2  partenza -100,-99  Alt+Ctrl+C ferma",
       "a narrower screen: the status cut at its last column"},
      {3, 12, "Fattore \x8a 1/1", "the smallest screen, and a code page 437 character"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    WrittenBytes written;
    TerminalRenderer renderer(written.fd());
    ScreenModel model(c.rows, c.cols);
    fill_region(model, 'A');
    for (int col = 1; col <= c.cols; col += 2) model.put(c.rows, col, '7');  // the label row
    model.move_cursor(2, 5);
    TestTerminal term(c.rows, c.cols, U'#');
    renderer.show_overlay(c.status);
    EXPECT_EQ(written.take(), "") << "no status before the screen is drawn";
    renderer.present(model);
    term.feed(written.take());
    expect_shows(term, model);

    renderer.show_overlay(c.status);
    term.feed(written.take());
    expect_overlay(term, model, c.status);
    for (int row = 1; row < c.rows; ++row) {
      for (int col = 1; col <= c.cols; ++col) {
        EXPECT_EQ(term.at(row, col), cp437_to_unicode(model.cell(row, col).ch));
        EXPECT_FALSE(term.reversed(row, col));
      }
    }
    EXPECT_EQ(term.row(), 2);
    EXPECT_EQ(term.col(), 5) << "the cursor stays where it was";

    renderer.put_back_overlay(model);
    term.feed(written.take());
    expect_shows(term, model);
    renderer.put_back_overlay(model);
    EXPECT_EQ(written.take(), "") << "put back once";
  }
}

// The screen changes while the status shows (a root line scrolls the region): the present
// that follows puts the last row back too, and the next status draws over it again.
TEST(TerminalRenderer, APresentUnderTheStatusPutsTheLastRowBack) {
  WrittenBytes written;
  TerminalRenderer renderer(written.fd());
  ScreenModel model;
  put_text(model, "INTRODURRE il GRADO dell'EQUAZIONE:");
  model.put(25, 1, 'F');
  TestTerminal term(25, 80);
  renderer.present(model);
  renderer.show_overlay("Fattore 1/1");
  term.feed(written.take());
  expect_overlay(term, model, "Fattore 1/1");
  model.line_end();
  put_text(model, "x( 1 )= 3");
  renderer.present(model);
  term.feed(written.take());
  expect_shows(term, model);
  renderer.show_overlay("Fattore 2/2");
  term.feed(written.take());
  expect_overlay(term, model, "Fattore 2/2");
}

// A pipe held full, as a terminal that has stopped reading: what was written into it first,
// and a thread that drains it to the end once started (the terminal reads again).
class StalledTerminal {
 public:
  StalledTerminal() {
    EXPECT_EQ(pipe(fds_), 0);
    EXPECT_EQ(fcntl(fds_[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler(4096, 'f');
    for (ssize_t n; (n = write(fds_[1], filler.data(), filler.size())) > 0;) {
      filled_ += static_cast<std::size_t>(n);
    }
  }
  ~StalledTerminal() {
    close_writer();
    if (reader_.joinable()) reader_.join();
    close(fds_[0]);
  }
  StalledTerminal(const StalledTerminal&) = delete;
  StalledTerminal& operator=(const StalledTerminal&) = delete;

  int fd() const { return fds_[1]; }
  void read_again() {
    if (reader_.joinable()) return;
    reader_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) {
        drained_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  // Everything written after the filler, once the writer is done.
  std::string written_after_the_filler() {
    close_writer();
    read_again();
    reader_.join();
    EXPECT_GE(drained_.size(), filled_);
    return drained_.substr(std::min(filled_, drained_.size()));
  }

 private:
  void close_writer() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

  int fds_[2] = {-1, -1};
  std::size_t filled_ = 0;
  std::string drained_;
  std::thread reader_;
};

// While the terminal takes nothing the renderer's wait runs on_wait (the step check), and what
// that does meanwhile goes out in order: a present (a repaint, a break's text) after the
// bytes still waiting, a status not at all (it would cut into them).
TEST(TerminalRenderer, WhatRunsWhileTheTerminalWaitsGoesOutInOrder) {
  const HangGuard guard;
  StalledTerminal stalled;
  TerminalRenderer renderer(stalled.fd());
  ScreenModel model;
  put_text(model, "a( 4 )? 1E20");
  int waits = 0;
  renderer.set_on_wait([&] {
    ++waits;
    if (waits == 1) {
      renderer.show_overlay("Fattore 1/1");  // due while the present waits: dropped
      model.line_end();
      put_text(model, "*Break*");
      renderer.present(model);  // waits too: the next call lets the terminal read again
    } else {
      stalled.read_again();
    }
  });
  renderer.present(model);
  EXPECT_GE(waits, 2);
  TestTerminal term(25, 80, U'#');
  term.feed(stalled.written_after_the_filler());
  expect_shows(term, model);
}

// The status never waits: a terminal that takes nothing now gets none (the descriptor is a
// blocking one here, so that a write would hang the test), and the next one is drawn whole
// once it reads again.
TEST(TerminalRenderer, TheStatusIsDroppedWhileTheTerminalTakesNothing) {
  const HangGuard guard;
  WrittenBytes written;
  TerminalRenderer renderer(written.fd());
  ScreenModel model;
  put_text(model, "a( 4 )? 1E20");
  TestTerminal term(25, 80);
  renderer.present(model);
  term.feed(written.take());
  const std::size_t filled = written.fill();
  renderer.show_overlay("Fattore 1/1");
  EXPECT_EQ(written.take().size(), filled) << "the status was not dropped";
  renderer.show_overlay("Fattore 1/1");
  term.feed(written.take());
  expect_overlay(term, model, "Fattore 1/1");
}

// The status over a terminal made narrower than the screen (a pty of 25 columns under a
// screen of 40): cut at the terminal's width now, so that it never wraps.
TEST(TerminalRenderer, TheStatusIsCutAtTheTerminalsWidthNow) {
  test_support::Pty pty;
  winsize size{12, 40, 0, 0};
  ASSERT_EQ(ioctl(pty.slave(), TIOCSWINSZ, &size), 0);
  TerminalRenderer renderer(pty.slave());
  ScreenModel model(12, 40);
  put_text(model, "a( 4 )? 1E20");
  TestTerminal term(12, 40);
  renderer.present(model);
  term.feed(pty.screen_bytes());
  size.ws_col = 25;
  ASSERT_EQ(ioctl(pty.slave(), TIOCSWINSZ, &size), 0);
  const std::string status = "Fattore 1/1  partenza -100,-99  Alt+Ctrl+C ferma";
  renderer.show_overlay(status);
  term.feed(pty.screen_bytes());
  for (int col = 1; col <= 40; ++col) {
    SCOPED_TRACE(col);
    const auto i = static_cast<std::size_t>(col - 1);
    EXPECT_EQ(term.reversed(12, col), col <= 25);
    EXPECT_EQ(term.at(12, col), col <= 25 ? static_cast<char32_t>(status[i]) : U' ');
  }
  EXPECT_EQ(term.row(), model.cursor_row());
  EXPECT_EQ(term.col(), model.cursor_col());
}

// Random edits, scrolls, bells and cursor changes, presented now and then: after every
// present the terminal shows the model. The seed is fixed, so a failure repeats.
TEST(TerminalRenderer, RandomEditsAlwaysShowTheModel) {
  std::mt19937 random(20240501);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  ScreenModel model;
  TestTerminal term(25, 80, U'#');
  TerminalRenderer renderer(-1);
  int bells = 0;
  for (int step = 0; step < 4000; ++step) {
    switch (pick(0, 9)) {
      case 0: case 1: case 2:
        model.put_char(static_cast<std::uint8_t>(pick(0, 255)));
        break;
      case 3:  // a short line of the same few characters, as the program's texts repeat
        for (int i = pick(1, 90); i > 0; --i) model.put_char(static_cast<std::uint8_t>('a' + i % 3));
        break;
      case 4:
        model.line_end();
        break;
      case 5:
        model.move_cursor(pick(1, 25), pick(1, 81));
        break;
      case 6:
        model.set_cursor_shape(static_cast<CursorShape>(pick(0, 2)));
        break;
      case 7:
        model.put(pick(1, 25), pick(1, 80), static_cast<std::uint8_t>(pick(32, 126)));
        break;
      case 8:
        model.bell();
        ++bells;
        break;
      case 9:
        if (pick(0, 20) == 0) model.clear();
        if (pick(0, 20) == 0) model.blank_row(25);
        break;
    }
    if (pick(0, 5) == 0) {
      term.feed(render(renderer, model));
      expect_shows(term, model);
      if (::testing::Test::HasFailure()) {
        FAIL() << "after step " << step;
      }
    }
  }
  term.feed(render(renderer, model));
  expect_shows(term, model);
  EXPECT_EQ(term.bells(), bells);
}

}  // namespace
}  // namespace equalg::platform
