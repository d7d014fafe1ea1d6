// The status text of a long search, what it leaves out when the row is short, the ticker that
// asks for it only while a search runs, and the display that draws it.
#include "runctl/search_status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status_line.h"
#include "runctl/status_display.h"
#include "support/manual_clock.h"

namespace equalg::runctl {
namespace {

core::SolveState searching(double pair_number, double degree, double start_r, double start_s,
                           double tol_exp) {
  core::SolveState st;
  st.pair_number = pair_number;
  st.degree_entered = degree;
  st.start_r = start_r;
  st.start_s = start_s;
  st.tol_exp = tol_exp;
  return st;
}

TEST(SearchStatus, TextAndWhatIsLeftOutWhenItDoesNotFit) {
  struct Case {
    core::SolveState st;
    double seconds;
    int width;
    std::string_view text;
    std::string_view why;
  };
  const Case cases[] = {
      {searching(-1, 5, -100, -99, -13), 3.7, 80,
       "Fattore 1/2  partenza -100,-99  toll. 1D-13  3 s  Alt+Ctrl+C ferma, Ctrl+C dopo",
       "the first factor of two, on the grid: every part, exactly 80 columns"},
      {searching(-1, 3, 101, 0, 2), 1, 80,
       "Fattore 1/1  fuori griglia 101,0  toll. 1D+02  1 s  Alt+Ctrl+C ferma",
       "the first row past the grid, a loosened tolerance: 81 columns, Ctrl+C's delay goes"},
      {searching(-1, 3, 1799526, 99, -13), 2.4, 80,
       "Fattore 1/1  fuori griglia 1799526,99  toll. 1D-13  2 s  Alt+Ctrl+C ferma",
       "two seconds of (x - 1)(x^2 - 10^20), far past the grid: only Ctrl+C's delay goes"},
      {searching(3, 80, 6900000, -100, -11), 60, 80,
       "Fattore 3/40  fuori griglia 6900000,-100  toll. 1D-11  60 s  Alt+Ctrl+C ferma",
       "the third factor of forty, past the grid"},
      {searching(77, 80, 123456789, -100, 4919), 1000, 80,
       "Fattore 40/40  fuori griglia 123456789,-100  toll. 1D+4919  Alt+Ctrl+C ferma",
       "the last factor after a long while: the seconds go before the tolerance"},
      {searching(77, 80, 123456789, -100, 4919), 1000, 61,
       "Fattore 40/40  fuori griglia 123456789,-100  Alt+Ctrl+C ferma",
       "a row of 61: then the tolerance too"},
      {searching(-1, 3, 3e15, -100, 8.5e9), 9e6, 80,
       "Fattore 1/1  fuori griglia 3.000e+15,-100  toll. 1D+8500000000  Alt+Ctrl+C ferma",
       "a start and an exponent beyond every int: exponent form for the start, digits for both"},
      {searching(-1, 5, -100, -99, -13), 3, 40, "Fattore 1/2  partenza -100,-99  Alt+Ctrl",
       "a row of 40: what must stay is cut to its width"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(search_status(c.st, c.seconds, c.width), c.text);
  }
}

using std::chrono::milliseconds;
using test_support::ManualClock;

// The ticker on a clock moved by hand: each step moves the time, lets the ticker's thread look
// at it, then says whether the status was asked for meanwhile.
TEST(StatusTicker, AsksForTheStatusASecondIntoASearchThenFourTimesASecond) {
  ManualClock clock;
  core::Requests requests;
  StatusTicker ticker(requests, clock);
  ASSERT_TRUE(clock.settle(0)) << "the ticker waits for a search";
  const auto posted_after = [&](milliseconds step) {
    EXPECT_TRUE(clock.advance(step)) << "the ticker did not wait again";
    return requests.take(core::kStatusRequest);
  };
  const auto search_started = [&] {
    const std::uint64_t mark = clock.waits();
    ticker.search_started();
    EXPECT_TRUE(clock.settle(mark));
  };
  EXPECT_FALSE(posted_after(milliseconds(5000))) << "no search yet";
  search_started();
  EXPECT_FALSE(posted_after(milliseconds(999))) << "not in the first second";
  EXPECT_TRUE(posted_after(milliseconds(1))) << "a second into the search";
  EXPECT_FALSE(posted_after(milliseconds(249))) << "not again before a quarter of a second";
  EXPECT_TRUE(posted_after(milliseconds(1)));
  EXPECT_TRUE(posted_after(milliseconds(250)));
  EXPECT_DOUBLE_EQ(ticker.seconds(), 1.5);

  // The next factor's search starts the count again.
  search_started();
  EXPECT_FALSE(posted_after(milliseconds(999))) << "a new search: a new first second";
  EXPECT_TRUE(posted_after(milliseconds(1)));

  const std::uint64_t mark = clock.waits();
  ticker.search_ended();
  ASSERT_TRUE(clock.settle(mark));
  EXPECT_FALSE(posted_after(milliseconds(5000))) << "the search is over";
  EXPECT_FALSE(ticker.searching());
}

// The display on a line of standard error (here a pipe, 80 columns by default: 79 for the
// status): drawn when due at the line's width, with the seconds of the clock; nothing while the
// run is paused, and the line cleared when the search has found its factor.
TEST(SearchStatusDisplay, DrawsWhenDueButNotWhilePausedAndClearsWhenTheSearchEnds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  const auto written = [&fds] {
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  };
  ManualClock clock;
  core::Requests requests;
  const core::SolveState st = searching(-1, 3, -100, -100, -13);
  {
    SearchStatusDisplay display(st, platform::StatusLine(fds[1]), requests, clock);
    ASSERT_TRUE(clock.settle(0));
    display.show();
    EXPECT_EQ(written(), "") << "no search yet";

    const std::uint64_t mark = clock.waits();
    display.searching(true);
    ASSERT_TRUE(clock.settle(mark));
    ASSERT_TRUE(clock.advance(milliseconds(1500)));
    EXPECT_TRUE(requests.take(core::kStatusRequest));
    display.show();
    EXPECT_EQ(written(),
              "\rFattore 1/1  partenza -100,-100  toll. 1D-13  1 s  Alt+Ctrl+C ferma\x1b[K");

    requests.paused.store(true);
    display.show();
    EXPECT_EQ(written(), "") << "a pause freezes the status";
    requests.paused.store(false);

    display.searching(false);
    EXPECT_EQ(written(), "\r\x1b[K");
    display.show();
    EXPECT_EQ(written(), "") << "the search is over";
  }
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace equalg::runctl
