// pty_fixture.h: a pseudo-terminal for the platform tests: the test plays the terminal on the master
// side; the program's side is the slave, in its default (cooked) modes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace equalg::platform::test_support {

// What RawMode's restore sends to the screen: the scrolling region reset with the cursor kept
// where it was, the default cursor shape, the cursor shown.
inline constexpr std::string_view kRestoreBytes =
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[0 q\x1b[?25h";

// Raw mode as the program sets it.
inline bool is_raw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0 &&
         (t.c_oflag & OPOST) == 0 && (t.c_cflag & CSIZE) == CS8 && t.c_cc[VMIN] == 1 &&
         t.c_cc[VTIME] == 0;
}

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
  }
  ~Pty() {
    close(slave_);
    close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }

  // What the program sent to the terminal, waiting a little for it to cross the pty. Not const:
  // it takes the bytes off the pty.
  std::string screen_bytes() {  // NOLINT(readability-make-member-function-const)
    std::string out;
    std::uint8_t buffer[256];
    int n;
    while ((n = read_some(master_, buffer, sizeof buffer, 100)) > 0) {
      out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
  }
  termios modes() const {
    termios t{};
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
  }
  bool cooked() const {
    const termios t = modes();
    return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace equalg::platform::test_support
