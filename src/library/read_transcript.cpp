// read_transcript.cpp: equalg::read_transcript, the transcript reader's equations as plain
// values and UTF-8 texts.
#include <equalg/equalg.h>

#include "check/report.h"
#include "library/utf8_text.h"
#include "transcript/transcript.h"

namespace equalg {

namespace {

TypedLine typed_line(const transcript::TypedNumber& typed) {
  return {typed.line, library::utf8_text(typed.text), typed.value};
}

std::vector<ResultLine> result_lines(const std::vector<transcript::NumberPair>& pairs) {
  std::vector<ResultLine> out;
  out.reserve(pairs.size());
  for (const transcript::NumberPair& p : pairs) {
    out.push_back({p.line, p.number, library::utf8_text(p.re_text), library::utf8_text(p.im_text),
                   {p.re, p.im}});
  }
  return out;
}

TranscriptEnding ending_of(transcript::Ending ending) {
  switch (ending) {
    case transcript::Ending::kResults: return TranscriptEnding::kResults;
    case transcript::Ending::kFault: return TranscriptEnding::kFault;
    case transcript::Ending::kStopped: return TranscriptEnding::kStopped;
    case transcript::Ending::kTruncated: return TranscriptEnding::kTruncated;
    case transcript::Ending::kUnreadable: break;
  }
  return TranscriptEnding::kUnreadable;
}

KeptEquation kept_equation(const transcript::Equation& eq) {
  KeptEquation out;
  out.line = eq.first_line;
  if (eq.degree) out.degree = typed_line(*eq.degree);
  for (const transcript::TypedNumber& a : eq.coefficients) out.coefficients.push_back(typed_line(a));
  out.refused = eq.refused;
  out.entry_complete = eq.entry_complete;
  out.roots = result_lines(eq.roots);
  out.residuals = result_lines(eq.residuals);
  if (eq.fault) out.fault = library::utf8_text(eq.fault->text);
  out.ending = ending_of(eq.ending);
  out.problem_line = eq.problem_line;
  out.problem = library::utf8_text(eq.problem);
  return out;
}

}  // namespace

KeptTranscript read_transcript(std::string_view bytes) {
  const transcript::Transcript t = transcript::read_transcript(bytes);
  KeptTranscript out;
  out.encoding = check::encoding_name(t.encoding);
  out.line_ends = check::line_ends_name(t.line_ends);
  out.problem = library::utf8_text(t.problem);
  out.equations.reserve(t.equations.size());
  for (const transcript::Equation& eq : t.equations) out.equations.push_back(kept_equation(eq));
  return out;
}

}  // namespace equalg
