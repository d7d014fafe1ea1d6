// equalg.h: the equalg solver in-process. An equation of degree 2 to 80 solved by the same
// steps, to the same bits, as the program solves it; proved bounds on the error of any roots;
// the program's number text and number field for reading and writing its printouts; its kept
// transcripts read back and checked. Every function may be called from several threads at
// once: nothing is shared between two calls but the helper threads a solve may be given
// (SolveOptions::threads), which help one solve at a time and never change a result.
#pragma once

#include <chrono>
#include <complex>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define EQUALG_API __attribute__((visibility("default")))

namespace equalg {

inline constexpr int kMinDegree = 2;
inline constexpr int kMaxDegree = 80;

// How one factor search ended, as the program holds it when the factor is accepted.
struct FactorSearch {
  double iterations = 0;       // iterations since the tolerance was last loosened
  int tolerance_exponent = 0;  // the accepted tolerance is 10^tolerance_exponent (-13 at first)
  double r = 0;                // the factor x^2 - r*x - s
  double s = 0;
};

// How far a root is from a true root of the polynomial of the exact binary64 coefficients,
// proved (every figure rounded outward): the roots are matched one to one with the true ones,
// multiplicity counted. Roots that the arithmetic cannot tell apart form a cluster; the bound
// of a root in a cluster holds whichever of the cluster's roots is its match.
struct RootCertificate {
  std::complex<double> true_root;  // the centre of a disc that holds the matched true root
  double radius = 0;               // (the whole cluster for a cluster)
  int cluster = 1;                 // the cluster's roots, multiplicity counted; 1: isolated
  int cluster_index = 0;           // the same for the roots of one cluster, from 0
  double error = 0;                // |root - true root| <= error
  double relative_error = 0;       // error / |true root|; +inf when the true root may be 0
  double scaled_error = 0;         // error / max(1, |true root|)
};

struct Solution {
  // x(1) .. x(n): the values the program writes, in its order. A complex pair is re + i im,
  // re - i im; a double root from a zero discriminant is such a pair with im = +0 and -0.
  std::vector<std::complex<double>> roots;
  // The polynomial as entered at x(1) .. x(n), as the verification writes it (the imaginary
  // part is +0 for a real root, whose line shows none). The verification first snaps a root
  // part less than 10^-15 above a whole number to that number: the residual is at that value.
  std::vector<std::complex<double>> residuals;
  std::vector<FactorSearch> factors;  // in the order found
  // When asked for: the bytes the program writes to a redirected standard output for these
  // results, from the rule line through the last residual line (and the timing line when a
  // figure is given), CR LF line ends, code page 437.
  std::string transcript;
  // When asked for: one certificate per root, in the order of roots.
  std::vector<RootCertificate> certificates;
};

// Every member has an initializer, so that {.transcript = true} names only what it sets.
struct SolveOptions {
  bool transcript = false;
  std::optional<float> seconds{};  // the timing line with this finite figure; none: no line
  // Bounds on the solve, checked every few milliseconds while it runs; when one is met the
  // solve throws Cancelled. cancel returning true cancels; an exception it throws ends the
  // solve and reaches the caller unchanged.
  std::optional<std::chrono::steady_clock::time_point> deadline{};
  std::function<bool()> cancel{};
  // Fill Solution::certificates (the roots themselves never change). The certification runs
  // after the solve, outside deadline and cancel: it takes less than the solve for most
  // equations (9 ms for x^80 - 1), up to about a second for a root of multiplicity 40.
  bool certify = false;
  // The threads the search may use, its own included: the others judge the filter's verdicts
  // on the starts ahead of its walk, and the results are the same bits with any number. 1: its
  // own alone; at most 8 are used. None: EQUALG_THREADS (a whole number from 1 up), else 1.
  std::optional<int> threads{};
};

// The deadline `seconds` from now, as SolveOptions::deadline takes it: now for 0 or less (the
// solve ends before its first step, every time); none at all past the steady clock's end (inf,
// and anything from about 292 years after the machine's start on), never one already passed.
// A NaN is the caller's to refuse.
EQUALG_API std::optional<std::chrono::steady_clock::time_point> deadline_in(double seconds);

// coefficients a(1) .. a(n+1), highest power first, n from 2 to 80, each finite, a(1) not 0
// (else std::invalid_argument, as for a figure of the timing line that is not finite).
// -0 is taken as +0, as the program reads every zero.
// Throws Fault for a fault of the solve, Cancelled when a bound is met.
EQUALG_API Solution solve(std::span<const double> coefficients, const SolveOptions& options = {});

// The certificates of the given roots of the polynomial with these coefficients (as solve
// takes them); roots: as many finite values as the degree, in any order. Else
// std::invalid_argument; std::bad_alloc when memory is short.
EQUALG_API std::vector<RootCertificate> certify(std::span<const double> coefficients,
                                                std::span<const std::complex<double>> roots);

/* ===== Kept transcripts ===== */

// What read_transcript and check_transcript give. Every text is UTF-8: each code page 437
// byte of the transcript as the program's screen shows it (bytes 1 to 31 and 127 as their
// pictures, the byte 0 as a blank). Lines are numbered from 1, as in the file.

// A typed line the program accepted: its text and the number the program read from it.
struct TypedLine {
  int line = 0;
  std::string text;
  double value = 0;
};

// A root line "x( k )= re [+ i im | - i im]" or a residual line "VALORE di P (x( k )): ...":
// the number texts as written (sign position, digits, trailing blank; im_text the magnitude
// written, empty when the line has no imaginary part) and the value they give, the imaginary
// part with its sign.
struct ResultLine {
  int line = 0;
  int number = 0;  // k
  std::string re_text;
  std::string im_text;
  std::complex<double> value;
};

enum class TranscriptEnding {
  kResults,     // the results reach the timing line
  kFault,       // a fault report ends the run (in the entry or in the results)
  kStopped,     // *Break*: the user stopped the run
  kTruncated,   // the file ends before the results do
  kUnreadable,  // a line the program would not have written there (problem says which)
};

// One equation of a transcript, from its degree prompt on.
struct KeptEquation {
  int line = 0;                       // where its entry begins
  std::optional<TypedLine> degree;    // once accepted
  std::vector<TypedLine> coefficients;  // a(1) .. a(n+1) as accepted
  int refused = 0;                    // typed lines the program refused, typed again
  bool entry_complete = false;        // every coefficient was typed
  std::vector<ResultLine> roots;      // the root lines, in their order
  std::vector<ResultLine> residuals;  // the residual lines
  std::optional<std::string> fault;   // the fault report line that ended the run
  TranscriptEnding ending = TranscriptEnding::kTruncated;
  int problem_line = 0;               // for kUnreadable: the line, and what was wrong
  std::string problem;
};

struct KeptTranscript {
  std::string encoding;   // "CP437" or "UTF-8"
  std::string line_ends;  // "CR LF", "LF", "mixed" or "none"
  std::vector<KeptEquation> equations;  // in file order
  std::string problem;    // not empty when the bytes are no transcript at all (empty, binary)
};

// The equations of a kept transcript: the program's redirected standard output or its printer
// file, in code page 437 or UTF-8, with CR LF or LF line ends, one run or several. Nothing is
// solved: the typed lines are read by the program's number field, the results kept as written.
EQUALG_API KeptTranscript read_transcript(std::string_view bytes);

struct TranscriptCheckOptions {
  // A printed root is flagged when its certified relative error may exceed 10^-digits (1 to
  // 16, else std::invalid_argument).
  int digits = 10;
  // Seconds for each solve, after which it is reported as not finished. None or +inf: no
  // limit; 0 or less: every solve not finished before its first step; NaN: invalid_argument.
  std::optional<double> timeout = 60.0;
  // Polled every few milliseconds while a solve runs; true ends the whole check with Cancelled,
  // an exception it throws reaches the caller.
  std::function<bool()> cancel{};
};

// A printed root with its certified bounds (those of RootCertificate, for the decimal value of
// the printed text).
struct CheckedRoot {
  int line = 0;
  std::string printed;  // as the root line writes it, blanks trimmed: "-.5", "0 + i 1"
  double error_bound = 0;
  double relative_error_bound = 0;  // +inf when the true root may be 0
  double scaled_error_bound = 0;
  int cluster = 1;
  int cluster_index = 0;
  std::complex<double> centre;
  double radius = 0;
  bool flagged = false;  // fewer correct digits than asked for
};

// The first line where the kept results and today's differ: its number in the file (where it
// would stand, when the kept results end before), the kept text and today's; either missing
// when that side has no such line.
struct LineDifference {
  int line = 0;
  std::optional<std::string> kept;
  std::optional<std::string> now;
};

// One equation checked, with the fields and words of equalg --check --json.
struct CheckedEquation {
  int line = 0;  // where its entry begins
  std::optional<int> degree;
  std::vector<std::string> coefficients;  // as typed
  // "reproduced", "differs", "stopped", "not finished", "ended in the entry" or "unreadable"
  std::string verdict;
  std::optional<bool> reproduced;  // true or false when compared; none when nothing was
  std::optional<LineDifference> first_difference;
  bool stopped = false;   // *Break*: not solved again
  bool finished = true;   // false when the time limit ran out
  std::optional<std::string> fault;  // the kept fault report line
  std::string problem;                // why it cannot be read; empty when it can
  std::string certification_problem;  // why the roots could not be certified; empty when they were
  std::vector<CheckedRoot> roots;
};

struct CheckedTranscript {
  std::string encoding;   // as in KeptTranscript
  std::string line_ends;
  std::string problem;    // the bytes are no transcript at all
  std::vector<CheckedEquation> equations;
  // Every equation reproduced, stopped or ended in its entry, and the bytes read: the exit
  // status 0 of equalg --check.
  bool all_reproduced = false;
};

// A kept transcript checked as equalg --check checks a file: every equation solved again from
// its typed values, its results compared line by line with today's (the timing figure and a
// fault's code address aside), its printed roots certified. Throws Cancelled when options.cancel
// says so, std::bad_alloc when memory is short.
EQUALG_API CheckedTranscript check_transcript(std::string_view bytes,
                                              const TranscriptCheckOptions& options = {});

// A run-time fault of the solve ("Overflow", "Division by zero", ...): the program's message
// number, its text and the numbered line of the failing step (555, 100, 110 or 120).
class EQUALG_API Fault : public std::runtime_error {
 public:
  Fault(int code, std::string text, int line);
  int code() const noexcept { return code_; }
  const std::string& text() const noexcept { return text_; }
  int line() const noexcept { return line_; }

 private:
  int code_;
  std::string text_;
  int line_;
};

// A solve ended by its deadline or its cancel callback.
class EQUALG_API Cancelled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's text of a number item: sign position, at most 16 significant digits in fixed
// form or in exponent form with D, one trailing blank. value must be finite.
EQUALG_API std::string format_number(double value);

enum class NumberStatus {
  kAccepted,       // value holds the number
  kRedoFromStart,  // not exactly one well-formed number
  kOverflow,       // beyond the largest finite binary64 value
  kTypeMismatch,   // a % or & type letter after a number that does not qualify
};

struct ParsedNumber {
  NumberStatus status = NumberStatus::kAccepted;
  double value = 0;  // +0 unless accepted, and +0 for every zero
};

// A typed line (code page 437 bytes) read as the program reads a number.
EQUALG_API ParsedNumber parse_number(std::string_view line);

}  // namespace equalg
