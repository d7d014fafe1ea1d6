// options.cpp: --json, --digits N, --timeout S, --help, then the files ("--" ends the options).
#include "checker/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace equalg::checker {

const char* const kUsage =
    "Usage: equalg --check [--json] [--digits N] [--timeout S] FILE...\n"
    "\n"
    "Check kept transcripts of equalg (its redirected output or its printer file, in code\n"
    "page 437 or UTF-8, with CR LF or LF line ends): every equation is solved again from\n"
    "the degree and coefficients as typed, its results compared line by line with what\n"
    "equalg writes today (the time and the fault address aside), and every printed root\n"
    "given a proved bound on its error.\n"
    "\n"
    "  --json        a JSON array, one object per equation, instead of the table\n"
    "  --digits N    flag roots whose proved relative error may exceed 10^-N (1 to 16,\n"
    "                default 10)\n"
    "  --timeout S   give up a solve after S seconds (default 60)\n"
    "\n"
    "Exit status: 0 when every equation reproduces, 1 when one differs, did not finish or\n"
    "cannot be read, 2 for a usage error or trouble. Full documentation: man equalg\n";

namespace {

Options usage_error(const std::string& what) {
  Options o;
  o.error = "equalg --check: " + what + " (try 'equalg --check --help')\n";
  return o;
}

// A whole number in [low, high], or nothing.
bool whole(std::string_view text, long low, long high, long& value) {
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtol(copy.c_str(), &end, 10);
  return !copy.empty() && *end == '\0' && errno == 0 && value >= low && value <= high;
}

bool seconds_of(std::string_view text, double& value) {
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && *end == '\0' && std::isfinite(value) && value > 0 && value <= 1e6;
}

}  // namespace

Options parse_options(std::span<const char* const> args) {
  Options o;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_end || arg == "-" || !arg.starts_with("-")) {
      o.files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--help") {
      o.help = true;
    } else if (arg == "--digits" || arg == "--timeout") {
      if (i + 1 == args.size()) return usage_error(std::string(arg) + " needs a value");
      const std::string_view value = args[++i];
      long digits = 0;
      if (arg == "--digits" && !whole(value, 1, 16, digits)) {
        return usage_error("--digits takes a whole number from 1 to 16, not '" +
                           std::string(value) + "'");
      }
      if (arg == "--digits") o.digits = static_cast<int>(digits);
      if (arg == "--timeout" && !seconds_of(value, o.seconds)) {
        return usage_error("--timeout takes a number of seconds above 0, not '" +
                           std::string(value) + "'");
      }
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }
  if (!o.help && o.files.empty()) return usage_error("no file to check");
  return o;
}

}  // namespace equalg::checker
