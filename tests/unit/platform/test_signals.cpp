// test_signals.cpp: the signal handlers, each tried in a child process so that the test
// program keeps its own.
#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pty_fixture.h"
#include "platform/status_put_back.h"
#include "platform/terminal.h"

namespace equalg::platform {
namespace {

// The requests of the one run of a test's child process.
core::Requests requests;

bool taken(core::RequestBit bit) { return requests.take(bit); }

using test_support::kRestoreBytes;
using test_support::Pty;

bool is_raw(int fd) {
  termios t{};
  return tcgetattr(fd, &t) == 0 && test_support::is_raw(t);
}

TEST(Signals, SigintPostsABreakAndGoesOn) {
  EXPECT_EXIT(
      {
        install_signal_handlers(requests);
        raise(SIGINT);
        std::_Exit(taken(core::kBreakRequest) && requests.pending.load() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Without SA_RESTART a read blocked when SIGINT comes returns EINTR, so the program can act on
// the break at once.
TEST(Signals, SigintInterruptsABlockedRead) {
  EXPECT_EXIT(
      {
        install_signal_handlers(requests);
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(2);
        const pthread_t reader = pthread_self();
        std::thread sender([reader, &fds] {
          for (int i = 0; i < 2000; ++i) {  // until the read has surely begun (10 s at most)
            pthread_kill(reader, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          if (write(fds[1], "x", 1) != 1) std::_Exit(3);  // a read that was restarted ends here
        });
        char byte;
        const ssize_t n = read(fds[0], &byte, 1);
        const bool eintr = n < 0 && errno == EINTR;
        sender.detach();
        std::_Exit(eintr && taken(core::kBreakRequest) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Signals, SigpipeIsIgnored) {
  EXPECT_EXIT(
      {
        install_signal_handlers(requests);
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(2);
        close(fds[0]);
        const ssize_t n = write(fds[1], "x", 1);
        std::_Exit(n < 0 && errno == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A break while paused is the end of the pause, as Ctrl+Break's is.
TEST(Signals, SigintWhilePausedResumes) {
  EXPECT_EXIT(
      {
        install_signal_handlers(requests);
        requests.paused.store(true);
        raise(SIGINT);
        std::_Exit(requests.pending.load() == core::kPauseRequest ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Signals, SigwinchPostsARepaint) {
  EXPECT_EXIT(
      {
        install_signal_handlers(requests);
        const bool before = taken(core::kRepaintRequest);
        raise(SIGWINCH);
        const bool first = taken(core::kRepaintRequest);
        const bool second = taken(core::kRepaintRequest);
        std::_Exit(!before && first && !second ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A thread started so has the signals blocked at its first instruction; the caller keeps its
// own mask.
TEST(Signals, ThreadsStartWithTheSignalsBlocked) {
  bool blocked_in_thread = false;
  std::thread thread;
  start_thread_without_signals([&] {
    thread = std::thread([&blocked_in_thread] {
      sigset_t mask;
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      blocked_in_thread = sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGWINCH) == 1;
    });
  });
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  thread.join();
  EXPECT_TRUE(blocked_in_thread);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0) << "the caller's mask is as it was";
}

// SIGTERM, SIGHUP and SIGQUIT end the program by the signal itself, with the terminal put back
// first.
TEST(Signals, EndingSignalsRestoreTheTerminalFirst) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    Pty pty;
    EXPECT_EXIT(
        {
          RawMode raw(pty.slave(), pty.slave());
          install_signal_handlers(requests);
          raise(signal_number);
          std::_Exit(1);  // not reached
        },
        ::testing::KilledBySignal(signal_number), "");
    EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
    EXPECT_TRUE(pty.cooked());
  }
}

// The signals of a program gone wrong (an assertion, std::terminate, a bad access, a bad
// instruction): the terminal put back, then the signal's default action, a core dump included.
TEST(Signals, AbortsRestoreTheTerminalFirst) {
  for (int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    SCOPED_TRACE(signal_number);
    Pty pty;
    EXPECT_EXIT(
        {
          rlimit no_core{};  // the test leaves no core file behind
          setrlimit(RLIMIT_CORE, &no_core);
          RawMode raw(pty.slave(), pty.slave());
          install_signal_handlers(requests);
          if (signal_number == SIGABRT) std::abort();
          raise(signal_number);
          std::_Exit(1);  // not reached
        },
        ::testing::KilledBySignal(signal_number), "");
    EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
    EXPECT_TRUE(pty.cooked());
  }
}

// A long search's status showing: SIGTERM, SIGHUP and SIGTSTP write the bytes that put it
// away (the latest prepared) before the terminal's restore; with no raw mode (the status on
// standard error, both other streams redirected) those bytes alone; once the status is away,
// none of them.
TEST(Signals, TheStatusIsPutAwayBeforeTheTerminalIsGivenBack) {
  struct Case {
    int signal_number;
    bool raw_mode;
    bool dropped;
    const char* why;
  };
  constexpr Case kCases[] = {
      {SIGTERM, true, false, "the screen's last row put back, then the modes"},
      {SIGHUP, true, false, "the same for a hangup"},
      {SIGTSTP, true, false, "the same before a stop"},
      {SIGTERM, false, false, "standard error's line cleared, no modes to put back"},
      {SIGTSTP, false, false, "the same before a stop"},
      {SIGTERM, true, true, "no status any more: the restore alone"},
  };
  constexpr std::string_view kPutBack = "\x1b" "7the last row\x1b" "8";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Pty pty;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setpgid(0, 0);  // a process group of its own, so that a stop is not discarded
      std::optional<RawMode> raw;
      if (c.raw_mode) raw.emplace(pty.slave(), pty.slave());
      install_signal_handlers(requests);
      StatusPutBack status(pty.slave());
      status.prepare("an earlier row");
      status.prepare(kPutBack);
      if (c.dropped) status.drop();
      raise(c.signal_number);
      // cppcheck-suppress unreachableCode ; reached only if the signal neither ends nor stops
      std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    if (c.signal_number == SIGTSTP) {
      EXPECT_TRUE(WIFSTOPPED(status));
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number);
    }
    std::string want = c.dropped ? "" : std::string(kPutBack);
    if (c.raw_mode) want += kRestoreBytes;
    EXPECT_EQ(pty.screen_bytes(), want);
    EXPECT_TRUE(pty.cooked());
  }
}

// A terminal that takes no output (its reader has stopped): the status's bytes and the restore
// bytes are dropped rather than waited for, the modes still go back, and the signal ends the
// program at once.
TEST(Signals, EndingSignalsDoNotWaitForAStalledTerminal) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Pty pty;
    EXPECT_EXIT(
        {
          RawMode raw(pty.slave(), pty.slave());
          install_signal_handlers(requests);
          StatusPutBack status(pty.slave());
          status.prepare("the last row");
          tcflow(pty.slave(), TCOOFF);  // output suspended: a write waits for ever
          alarm(5);  // a handler that blocks ends by SIGALRM instead
          raise(signal_number);
          std::_Exit(1);  // not reached
        },
        ::testing::KilledBySignal(signal_number), "");
    EXPECT_TRUE(pty.cooked());
  }
}

// SIGTSTP: the terminal put back, the process stopped; SIGCONT: raw mode again and a repaint
// asked for.
TEST(Signals, StopAndContinue) {
  Pty pty;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);  // a process group of its own, so that the stop is not discarded
    RawMode raw(pty.slave(), pty.slave());
    install_signal_handlers(requests);
    raise(SIGTSTP);
    // Continued.
    const bool ok = is_raw(pty.slave()) && taken(core::kRepaintRequest);
    std::_Exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_TRUE(pty.cooked()) << "a stopped program leaves the terminal as it found it";
  EXPECT_EQ(pty.screen_bytes(), kRestoreBytes);
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "raw mode again and a repaint asked for";
}

// Whatever the program believed about the modes, a continue puts raw mode back: a SIGCONT that
// came while the stop was still on its way leaves the shell's modes in force after fg.
TEST(Signals, ContinueRestoresRawModeWhateverTheShellLeft) {
  Pty pty;
  const termios cooked = pty.modes();
  EXPECT_EXIT(
      {
        RawMode raw(pty.slave(), pty.slave());
        install_signal_handlers(requests);
        raise(SIGCONT);  // continued early: the program's modes are still in force
        tcsetattr(pty.slave(), TCSANOW, &cooked);  // the shell's, after its fg
        raise(SIGCONT);
        std::_Exit(is_raw(pty.slave()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace equalg::platform
