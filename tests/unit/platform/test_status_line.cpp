// test_status_line.cpp: the status on standard error, on a real pty: at the terminal's width
// at each draw, and never waiting for a terminal that takes no output.
#include "platform/status_line.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/pty_fixture.h"

namespace equalg::platform {
namespace {

using test_support::Pty;

void set_columns(const Pty& pty, unsigned short cols) {
  const winsize size{24, cols, 0, 0};
  ASSERT_EQ(ioctl(pty.slave(), TIOCSWINSZ, &size), 0);
}

constexpr std::string_view kStatus =
    "Fattore 1/1  partenza -100,-99  toll. 1D-13  3 s  Alt+Ctrl+C ferma, Ctrl+C dopo";

// One character short of the terminal's width as it is at each draw: a resize between two
// draws is followed; the clear empties the line from its start.
TEST(StatusLine, OnStandardErrorAtTheWidthOfEachDraw) {
  Pty pty;
  StatusLine line(pty.slave());
  ASSERT_TRUE(line.has_place());
  set_columns(pty, 80);
  EXPECT_EQ(line.width(), 79);
  line.show(kStatus);
  EXPECT_EQ(pty.screen_bytes(), "\r" + std::string(kStatus.substr(0, 79)) + "\x1b[K");
  set_columns(pty, 30);
  EXPECT_EQ(line.width(), 29);
  line.show(kStatus);
  EXPECT_EQ(pty.screen_bytes(), "\r" + std::string(kStatus.substr(0, 29)) + "\x1b[K");
  line.clear();
  EXPECT_EQ(pty.screen_bytes(), "\r\x1b[K");
  line.clear();
  EXPECT_EQ(pty.screen_bytes(), "") << "cleared once";
}

// Output suspended (as by Ctrl+S): a status is dropped at once, the clear waits only briefly
// and is kept; once output resumes the clear goes first, then the next status, whole.
TEST(StatusLine, NeverWaitsForATerminalThatTakesNoOutput) {
  Pty pty;
  set_columns(pty, 40);
  StatusLine line(pty.slave());
  line.show("Fattore 1/1");
  EXPECT_EQ(pty.screen_bytes(), "\rFattore 1/1\x1b[K");
  ASSERT_EQ(tcflow(pty.slave(), TCOOFF), 0);
  line.show("Fattore 1/1  1 s");  // would hang the test if it waited
  line.clear();
  line.show("Fattore 1/1  2 s");  // the clear has not gone yet: this one is dropped too
  EXPECT_EQ(pty.screen_bytes(), "");
  ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
  line.show("Fattore 1/1  3 s");
  EXPECT_EQ(pty.screen_bytes(), "\r\x1b[K\rFattore 1/1  3 s\x1b[K");
}

}  // namespace
}  // namespace equalg::platform
