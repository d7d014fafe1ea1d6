// test_printer.cpp: the printer opened at the first byte, and its failures sorted into faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "core/fault.h"

namespace equalg::platform {
namespace {

constexpr core::FaultCode kDeviceTimeout = core::FaultCode::kDeviceTimeout;
constexpr core::FaultCode kDeviceFault = core::FaultCode::kDeviceFault;
constexpr core::FaultCode kOutOfPaper = core::FaultCode::kOutOfPaper;
constexpr core::FaultCode kDeviceIoError = core::FaultCode::kDeviceIoError;
constexpr core::FaultCode kDeviceUnavailable = core::FaultCode::kDeviceUnavailable;

// A fresh directory for the test's files, removed with what is in it.
class Scratch {
 public:
  Scratch() {
    std::string pattern = ::testing::TempDir() + "printer-XXXXXX";
    dir_ = mkdtemp(pattern.data());
  }
  ~Scratch() {
    for (const auto& name : names_) unlink(name.c_str());
    rmdir(dir_.c_str());
  }
  std::string file(const std::string& name) {
    names_.push_back(dir_ + "/" + name);
    return names_.back();
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::vector<std::string> names_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(PrinterDevice, AppendsToAFileCreatedAtTheFirstByte) {
  Scratch scratch;
  const std::string path = scratch.file("print.txt");
  PrinterDevice printer(path);
  EXPECT_FALSE(exists(path)) << "nothing is opened before the echo prints";
  EXPECT_EQ(printer.write(""), std::nullopt);
  EXPECT_FALSE(exists(path)) << "an empty write opens nothing";
  EXPECT_EQ(printer.write("a(\x8A 1 )"), std::nullopt);
  EXPECT_EQ(printer.write("\r\n"), std::nullopt);
  EXPECT_EQ(contents(path), "a(\x8A 1 )\r\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u) << "readable and writable by its owner";
}

TEST(PrinterDevice, KeepsWhatTheFileHeld) {
  Scratch scratch;
  const std::string path = scratch.file("print.txt");
  std::ofstream(path) << "earlier run\r\n";
  PrinterDevice printer(path);
  EXPECT_EQ(printer.write("next run"), std::nullopt);
  EXPECT_EQ(contents(path), "earlier run\r\nnext run");
}

TEST(PrinterDevice, FailuresBecomeMessageNumbers) {
  Scratch scratch;
  struct Case {
    std::string path;
    core::FaultCode fault;
    const char* why;
  };
  const Case cases[] = {
      {scratch.dir() + "/missing/print.txt", kDeviceUnavailable, "a directory that is not there"},
      {scratch.dir(), kDeviceUnavailable, "a directory is no printer"},
      {"/dev/full", kOutOfPaper, "a device with no room left"},
      // Run as root, creating would make a regular file of the missing printer.
      {"/dev/equalg-no-such-printer", kDeviceUnavailable, "a device that is not there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PrinterDevice printer(c.path);
    EXPECT_EQ(printer.write("x"), c.fault);
  }
  EXPECT_FALSE(exists("/dev/equalg-no-such-printer")) << "no file is made in /dev";
}

// A printer that is not there is never made a file on the devices' file system, however the
// path leads there: another spelling of /dev, a link to /dev, a link to a name in /dev.
TEST(PrinterDevice, NoFileIsMadeAmongTheDevices) {
  Scratch scratch;
  const std::string dev_link = scratch.file("devices");
  const std::string name_link = scratch.file("printer-link");
  ASSERT_EQ(symlink("/dev", dev_link.c_str()), 0);
  ASSERT_EQ(symlink("/dev/equalg-no-such-printer", name_link.c_str()), 0);
  const std::string paths[] = {"//dev/equalg-no-such-printer", "/dev/./equalg-no-such-printer",
                               dev_link + "/equalg-no-such-printer", name_link};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    PrinterDevice printer(path);
    EXPECT_EQ(printer.write("x"), kDeviceUnavailable);
    EXPECT_FALSE(exists("/dev/equalg-no-such-printer"));
    unlink("/dev/equalg-no-such-printer");  // for the next path, had one made it
  }
  // A link to a new file elsewhere makes that file, whether it names the file whole or from
  // the link's own directory.
  const std::string outside = scratch.file("elsewhere.txt");
  const std::string outside_link = scratch.file("elsewhere-link");
  const std::string relative_link = scratch.file("relative-link");
  ASSERT_EQ(symlink(outside.c_str(), outside_link.c_str()), 0);
  ASSERT_EQ(symlink("elsewhere.txt", relative_link.c_str()), 0);
  for (const auto& link : {outside_link, relative_link}) {
    SCOPED_TRACE(link);
    unlink(outside.c_str());
    PrinterDevice printer(link);
    EXPECT_EQ(printer.write("x"), std::nullopt);
    EXPECT_EQ(contents(outside), "x");
  }
}

TEST(PrinterDevice, AReaderThatHasGoneIsAnIoError) {
  signal(SIGPIPE, SIG_IGN);  // as the program runs
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  PrinterDevice printer("/proc/self/fd/" + std::to_string(fds[1]));
  EXPECT_EQ(printer.write("x"), kDeviceIoError);
  close(fds[1]);
}

// A printer that never takes a byte: neither the open nor the write blocks, the wait calls
// back every short while, and it ends in "Device timeout".
TEST(PrinterDevice, AStalledPrinterTimesOut) {
  Scratch scratch;
  const std::string fifo = scratch.file("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int waits = 0;
  const auto counted = [&waits] {
    ++waits;
    return true;
  };
  {
    PrinterDevice printer(fifo, counted, 200);
    EXPECT_EQ(printer.write("x"), kDeviceTimeout) << "no reader: the open";
  }
  EXPECT_GT(waits, 0);
  const int holder = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // a reader that reads nothing
  ASSERT_GE(holder, 0);
  const std::string full(1 << 20, 'x');
  while (::write(holder, full.data(), full.size()) > 0) {
  }
  waits = 0;
  PrinterDevice printer(fifo, counted, 200);
  EXPECT_EQ(printer.write("x"), kDeviceTimeout) << "a full FIFO: the write";
  EXPECT_GT(waits, 0);
  close(holder);
}

// The echo switched off while the printer keeps the program waiting: on_wait says so, and the
// wait ends there without a fault, in the open (no reader) and in the write (a full FIFO),
// long before the timeout. A printer not opened then is opened at the next write.
TEST(PrinterDevice, AWaitGivenUpEndsWithoutAFault) {
  Scratch scratch;
  const std::string fifo = scratch.file("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  constexpr int kLongTimeoutMs = 60'000;  // a wait that ran to it would hang the test
  int waits = 0;
  const auto echo_off_at_third_wait = [&waits] { return ++waits < 3; };
  {
    PrinterDevice printer(fifo, echo_off_at_third_wait, kLongTimeoutMs);
    EXPECT_EQ(printer.write("x"), std::nullopt) << "no reader: the open";
    EXPECT_EQ(waits, 3);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(printer.write("y"), std::nullopt) << "opened now";
    char got = 0;
    EXPECT_EQ(read(reader, &got, 1), 1);
    EXPECT_EQ(got, 'y');
    close(reader);
  }
  const int holder = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // a reader that reads nothing
  ASSERT_GE(holder, 0);
  const std::string full(1 << 20, 'x');
  while (::write(holder, full.data(), full.size()) > 0) {
  }
  waits = 0;
  PrinterDevice printer(fifo, echo_off_at_third_wait, kLongTimeoutMs);
  EXPECT_EQ(printer.write("x"), std::nullopt) << "a full FIFO: the write";
  EXPECT_EQ(waits, 3);
  close(holder);
}

TEST(PrinterDevice, WriteErrorsSortedByDevice) {
  Scratch scratch;
  const std::string path = scratch.file("plain");
  const int file = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  const int device = open("/dev/null", O_WRONLY);
  ASSERT_GE(file, 0);
  ASSERT_GE(device, 0);
  struct Case {
    int fd;
    int error;
    core::FaultCode fault;
    const char* why;
  };
  const Case cases[] = {
      {device, ENOSPC, kOutOfPaper, "no room on a character device: out of paper"},
      {file, ENOSPC, kDeviceIoError, "a full disk is no paper trouble"},
      {device, ETIMEDOUT, kDeviceTimeout, "a printer that does not answer"},
      {device, EAGAIN, kDeviceTimeout, "a printer that is not ready"},
      {device, EIO, kDeviceFault, "the device reports a fault"},
      {file, EIO, kDeviceFault, "also on a file"},
      {device, EPIPE, kDeviceIoError, "anything else"},
      {file, EBADF, kDeviceIoError, "anything else"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(write_fault(c.fd, c.error), c.fault);
  }
  close(file);
  close(device);
}

TEST(PrinterDevice, PathFromTheEnvironment) {
  const char* saved = std::getenv("EQUALG_PRINTER");
  const std::string kept = saved != nullptr ? saved : "";
  unsetenv("EQUALG_PRINTER");
  EXPECT_EQ(printer_path(), "/dev/lp0");
  setenv("EQUALG_PRINTER", "", 1);
  EXPECT_EQ(printer_path(), "/dev/lp0") << "empty counts as unset";
  setenv("EQUALG_PRINTER", "/tmp/print.txt", 1);
  EXPECT_EQ(printer_path(), "/tmp/print.txt");
  if (saved != nullptr) {
    setenv("EQUALG_PRINTER", kept.c_str(), 1);
  } else {
    unsetenv("EQUALG_PRINTER");
  }
}

}  // namespace
}  // namespace equalg::platform
