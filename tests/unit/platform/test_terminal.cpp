// test_terminal.cpp: raw mode, its restore, the size, reads and writes, on a real pty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/pty_fixture.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace equalg::platform {
namespace {

using test_support::is_raw;
using test_support::kRestoreBytes;
using test_support::Pty;

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

TEST(RawMode, SwitchesAndRestoresOnce) {
  Pty pty;
  const termios cooked = pty.modes();
  ASSERT_FALSE(is_raw(cooked));
  {
    RawMode raw(pty.slave(), pty.slave());
    EXPECT_TRUE(raw.raw());
    EXPECT_TRUE(is_raw(pty.modes()));
    EXPECT_EQ(raw.restore_bytes(), kRestoreBytes)
        << "scrolling region reset with the cursor kept, default cursor shape, cursor shown";
    raw.restore();
    EXPECT_FALSE(raw.raw());
    EXPECT_TRUE(same_modes(pty.modes(), cooked));
    EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
    raw.restore();
  }  // and the destructor
  EXPECT_EQ(pty.screen_bytes(), "") << "restored once, however often asked";
  EXPECT_TRUE(same_modes(pty.modes(), cooked));
}

TEST(RawMode, DestructorRestores) {
  Pty pty;
  const termios cooked = pty.modes();
  { RawMode raw(pty.slave(), pty.slave()); }
  EXPECT_TRUE(same_modes(pty.modes(), cooked));
  EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
}

TEST(RawMode, SuspendedAndReappliedAroundAStop) {
  Pty pty;
  const termios cooked = pty.modes();
  RawMode raw(pty.slave(), pty.slave());
  suspend_terminal_for_signal();  // what SIGTSTP does
  EXPECT_TRUE(same_modes(pty.modes(), cooked));
  EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
  reapply_terminal_for_signal();  // what SIGCONT does
  EXPECT_TRUE(is_raw(pty.modes()));
  raw.restore();
  EXPECT_TRUE(same_modes(pty.modes(), cooked));
  reapply_terminal_for_signal();
  EXPECT_TRUE(same_modes(pty.modes(), cooked)) << "after restore, a SIGCONT leaves it cooked";
}

TEST(RawMode, NotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  RawMode raw(fds[0], -1);
  EXPECT_FALSE(raw.raw()) << "no termios to switch";
  raw.restore();
  close(fds[0]);
  close(fds[1]);
}

TEST(Terminal, SizeFromTheTerminalOrTheStandardScreen) {
  Pty pty;
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  const TerminalSize reported = terminal_size(pty.slave());
  EXPECT_EQ(reported.rows, 30);
  EXPECT_EQ(reported.cols, 100);

  size.ws_row = 0;
  size.ws_col = 0;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(pty.slave()).rows, 25) << "a terminal that reports no size";
  EXPECT_EQ(terminal_size(pty.slave()).cols, 80);

  size.ws_row = 1;
  size.ws_col = 80;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(pty.slave()).rows, 25) << "one row leaves no scrolling region";

  size.ws_row = 2;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(pty.slave()).rows, 25) << "a region of one row cannot scroll";
  size.ws_row = 3;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(pty.slave()).rows, 3) << "the smallest screen taken as it is";

  size.ws_row = 65535;
  size.ws_col = 65535;
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(pty.slave()).rows, 255) << "rows and columns are 8-bit counts";
  EXPECT_EQ(terminal_size(pty.slave()).cols, 254) << "a full row's column must fit 8 bits";

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(terminal_size(fds[0]).rows, 25) << "not a terminal";
  EXPECT_EQ(terminal_size(fds[0]).cols, 80);
  EXPECT_FALSE(is_terminal(fds[0]));
  EXPECT_TRUE(is_terminal(pty.slave()));
  close(fds[0]);
  close(fds[1]);
}

TEST(Terminal, ReadSomeWaitsReadsAndEnds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::uint8_t buffer[8];
  EXPECT_EQ(read_some(fds[0], buffer, sizeof buffer, 10), 0) << "nothing came in time";
  ASSERT_EQ(write(fds[1], "\x1b[A", 3), 3);
  EXPECT_EQ(read_some(fds[0], buffer, sizeof buffer, 10), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "\x1b[A");
  close(fds[1]);
  EXPECT_EQ(read_some(fds[0], buffer, sizeof buffer, 10), -1) << "the other side has gone";
  close(fds[0]);
}

TEST(Terminal, WriteAllReportsTheError) {
  signal(SIGPIPE, SIG_IGN);  // as the program runs
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string big(200'000, 'x');  // more than a pipe holds: written in parts
  int received = 0;
  const pid_t reader = fork();
  if (reader == 0) {
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    long total = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) total += n;
    _exit(total == 200'000 ? 0 : 1);
  }
  close(fds[0]);
  EXPECT_EQ(write_all(fds[1], big), 0);
  close(fds[1]);
  ASSERT_EQ(waitpid(reader, &received, 0), reader);
  EXPECT_TRUE(WIFEXITED(received) && WEXITSTATUS(received) == 0) << "every byte arrived";

  const int full = open("/dev/full", O_WRONLY);
  EXPECT_EQ(write_all(full, "x"), ENOSPC);
  close(full);
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  EXPECT_EQ(write_all(fds[1], "x"), EPIPE);
  close(fds[1]);
}

TEST(Terminal, DiscardInputThrowsAwayTypedAhead) {
  Pty pty;
  RawMode raw(pty.slave(), -1);
  ASSERT_EQ(write(pty.master(), "abc", 3), 3);
  pollfd p{pty.slave(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1) << "the keys have arrived";
  discard_input(pty.slave());
  std::uint8_t buffer[8];
  EXPECT_EQ(read_some(pty.slave(), buffer, sizeof buffer, 50), 0);
}

}  // namespace
}  // namespace equalg::platform
