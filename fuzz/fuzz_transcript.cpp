// fuzz_transcript.cpp: any bytes as a kept transcript through the reader. Checks what the
// check relies on: every line named lies in the file and in order, an accepted degree is a
// whole number from 2 to 80 with at most its n + 1 coefficients (all of them when the entry is
// complete), the root and residual lines are among the results, an unreadable equation says
// why, and a file that is no transcript holds no equation.
// Run: fuzz_transcript -max_len=8192 DIR (seeds: the program's outputs, tests/transcripts/*.out)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "transcript/transcript.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using namespace equalg::transcript;
  const Transcript t = read_transcript(bytes);
  if (!t.problem.empty()) check(t.equations.empty());
  // No line is longer than the file, so there are at most size + 1 lines.
  const auto last_line = static_cast<int>(size) + 1;
  int previous = 0;
  for (const Equation& eq : t.equations) {
    check(eq.first_line > previous && eq.first_line <= last_line);
    previous = eq.first_line;
    if (eq.degree) {
      const double n = eq.degree->value;
      check(n >= 2 && n <= 80 && std::floor(n) == n);
      check(eq.coefficients.size() <= static_cast<std::size_t>(n) + 1);
      if (eq.entry_complete) check(eq.coefficients.size() == static_cast<std::size_t>(n) + 1);
      if (!eq.coefficients.empty()) check(eq.coefficients[0].value != 0);
    } else {
      check(eq.coefficients.empty() && !eq.entry_complete);
    }
    for (const TypedNumber& a : eq.coefficients) check(std::isfinite(a.value));
    int line = eq.first_line - 1;
    for (const Line& r : eq.results) {
      check(r.number > line && r.number <= last_line);
      line = r.number;
    }
    check(eq.roots.size() + eq.residuals.size() <= eq.results.size());
    for (const NumberPair& p : eq.roots) check(std::isfinite(p.re) && std::isfinite(p.im));
    if (eq.ending == Ending::kUnreadable) check(!eq.problem.empty() && eq.problem_line > 0);
    if (eq.ending == Ending::kFault) check(eq.fault && is_fault_line(eq.fault->text));
  }
  return 0;
}
