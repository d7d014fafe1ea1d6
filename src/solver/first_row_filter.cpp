// first_row_filter.cpp: the first iteration of several grid starts in binary64 vectors
// (Highway, the best vector instructions of the machine chosen at run time): both rows and the
// first numerator Nr, each value with a rigorous bound on its distance from the value the
// search itself would store.
//
// The bound. Write u = 2^-53 (binary64), v = 2^-64 (the working format), m = 2^-1074 (the least
// binary64 subnormal). A row entry of the search is x(i) = st((x(i-1) r + in(i)) + x(i-2) s),
// four working-format roundings and one store st (in = a for the first row, b for the
// second); the filter forms t(i) = ((t(i-1) r + in'(i)) + t(i-2) s) in binary64, four
// roundings, in' being its own first row. Let P(i) = |t(i-1) r| + |in'(i)| + |t(i-2) s|,
// e(i) >= |x(i) - t(i)| and E(i) = |r| e(i-1) + e_in(i) + |s| e(i-2), e_in the bound of in'
// (0 for a).
//  - The working format has no underflow here (products of doubles are >= 2^-2148 in
//    magnitude), so its roundings are relative: x(i) lies within (u + 4v)(P(i) + E(i)) + m/2
//    of the exact value of the search's formula on its own operands.
//  - The filter's product roundings may underflow: t(i) lies within 3.01u P(i) + 1.01m of the
//    exact value of its formula on its operands.
//  - The two formulas' exact values differ by at most E(i).
// So e(i) <= (1 + 2u) E(i) + 4.02u P(i) + 1.6m <= (1 + 2^-50) E(i) + 2^-50 P(i) + 2m, with
// e(1) = 0 (b(1) = c(1) = a(1) both ways) and c(0) = 0 exactly. The filter forms the bound in
// binary64 itself, rounding to nearest: at most eight roundings, each of relative error u,
// and four products that may underflow by m/2 each. Adding 2m more (4m in all) and
// multiplying by 1 + 2^-49 > (1 - u)^-9 makes the computed e(i) an upper bound. P(i) is formed
// from the rounded products; the factor 2^-50 is twice the 4.02u needed, which covers that.
// Nr = st((-b(n)) c(n-1) + b(n+1) c(n-2)) the same way: with X the sum of
// |tx| ey + ex |ty| + ex ey over its two products and Q the sum of their rounded magnitudes,
// e_Nr <= (1 + 2^-50) X + 2^-50 Q + 2m; formed with at most 17 roundings and 8 products that
// may underflow, so the filter adds 16m and multiplies by 1 + 2^-45.
// The tests, each on values formed by one rounding to nearest (monotone, so a formed value
// beyond a double d means the exact one is beyond d):
//  - storable: every |t| + e of a row below 2^1023, far under binary64's overflow;
//  - a guard abandons: |t| - e above the threshold rounded up to a double; a guard passes:
//    |t| + e below the threshold rounded down; Nr > 10^20: Nr - e_Nr above 10^20 rounded up.
// A verdict needs every earlier guard proved to pass and every value on the way storable, so
// the search would end there, at that guard, with no store on the way too large.
// Anything non-finite on the way (an overflow of the filter's own values or bounds, an
// infinity times a zero r or s) reaches the last bounds: each bound carries P, which carries
// |t|, and the bound before it; an infinity or a NaN never comes back to a finite value there.
// A non-finite bound fails every test (a NaN compares false; an infinity makes |t| - e
// -infinity or NaN and |t| + e infinite), so such a start is left undecided.
// No fused multiply-add: the bound counts every rounding (-ffp-contract=off holds here too).
// The filter relies on binary64 arithmetic rounding to nearest with subnormals kept, the
// program's arithmetic mode for its whole run.
#include "solver/first_row_filter.h"

#include <cstddef>

// Highway's headers only: the choice of target below is this file's own. Highway's own
// dispatch lives in its shared library, whose start-up measures the timer's resolution: that
// took 6 ms at every start of the program, five times a whole short run. AVX2 (with FMA and
// BMI2, as Highway's AVX2 target asks), SSE4, and the compiler's baseline are built.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "solver/first_row_filter.cpp"
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL | HWY_SSSE3)
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace equalg::solver {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// Independent vectors in one pass, to overlap the latency of the recurrences; more spilled.
constexpr int kChains = 2;
constexpr int kRowEntries = 82;  // b(1) .. b(81) at degree 80

struct Bounds {
  V grow, relative, absolute, round_up, wide_absolute, wide_round_up;
};

// One step of either row: t = (t1 r + in) + t2 s, with its bound e from the bounds e1, e2 of
// t1, t2 and e_in of in (see the derivation above).
HWY_INLINE void row_step(const Bounds& k, V r, V s, V abs_r, V abs_s, V in, V e_in, V& t1, V& t2,
                         V& e1, V& e2, V& top) {
  const V pr = hn::Mul(t1, r);
  const V ps = hn::Mul(t2, s);
  const V t = hn::Add(hn::Add(pr, in), ps);
  const V p = hn::Add(hn::Add(hn::Abs(pr), hn::Abs(in)), hn::Abs(ps));
  const V spread = hn::Add(hn::Add(hn::Mul(abs_r, e1), e_in), hn::Mul(abs_s, e2));
  const V e = hn::Mul(
      hn::Add(hn::Add(hn::Mul(spread, k.grow), hn::Mul(p, k.relative)), k.absolute), k.round_up);
  top = hn::Max(top, hn::Add(hn::Abs(t), e));
  t2 = t1;
  t1 = t;
  e2 = e1;
  e1 = e;
}

// A bound on |x y - tx ty| from the bounds ex, ey on |x - tx|, |y - ty|.
HWY_INLINE V product_spread(V tx, V ex, V ty, V ey) {
  return hn::Add(hn::Add(hn::Mul(hn::Abs(tx), ey), hn::Mul(ex, hn::Abs(ty))), hn::Mul(ex, ey));
}

void filter_first_rows_target(const double* a, int n, const double* r_lanes,
                              const double* s_lanes, const FilterLimits& limits,
                              std::uint8_t* verdict) {
  const D d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  // kFilterWidth is a whole number of passes on every x86 target (1, 2 or 4 lanes).
  const Bounds k{hn::Set(d, 1 + 0x1p-50), hn::Set(d, 0x1p-50), hn::Set(d, 0x1p-1072),
                 hn::Set(d, 1 + 0x1p-49), hn::Set(d, 0x1p-1070), hn::Set(d, 1 + 0x1p-45)};
  const V storable = hn::Set(d, 0x1p1023);
  const V row_above = hn::Set(d, limits.row_limit_up);
  const V row_below = hn::Set(d, limits.row_limit_down);
  const V numerator_above = hn::Set(d, limits.numerator_limit_up);
  const V zero = hn::Zero(d);
  const int last = n + 1;

  for (int base = 0; base < kFilterWidth; base += lanes * kChains) {
    V r[kChains], s[kChains], abs_r[kChains], abs_s[kChains];
    V b1[kChains], b2[kChains], eb1[kChains], eb2[kChains], top_b[kChains];
    V c1[kChains], c2[kChains], c3[kChains], c4[kChains];
    V ec1[kChains], ec2[kChains], ec3[kChains], ec4[kChains], top_c[kChains];
    V tb[kChains][kRowEntries], eb[kChains][kRowEntries];  // the first row, for the second
    const V a1 = hn::Set(d, a[1]);
    const V a2 = hn::Set(d, a[2]);
    // The first row. b(1) = a(1) exactly; b(2) = b(1) r + a(2).
    for (int j = 0; j < kChains; ++j) {
      const int at = base + j * lanes;
      r[j] = hn::LoadU(d, r_lanes + at);
      s[j] = hn::LoadU(d, s_lanes + at);
      abs_r[j] = hn::Abs(r[j]);
      abs_s[j] = hn::Abs(s[j]);
      b1[j] = a1;
      b2[j] = zero;
      eb1[j] = zero;
      eb2[j] = zero;
      top_b[j] = hn::Abs(a1);
      row_step(k, r[j], zero, abs_r[j], zero, a2, zero, b1[j], b2[j], eb1[j], eb2[j], top_b[j]);
      tb[j][1] = a1;
      eb[j][1] = zero;
      tb[j][2] = b1[j];
      eb[j][2] = eb1[j];
    }
    for (int i = 3; i <= last; ++i) {
      // Invariant: b1, b2 hold t(i-1), t(i-2), eb1, eb2 their bounds, top_b the largest
      // |t| + e before i.
      const V ai = hn::Set(d, a[i]);
      for (int j = 0; j < kChains; ++j) {
        row_step(k, r[j], s[j], abs_r[j], abs_s[j], ai, zero, b1[j], b2[j], eb1[j], eb2[j],
                 top_b[j]);
        tb[j][i] = b1[j];
        eb[j][i] = eb1[j];
      }
    }
    // Far from the roots most starts end on the first row's guard: then the second row is
    // not needed (at degree 80 this halved the filter's time).
    bool all_on_b = true;
    for (int j = 0; j < kChains; ++j) {
      const auto on_b = hn::And(hn::Lt(top_b[j], storable),
                                hn::Gt(hn::Sub(hn::Abs(b1[j]), eb1[j]), row_above));
      all_on_b = all_on_b && hn::AllTrue(d, on_b);
    }
    if (all_on_b) {
      for (int at = base; at < base + kChains * lanes; ++at) verdict[at] = kBGuard;
      continue;
    }
    // The second row. c(1) = a(1); c(2) = c(1) r + b(2); c(0) = 0.
    for (int j = 0; j < kChains; ++j) {
      c1[j] = a1;
      c2[j] = zero;
      ec1[j] = zero;
      ec2[j] = zero;
      top_c[j] = hn::Abs(a1);
      row_step(k, r[j], zero, abs_r[j], zero, tb[j][2], eb[j][2], c1[j], c2[j], ec1[j], ec2[j],
               top_c[j]);
      c3[j] = zero;  // c(0), never written
      ec3[j] = zero;
      c4[j] = zero;
      ec4[j] = zero;
    }
    for (int i = 3; i <= last; ++i) {
      // Invariant: c1 .. c4 hold t(i-1) .. t(i-4) of the second row (0 before c(1)), each with
      // its bound; top_c the largest |t| + e before i.
      for (int j = 0; j < kChains; ++j) {
        c4[j] = c3[j];
        ec4[j] = ec3[j];
        c3[j] = c2[j];
        ec3[j] = ec2[j];
        row_step(k, r[j], s[j], abs_r[j], abs_s[j], tb[j][i], eb[j][i], c1[j], c2[j], ec1[j],
                 ec2[j], top_c[j]);
      }
    }
    for (int j = 0; j < kChains; ++j) {
      // Now b1 = b(n+1), b2 = b(n); c1 = c(n+1), c2 = c(n), c3 = c(n-1), c4 = c(n-2).
      const auto b_fits = hn::Lt(top_b[j], storable);
      const auto c_fits = hn::Lt(top_c[j], storable);
      const auto b_abandons = hn::Gt(hn::Sub(hn::Abs(b1[j]), eb1[j]), row_above);
      const auto b_passes = hn::Lt(hn::Add(hn::Abs(b1[j]), eb1[j]), row_below);
      const auto c_abandons = hn::Gt(hn::Sub(hn::Abs(c1[j]), ec1[j]), row_above);
      const auto c_passes = hn::Lt(hn::Add(hn::Abs(c1[j]), ec1[j]), row_below);
      // Nr = (-b(n)) c(n-1) + b(n+1) c(n-2), two products and a sum.
      const V p1 = hn::Mul(hn::Neg(b2[j]), c3[j]);
      const V p2 = hn::Mul(b1[j], c4[j]);
      const V nr = hn::Add(p1, p2);
      const V spread = hn::Add(product_spread(b2[j], eb2[j], c3[j], ec3[j]),
                               product_spread(b1[j], eb1[j], c4[j], ec4[j]));
      const V q = hn::Add(hn::Abs(p1), hn::Abs(p2));
      const V e_nr = hn::Mul(hn::Add(hn::Add(hn::Mul(spread, k.grow), hn::Mul(q, k.relative)),
                                     k.wide_absolute),
                             k.wide_round_up);
      const auto nr_abandons = hn::And(hn::Gt(hn::Sub(nr, e_nr), numerator_above),
                                       hn::Lt(hn::Add(hn::Abs(nr), e_nr), storable));
      const auto rows_pass = hn::And(hn::And(b_fits, b_passes), hn::And(c_fits, c_passes));
      V code = hn::IfThenElseZero(hn::And(b_fits, b_abandons), hn::Set(d, 1.0));
      code = hn::IfThenElse(hn::And(hn::And(b_fits, b_passes), hn::And(c_fits, c_abandons)),
                            hn::Set(d, 2.0), code);
      code = hn::IfThenElse(hn::And(rows_pass, nr_abandons), hn::Set(d, 3.0), code);
      double codes[kFilterWidth];  // at least one vector's lanes on every x86 target
      hn::StoreU(code, d, codes);
      for (int lane = 0; lane < lanes; ++lane) {
        verdict[base + j * lanes + lane] = static_cast<std::uint8_t>(codes[lane]);
      }
    }
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace equalg::solver
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace equalg::solver {
namespace {

using Kernel = void (*)(const double*, int, const double*, const double*, const FilterLimits&,
                        std::uint8_t*);

Kernel best_kernel() {
  __builtin_cpu_init();
#if HWY_TARGETS & HWY_AVX2
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) {
    return &N_AVX2::filter_first_rows_target;
  }
#endif
#if HWY_TARGETS & HWY_SSE4
  if (__builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul") &&
      __builtin_cpu_supports("aes")) {
    return &N_SSE4::filter_first_rows_target;
  }
#endif
  return &HWY_STATIC_DISPATCH(filter_first_rows_target);
}

}  // namespace

void filter_first_rows(const double* a, int n, const double* r, const double* s,
                       const FilterLimits& limits, std::uint8_t* verdict) {
  static const Kernel kernel = best_kernel();
  kernel(a, n, r, s, limits, verdict);
}

}  // namespace equalg::solver
#endif  // HWY_ONCE
