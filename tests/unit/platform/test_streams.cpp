// test_streams.cpp: redirected standard output and input over pipes and devices.
#include "platform/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace equalg::platform {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close_read();
    close_write();
  }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_read() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
  }
  void close_write() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  // What has arrived so far (the write end must be closed, or the bytes already there).
  std::string drain() {
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(FdSink, WritesEveryByte) {
  Pipe out, errors;
  FdSink sink(out.write_end(), errors.write_end());
  EXPECT_EQ(sink.write("x( 1 )= 2 "), std::nullopt);
  EXPECT_EQ(sink.write("\r\n\x8A"), std::nullopt);
  EXPECT_EQ(out.drain(), "x( 1 )= 2 \r\n\x8A");
  EXPECT_EQ(errors.drain(), "");
}

TEST(FdSink, AReaderThatHasGoneStopsTheOutputSilently) {
  signal(SIGPIPE, SIG_IGN);  // as the program runs
  Pipe out, errors;
  out.close_read();
  FdSink sink(out.write_end(), errors.write_end());
  EXPECT_EQ(sink.write("first"), std::nullopt);
  EXPECT_EQ(sink.write("second"), std::nullopt);
  EXPECT_EQ(errors.drain(), "") << "a closed pipe is no error to report";
}

TEST(FdSink, OtherFailuresAreReportedOnce) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Pipe errors;
  FdSink sink(full, errors.write_end());
  EXPECT_EQ(sink.write("first"), std::nullopt) << "the run goes on";
  EXPECT_EQ(sink.write("second"), std::nullopt);
  EXPECT_EQ(errors.drain(), "equalg: standard output: No space left on device\n");
  close(full);
}

TEST(ByteReader, BytesThenTheEndForGood) {
  Pipe in;
  ASSERT_EQ(write(in.write_end(), "a\r\xff", 3), 3);
  in.close_write();
  ByteReader reader(in.read_end());
  int waits = 0;
  auto on_wait = [&] { ++waits; };
  EXPECT_EQ(reader.next(on_wait), 'a');
  EXPECT_EQ(reader.next(on_wait), '\r');
  EXPECT_EQ(reader.next(on_wait), 0xFF) << "bytes above 127 are not negative";
  EXPECT_EQ(reader.next(on_wait), -1);
  EXPECT_EQ(reader.next(on_wait), -1) << "the end stays the end";
  EXPECT_EQ(waits, 0);
}

TEST(ByteReader, AnUnreadableInputEnds) {
  const int dir = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  ByteReader reader(dir);
  EXPECT_EQ(reader.next([] {}), -1) << "read fails with EISDIR";
  close(dir);
}

void on_sigusr1(int) {}

// SIGUSR1 with a handler installed without SA_RESTART, like SIGINT's, while the test runs.
class InterruptingSignal {
 public:
  InterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = on_sigusr1;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &saved_);
  }
  ~InterruptingSignal() { sigaction(SIGUSR1, &saved_, nullptr); }

 private:
  struct sigaction saved_ {};
};

// A signal while the reader waits lets the program look at its requests, and the wait goes
// on: the input has not ended. No periodic check here: only the signal can wake the reader.
TEST(ByteReader, ASignalWhileWaitingCallsOnWait) {
  InterruptingSignal signal;
  Pipe in;
  ByteReader reader(in.read_end(), -1);
  std::atomic<bool> woken{false};
  const pthread_t waiting = pthread_self();
  std::thread sender([&] {
    // Again and again: one sent before the wait began would be handled and gone.
    while (!woken.load()) {
      pthread_kill(waiting, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  int waits = 0;
  const int got = reader.next([&] {
    if (++waits == 1) {
      woken.store(true);
      EXPECT_EQ(write(in.write_end(), "7", 1), 1);
    }
  });
  woken.store(true);  // whatever next gave, the sender stops
  sender.join();
  EXPECT_EQ(got, '7');
  EXPECT_GE(waits, 1);
}

// A signal that came just before the wait began was handled before poll blocked: nothing
// interrupts the wait, so the periodic check must call on_wait to see the request it posted.
TEST(ByteReader, OnWaitRunsWhileNothingComes) {
  Pipe in;
  ByteReader reader(in.read_end());
  int waits = 0;
  const int got = reader.next([&] {
    if (++waits == 1) {
      EXPECT_EQ(write(in.write_end(), "7", 1), 1);
    }
  });
  EXPECT_EQ(got, '7');
  EXPECT_EQ(waits, 1);
}

}  // namespace
}  // namespace equalg::platform
