// transcript.h: a kept transcript read back into its equations: the degree and coefficients as
// they were typed, the results as they were written, how each equation ended. No I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transcript/file_form.h"

namespace equalg::transcript {

// An accepted typed line: its text as the transcript holds it and the number the program read.
struct TypedNumber {
  int line = 0;
  std::string text;
  double value = 0;
};

// A root line x( k )= re [+ i im | - i im], or a residual line VALORE di P (x( k )): P
// [ + i Q | - i |Q|]: the number texts as written (sign position, digits, trailing blank) and
// their values as the program reads such texts.
struct NumberPair {
  int line = 0;
  int number = 0;       // k
  std::string re_text;
  std::string im_text;  // empty when the line has no imaginary part
  bool im_negative = false;  // "- i": the line writes the magnitude
  double re = 0;
  double im = 0;  // with its sign
};

enum class Ending : std::uint8_t {
  kResults,     // the results reach the timing line
  kFault,       // a fault report ends the run (in the entry or in the results)
  kStopped,     // *Break*: the user stopped the run
  kTruncated,   // the file ends before the results do
  kUnreadable,  // a line that the program would not have written here (problem says which)
};

struct Equation {
  int first_line = 0;                      // where its entry begins in the file
  std::optional<TypedNumber> degree;       // the accepted degree, once typed
  std::vector<TypedNumber> coefficients;   // a(1) .. a(n+1) as accepted
  int refused = 0;                         // typed lines the program refused, typed again
  bool entry_complete = false;             // every coefficient was typed
  // From the rule line to the last residual line, or to the fault report line, or as far as
  // the file or the run went.
  std::vector<Line> results;
  std::vector<NumberPair> roots;      // the root lines among them, in their order
  std::vector<NumberPair> residuals;  // the residual lines
  std::optional<Line> fault;          // the fault report line that ended the run
  Ending ending = Ending::kTruncated;
  int problem_line = 0;               // for kUnreadable: the line, and what was wrong
  std::string problem;
};

struct Transcript {
  Encoding encoding = Encoding::kCp437;
  LineEnds line_ends = LineEnds::kNone;
  std::vector<Equation> equations;  // in file order; each begins at a degree prompt
  std::string problem;  // the file as a whole is no transcript (binary bytes, no equation)
};

// Reads a transcript: the program's redirected standard output, or its printer file (which
// may begin anywhere in a run and lacks the fault report and *Break*), in code page 437 or
// UTF-8, with CR LF or LF line ends; one run or several, one equation or many. Nothing is
// solved here: the typed values are read by the program's number field, the results kept.
Transcript read_transcript(std::string_view bytes);

// Whether text is a fault report line: a fault's message, " in line ", the numbered line and
// " of " (or "No line number in "), "module TANVERIL at address " and SSSS:OOOO (hex).
bool is_fault_line(std::string_view text);

}  // namespace equalg::transcript
