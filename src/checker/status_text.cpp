// status_text.cpp: the status of one solve of the check, from its state.
#include "checker/status_text.h"

#include <cmath>
#include <cstdio>

namespace equalg::checker {

namespace {

// The status line is code page 437; a file name's other bytes are shown as ?.
std::string ascii(const std::string& name) {
  std::string out = name;
  for (char& ch : out) {
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) ch = '?';
  }
  return out;
}

}  // namespace

std::string status_text(const std::string& file, int line, const core::SolveState& st,
                        double seconds, double limit, int width) {
  // pair_number is -1 during the first search and rises by 2 with every factor found.
  char text[256];
  std::snprintf(text, sizeof text,
                "%s line %d: %.0f s of %.0f, factor %.0f/%.0f, start %.6g,%.6g, tolerance 1D%+03d",
                ascii(file).c_str(), line, std::floor(seconds), limit, (st.pair_number + 3) / 2,
                std::floor(st.degree_entered / 2), st.start_r, st.start_s,
                static_cast<int>(st.tol_exp));
  std::string out = text;
  if (width >= 0 && out.size() > static_cast<std::size_t>(width)) {
    out.resize(static_cast<std::size_t>(width));
  }
  return out;
}

}  // namespace equalg::checker
