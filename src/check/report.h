// report.h: check reports as the text --check writes: a table for a reader, JSON for a script;
// both in UTF-8. No I/O.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check/check.h"

namespace equalg::check {

struct Summary {
  int files = 0;
  int equations = 0;
  int reproduced = 0;
  int differs = 0;
  int stopped = 0;
  int not_finished = 0;
  int entry_ended = 0;
  int unreadable = 0;  // equations, and files that are no transcript
  int flagged = 0;     // printed roots
};

// The words of the reports: "CP437" or "UTF-8"; "CR LF", "LF", "mixed" or "none";
// "reproduced", "differs", "stopped", "not finished", "ended in the entry" or "unreadable".
std::string_view encoding_name(transcript::Encoding e);
std::string_view line_ends_name(transcript::LineEnds e);
std::string_view verdict_name(Verdict v);

Summary summarise(std::span<const FileReport> reports);

// A JSON array, one object per equation (and one per file that is no transcript), in file
// order; man equalg lists every field.
std::string report_json(std::span<const FileReport> reports);

// Per file, per equation: the verdict, the first difference, the printed roots with their
// bounds (flagged roots marked !); a summary line at the end.
std::string report_table(std::span<const FileReport> reports, int digits);

}  // namespace equalg::check
