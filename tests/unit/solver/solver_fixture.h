// solver_fixture.h: states made from coefficients, a recorder of the factor search, and the
// root finding and verification run as the dialogue runs them, for the solver tables.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_output.h"
#include "console/report_renderer.h"
#include "core/fault.h"
#include "core/numbered_line.h"
#include "core/solve_context.h"
#include "core/solve_state.h"
#include "solver/factor_roots.h"
#include "solver/factor_search.h"
#include "solver/first_row_filter.h"
#include "support/string_sink.h"
#include "verify/horner_check.h"

namespace equalg::solver {

// The state the dialogue leaves before the first factor: a(1) .. a(n+1), highest power first.
inline core::SolveState state_for(const std::vector<double>& coefficients,
                                      std::optional<double> degree = std::nullopt) {
  core::SolveState st;
  int i = 1;
  for (const double a : coefficients) {
    st.coef.entry.at(static_cast<std::size_t>(i)) = a;
    st.coef_saved.entry.at(static_cast<std::size_t>(i)) = a;
    ++i;
  }
  st.degree = degree.value_or(static_cast<double>(coefficients.size()) - 1);
  st.degree_entered = st.degree;
  st.last_root_number = st.degree;
  st.pair_number = -1;
  return st;
}

// The search state at the end of one iteration.
struct Snapshot {
  IterationEnd end;
  double r, s, delta_r, delta_s, iter_count, tol_exp, start_r, start_s;
};

// Keeps a snapshot of every iteration; ends the search after `limit` iterations.
class Recorder : public SearchObserver {
 public:
  explicit Recorder(std::size_t limit) : limit_(limit) {}
  bool after_iteration(const core::SolveState& st, IterationEnd end) override {
    seen.push_back({end, st.r, st.s, st.delta_r, st.delta_s, st.iter_count, st.tol_exp, st.start_r,
                    st.start_s});
    return seen.size() < limit_;
  }
  std::vector<Snapshot> seen;

 private:
  std::size_t limit_;
};

// FNV-1a over the 64-bit words of the search state, both whole rows and how the iteration
// ended, so that every bit and every zero sign counts.
inline std::uint64_t state_hash(const core::SolveState& st, IterationEnd end) {
  std::uint64_t h = 14695981039346656037ULL;
  const auto mix = [&h](double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    h = (h ^ bits) * 1099511628211ULL;
  };
  for (const double field :
       {st.r, st.s, st.delta_r, st.delta_s, st.iter_count, st.tol_exp, st.start_r, st.start_s}) {
    mix(field);
  }
  for (const double entry : st.quot_b.entry) mix(entry);
  for (const double entry : st.quot_c.entry) mix(entry);
  mix(static_cast<double>(end));
  return h;
}

// Keeps the state hash of every iteration; ends the search after `limit` iterations.
class Trail : public SearchObserver {
 public:
  explicit Trail(std::size_t limit) : limit_(limit) {}
  bool after_iteration(const core::SolveState& st, IterationEnd end) override {
    hashes.push_back(state_hash(st, end));
    return hashes.size() < limit_;
  }
  std::vector<std::uint64_t> hashes;

 private:
  std::size_t limit_;
};

// Bitwise equality, so that -0 and +0 differ.
inline bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline std::string_view end_name(IterationEnd end) {
  switch (end) {
    case IterationEnd::kCorrected:
      return "corrected";
    case IterationEnd::kConverged:
      return "converged";
    case IterationEnd::kRowBTooLarge:
      return "|b(n+1)| too large";
    case IterationEnd::kRowCTooLarge:
      return "|c(n+1)| too large";
    case IterationEnd::kNumeratorRTooLarge:
      return "Nr too large";
    case IterationEnd::kDeterminantZero:
      return "D = 0";
    case IterationEnd::kNumeratorSTooLarge:
      return "Ns too large";
    case IterationEnd::kBudgetSpent:
      return "budget spent";
  }
  return "?";
}

// A verdict as its name in a test's failure message.
inline void PrintTo(FilterVerdict verdict, std::ostream* out) {
  switch (verdict) {
    case FilterVerdict::kUndecided:
      *out << "undecided";
      return;
    case FilterVerdict::kBGuard:
      *out << "b(n+1) guard";
      return;
    case FilterVerdict::kCGuard:
      *out << "c(n+1) guard";
      return;
    case FilterVerdict::kNumeratorGuard:
      *out << "Nr guard";
      return;
  }
  *out << "verdict " << static_cast<int>(verdict);
}

// A fault as the run reports it: its code and the numbered line of the failing step.
struct FaultRaised {
  core::FaultCode code;
  core::NumberedLine line;
};

// What the root finding and the verification wrote, line by line (CR LF removed), or the fault
// that stopped them.
struct Written {
  std::vector<std::string> lines;
  std::optional<FaultRaised> fault;
};

inline std::vector<std::string> split_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = bytes.find("\r\n", from)) != std::string_view::npos;
       from = end + 2) {
    lines.emplace_back(bytes.substr(from, end - from));
  }
  if (from < bytes.size()) lines.emplace_back(bytes.substr(from));  // an unended line
  return lines;
}

// The factor search and the root report in turn while another factor is to be searched, then
// the verification report, as the dialogue runs them.
inline Written find_and_verify(core::SolveState& st) {
  test_support::StringSink sink;
  console::ConsoleOutput out(sink);
  console::ReportRenderer lines(out);
  core::SolveContext ctx{{}, &lines};
  Written written;
  try {
    do {
      factor_search(st, ctx);
    } while (factor_roots(st, ctx));
    verify::horner_check(st, ctx);
  } catch (const core::Fault& fault) {
    written.fault = FaultRaised{fault.code, ctx.line};
  }
  written.lines = split_lines(sink.bytes);
  return written;
}

}  // namespace equalg::solver
