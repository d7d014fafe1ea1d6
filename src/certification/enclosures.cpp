// enclosures.cpp: approximations of every root by Arb's Durand-Kerner iteration, and discs
// around them that are proved to hold the roots, counted.
//
// The discs. Let q have degree d, leading coefficient c, and z_1 .. z_d be distinct points.
// The Weierstrass corrections W_i = q(z_i) / (c * prod_{j != i} (z_i - z_j)) give, by Lagrange
// interpolation at the z_i,
//     q(x) / c = prod_j (x - z_j) + sum_i W_i prod_{j != i} (x - z_j),
// which is det(x I - A) / c for A = diag(z) - e w^T (e all ones, w = (W_i)): q's roots are the
// eigenvalues of A. Column i of A has z_i - W_i on the diagonal and -W_i in the d - 1 other
// rows, so Gershgorin's discs of the columns are D(z_i - W_i, (d - 1)|W_i|), each inside
// D_i = D(z_i, d |W_i|). Gershgorin's theorem: the union holds every eigenvalue, and a union
// of k of the column discs that meets none of the others holds exactly k. A cluster (connected
// component) of the D_i made of k discs contains those k column discs and meets none of the
// other column discs (they lie in the other D_j, which do not meet it): it holds exactly k
// roots. Joining two clusters that might not really touch (the test below is only sure of
// "apart") keeps this true of the joined one.
#include "certification/enclosures.h"

#include <numeric>

namespace equalg::certification {

namespace {

// Union-find over the discs, with the clusters numbered in the order of their first disc.
class Clusters {
 public:
  explicit Clusters(int n) : parent_(static_cast<std::size_t>(n)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int root(int i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void join(int i, int j) { parent_[root(i)] = root(j); }

  void number(Enclosures& e) {
    const int n = static_cast<int>(parent_.size());
    std::vector<int> index(parent_.size(), -1);
    e.cluster_size.clear();
    for (int i = 0; i < n; ++i) {
      int& k = index[root(i)];
      if (k < 0) {
        k = static_cast<int>(e.cluster_size.size());
        e.cluster_size.push_back(0);
      }
      e.cluster[i] = k;
      ++e.cluster_size[k];
    }
  }

 private:
  std::vector<int> parent_;
};

// Whether the discs may share a point: not proved that |a - b| > ra + rb.
bool may_touch(acb_srcptr a, mag_srcptr ra, acb_srcptr b, mag_srcptr rb, slong prec) {
  Ball difference;
  acb_sub(difference.get(), a, b, prec);
  Mag apart;
  acb_get_mag_lower(apart.get(), difference.get());
  Mag reach;
  mag_add(reach.get(), ra, rb);
  return mag_cmp(apart.get(), reach.get()) <= 0;
}

// d |W_i| for each centre of the rest's roots; false when one is not finite.
bool weierstrass_radii(const Polynomial& q, const Balls& z, Mags& radii, slong prec) {
  const slong d = q.degree();
  Ball value;
  Ball denominator;
  Ball step;
  for (slong i = 0; i < d; ++i) {
    acb_poly_evaluate(value.get(), q.get(), z[i], prec);
    acb_poly_get_coeff_acb(denominator.get(), q.get(), d);
    for (slong j = 0; j < d; ++j) {
      if (j == i) continue;
      acb_sub(step.get(), z[i], z[j], prec);
      acb_mul(denominator.get(), denominator.get(), step.get(), prec);
    }
    acb_div(value.get(), value.get(), denominator.get(), prec);
    if (!acb_is_finite(value.get())) return false;
    acb_get_mag(radii[static_cast<std::size_t>(i)], value.get());
    mag_mul_ui(radii[static_cast<std::size_t>(i)], radii[static_cast<std::size_t>(i)],
               static_cast<ulong>(d));
  }
  return true;
}

}  // namespace

void set_exact_polynomial(ExactPolynomial& p, std::span<const double> coefficients) {
  p.degree = static_cast<int>(coefficients.size()) - 1;
  p.zeros = 0;
  while (p.zeros < p.degree && coefficients[coefficients.size() - 1 - p.zeros] == 0) ++p.zeros;
  // Arb's coefficient k is that of x^k; binary64 values are set exactly.
  const int rest_degree = p.degree - p.zeros;
  acb_poly_zero(p.rest.get());
  acb_poly_fit_length(p.rest.get(), rest_degree + 1);
  for (int k = 0; k <= rest_degree; ++k) {
    acb_set_d(p.rest.get()->coeffs + k, coefficients[static_cast<std::size_t>(rest_degree - k)]);
  }
  _acb_poly_set_length(p.rest.get(), rest_degree + 1);
  _acb_poly_normalise(p.rest.get());
}

Enclosures::Enclosures(int degree)
    : centres(degree),
      radii(static_cast<std::size_t>(degree)),
      cluster(static_cast<std::size_t>(degree), 0) {}

std::optional<Enclosures> enclose_roots(const ExactPolynomial& p, slong prec,
                                        std::optional<Balls>& approximations) {
  const slong d = p.rest.degree();
  Enclosures e(p.degree);
  // The rest's roots first, then the zeros: points of radius 0, which the centres already are.
  if (d > 0) {
    Balls found(d);
    const bool started = approximations && approximations->size() == d;
    acb_poly_find_roots(found.data(), p.rest.get(), started ? approximations->data() : nullptr,
                        0, prec);
    for (slong i = 0; i < d; ++i) acb_get_mid(e.centres[i], found[i]);
    if (!approximations || approximations->size() != d) approximations.emplace(d);
    _acb_vec_set(approximations->data(), e.centres.data(), d);
    if (!weierstrass_radii(p.rest, e.centres, e.radii, prec)) return std::nullopt;
  }

  Clusters clusters(p.degree);
  for (int i = 0; i < p.degree; ++i) {
    for (int j = i + 1; j < p.degree; ++j) {
      if (clusters.root(i) == clusters.root(j)) continue;
      if (may_touch(e.centres[i], e.radii[static_cast<std::size_t>(i)], e.centres[j],
                    e.radii[static_cast<std::size_t>(j)], prec)) {
        clusters.join(i, j);
      }
    }
  }
  clusters.number(e);
  return e;
}

}  // namespace equalg::certification
