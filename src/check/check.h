// check.h: one kept transcript checked: every equation solved again from its typed values and
// its results compared line by line with today's, its printed roots certified. No I/O: the
// caller reads the file and watches the solves (their time limit, their status).
#pragma once

#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/solve_state.h"
#include "core/step_check.h"
#include "transcript/file_form.h"

namespace equalg::check {

inline constexpr int kDefaultDigits = 10;

struct CheckOptions {
  // A printed root is flagged when its certified relative error may exceed 10^-digits.
  int digits = kDefaultDigits;
};

// What a solve's step check throws when the caller's limit is met.
struct TimeLimit {};

// How each solve is watched while it runs.
struct Watch {
  core::StepCheck step_check;  // may throw TimeLimit
  // Told the state of the solve and the line its equation begins on before it starts, and
  // null after it ends: the step check's handler may read it (the same thread), for a status.
  std::function<void(const core::SolveState*, int line)> solving{};
};

enum class Verdict : std::uint8_t {
  kReproduced,   // today's program writes the same results lines
  kDiffers,      // first_difference says where
  kStopped,      // *Break*: not solved again
  kNotFinished,  // the limit ran out before the solve ended
  kEntryEnded,   // the run ended before the coefficients were all typed: nothing to solve
  kUnreadable,   // problem says why
};

// The first line where the kept results and today's differ: its number in the file (where it
// would stand, when the kept results end before), the kept text and today's (code page 437),
// either missing when that side has no such line.
struct Difference {
  int line = 0;
  std::optional<std::string> kept;
  std::optional<std::string> now;
};

struct RootReport {
  int line = 0;
  std::string printed;  // as the root line writes it, e.g. "-.5" or "0 + i 1"
  double error_bound = 0;           // |printed - true| <= error_bound
  double relative_error_bound = 0;  // divided by |true|; +inf when the true root may be 0
  double scaled_error_bound = 0;    // divided by max(1, |true|)
  int cluster = 1;                  // roots in its cluster, multiplicity counted
  int cluster_index = 0;
  std::complex<double> centre;      // the disc that holds its true root (or cluster)
  double radius = 0;
  bool flagged = false;             // fewer correct digits than asked for
};

struct EquationReport {
  int line = 0;                           // where its entry begins
  std::optional<int> degree;
  std::vector<std::string> coefficients;  // as typed (code page 437)
  Verdict verdict = Verdict::kUnreadable;
  std::optional<Difference> first_difference;
  std::optional<std::string> fault;       // the kept fault report line, if the run ended so
  std::string problem;                    // why it cannot be read; empty otherwise
  std::vector<RootReport> roots;          // the printed roots, certified
  std::string certification_problem;      // when the roots could not be certified
};

struct FileReport {
  std::string file;  // the caller's name for it
  transcript::Encoding encoding = transcript::Encoding::kCp437;
  transcript::LineEnds line_ends = transcript::LineEnds::kNone;
  std::string problem;  // the file as a whole is no transcript
  std::vector<EquationReport> equations;
};

FileReport check_transcript(std::string_view bytes, const CheckOptions& options,
                            const Watch& watch);

// Whether the report leaves nothing to doubt: every equation reproduced, stopped or ended in
// its entry, and the file read.
bool all_reproduced(const FileReport& report);

}  // namespace equalg::check
