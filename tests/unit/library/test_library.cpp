// libequalg through its public header only: faults as exceptions, the bounds of a solve, and
// solves on several threads at once (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <fpu_control.h>
#include <sys/mman.h>

#include <atomic>
#include <bit>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "equalg/equalg.h"

namespace {

using Coefficients = std::vector<double>;
using Clock = std::chrono::steady_clock;

equalg::SolveOptions with_transcript() {
  equalg::SolveOptions options;
  options.transcript = true;
  return options;
}

// Bit for bit: roots, residuals and the searches' counts.
void expect_same(const equalg::Solution& got, const equalg::Solution& want) {
  ASSERT_EQ(got.roots.size(), want.roots.size());
  for (std::size_t i = 0; i < got.roots.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.roots[i].real()),
              std::bit_cast<std::uint64_t>(want.roots[i].real())) << "root " << i + 1;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.roots[i].imag()),
              std::bit_cast<std::uint64_t>(want.roots[i].imag())) << "root " << i + 1;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.residuals[i].real()),
              std::bit_cast<std::uint64_t>(want.residuals[i].real())) << "residual " << i + 1;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.residuals[i].imag()),
              std::bit_cast<std::uint64_t>(want.residuals[i].imag())) << "residual " << i + 1;
  }
  ASSERT_EQ(got.factors.size(), want.factors.size());
  for (std::size_t i = 0; i < got.factors.size(); ++i) {
    EXPECT_EQ(got.factors[i].iterations, want.factors[i].iterations);
    EXPECT_EQ(got.factors[i].tolerance_exponent, want.factors[i].tolerance_exponent);
  }
  EXPECT_EQ(got.transcript, want.transcript);
}

TEST(Library, RootsAndLinesOfAQuadratic) {
  const Coefficients a = {2, 3, 1};  // 2x^2 + 3x + 1 = (2x + 1)(x + 1)
  const equalg::Solution s = equalg::solve(a, {.transcript = true, .seconds = 0.5f});
  ASSERT_EQ(s.roots.size(), 2u);
  EXPECT_EQ(s.roots[0], std::complex<double>(-0.5, 0));
  EXPECT_EQ(s.roots[1], std::complex<double>(-1, 0));
  ASSERT_EQ(s.factors.size(), 1u);
  EXPECT_EQ(s.factors[0].tolerance_exponent, -13);
  EXPECT_EQ(s.transcript,
            std::string(70, '-') +
                "\r\n\r\nI VALORI TROVATI PER LE 2 RADICI DELL'EQUAZIONE SONO:\r\n\r\n"
                "x( 1 )=-.5 \r\nx( 2 )=-1 \r\n\r\n\r\n"
                "----------- VERIFICA (Tramite l'algoritmo di HORNER)------------------\r\n\r\n"
                "VALORE di P (x( 1 )): 0 \r\nVALORE di P (x( 2 )): 0 \r\n"
                "\r\ntempo impiegato: .5 secondi\r\n");
}

TEST(Library, RefusesWhatTheDialogueRefuses) {
  const Coefficients cases[] = {
      {1, 2},                               // degree 1
      Coefficients(82, 1.0),                // degree 81
      {0, 1, 2},                            // a(1) = 0
      {-0.0, 1, 2},                         // a(1) = -0
      {1, std::numeric_limits<double>::infinity(), 2},
  };
  for (const auto& a : cases) {
    SCOPED_TRACE(a.size());
    EXPECT_THROW(equalg::solve(a), std::invalid_argument);
  }
  EXPECT_THROW(equalg::solve(Coefficients{2, 3, 1},
                             {.seconds = std::numeric_limits<float>::infinity()}),
               std::invalid_argument);
}

// Sizes outside 3 .. 81, also those that an int would take for one inside it, refused before
// any coefficient is read: the span lies over memory that cannot be read at all.
TEST(Library, RefusesEverySizeOutsideTheDegrees) {
  constexpr std::size_t k2To32 = std::size_t{1} << 32;
  constexpr std::size_t kLargest = k2To32 + 81;
  void* const unreadable = mmap(nullptr, kLargest * sizeof(double), PROT_NONE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (unreadable == MAP_FAILED) GTEST_SKIP() << "no room for a 32 GiB mapping";
  const auto* const a = static_cast<const double*>(unreadable);
  const std::size_t sizes[] = {
      0, 2, 82,
      (std::size_t{1} << 31) + 3,  // negative as an int
      k2To32 + 3,                  // 3 as an int
      kLargest,                    // 81 as an int
  };
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    EXPECT_THROW(equalg::solve(std::span<const double>(a, size)), std::invalid_argument);
  }
  munmap(unreadable, kLargest * sizeof(double));
}

// The fault of the search at its numbered line; the next solve in the process is right.
TEST(Library, FaultThenTheNextSolveIsRight) {
  const Coefficients overflow = {1e307, 1, 1};
  const Coefficients good = {2, 3, 1};
  const equalg::Solution before = equalg::solve(good, with_transcript());
  try {
    equalg::solve(overflow, with_transcript());
    FAIL() << "no fault";
  } catch (const equalg::Fault& fault) {
    EXPECT_EQ(fault.code(), 6);
    EXPECT_EQ(fault.text(), "Overflow");
    EXPECT_EQ(fault.line(), 110);
  }
  expect_same(equalg::solve(good, with_transcript()), before);
}

// (x - 1)(x - 2) ... (x - 20): a search of minutes, its iterations one after another (no
// sweep of the grid, which the vector filter makes short).
const Coefficients kLongSearch = [] {
  Coefficients p{1};
  for (int k = 1; k <= 20; ++k) {
    Coefficients times(p.size() + 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      times[i] += p[i];
      times[i + 1] -= p[i] * k;
    }
    p = times;
  }
  return p;
}();

TEST(Library, DeadlineEndsALongSearch) {
  const equalg::Solution before = equalg::solve(Coefficients{2, 3, 1}, with_transcript());
  const auto start = Clock::now();
  equalg::SolveOptions options;
  options.deadline = start + std::chrono::milliseconds(50);
  EXPECT_THROW(equalg::solve(kLongSearch, options), equalg::Cancelled);
  // Not a timing assertion: only that the solve was cut short rather than completed.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  expect_same(equalg::solve(Coefficients{2, 3, 1}, with_transcript()), before);
}

// Each deadline and what it gives: the time point's last value is no limit (the callback ends
// the search); one already passed ends every solve before its first step, even a quadratic
// that would end before the first poll, and never calls the callback.
TEST(Library, DeadlinesTable) {
  using Deadline = Clock::time_point (*)();
  struct DeadlineCase {
    Deadline deadline;  // read at each solve
    bool limits;        // the endless search ends by the deadline, not by the callback
    bool passed;        // every solve ends at once
    const char* why;
  };
  const DeadlineCase cases[] = {
      {[] { return Clock::time_point::max(); }, false, false, "the clock's end: no limit"},
      {[] { return Clock::now() + std::chrono::milliseconds(50); }, true, false, "50 ms on"},
      {[] { return Clock::now(); }, true, true, "now"},
      {[] { return Clock::now() - std::chrono::seconds(1); }, true, true, "a second ago"},
      {[] { return Clock::time_point::min(); }, true, true, "the clock's beginning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto start = Clock::now();
    int calls = 0;
    equalg::SolveOptions options;
    options.deadline = c.deadline();
    options.cancel = [&] {
      ++calls;
      return Clock::now() - start > std::chrono::milliseconds(200);
    };
    try {
      equalg::solve(kLongSearch, options);
      ADD_FAILURE() << "the endless search ended";
    } catch (const equalg::Cancelled& cancelled) {
      EXPECT_EQ(std::string_view(cancelled.what()), c.limits
                                                        ? "equalg: the solve's deadline has passed"
                                                        : "equalg: the solve was cancelled");
    }
    if (c.passed) {
      EXPECT_EQ(calls, 0);
    }
    options.cancel = [] { return false; };
    for (int round = 0; round < 50; ++round) {
      options.deadline = c.deadline();
      if (c.passed) {
        EXPECT_THROW(equalg::solve(Coefficients{1, -3, 2}, options), equalg::Cancelled);
      } else {
        EXPECT_EQ(equalg::solve(Coefficients{1, -3, 2}, options).roots.size(), 2u);
      }
    }
  }
}

TEST(Library, CancelCallbackAndItsOwnException) {
  std::atomic<int> polls{0};
  equalg::SolveOptions options;
  options.cancel = [&] { return ++polls >= 3; };
  EXPECT_THROW(equalg::solve(kLongSearch, options), equalg::Cancelled);
  EXPECT_EQ(polls.load(), 3);
  struct Stop {};
  options.cancel = []() -> bool { throw Stop{}; };
  EXPECT_THROW(equalg::solve(kLongSearch, options), Stop);
}

// Two threads solving at once give what one thread gives alone.
TEST(Library, TwoThreadsAtOnce) {
  const std::vector<Coefficients> equations = {
      {1, -6, 11, -6}, {1, 0, 0, 0, 0, -1}, {3, 1, 4, 1, 5, 9, 2, 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  std::vector<equalg::Solution> serial;
  serial.reserve(equations.size());
  for (const auto& a : equations) serial.push_back(equalg::solve(a, with_transcript()));

  std::vector<equalg::Solution> got[2];
  auto work = [&](int which) {
    for (int round = 0; round < 20; ++round) {
      for (const auto& a : equations) {
        equalg::SolveOptions options = with_transcript();
        options.cancel = [] { return false; };  // the ticker too
        got[which].push_back(equalg::solve(a, options));
      }
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();
  for (const auto& results : got) {
    ASSERT_EQ(results.size(), 20 * equations.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      expect_same(results[i], serial[i % equations.size()]);
    }
  }
}

// A caller that rounds otherwise, or runs the x87 with 53-bit significands, gets the same
// bits, and its own environment back.
TEST(Library, CallersFloatEnvironmentChangesNothing) {
  const Coefficients a = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  const equalg::Solution want = equalg::solve(a, with_transcript());
  struct EnvCase {
    int rounding;
    bool double_precision;
    const char* why;
  };
  const EnvCase cases[] = {{FE_UPWARD, false, "rounding upward"},
                           {FE_TOWARDZERO, false, "rounding toward zero"},
                           {FE_TONEAREST, true, "x87 significands of 53 bits"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fpu_control_t saved_cw;
    _FPU_GETCW(saved_cw);
    std::fesetround(c.rounding);
    if (c.double_precision) {
      fpu_control_t cw = (saved_cw & ~_FPU_EXTENDED) | _FPU_DOUBLE;
      _FPU_SETCW(cw);
    }
    const equalg::Solution got = equalg::solve(a, with_transcript());
    const std::string text = equalg::format_number(1.0 / 3.0);
    fpu_control_t after;
    _FPU_GETCW(after);
    const int rounding_after = std::fegetround();
    _FPU_SETCW(saved_cw);
    std::fesetround(FE_TONEAREST);
    expect_same(got, want);
    EXPECT_EQ(text, " .3333333333333333 ");
    EXPECT_EQ(rounding_after, c.rounding);
    EXPECT_EQ(after & _FPU_EXTENDED, c.double_precision ? _FPU_DOUBLE : (saved_cw & _FPU_EXTENDED));
  }
}

std::vector<std::string> lines_of(const std::string& transcript) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = transcript.find("\r\n", from)) != std::string::npos;
       from = end + 2) {
    lines.push_back(transcript.substr(from, end - from));
  }
  return lines;
}

// The line a value is written on: before, then re alone when that is the line, else with
// its imaginary part in the form given.
void expect_written(const std::string& line, const std::string& before, std::complex<double> v,
                    std::string_view plus, std::string_view minus, bool minus_by_sign_bit) {
  const std::string real_form = before + equalg::format_number(v.real());
  if (line == real_form) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v.imag()), 0u) << line << ": written with no i part";
    return;
  }
  const bool below = minus_by_sign_bit ? std::signbit(v.imag()) : v.imag() < 0;
  EXPECT_EQ(line, real_form + std::string(below ? minus : plus) +
                      equalg::format_number(std::fabs(v.imag())));
}

// The values a solve returns are those its lines write: each root and each residual in the
// program's number text gives its line of the transcript, the signs of the imaginary parts
// included (a pair's second line writes - i and the magnitude; a residual writes - i |Q| for
// Q < 0 and + i for Q = -0).
TEST(Library, ValuesAreThoseTheLinesWrite) {
  const Coefficients cases[] = {
      {1, -2, 5},                    // 1 + 2i, 1 - 2i
      {1, -2, 1},                    // a double root: a pair with imaginary parts +0 and -0
      {1, 0, 1},                     // +-i, Q = -0 at -i
      {1, 0, 0, 0, 0, -1},           // two pairs and the last root of an odd degree
      {3, 1, 4, 1, 5, 9, 2, 6, 5, 3},
      {1, -6, 11, -6},               // real roots only
  };
  for (const auto& a : cases) {
    const equalg::Solution s = equalg::solve(a, with_transcript());
    const std::vector<std::string> lines = lines_of(s.transcript);
    const std::size_t n = a.size() - 1;
    SCOPED_TRACE(::testing::Message() << "degree " << n);
    ASSERT_EQ(s.roots.size(), n);
    ASSERT_EQ(s.residuals.size(), n);
    ASSERT_EQ(lines.size(), 4 + n + 4 + n);  // the heading, the roots, the verification
    for (std::size_t k = 1; k <= n; ++k) {
      const std::string number = equalg::format_number(static_cast<double>(k));
      expect_written(lines[3 + k], "x(" + number + ")=", s.roots[k - 1], "+ i", "- i", true);
      expect_written(lines[7 + n + k], "VALORE di P (x(" + number + ")):", s.residuals[k - 1],
                     " + i", " - i", false);
    }
  }
}

TEST(Library, NumberTextAndField) {
  EXPECT_EQ(equalg::format_number(-0.5), "-.5 ");
  EXPECT_EQ(equalg::format_number(1e16), " 1D+16 ");
  EXPECT_THROW(equalg::format_number(std::numeric_limits<double>::quiet_NaN()),
               std::invalid_argument);
  const equalg::ParsedNumber hex = equalg::parse_number("&HFFFF");
  EXPECT_EQ(hex.status, equalg::NumberStatus::kAccepted);
  EXPECT_EQ(hex.value, -1);
  EXPECT_EQ(equalg::parse_number("1E309").status, equalg::NumberStatus::kOverflow);
  EXPECT_EQ(equalg::parse_number("1,2").status, equalg::NumberStatus::kRedoFromStart);
}

}  // namespace
