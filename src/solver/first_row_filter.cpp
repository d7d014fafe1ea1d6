// first_row_filter.cpp: the first iteration of several grid starts in binary64 vectors
// (Highway; AVX-512, AVX2, SSE4, SSSE3 or the compiler's baseline, chosen at run time): both
// rows and the first numerator Nr, each value with a rigorous bound on its distance from the
// value the search itself would store.
//
// The bound. Write u = 2^-53 (binary64), v = 2^-64 (the working format), m = 2^-1074 (the least
// binary64 subnormal). Both rows follow x(i) = (x(i-1) r + in(i)) + x(i-2) s, with in = a for
// the first row and in = b for the second, x(1) = a(1) exactly and x(0) = 0.
//  - The search forms each entry with four working-format roundings (no underflow there:
//    products of doubles are >= 2^-2148 in magnitude) and one store: it lies within
//    tx P + m/2 of the exact value of the formula on its own operands, tx = u + 3.02v, where
//    P = |x(i-1) r| + |in(i)| + |x(i-2) s|.
//  - The filter forms it as MulAdd(x(i-2), s, MulAdd(x(i-1), r, in(i))): two roundings with
//    fused multiply-adds, four without (SSE4, baseline), products that may underflow: within
//    tf P + 2m, tf = 3.01u.
// Let y be the recurrence in exact arithmetic and M its magnitude recurrence
// M(i) = |r| M(i-1) + |s| M(i-2) + M_in(i), with M_in = max(|a|, L), L = 2^-1000, for the first
// row and M_in = M_b for the second; so |y(i)| <= M(i) and M(i) >= L. The difference d = x - y
// of either way follows the same linear recurrence, driven by the local roundings and by the
// difference of the input: |d(i)| <= |r| |d(i-1)| + |s| |d(i-2)| + |d_in(i)| + t P(i) + 2.5m.
// Since M(i) >= L, 2.5m <= 2^-72 M(i): the absolute terms join the relative ones, t' = t + 2^-72.
// By induction |d(i)| <= al(i) M(i), al(i) = (1 + t') max(al(i-1), al_in(i)) + t', al(1) = 0
// (P(i) <= (1 + al) M(i)): for the first row al(i) = (1 + t')^(i-1) - 1, for the second
// (1 + t')^(2i-2) - 1. Over both ways and i <= n + 1 <= 81:
//   |x(i) - t(i)| <= n (tx + tf)(1 + 2^-40) M(i) <= 4.02 u n M(i)        (first row),
//                    8.04 u n M(i)                                         (second row).
// The filter forms M itself, rounding to nearest: every term is >= 0 and no value or product
// is below L (r and s are whole), so no rounding underflows; at most three per step on any
// path, so the exact M is below (1 - u)^-486 <= 1 + 2^-43 times the formed one. Hence, with
// the formed M,
//   e(i) = g M(i),  g = 4.1 u n (first row), 8.2 u n (second row),
// formed with one rounding (g M >= 2^-1051 is normal), bounds |x(i) - t(i)|.
// The second bound, for rows whose terms cancel. Where s < 0 the values grow like rho^i, rho
// the largest modulus of a root of z^2 - r z - s, and M like the largest root of
// z^2 - |r| z - |s|: over 80 entries M was up to 10^17 times the values (x^80 - 1 at r = -22,
// s = -100), g M dwarfed them, and the start went to the exact path. But the difference
// d = x - t of the two ways follows the recurrence itself,
//   d(i) = r d(i-1) + s d(i-2) + w(i),  w(i) = d_in(i) + (both ways' local roundings),
// so d(i) = sum over j <= i of h(i-j) w(j), h the recurrence's impulse response: h(0) = 1,
// h(1) = r, h(k) = r h(k-1) + s h(k-2), that is h(k) = sum over l = 0 .. k of z1^l z2^(k-l)
// for the roots z1, z2, and |h(k)| <= (k+1) rho^k. The local roundings are bounded as above
// by the filter's own P(i) = |t(i-1) r| + |in_t(i)| + |t(i-2) s|, the search's P being within
// |r| |d(i-1)| + |s| |d(i-2)| + |d_in(i)| of it:
//   |w(i)| <= W(i) = E_in(i) + t2 (P(i) + |r| E(i-1) + |s| E(i-2) + E_in(i)) + F,
// t2 = 4.02u >= tx + tf, F = 2^-1000 >= 2.5m for the absolute terms, E_in = 0 for the first row
// and the first row's E for the second. By induction on i (W(i) reads E only below i),
//   |d(i)| <= E(i) = sum over j <= i of (i-j+1) rho^(i-j) W(j),
// formed in two stages, G(i) = rho G(i-1) + W(i), E(i) = rho E(i-1) + G(i), G(0) = E(0) = 0,
// with rho rounded up (largest_root_modulus). It bounds the search's working value before its
// store too: the last step's own rounding is the smaller there. Every term is >= 0, and for
// whole r and s not both 0, rho >= 1 (the roots' product is -s, or a root is r), so every G
// and E is >= F and every product rho G, rho E is normal or exactly 0: each of the at most 16
// roundings of an entry (without fused multiply-adds) is within a factor 1 - u of its exact
// operation, or, for W's small products that may underflow, within 6m in all, under 2^-70 F.
// Over both rows the exact E is below (1 - 1.001u)^-2592 <= 1 + 2^-41.5 times the formed one,
// and e(i) = E(i) (1 + 2^-40), formed with one rounding, bounds |x(i) - t(i)|. The tests below
// are the same with this e; a row is storable when max (|t| + E) over the row, times
// 1 + 2^-40, is finite.
// Nr = st((-b(n)) c(n-1) + b(n+1) c(n-2)): with X the sum of |tx| ey + ex |ty| + ex ey over
// its two products and Q the sum of their formed magnitudes, the search's and the filter's Nr
// differ by at most X + (u + 2.01v)(Q + X) + 2.01u Q + 2m <= (1 + 2^-50) X + 2^-50 Q + 2m;
// formed with at most 17 roundings and 8 products that may underflow, so the filter adds
// 2^-1000 and multiplies by 1 + 2^-45.
// The tests, each on values formed by one rounding to nearest (monotone, so a formed value
// beyond a double d means the exact one is beyond d; and a finite formed value means the
// exact one is below the least magnitude that rounds to infinity, 2^1024 - 2^970, the
// search's store limit):
//  - storable: every formed M of a row below 2^1022, so every entry the search stores is
//    below 2^1023 (1 + 2^-40), far under binary64's overflow; or, for a row formed again with
//    its largest |t| kept (huge coefficients, where M may pass 2^1022 while the values do
//    not), (max |t| + max e(i) over the row) (1 + 2^-50) finite, so that a row whose entries
//    come within a few parts in 10^13 of binary64's largest value is decided where its
//    magnitudes are close to its values; Nr storable: (|Nr| + e_Nr)(1 + 2^-50) finite;
//  - a guard abandons: |t| - e above the threshold rounded up to a double; a guard passes:
//    |t| + e below the threshold rounded down; Nr > 10^20: Nr - e_Nr above 10^20 rounded up.
// A verdict needs every earlier guard proved to pass and every value on the way storable, so
// the search would end there, at that guard, with no store on the way too large: a start
// whose first row is storable and abandoned by its guard is decided whatever its second row
// would hold, which the search never forms.
// Anything non-finite on the way (an overflow of the filter's own values, an infinity times a
// zero r or s) stays so at every later entry, in t and in both bounds: an infinity in M stays
// infinite or turns to NaN at every later step, since each M(i) carries |r| M(i-1) and
// |s| M(i-2), and E and G carry rho E and rho G (rho infinite, for r or s beyond 2^26, makes
// every E infinite or NaN); a non-finite t makes every later t non-finite, and P and E with
// it. So it reaches the last entries and the largest M or |t| + E. A non-finite bound fails
// every test (a NaN compares false; an infinity makes |t| - e -infinity or NaN and |t| + e
// infinite), and a NaN in t fails them too, so such a start is left undecided.
// The filter relies on binary64 arithmetic rounding to nearest with subnormals kept, the
// program's arithmetic mode for its whole run.
#include "solver/first_row_filter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include <cpuid.h>

// Highway's headers only: the choice of target below is this file's own. Highway's own
// dispatch lives in its shared library, whose start-up measures the timer's resolution: that
// took 6 ms at every start of the program, five times a whole short run. Every target Highway
// builds by default on x86 is built: AVX3 (AVX-512 F, VL, DQ, BW), AVX2 (with FMA, BMI2 and
// F16C), SSE4, SSSE3 and the compiler's baseline. Per start of the square at degree 80
// (x^80 - 1, one core, the impulse pass included): 16.9, 29.8, 55.8, 58.8 and 123 ns, so each
// pays on a processor whose best it is (SSSE3 covers those without SSE4.2 or AES). AVX3_DL
// (AVX-512 with VNNI, VBMI2 and the rest) was measured too, before the impulse pass, and left
// out: 12.2 ns against AVX3's 12.1, as its additions are for integers.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "solver/first_row_filter.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace equalg::solver::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// Independent vectors in one pass, to overlap the latency of the recurrences (each vector
// carries two: the row and its magnitudes). Three keep the six chains in registers on AVX2;
// four spilled them.
constexpr int kChains = 3;
constexpr int kRowEntries = 82;  // b(1) .. b(81) at degree 80
constexpr int kLanes = HWY_LANES(double);
constexpr double kLeast = 0x1p-1000;  // L, the least input of the magnitudes
constexpr double kImpulseFloor = 0x1p-1000;  // F, every W's absolute term
constexpr double kLocalRounding = 4.02 * 0x1p-53;  // t2 >= tx + tf, both ways' local roundings

// A verdict as a lane's double, and back.
constexpr double code_of(FilterVerdict verdict) {
  return static_cast<double>(static_cast<std::uint8_t>(verdict));
}
inline FilterVerdict verdict_of(double code) {
  return static_cast<FilterVerdict>(static_cast<std::uint8_t>(code));
}
static_assert(code_of(FilterVerdict::kUndecided) == 0, "a lane left zero is undecided");

// The first lane of vector j of a pass.
constexpr std::size_t lane_of(int j) { return static_cast<std::size_t>(j) * kLanes; }
static_assert(kFilterWidth % (kChains * kLanes) == 0, "whole passes");

// How the bound of a row's entries was formed, e(i) = grow m(i) in every case: from the
// magnitudes (m = M, grow = g); the same with the row's largest |t| kept, for rows that come
// near binary64's overflow; or from the recurrence's impulse response (m = E, grow = 1 + 2^-40).
enum class Bound : std::uint8_t { kMagnitudes, kMagnitudesTracked, kImpulse };

// The kept entries of one row for the pass, as plain doubles (vectors in arrays are zeroed
// at every call), the bound of each, and what the storable test reads.
struct Rows {
  HWY_ALIGN double t[kRowEntries][kChains * kLanes];  // the filter's entries
  HWY_ALIGN double m[kRowEntries][kChains * kLanes];  // M or E, as bound says
  Bound bound;
  V grow;
  // kMagnitudes: the largest formed M; kMagnitudesTracked: the same, beside top_value, the
  // largest |t|; kImpulse: the largest |t| + E.
  V top[kChains];
  V top_value[kChains];

  V t_at(int i, int j) const { return hn::Load(D(), &t[i][lane_of(j)]); }
  V m_at(int i, int j) const { return hn::Load(D(), &m[i][lane_of(j)]); }
  V e_at(int i, int j) const { return hn::Mul(m_at(i, j), grow); }  // one rounding, upward room
};

// One row over the pass: x(i) = (x(i-1) r + in(i)) + x(i-2) s and its magnitudes, i = 2 .. n+1,
// from x(1) = a(1), x(0) = 0; the input is the coefficients, or the row `in` when kSecond.
// Entries from keep_from on are kept in out (the first row whole, for the second; of the
// second only the last four, which the guards and Nr read; always n and n+1).
// The largest magnitude: r and s are whole, so either |r| >= 1 and M never falls, or r = 0,
// |s| >= 1 and M(i) >= M(i-2), or r = s = 0 and M(i) = |a(i)|: the largest M(i) is the largest
// of M(n), M(n+1) and the largest |a(i)|, and so is the largest formed one (rounding is
// monotone). kTrackValues keeps, step by step, the largest |t| and M.
template <bool kSecond, bool kTrackValues>
HWY_INLINE void form_row(const double* a, int n, const V* r, const V* s, const V* abs_r,
                         const V* abs_s, const Rows* in, int keep_from, V largest_a, V grow,
                         Rows& out) {
  const D d;
  const V a1 = hn::Set(d, a[1]);
  V x1[kChains], x2[kChains], m1[kChains], m2[kChains], top[kChains], top_value[kChains];
#pragma GCC unroll 8
  for (int j = 0; j < kChains; ++j) {
    x1[j] = a1;
    m1[j] = hn::Max(hn::Abs(a1), hn::Set(d, kLeast));
    x2[j] = hn::Zero(d);
    m2[j] = hn::Zero(d);
    top[j] = largest_a;
    top_value[j] = largest_a;
    hn::Store(x1[j], d, &out.t[1][lane_of(j)]);
    hn::Store(m1[j], d, &out.m[1][lane_of(j)]);
  }
  // Entry i replaces entry i-2 in its registers, so two steps leave x1, x2 where they were.
  const auto step = [&](int i, V* newer, V* older, V* m_newer, V* m_older) HWY_ATTR {
    const V ai = hn::Set(d, a[i]);
    const V abs_ai = hn::Max(hn::Abs(ai), hn::Set(d, kLeast));
    const bool keep = i >= keep_from;
#pragma GCC unroll 8
    for (int j = 0; j < kChains; ++j) {
      const V in_t = kSecond ? in->t_at(i, j) : ai;
      const V in_m = kSecond ? in->m_at(i, j) : abs_ai;
      older[j] = hn::MulAdd(older[j], s[j], hn::MulAdd(newer[j], r[j], in_t));
      m_older[j] = hn::MulAdd(m_older[j], abs_s[j], hn::MulAdd(m_newer[j], abs_r[j], in_m));
      if (kTrackValues) {
        top[j] = hn::Max(top[j], m_older[j]);
        top_value[j] = hn::Max(top_value[j], hn::Abs(older[j]));
      }
      if (keep) {
        hn::Store(older[j], d, &out.t[i][lane_of(j)]);
        hn::Store(m_older[j], d, &out.m[i][lane_of(j)]);
      }
    }
  };
  int i = 2;
  for (; i + 1 <= n + 1; i += 2) {
    // Invariant: x1, x2 hold x(i-1), x(i-2), m1, m2 their magnitudes.
    step(i, x1, x2, m1, m2);
    step(i + 1, x2, x1, m2, m1);
  }
  if (i == n + 1) {
    step(i, x1, x2, m1, m2);
#pragma GCC unroll 8
    for (int j = 0; j < kChains; ++j) {
      std::swap(x1[j], x2[j]);
      std::swap(m1[j], m2[j]);
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < kChains; ++j) {
    out.top[j] = kTrackValues ? top[j] : hn::Max(top[j], hn::Max(m1[j], m2[j]));
    out.top_value[j] = top_value[j];
  }
  out.bound = kTrackValues ? Bound::kMagnitudesTracked : Bound::kMagnitudes;
  out.grow = grow;
}

// Whether every value of the row the search forms fits in binary64, its working value before
// its store included: every formed magnitude below 2^1022; or, where the row's values were
// tracked, max |t| + g max M (the bound on every |x(i)|, rounded up) finite; or, with the
// impulse response's bound, max (|t| + E) times 1 + 2^-40 finite. A finite double formed by
// one rounding to nearest means the exact value is below the least magnitude that rounds to
// infinity, and so is every value it bounds: none of them stores as an overflow.
HWY_INLINE hn::Mask<D> fits(const Rows& row, int j) {
  const D d;
  const V infinity = hn::Set(d, std::numeric_limits<double>::infinity());
  switch (row.bound) {
    case Bound::kMagnitudes:
      return hn::Lt(row.top[j], hn::Set(d, 0x1p1022));
    case Bound::kMagnitudesTracked: {
      const V largest = hn::MulAdd(row.top[j], row.grow, row.top_value[j]);
      return hn::Lt(hn::Mul(largest, hn::Set(d, 1 + 0x1p-50)), infinity);
    }
    case Bound::kImpulse:
      break;
  }
  return hn::Lt(hn::Mul(row.top[j], row.grow), infinity);
}

// Forms the row, and again with its values tracked when some magnitude comes near
// binary64's overflow while the values themselves may still fit (huge coefficients).
template <bool kSecond>
HWY_INLINE void form_row_checked(const double* a, int n, const V* r, const V* s, const V* abs_r,
                                 const V* abs_s, const Rows* in, int keep_from, V largest_a,
                                 V grow, Rows& out) {
  const D d;
  form_row<kSecond, false>(a, n, r, s, abs_r, abs_s, in, keep_from, largest_a, grow, out);
  bool all_fit = true;
  for (int j = 0; j < kChains; ++j) all_fit = all_fit && hn::AllTrue(d, fits(out, j));
  if (!all_fit) {
    form_row<kSecond, true>(a, n, r, s, abs_r, abs_s, in, keep_from, largest_a, grow, out);
  }
}

/* ===== The impulse response's bound, for rows whose terms cancel ===== */

// rho, the largest modulus of a root of z^2 - r z - s, rounded up; infinite (no bound) unless
// |r|, |s| <= 2^26. Then r^2 + 4s is a whole number below 2^53, exact; rho is
// (|r| + sqrt(r^2 + 4s)) / 2 when that is >= 0 (real roots) and sqrt(-s) otherwise (the roots'
// product is -s), each formed with at most two roundings to nearest (the halving is exact),
// and the product by 1 + 2^-50, a third, leaves it above the exact one.
HWY_INLINE V largest_root_modulus(V r, V s, V abs_r, V abs_s) {
  const D d;
  const V disc = hn::MulAdd(r, r, hn::Mul(s, hn::Set(d, 4)));
  const V real = hn::Mul(hn::Add(abs_r, hn::Sqrt(hn::Max(disc, hn::Zero(d)))), hn::Set(d, 0.5));
  const V complex = hn::Sqrt(hn::Max(hn::Neg(s), hn::Zero(d)));
  const V rho = hn::Mul(hn::IfThenElse(hn::Lt(disc, hn::Zero(d)), complex, real),
                        hn::Set(d, 1 + 0x1p-50));
  const auto small = hn::And(hn::Le(abs_r, hn::Set(d, 0x1p26)), hn::Le(abs_s, hn::Set(d, 0x1p26)));
  return hn::IfThenElse(small, rho, hn::Set(d, std::numeric_limits<double>::infinity()));
}

// E over a row, into out.m from entry 1 on where kSecond is false (the first row, formed
// already and kept whole in out.t) and from keep_from on for the second, which is formed again
// here beside its bound (the same operations as form_row, so the same entries) over the first
// row `in` and its E. The bound's terms, step by step (the derivation is at the top):
//   P = |t(i-1)| |r| + |in_t(i)| + |t(i-2)| |s|,  Q = P + |r| E(i-1) + |s| E(i-2) + E_in(i),
//   W = E_in(i) + t2 Q + F,  G(i) = rho G(i-1) + W,  E(i) = rho E(i-1) + G(i),
// with E_in = 0 for the first row. out.top: the largest |t| + E of the row.
template <bool kSecond>
HWY_INLINE void bound_by_impulse(const double* a, int n, const V* r, const V* s,
                                 const V* abs_r, const V* abs_s, const V* rho, const Rows* in,
                                 int keep_from, Rows& out) {
  const D d;
  const V floor = hn::Set(d, kImpulseFloor);
  const V t2 = hn::Set(d, kLocalRounding);
  const V a1 = hn::Set(d, a[1]);
  V x1[kChains], x2[kChains], g[kChains], e1[kChains], e2[kChains], top[kChains];
#pragma GCC unroll 8
  for (int j = 0; j < kChains; ++j) {
    // Entry 1 is a(1) both ways: d(1) = 0 <= E(1) = G(1) = W(1) = F.
    x1[j] = a1;
    x2[j] = hn::Zero(d);
    g[j] = floor;
    e1[j] = floor;
    e2[j] = hn::Zero(d);
    top[j] = hn::Add(hn::Abs(a1), floor);
    if (!kSecond || keep_from <= 1) hn::Store(floor, d, &out.m[1][lane_of(j)]);
  }
  for (int i = 2; i <= n + 1; ++i) {
    // Invariant: x1, x2 hold t(i-1), t(i-2) (t(0) = 0), e1, e2 their bounds E (E(0) = 0),
    // g the first stage G(i-1).
    const V ai = hn::Set(d, a[i]);
    const bool keep = !kSecond || i >= keep_from;
#pragma GCC unroll 8
    for (int j = 0; j < kChains; ++j) {
      V ti;
      V in_t = ai;
      V q;
      if constexpr (kSecond) {
        in_t = in->t_at(i, j);
        ti = hn::MulAdd(x2[j], s[j], hn::MulAdd(x1[j], r[j], in_t));
      } else {
        ti = out.t_at(i, j);
      }
      const V p = hn::MulAdd(hn::Abs(x2[j]), abs_s[j], hn::MulAdd(hn::Abs(x1[j]), abs_r[j],
                                                                   hn::Abs(in_t)));
      q = hn::MulAdd(e2[j], abs_s[j], hn::MulAdd(e1[j], abs_r[j], p));
      V w;
      if constexpr (kSecond) {
        const V e_in = in->m_at(i, j);
        w = hn::Add(hn::MulAdd(hn::Add(q, e_in), t2, e_in), floor);
      } else {
        w = hn::Add(hn::Mul(q, t2), floor);
      }
      g[j] = hn::MulAdd(rho[j], g[j], w);
      const V ei = hn::MulAdd(rho[j], e1[j], g[j]);
      top[j] = hn::Max(top[j], hn::Add(hn::Abs(ti), ei));
      if (keep) {
        if constexpr (kSecond) hn::Store(ti, d, &out.t[i][lane_of(j)]);
        hn::Store(ei, d, &out.m[i][lane_of(j)]);
      }
      x2[j] = x1[j];
      x1[j] = ti;
      e2[j] = e1[j];
      e1[j] = ei;
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < kChains; ++j) out.top[j] = top[j];
  out.bound = Bound::kImpulse;
  out.grow = hn::Set(d, 1 + 0x1p-40);
}

/* ===== The verdicts ===== */

// A bound on |x y - tx ty| from the bounds ex, ey on |x - tx|, |y - ty|.
HWY_INLINE V product_spread(V tx, V ex, V ty, V ey) {
  return hn::Add(hn::Add(hn::Mul(hn::Abs(tx), ey), hn::Mul(ex, hn::Abs(ty))), hn::Mul(ex, ey));
}

// Whether the first row's guard provably abandons the start, on vector j: the row storable
// and |b(n+1)| - e above the threshold.
HWY_INLINE hn::Mask<D> abandons_on_b(const Rows& b, int n, int j, hn::Mask<D> whole,
                                     V row_above) {
  const int last = n + 1;
  const V b_last = hn::Abs(b.t_at(last, j));
  return hn::And(hn::And(whole, fits(b, j)), hn::Gt(hn::Sub(b_last, b.e_at(last, j)), row_above));
}

// The verdicts of vector j as the doubles of their codes, lane by lane; 0 (undecided) where no
// guard is proved.
HWY_INLINE V verdict_codes(const Rows& b, const Rows& c, int n, int j, hn::Mask<D> whole,
                           const FilterLimits& limits) {
  const D d;
  const int last = n + 1;
  const V row_above = hn::Set(d, limits.row_limit_up);
  const V row_below = hn::Set(d, limits.row_limit_down);
  const V tb_n = b.t_at(n, j);
  const V tb_n1 = b.t_at(last, j);
  const V tc_n1 = c.t_at(n - 1, j);
  const V tc_n2 = n >= 3 ? c.t_at(n - 2, j) : hn::Zero(d);  // c(0) = 0, never written
  const V eb_n = b.e_at(n, j);
  const V eb_last = b.e_at(last, j);
  const V ec_n1 = c.e_at(n - 1, j);
  const V ec_n2 = n >= 3 ? c.e_at(n - 2, j) : hn::Zero(d);
  const V ec_last = c.e_at(last, j);
  const auto b_fits = hn::And(whole, fits(b, j));
  const auto c_fits = fits(c, j);
  const V abs_b = hn::Abs(tb_n1);
  const V abs_c = hn::Abs(c.t_at(last, j));
  const auto b_abandons = hn::Gt(hn::Sub(abs_b, eb_last), row_above);
  const auto b_passes = hn::Lt(hn::Add(abs_b, eb_last), row_below);
  const auto c_abandons = hn::Gt(hn::Sub(abs_c, ec_last), row_above);
  const auto c_passes = hn::Lt(hn::Add(abs_c, ec_last), row_below);
  // Nr = (-b(n)) c(n-1) + b(n+1) c(n-2), two products and a sum.
  const V p1 = hn::Mul(hn::Neg(tb_n), tc_n1);
  const V p2 = hn::Mul(tb_n1, tc_n2);
  const V nr = hn::Add(p1, p2);
  const V spread = hn::Add(product_spread(tb_n, eb_n, tc_n1, ec_n1),
                           product_spread(tb_n1, eb_last, tc_n2, ec_n2));
  const V q = hn::Add(hn::Abs(p1), hn::Abs(p2));
  const V e_nr = hn::Mul(hn::Add(hn::Add(hn::Mul(spread, hn::Set(d, 1 + 0x1p-50)),
                                         hn::Mul(q, hn::Set(d, 0x1p-50))),
                                 hn::Set(d, 0x1p-1000)),
                         hn::Set(d, 1 + 0x1p-45));
  const V nr_top = hn::Mul(hn::Add(hn::Abs(nr), e_nr), hn::Set(d, 1 + 0x1p-50));
  const auto nr_abandons =
      hn::And(hn::Gt(hn::Sub(nr, e_nr), hn::Set(d, limits.numerator_limit_up)),
              hn::Lt(nr_top, hn::Set(d, std::numeric_limits<double>::infinity())));
  const auto rows_pass = hn::And(hn::And(b_fits, b_passes), hn::And(c_fits, c_passes));
  V code = hn::IfThenElseZero(hn::And(b_fits, b_abandons),
                              hn::Set(d, code_of(FilterVerdict::kBGuard)));
  code = hn::IfThenElse(hn::And(hn::And(b_fits, b_passes), hn::And(c_fits, c_abandons)),
                        hn::Set(d, code_of(FilterVerdict::kCGuard)), code);
  return hn::IfThenElse(hn::And(rows_pass, nr_abandons),
                        hn::Set(d, code_of(FilterVerdict::kNumeratorGuard)), code);
}

void filter_first_rows_target(const double* a, int n, const double* r_lanes,
                              const double* s_lanes, const FilterLimits& limits,
                              FilterVerdict* verdict) {
  const D d;
  const int lanes = kLanes;
  const double u = 0x1p-53;
  const V grow_b = hn::Set(d, 4.1 * u * n);
  const V grow_c = hn::Set(d, 8.2 * u * n);
  const V row_above = hn::Set(d, limits.row_limit_up);
  const int last = n + 1;
  double largest = std::max(kLeast, limits.largest_coefficient);
  if (limits.largest_coefficient == 0) {
    for (int i = 1; i <= last; ++i) largest = std::max(largest, std::fabs(a[i]));
  }
  const V largest_a = hn::Set(d, largest);

  for (int base = 0; base < kFilterWidth; base += lanes * kChains) {
    V r[kChains], s[kChains], abs_r[kChains], abs_s[kChains];
    hn::Mask<D> whole[kChains];
    for (int j = 0; j < kChains; ++j) {
      r[j] = hn::LoadU(d, r_lanes + base + lane_of(j));
      s[j] = hn::LoadU(d, s_lanes + base + lane_of(j));
      abs_r[j] = hn::Abs(r[j]);
      abs_s[j] = hn::Abs(s[j]);
      // Both bounds need whole starts (for the largest magnitude and M >= L; for rho >= 1).
      whole[j] = hn::And(hn::Eq(hn::Floor(r[j]), r[j]), hn::Eq(hn::Floor(s[j]), s[j]));
    }
    Rows b;
    form_row_checked<false>(a, n, r, s, abs_r, abs_s, nullptr, 1, largest_a, grow_b, b);
    bool all_on_b = true;
    for (int j = 0; j < kChains; ++j) {
      all_on_b = all_on_b && hn::AllTrue(d, abandons_on_b(b, n, j, whole[j], row_above));
    }
    // Far from the roots most starts end on the first row's guard: then the second row is
    // not needed.
    if (all_on_b) {
      std::fill(verdict + base, verdict + base + lane_of(kChains), FilterVerdict::kBGuard);
      continue;
    }
    Rows c;
    form_row_checked<true>(a, n, r, s, abs_r, abs_s, &b, n - 2, largest_a, grow_c, c);
    // Starts the magnitudes left undecided (rows whose terms cancel, mostly near the roots):
    // both rows bounded again by the impulse response, for those lanes. Only where some such
    // lane has s < 0: with s >= 0 the roots are real and rho is the magnitudes' own rate of
    // growth, where their bound is the tighter (by about n / 2). On whole runs of x^80 - 1
    // and of random degree-80 and degree-40 equations that left out 1 to 23 % of these
    // passes and not one verdict.
    V code[kChains];
    bool again = false;
    for (int j = 0; j < kChains; ++j) {
      code[j] = verdict_codes(b, c, n, j, whole[j], limits);
      again = again || !hn::AllFalse(d, hn::And(hn::Eq(code[j], hn::Zero(d)),
                                                hn::Lt(s[j], hn::Zero(d))));
    }
    if (again) {
      V rho[kChains];
      for (int j = 0; j < kChains; ++j) rho[j] = largest_root_modulus(r[j], s[j], abs_r[j], abs_s[j]);
      bound_by_impulse<false>(a, n, r, s, abs_r, abs_s, rho, nullptr, 1, b);
      bound_by_impulse<true>(a, n, r, s, abs_r, abs_s, rho, &b, n - 2, c);
      for (int j = 0; j < kChains; ++j) {
        const V by_impulse = verdict_codes(b, c, n, j, whole[j], limits);
        code[j] = hn::IfThenElse(hn::Eq(code[j], hn::Zero(d)), by_impulse, code[j]);
      }
    }
    for (int j = 0; j < kChains; ++j) {
      double codes[kFilterWidth];  // at least one vector's lanes on every x86 target
      hn::StoreU(code[j], d, codes);
      for (int lane = 0; lane < lanes; ++lane) {
        verdict[base + j * lanes + lane] = verdict_of(codes[lane]);
      }
    }
  }
}

}  // namespace equalg::solver::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace equalg::solver {
namespace {

using Kernel = void (*)(const double*, int, const double*, const double*, const FilterLimits&,
                        FilterVerdict*);

/* ===== What this processor runs ===== */

// Each of Highway's x86 targets asks for the instruction sets its code is compiled with
// (HWY_TARGET_STR). __builtin_cpu_supports also checks that the system saves the vector
// registers of AVX and AVX-512 (xgetbv), so a target it passes cannot fault on its first
// instruction. F16C by cpuid: Clang 14's __builtin_cpu_supports does not know its name.
[[maybe_unused]] bool runs_ssse3() {
  return __builtin_cpu_supports("sse2") && __builtin_cpu_supports("ssse3");
}
[[maybe_unused]] bool runs_sse4() {
  return runs_ssse3() && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
         __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes");
}
[[maybe_unused]] bool runs_avx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  const bool f16c = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
  return runs_sse4() && f16c && __builtin_cpu_supports("avx") &&
         __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
}
[[maybe_unused]] bool runs_avx3() {
  return runs_avx2() && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512bw");
}
[[maybe_unused]] bool runs_baseline() { return true; }  // what the compiler may use anywhere

/* ===== The targets built, best first ===== */

struct Target {
  std::string_view name;  // Highway's, in lower case
  Kernel kernel;
  bool (*runs)();
};

// Every target of HWY_TARGETS, best first; the compiler's baseline (HWY_STATIC_TARGET) last.
constexpr Target kTargets[] = {
#if HWY_TARGETS & HWY_AVX3
    {"avx3", &N_AVX3::filter_first_rows_target, &runs_avx3},
#endif
#if HWY_TARGETS & HWY_AVX2
    {"avx2", &N_AVX2::filter_first_rows_target, &runs_avx2},
#endif
#if HWY_TARGETS & HWY_SSE4
    {"sse4", &N_SSE4::filter_first_rows_target, &runs_sse4},
#endif
#if HWY_TARGETS & HWY_SSSE3
    {"ssse3", &N_SSSE3::filter_first_rows_target, &runs_ssse3},
#endif
#if HWY_TARGETS & HWY_EMU128
    {"emu128", &N_EMU128::filter_first_rows_target, &runs_baseline},
#endif
#if HWY_TARGETS & HWY_SCALAR
    {"scalar", &N_SCALAR::filter_first_rows_target, &runs_baseline},
#endif
};
constexpr std::size_t kTargetCount = std::size(kTargets);

// The targets as the header shows them, with whether this processor runs each; asked once.
struct Catalogue {
  std::array<FilterTarget, kTargetCount> targets;
  std::size_t best;  // the first that runs here (the baseline always does)
};

const Catalogue& catalogue() {
  static const Catalogue kCatalogue = [] {
    __builtin_cpu_init();
    Catalogue c{};
    c.best = kTargetCount;
    for (std::size_t k = 0; k < kTargetCount; ++k) {
      c.targets[k] = {kTargets[k].name, kTargets[k].runs()};
      if (c.targets[k].runs_here && c.best == kTargetCount) c.best = k;
    }
    return c;
  }();
  return kCatalogue;
}

// The target every call runs on, as its index in kTargets: one relaxed load per call of
// filter_first_rows, which any thread may make while another holds the filter to a target.
std::atomic<std::size_t>& target_in_use() {
  static std::atomic<std::size_t> in_use{catalogue().best};
  return in_use;
}

}  // namespace

void filter_first_rows(const double* a, int n, const double* r, const double* s,
                       const FilterLimits& limits, FilterVerdict* verdict) {
  kTargets[target_in_use().load(std::memory_order_relaxed)].kernel(a, n, r, s, limits, verdict);
}

std::span<const FilterTarget> filter_targets() { return catalogue().targets; }

std::string_view filter_target() {
  return kTargets[target_in_use().load(std::memory_order_relaxed)].name;
}

bool hold_filter_to(std::string_view name) {
  const Catalogue& c = catalogue();
  if (name.empty()) {
    target_in_use().store(c.best, std::memory_order_relaxed);
    return true;
  }
  for (std::size_t k = 0; k < kTargetCount; ++k) {
    if (c.targets[k].name == name && c.targets[k].runs_here) {
      target_in_use().store(k, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

FilterLimits limits_around(arith::Working row_limit, arith::Working numerator_limit) {
  const auto at_or_above = [](arith::Working x) {
    const auto near = static_cast<double>(x);
    return near >= x ? near : std::nextafter(near, std::numeric_limits<double>::infinity());
  };
  const auto at_or_below = [](arith::Working x) {
    const auto near = static_cast<double>(x);
    return near <= x ? near : std::nextafter(near, 0.0);
  };
  return {at_or_above(row_limit), at_or_below(row_limit), at_or_above(numerator_limit)};
}

}  // namespace equalg::solver
#endif  // HWY_ONCE
