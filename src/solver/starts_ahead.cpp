// starts_ahead.cpp: the rows of several grid starts in one loop. Each lane is the recurrence of
// the search's first iteration (row_recurrence.h), rounded as the search rounds it. The lanes
// are independent chains: the processor overlaps them, where one start's rows are one long
// chain of dependent x87 operations.
#include "solver/starts_ahead.h"

#include <cmath>

#include "arith/arithmetic.h"
#include "solver/row_recurrence.h"

namespace equalg::solver {
namespace {

// The rows of every lane, each lane's r and s read from its record at every use.
struct Lanes {
  static constexpr int kStarts = kStartsInFlight;
  StartRows* lane;

  double* b(int k) const { return lane[k].b.data(); }
  double* c(int k) const { return lane[k].c.data(); }
  arith::Working r(int k) const { return lane[k].r; }
  arith::Working s(int k) const { return lane[k].s; }
};

// One step check per position for all lanes; each row's entries read back after the lanes
// formed them.
constexpr Pace kLanesPace{Checks::kEveryPosition, ReadBack::kAfterEachRow};

}  // namespace

// A StepCheck is three words, taken by value: the loop's copy, which nothing else changes.
void build_starts_ahead(const double* a, int n, const double* r, const double* s,
                        StartsAhead& ahead, core::StepCheck check) {
  StartRows* lane = ahead.lane.data();
  for (int k = 0; k < kStartsInFlight; ++k) {
    lane[k].r = r[k];
    lane[k].s = s[k];
  }
  ahead.count = kStartsInFlight;

  const int last = n + 1;
  form_rows<Formed::kBothRows, kLanesPace, RoundedStore>(a, last, Lanes{lane}, check);
  // An entry beyond binary64 is stored as an infinity, and from there every later entry of its
  // row and of the second row is an infinity or a NaN: x*r and x*s of an infinity are
  // infinities or NaNs (r = 0), and a sum with one never comes back to a finite value. So the
  // last entries tell whether any store of the lane was too large.
  for (int k = 0; k < kStartsInFlight; ++k) {
    lane[k].fits = std::isfinite(lane[k].b[static_cast<std::size_t>(last)]) &&
                   std::isfinite(lane[k].c[static_cast<std::size_t>(last)]);
  }
}

}  // namespace equalg::solver
