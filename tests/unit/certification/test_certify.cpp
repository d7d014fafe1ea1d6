// Certified error bounds of given roots: every bound at least the true error and within a
// hair of it, clusters counted, the match one to one, and the argument checks.
//
// The given roots of the rows marked "printed" are the program's own roots of those
// coefficients (equalg::solve), as %.17g writes them. The true roots are exact where the
// polynomial of the binary64 coefficients factors exactly: x^3 - 3x + 2 = (x - 1)^2 (x + 2);
// x^3 - x^2 - c x + c = (x - 1)(x^2 - c) for c = 1e-20 rounded to binary64, whose roots
// +-sqrt(c) are 1e-10 to a relative 6e-17; (x - 1)^4; x^2 + 1; x^3 - x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "certification/certify.h"
#include "certification/matching.h"

namespace equalg::certification {
namespace {

using Roots = std::vector<std::complex<double>>;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Expected {
  double true_error;  // |given - its true root|, for the match that pairs them
  int cluster;
};

struct BoundCase {
  std::vector<double> coefficients;
  Roots roots;
  std::vector<Expected> expected;
  std::string_view why;
};

// Sound (never below the true error) and tight (within 2^-9 of it, or below 1e-25 where the
// given root is exact).
void expect_bounds(const BoundCase& c) {
  SCOPED_TRACE(c.why);
  const Certification got = certify_roots(c.coefficients, c.roots);
  ASSERT_EQ(got.roots.size(), c.expected.size());
  for (std::size_t k = 0; k < c.expected.size(); ++k) {
    SCOPED_TRACE("root " + std::to_string(k + 1));
    const RootBound& r = got.roots[k];
    const double truth = c.expected[k].true_error;
    EXPECT_GE(r.error, truth * (1 - 1e-12));
    EXPECT_LE(r.error, truth * (1 + 0x1p-9) + 1e-25);
    EXPECT_EQ(r.cluster, c.expected[k].cluster);
    // The disc holds the true root: the given one is at most radius + error from its centre.
    EXPECT_LE(std::abs(c.roots[k] - r.centre), r.radius + r.error);
  }
}

TEST(Certify, BoundsAreTrueAndTight) {
  const BoundCase cases[] = {
      {{1, -5, 6}, {2, 3}, {{0, 1}, {0, 1}}, "exact roots: bounds of the discs alone"},
      {{1, -5, 6}, {3, 2}, {{0, 1}, {0, 1}}, "the match does not depend on the order given"},
      {{1, 0, 1}, {{0, 1}, {0, -1}}, {{0, 1}, {0, 1}}, "an exact complex pair"},
      {{1, 0, -1, 0}, {0, 1, -1}, {{0, 1}, {0, 1}, {0, 1}}, "a root at 0, a(n+1) = 0"},
      {{1, -1, -1e-20, 1e-20},
       {2.0600669854584333e-08, -2.0600671408524548e-08, 1.0000000000000016},
       {{2.0600669854584333e-08 - 1e-10, 1},
        {2.0600671408524548e-08 - 1e-10, 1},
        {0x1.0000000000007p0 - 1, 1}},
       "printed: roots 1 and +-1e-10, the small ones off by 2e-8"},
      {{1, 0, -3, 2},
       {0.99999999986064103, -2, 1.000000000139359},
       {{1 - 0.99999999986064103, 2}, {0, 1}, {1.000000000139359 - 1, 2}},
       "printed: (x - 1)^2 (x + 2), the double root a cluster of two"},
      {{1, -2, 1}, {1, 1}, {{0, 2}, {0, 2}}, "an exact double root given exactly"},
      {{1, -4, 6, -4, 1},
       {{0.99999999943469842, 3.4607638096609753e-05},
        {0.99999999943469842, -3.4607638096609753e-05},
        1.0000346082034091,
        0.999965392927194},
       {{std::abs(std::complex<double>(0.99999999943469842 - 1, 3.4607638096609753e-05)), 4},
        {std::abs(std::complex<double>(0.99999999943469842 - 1, 3.4607638096609753e-05)), 4},
        {1.0000346082034091 - 1, 4},
        {1 - 0.999965392927194, 4}},
       "printed: (x - 1)^4, one cluster of four"},
      {{1, 0, -1}, {5, 7}, {{4, 1}, {8, 1}}, "roots far off: each still matched to one of its own"},
      {{1, -3, 2}, {2.5}, {{0.5, 1}}, "fewer roots than the degree: matched to the nearest"},
      {{1, -3, 2}, {1.5, 1.75}, {{0.5, 1}, {0.25, 1}},
       "two given roots nearest the same true one: the one of least product of bounds"},
  };
  for (const BoundCase& c : cases) expect_bounds(c);
}

TEST(Certify, RelativeBoundsAndClusterIndices) {
  const Certification c =
      certify_roots(std::vector<double>{1, -1, -1e-20, 1e-20},
                    Roots{2.0600669854584333e-08, -2.0600671408524548e-08, 1.0000000000000016});
  // A small root off by 2e-8 is off by about 205 times its own size.
  EXPECT_NEAR(c.roots[0].relative_error, 205.0, 0.5);
  EXPECT_NEAR(c.roots[0].scaled_error, c.roots[0].error, 1e-30);
  EXPECT_LT(c.roots[2].relative_error, 2e-15);
  EXPECT_EQ(c.roots[0].cluster_index, 0);
  EXPECT_EQ(c.roots[1].cluster_index, 1);
  EXPECT_EQ(c.roots[2].cluster_index, 2);
  EXPECT_TRUE(c.tight);

  const Certification zero = certify_roots(std::vector<double>{1, 0, -1, 0}, Roots{0, 1, -1});
  EXPECT_EQ(zero.roots[0].relative_error, kInf) << "the true root is 0";
  EXPECT_EQ(zero.roots[0].error, 0);

  const Certification pair = certify_roots(std::vector<double>{1, 0, -3, 2},
                                           Roots{0.99999999986064103, -2, 1.000000000139359});
  EXPECT_EQ(pair.roots[0].cluster_index, pair.roots[2].cluster_index);
  EXPECT_NE(pair.roots[0].cluster_index, pair.roots[1].cluster_index);
}

TEST(Certify, TextsAreTakenAtTheirDecimalValue) {
  // sqrt(2) = 1.41421356237309504880168872...: the text is 4.88e-17 from it, the binary64
  // nearest the text (1.41421356237309492343...) 1.25e-16.
  const std::vector<double> two = {1, 0, -2};
  const RootText texts[] = {{" 1.414213562373095 ", "", false}, {"-1.414213562373095 ", "", false}};
  const Certification c = certify_root_texts(two, texts);
  for (const RootBound& r : c.roots) {
    EXPECT_GE(r.error, 4.880168872e-17);
    EXPECT_LE(r.error, 4.880168873e-17 * (1 + 0x1p-9));
  }
  // The forms the program writes: no 0 before the point, D for the exponent, the imaginary
  // part's magnitude with its sign apart.
  const RootText halves[] = {{"-.5 ", "", false}, {"-1 ", "", false}};
  const Certification h = certify_root_texts(std::vector<double>{2, 3, 1}, halves);
  EXPECT_LT(h.roots[0].error, 1e-25);
  EXPECT_LT(h.roots[1].error, 1e-25);
  const RootText large[] = {{" 1D+16 ", "", false}, {" 2 ", "", false}};  // (x - 10^16)(x - 2)
  const Certification d = certify_root_texts(std::vector<double>{1, -1e16 - 2, 2e16}, large);
  EXPECT_LT(d.roots[0].error, 1e-9);
  EXPECT_LT(d.roots[1].error, 1e-25);
  const RootText pair[] = {{" 0 ", " 1 ", false}, {" 0 ", " 1 ", true}};
  const Certification i = certify_root_texts(std::vector<double>{1, 0, 1}, pair);
  EXPECT_EQ(i.roots[0].error, 0);
  EXPECT_EQ(i.roots[1].error, 0);
  EXPECT_NEAR(i.roots[1].centre.imag(), -1, 1e-30);
}

TEST(Certify, RefusesWhatIsNoEquation) {
  const Roots two = {1, 2};
  EXPECT_THROW(certify_roots(std::vector<double>{1}, Roots{}), std::invalid_argument);
  EXPECT_THROW(certify_roots(std::vector<double>(82, 1.0), Roots(81)), std::invalid_argument);
  EXPECT_THROW(certify_roots(std::vector<double>{0, 1, 2}, two), std::invalid_argument);
  EXPECT_THROW(certify_roots(std::vector<double>{1, kInf, 2}, two), std::invalid_argument);
  EXPECT_THROW(certify_roots(std::vector<double>{1, 3, 2}, Roots{1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(certify_roots(std::vector<double>{1, 3, 2}, Roots{1, {0, kInf}}),
               std::invalid_argument);
  const RootText bad[] = {{" 1 ", "", false}, {" 1,5 ", "", false}};
  EXPECT_THROW(certify_root_texts(std::vector<double>{1, 3, 2}, bad), std::invalid_argument);
}

// The least-cost assignment against every permutation of small matrices.
TEST(Matching, LeastCostOverEveryPermutation) {
  std::mt19937 random(24);
  std::uniform_real_distribution<double> cost(-50, 50);
  for (int n = 1; n <= 6; ++n) {
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<double> costs(static_cast<std::size_t>(n * n));
      for (double& c : costs) c = std::round(cost(random));  // ties included
      const auto total = [&](const std::vector<int>& column) {
        double sum = 0;
        for (int r = 0; r < n; ++r) {
          sum += costs[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(column[r])];
        }
        return sum;
      };
      std::vector<int> permutation(static_cast<std::size_t>(n));
      std::iota(permutation.begin(), permutation.end(), 0);
      double best = std::numeric_limits<double>::infinity();
      do {
        best = std::min(best, total(permutation));
      } while (std::next_permutation(permutation.begin(), permutation.end()));
      std::vector<int> got = least_cost_assignment(costs, n);
      EXPECT_EQ(total(got), best) << "n = " << n << ", trial " << trial;
      std::sort(got.begin(), got.end());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), permutation.begin())) << "a permutation";
    }
  }
}

}  // namespace
}  // namespace equalg::certification
