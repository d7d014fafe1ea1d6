// test_terminal_session.cpp: the terminal of a run: on a real pty raw mode, the screen at the
// terminal's size, the status line's place and the restore; the repaint a signal asks for.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/pty_fixture.h"

namespace equalg::platform {
namespace {

using test_support::Pty;

constexpr std::string_view kEraseDisplay = "\x1b[2J";  // the mark of a whole repaint

bool repainted_whole(const std::string& bytes) {
  return bytes.find(kEraseDisplay) != std::string::npos;
}

// Standard input and output the pty, of 12 rows by 40 columns.
ConsoleStreams the_pty(const Pty& pty) {
  const winsize size{12, 40, 0, 0};
  EXPECT_EQ(ioctl(pty.slave(), TIOCSWINSZ, &size), 0);
  return {.input = pty.slave(),
          .output = pty.slave(),
          .error = pty.slave(),
          .input_is_terminal = true,
          .output_is_terminal = true};
}

TEST(TerminalSession, TheTerminalIsScreenAndKeyboardUntilRestored) {
  Pty pty;
  core::Requests requests;
  TerminalSession terminal(the_pty(pty), requests);
  EXPECT_TRUE(test_support::is_raw(pty.modes()));
  EXPECT_EQ(terminal.keyboard_fd(), pty.slave());
  ASSERT_NE(terminal.output_screen(), nullptr);
  EXPECT_EQ(terminal.shown_screen(), terminal.output_screen());
  EXPECT_EQ(terminal.output_screen()->rows(), 12);
  EXPECT_EQ(terminal.output_screen()->cols(), 40);
  EXPECT_EQ(terminal.status_line().width(), 40) << "the status over the screen's last row";
  terminal.restore();
  EXPECT_TRUE(pty.cooked());
  EXPECT_EQ(pty.screen_bytes(), test_support::kRestoreBytes) << "nothing drawn, the modes put back";
}

// Both other streams redirected, standard error the pty: the status goes there, unless TERM
// says the terminal cannot erase a line (it would pile up copies there).
TEST(TerminalSession, TheStatusOnStandardErrorOnlyWhereALineCanBeErased) {
  struct Case {
    const char* term;
    bool place;
  };
  constexpr Case kCases[] = {{"xterm-256color", true}, {"dumb", false}, {nullptr, true}};
  const char* saved = std::getenv("TERM");
  const std::string before = saved != nullptr ? saved : "";
  Pty pty;
  core::Requests requests;
  const int null_fd = open("/dev/null", O_RDWR);
  ASSERT_GE(null_fd, 0);
  TerminalSession terminal({.input = null_fd, .output = null_fd, .error = pty.slave()}, requests);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.term != nullptr ? c.term : "TERM unset");
    if (c.term != nullptr) {
      setenv("TERM", c.term, 1);
    } else {
      unsetenv("TERM");
    }
    EXPECT_EQ(terminal.status_line().has_place(), c.place);
  }
  if (saved != nullptr) {
    setenv("TERM", before.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  close(null_fd);
}

// SIGWINCH or SIGCONT posts the repaint; the first to take it, the next present or the step
// check's repaint(), draws the whole screen, and only once. The screen here is a pipe (the
// standard 25 x 80), read back without waiting.
TEST(TerminalSession, ARepaintAskedForDrawsTheWholeScreenOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  const auto written = [&fds] {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  };
  core::Requests requests;
  {
    TerminalSession terminal({.output = fds[1], .output_is_terminal = true}, requests);
    console::ScreenModel& screen = *terminal.output_screen();
    terminal.present(screen);
    EXPECT_TRUE(repainted_whole(written())) << "the first present";

    screen.put(1, 1, 'a');
    requests.post(core::kRepaintRequest);
    terminal.present(screen);
    EXPECT_TRUE(repainted_whole(written())) << "asked for before a present";
    EXPECT_EQ(requests.pending.load(), 0u);
    screen.put(1, 2, 'b');
    terminal.present(screen);
    EXPECT_FALSE(repainted_whole(written())) << "the repaint was done";

    requests.post(core::kRepaintRequest);
    ASSERT_TRUE(requests.take(core::kRepaintRequest));  // as the step check takes it
    terminal.repaint();
    EXPECT_TRUE(repainted_whole(written())) << "the step check's repaint";
    screen.put(1, 3, 'c');
    terminal.present(screen);
    EXPECT_FALSE(repainted_whole(written()));
  }
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace equalg::platform
