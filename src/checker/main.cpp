// main.cpp: equalg-check, the program behind equalg --check: the kept transcripts named by the
// arguments checked, the report on standard output. It runs as its own program so that the
// dialogue never loads the certification's arithmetic library.
#include <unistd.h>

#include <span>

#include "check/report.h"
#include "checker/check_files.h"
#include "checker/options.h"
#include "platform/status_line.h"
#include "platform/streams.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  using namespace equalg;
  platform::reserve_standard_descriptors();
  const checker::Options options = checker::parse_options(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (!options.error.empty()) {
    static_cast<void>(platform::write_all(STDERR_FILENO, options.error));
    return 2;
  }
  if (options.help) return platform::write_all(STDOUT_FILENO, checker::kUsage) == 0 ? 0 : 2;

  check::CheckOptions check_options;
  check_options.digits = options.digits;
  const bool show_status = platform::status_wanted() && platform::is_terminal(STDERR_FILENO) &&
                           platform::terminal_places_cursor();
  const std::vector<check::FileReport> reports =
      checker::check_files(options.files, check_options, options.seconds, show_status);

  const std::string text = options.json ? check::report_json(reports)
                                        : check::report_table(reports, options.digits);
  if (platform::write_all(STDOUT_FILENO, text) != 0) {
    static_cast<void>(platform::write_all(STDERR_FILENO, "equalg --check: cannot write the report\n"));
    return 2;
  }
  for (const check::FileReport& report : reports) {
    if (!check::all_reproduced(report)) return 1;
  }
  return 0;
}
