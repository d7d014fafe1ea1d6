// The certificates of libequalg: solve(certify) adds them and changes nothing else; certify
// takes any roots; the arguments are checked as solve checks them.
#include <gtest/gtest.h>

#include <bit>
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

}  // namespace
