// The certificates of libequalg: solve(certify) adds them and changes nothing else; certify
// takes any roots; the arguments are checked as solve checks them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <new>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "equalg/equalg.h"

namespace {

using Coefficients = std::vector<double>;
using Roots = std::vector<std::complex<double>>;

TEST(Certificates, SolveAddsThemAndChangesNothingElse) {
  const Coefficients a = {1, -1, -1e-20, 1e-20};  // (x - 1)(x^2 - 1e-20)
  equalg::SolveOptions plain;
  plain.transcript = true;
  equalg::SolveOptions certified = plain;
  certified.certify = true;
  const equalg::Solution s = equalg::solve(a, plain);
  const equalg::Solution c = equalg::solve(a, certified);
  EXPECT_TRUE(s.certificates.empty());
  ASSERT_EQ(c.certificates.size(), 3u);
  ASSERT_EQ(c.roots.size(), s.roots.size());
  for (std::size_t k = 0; k < s.roots.size(); ++k) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c.roots[k].real()),
              std::bit_cast<std::uint64_t>(s.roots[k].real()));
  }
  EXPECT_EQ(c.transcript, s.transcript);
  // The two small roots are written as +-2.06e-8: two hundred times their true size.
  const std::vector<equalg::RootCertificate> direct = equalg::certify(a, c.roots);
  for (std::size_t k = 0; k < 3; ++k) {
    const equalg::RootCertificate& r = c.certificates[k];
    EXPECT_EQ(r.error, direct[k].error);
    EXPECT_EQ(r.cluster, 1);
    if (std::abs(c.roots[k]) < 1e-6) {
      EXPECT_GT(r.relative_error, 100.0);
      EXPECT_NEAR(std::abs(r.true_root), 1e-10, 1e-15);
      EXPECT_GE(r.error, std::abs(c.roots[k]) - 1.0000001e-10);
    } else {
      EXPECT_LT(r.relative_error, 1e-14);
    }
  }
}

TEST(Certificates, ArgumentsAreCheckedAsSolveChecksThem) {
  const Roots two = {1, 2};
  EXPECT_THROW(equalg::certify(Coefficients{1, -1}, Roots{1}), std::invalid_argument);
  EXPECT_THROW(equalg::certify(Coefficients{0, 1, 2}, two), std::invalid_argument);
  EXPECT_THROW(equalg::certify(Coefficients{1, std::numeric_limits<double>::quiet_NaN(), 2}, two),
               std::invalid_argument);
  EXPECT_THROW(equalg::certify(Coefficients{1, -3, 2}, Roots{1, 2, 3}), std::invalid_argument);
  EXPECT_NO_THROW(equalg::certify(Coefficients{1, -3, 2}, Roots{2, 1}));
}

// The address space the process has now, in bytes (from /proc/self/statm).
std::size_t address_space() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Certifies (x - 1)^40 at 40 points (the rounds up to 2048 bits) with room bytes of address
// space left: 0 when it certified or threw std::bad_alloc as it should, another status when
// not. Without the room asked for first, Arb ends the process (SIGABRT) with no room left.
int certify_within(std::size_t room) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = address_space() + room;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  try {
    Coefficients a = {1};
    for (int k = 0; k < 40; ++k) {  // (x - 1)^40, exactly: a root of multiplicity 40
      a.push_back(0);
      for (std::size_t i = a.size() - 1; i > 0; --i) a[i] -= a[i - 1];
    }
    return equalg::certify(a, Roots(40, 1.001)).size() == 40 ? 0 : 4;
  } catch (const std::bad_alloc&) {
    return room < (std::size_t{8} << 20) ? 0 : 5;  // the room asked for first is 8 MB
  }
}

// Arb ends its process when an allocation fails; libequalg must not end its host's. Under an
// address-space limit that leaves no room, or one megabyte, the certification throws
// std::bad_alloc instead; with 64 megabytes it certifies.
TEST(Certificates, ShortMemoryIsAnExceptionNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory makes an address-space limit meaningless";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers' shadow memory makes an address-space limit meaningless";
#endif
#endif
  for (const std::size_t room : {std::size_t{0}, std::size_t{1} << 20, std::size_t{64} << 20}) {
    EXPECT_EXIT(std::_Exit(certify_within(room)), ::testing::ExitedWithCode(0), "")
        << "room of " << (room >> 20) << " MB";
  }
}

}  // namespace
