// test_console_input.cpp: the read cycle over keys typed ahead, drawn on a screen.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/screen_model.h"
#include "support/string_sink.h"

namespace equalg::console {
namespace {

// Keys already typed, all of them waiting.
struct TypedAhead : KeySource {
  std::deque<Key> keys;
  std::optional<Key> next_key() override {
    if (keys.empty()) return std::nullopt;
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  bool key_waiting() override { return !keys.empty(); }
};

TEST(ConsoleInput, ARefusedBatchRingsOnceWhateverKeyEndsIt) {
  struct Case {
    Key ending;
    const char* why;
  };
  const Case cases[] = {
      {Key{std::uint8_t{13}}, "Enter right after the batch"},
      {Key{KeyName::kLeft}, "a cursor key, then Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test_support::StringSink stream;
    ConsoleOutput out(stream);
    ScreenModel screen(25, 80);
    TypedAhead typed;
    typed.keys.emplace_back(std::uint8_t{'7'});
    for (int i = 0; i < 249; ++i) typed.keys.emplace_back(KeyName::kRight);   // 250 in all
    for (int i = 0; i < 10; ++i) typed.keys.emplace_back(std::uint8_t{'1'});  // 260: refused
    typed.keys.push_back(c.ending);
    typed.keys.emplace_back(std::uint8_t{13});
    ConsoleInput in(out, typed, &screen, nullptr);

    const std::string text = in.read_text("", false);
    EXPECT_EQ(screen.pending_effects().bells, 1) << "one bell for the refused batch";
    EXPECT_EQ(text, "7") << "the blanks after it are trimmed; no 1 went in";
  }
}

}  // namespace
}  // namespace equalg::console
