// report.cpp: the table and the JSON of check reports.
#include "check/report.h"

#include <cmath>
#include <cstdio>

#include "console/cp437.h"

namespace equalg::check {

namespace {

std::string utf8(std::string_view cp437) {
  std::string out;
  for (const char ch : cp437) console::append_utf8(out, static_cast<std::uint8_t>(ch));
  return out;
}

std::string json_string(std::string_view text_utf8) {
  std::string out = "\"";
  for (const char ch : text_utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", b);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string short_number(double v) {
  if (std::isinf(v)) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", v);
  return text;
}

std::string optional_text(const std::optional<std::string>& text) {
  return text ? json_string(utf8(*text)) : "null";
}

std::string text_or_null(std::string_view text_utf8) {
  return text_utf8.empty() ? "null" : json_string(text_utf8);
}

// Fields of one JSON object, each value given as JSON text.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void field(std::string_view name, std::string_view json) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += '"';
    out_ += ": ";
    out_ += json;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string json_pair(std::complex<double> z) {
  return "[" + json_number(z.real()) + ", " + json_number(z.imag()) + "]";
}

std::string json_root(const RootReport& r) {
  std::string out;
  JsonObject o(out);
  o.field("line", std::to_string(r.line));
  o.field("printed", json_string(utf8(r.printed)));
  o.field("error_bound", json_number(r.error_bound));
  o.field("relative_error_bound", json_number(r.relative_error_bound));
  o.field("scaled_error_bound", json_number(r.scaled_error_bound));
  o.field("cluster", std::to_string(r.cluster));
  o.field("cluster_index", std::to_string(r.cluster_index));
  o.field("centre", json_pair(r.centre));
  o.field("radius", json_number(r.radius));
  o.field("flagged", r.flagged ? "true" : "false");
  return out;
}

// The fields every object has, in their order; an equation's own after them.
void json_file_fields(JsonObject& o, const FileReport& file, std::optional<int> line) {
  o.field("file", json_string(file.file));
  o.field("line", line ? std::to_string(*line) : "null");
  o.field("encoding", json_string(encoding_name(file.encoding)));
  o.field("line_ends", json_string(line_ends_name(file.line_ends)));
}

void json_equation(std::string& out, const FileReport& file, const EquationReport& eq) {
  JsonObject o(out);
  json_file_fields(o, file, eq.line);
  o.field("degree", eq.degree ? std::to_string(*eq.degree) : "null");
  std::string coefficients = "[";
  for (std::size_t i = 0; i < eq.coefficients.size(); ++i) {
    coefficients += (i > 0 ? ", " : "") + json_string(utf8(eq.coefficients[i]));
  }
  o.field("coefficients", coefficients + "]");
  o.field("verdict", json_string(verdict_name(eq.verdict)));
  o.field("reproduced", eq.verdict == Verdict::kReproduced ? "true"
                        : eq.verdict == Verdict::kDiffers  ? "false"
                                                           : "null");
  std::string difference = "null";
  if (eq.first_difference) {
    difference.clear();
    JsonObject d(difference);
    d.field("line", std::to_string(eq.first_difference->line));
    d.field("kept", optional_text(eq.first_difference->kept));
    d.field("new", optional_text(eq.first_difference->now));
  }
  o.field("first_difference", difference);
  o.field("stopped", eq.verdict == Verdict::kStopped ? "true" : "false");
  o.field("finished", eq.verdict == Verdict::kNotFinished ? "false" : "true");
  o.field("fault", optional_text(eq.fault));
  o.field("problem", text_or_null(utf8(eq.problem)));
  o.field("certification_problem", text_or_null(eq.certification_problem));
  std::string roots = "[";
  for (std::size_t k = 0; k < eq.roots.size(); ++k) {
    roots += (k > 0 ? ", " : "") + json_root(eq.roots[k]);
  }
  o.field("roots", roots + "]");
}

void json_file_problem(std::string& out, const FileReport& file) {
  JsonObject o(out);
  json_file_fields(o, file, std::nullopt);
  o.field("degree", "null");
  o.field("coefficients", "[]");
  o.field("verdict", json_string(verdict_name(Verdict::kUnreadable)));
  o.field("reproduced", "null");
  o.field("first_difference", "null");
  o.field("stopped", "false");
  o.field("finished", "true");
  o.field("fault", "null");
  o.field("problem", json_string(utf8(file.problem)));
  o.field("certification_problem", "null");
  o.field("roots", "[]");
}

void table_equation(std::string& out, const EquationReport& eq) {
  out += "  line " + std::to_string(eq.line);
  if (eq.degree) out += ", degree " + std::to_string(*eq.degree);
  out += ": " + std::string(verdict_name(eq.verdict));
  if (eq.verdict == Verdict::kStopped) out += " (*Break*), not solved again";
  if (eq.first_difference) out += " at line " + std::to_string(eq.first_difference->line);
  if (eq.fault) out += "; the run ended in \"" + utf8(eq.fault->substr(0, eq.fault->find(" in line "))) + "\"";
  out += "\n";
  if (!eq.problem.empty()) out += "    " + utf8(eq.problem) + "\n";
  if (eq.first_difference) {
    const Difference& d = *eq.first_difference;
    out += "    kept: " + (d.kept ? "\"" + utf8(*d.kept) + "\"" : std::string("(no such line)")) + "\n";
    out += "    now:  " + (d.now ? "\"" + utf8(*d.now) + "\"" : std::string("(no such line)")) + "\n";
  }
  if (!eq.certification_problem.empty()) {
    out += "    the roots could not be certified: " + eq.certification_problem + "\n";
  }
  if (eq.roots.empty()) return;
  out += "     line  error bound   relative  cluster  root\n";
  for (const RootReport& r : eq.roots) {
    char row[96];
    std::snprintf(row, sizeof row, "    %5d  %11s  %9s %s %6d  ", r.line,
                  short_number(r.error_bound).c_str(), short_number(r.relative_error_bound).c_str(),
                  r.flagged ? "!" : " ", r.cluster);
    out += row + utf8(r.printed) + "\n";
  }
}

}  // namespace

std::string_view encoding_name(transcript::Encoding e) {
  return e == transcript::Encoding::kUtf8 ? "UTF-8" : "CP437";
}

std::string_view line_ends_name(transcript::LineEnds e) {
  switch (e) {
    case transcript::LineEnds::kCrLf: return "CR LF";
    case transcript::LineEnds::kLf: return "LF";
    case transcript::LineEnds::kMixed: return "mixed";
    case transcript::LineEnds::kNone: break;
  }
  return "none";
}

std::string_view verdict_name(Verdict v) {
  switch (v) {
    case Verdict::kReproduced: return "reproduced";
    case Verdict::kDiffers: return "differs";
    case Verdict::kStopped: return "stopped";
    case Verdict::kNotFinished: return "not finished";
    case Verdict::kEntryEnded: return "ended in the entry";
    case Verdict::kUnreadable: break;
  }
  return "unreadable";
}

Summary summarise(std::span<const FileReport> reports) {
  Summary s;
  for (const FileReport& file : reports) {
    ++s.files;
    if (!file.problem.empty()) ++s.unreadable;
    for (const EquationReport& eq : file.equations) {
      ++s.equations;
      switch (eq.verdict) {
        case Verdict::kReproduced: ++s.reproduced; break;
        case Verdict::kDiffers: ++s.differs; break;
        case Verdict::kStopped: ++s.stopped; break;
        case Verdict::kNotFinished: ++s.not_finished; break;
        case Verdict::kEntryEnded: ++s.entry_ended; break;
        case Verdict::kUnreadable: ++s.unreadable; break;
      }
      for (const RootReport& r : eq.roots) s.flagged += r.flagged ? 1 : 0;
    }
  }
  return s;
}

std::string report_json(std::span<const FileReport> reports) {
  std::string out = "[";
  bool first = true;
  for (const FileReport& file : reports) {
    if (!file.problem.empty()) {
      out += first ? "\n" : ",\n";
      json_file_problem(out, file);
      first = false;
    }
    for (const EquationReport& eq : file.equations) {
      out += first ? "\n" : ",\n";
      json_equation(out, file, eq);
      first = false;
    }
  }
  return out + "\n]\n";
}

std::string report_table(std::span<const FileReport> reports, int digits) {
  std::string out;
  for (const FileReport& file : reports) {
    out += file.file + ": ";
    if (!file.problem.empty()) {
      out += utf8(file.problem) + "\n";
      continue;
    }
    out += std::to_string(file.equations.size()) +
           (file.equations.size() == 1 ? " equation" : " equations") + " (" +
           std::string(encoding_name(file.encoding)) + ", " +
           std::string(line_ends_name(file.line_ends)) + " line ends)\n";
    for (const EquationReport& eq : file.equations) table_equation(out, eq);
  }
  const Summary s = summarise(reports);
  out += std::to_string(s.files) + (s.files == 1 ? " file, " : " files, ") +
         std::to_string(s.equations) + (s.equations == 1 ? " equation: " : " equations: ") +
         std::to_string(s.reproduced) + " reproduced, " + std::to_string(s.differs) +
         " differ, " + std::to_string(s.stopped) + " stopped, " +
         std::to_string(s.not_finished) + " not finished, " +
         (s.entry_ended > 0 ? std::to_string(s.entry_ended) + " ended in the entry, " : "") +
         std::to_string(s.unreadable) + " unreadable; " + std::to_string(s.flagged) +
         (s.flagged == 1 ? " root" : " roots") + " flagged ! (fewer than " +
         std::to_string(digits) + " digits certified)\n";
  return out;
}

}  // namespace equalg::check
