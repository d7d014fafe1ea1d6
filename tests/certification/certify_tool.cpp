// certify_tool.cpp: the program's roots of equations read from standard input, with their
// certificates, for the comparison with mpmath (test_against_mpmath.py).
//
// Each input line: a time limit in seconds, then a(1) .. a(n+1) (as Python's repr writes
// floats, so each is the exact binary64 value). Each output line, one JSON object:
//   {"status": "ok", "roots": [[re, im], ...], "errors": [...], "relative_errors": [...],
//    "scaled_errors": [...], "centres": [[re, im], ...], "radii": [...], "clusters": [...],
//    "cluster_index": [...], "seconds": certification time}
// or {"status": "fault", "text": ...} / {"status": "not finished"}; Infinity as Python reads it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "equalg/equalg.h"

namespace {

void number(std::string& out, double v) {
  if (std::isinf(v)) {
    out += v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  out += text;
}

template <typename T, typename F>
void list(std::string& out, const char* name, const std::vector<T>& items, F each) {
  out += ", \"";
  out += name;
  out += "\": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    each(items[i]);
  }
  out += "]";
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    double seconds = 0;
    fields >> seconds;
    std::vector<double> a;
    for (double v = 0; fields >> v;) a.push_back(v);
    equalg::SolveOptions options;
    options.deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    std::string out;
    try {
      const equalg::Solution s = equalg::solve(a, options);
      const auto start = std::chrono::steady_clock::now();
      const std::vector<equalg::RootCertificate> c = equalg::certify(a, s.roots);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      out = R"({"status": "ok")";
      const auto pair = [&out](std::complex<double> z) {
        out += "[";
        number(out, z.real());
        out += ", ";
        number(out, z.imag());
        out += "]";
      };
      list(out, "roots", s.roots, pair);
      list(out, "errors", c, [&](const auto& r) { number(out, r.error); });
      list(out, "relative_errors", c, [&](const auto& r) { number(out, r.relative_error); });
      list(out, "scaled_errors", c, [&](const auto& r) { number(out, r.scaled_error); });
      list(out, "centres", c, [&](const auto& r) { pair(r.true_root); });
      list(out, "radii", c, [&](const auto& r) { number(out, r.radius); });
      list(out, "clusters", c, [&](const auto& r) { out += std::to_string(r.cluster); });
      list(out, "cluster_index", c, [&](const auto& r) { out += std::to_string(r.cluster_index); });
      out += ", \"seconds\": ";
      number(out, took.count());
      out += "}";
    } catch (const equalg::Fault& f) {
      out = R"({"status": "fault", "text": ")" + f.text() + R"("})";
    } catch (const equalg::Cancelled&) {
      out = R"({"status": "not finished"})";
    }
    std::cout << out << std::endl;
  }
}
