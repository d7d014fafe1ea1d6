// command_line.cpp: the answers to --help, --version and to arguments equalg does not take.
#include "dialogue/command_line.h"

#include <string_view>
#include <vector>

#include "platform/own_program.h"

#ifndef EQUALG_VERSION
#error "EQUALG_VERSION must be set to the project version"
#endif
#ifndef EQUALG_CHECK_PROGRAM
#error "EQUALG_CHECK_PROGRAM must be set to equalg-check's path relative to equalg's folder"
#endif

namespace equalg::dialogue {

namespace {

constexpr std::string_view kUsage =
    "Usage: equalg\n"
    "       equalg < INPUT > OUTPUT\n"
    "       equalg --check [--json] [--digits N] [--timeout S] FILE...\n"
    "       equalg --help | --version\n"
    "\n"
    "Solve algebraic equations of degree 2 to 80 by Bairstow's method, in an Italian\n"
    "dialogue on a text screen of 25 x 80: type the degree, then the coefficients from\n"
    "the highest power down, each followed by Enter; the roots, their check by Horner's\n"
    "scheme and the time follow. Answer SI for another equation, Enter alone to stop.\n"
    "\n"
    "With standard input redirected the same keystrokes come from it, one value a line\n"
    "(the degree, the n+1 coefficients, then an empty line); with standard output\n"
    "redirected the output is code page 437 with CR LF line ends:\n"
    "  printf '2\\n1\\n-3\\n2\\n\\n' | equalg | iconv -f CP437 -t UTF-8\n"
    "\n"
    "Keys: Alt+Ctrl+C interrupts at once (Ctrl+Break), Ctrl+C at the next prompt,\n"
    "Alt+Ctrl+S pauses, Alt+Ctrl+P switches the printer echo on and off.\n"
    "\n"
    "Environment:\n"
    "  EQUALG_PRINTER  device or file for the printer echo (default /dev/lp0)\n"
    "  EQUALG_PROGRESS 0: no status line during a long search\n"
    "\n"
    "--check checks kept outputs: each equation solved again and compared, each printed\n"
    "root given a proved error bound ('equalg --check --help').\n"
    "\n"
    "The exit status is 0 after every run, also after a fault or an interruption.\n"
    "Full documentation: man equalg\n";

// An argument as it can be shown on a terminal: printable ASCII as it is, a backslash and a
// quote with a backslash before them, every other byte as \xHH. A raw escape sequence in a
// refused argument would act on the user's terminal instead of being read.
std::string shown(std::string_view arg) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char ch : arg) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '\'') {
      text += '\\';
      text += ch;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += ch;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text;
}

// --check: equalg-check in this process's place, found beside this program's executable.
CommandLineAnswer run_check(std::span<const char* const> args) {
  const std::string path = platform::beside_this_program(EQUALG_CHECK_PROGRAM);
  std::vector<const char*> argv = {path.c_str()};
  argv.insert(argv.end(), args.begin() + 1, args.end());
  const std::string why = path.empty() ? "the program's own path is not known"
                                       : platform::exec_program(path, argv);
  return {false, {}, "equalg: cannot start the check " + path + ": " + why + "\n", 2};
}

}  // namespace

CommandLineAnswer answer_command_line(std::span<const char* const> args) {
  if (args.empty()) return {};
  const std::string_view first = args[0];
  if (first == "--check") return run_check(args);
  if (args.size() == 1 && first == "--help") return {false, std::string(kUsage), {}, 0};
  if (args.size() == 1 && first == "--version") {
    return {false, "equalg " EQUALG_VERSION "\n", {}, 0};
  }
  const std::string what = first == "--help" || first == "--version"
                               ? "equalg: too many arguments"
                               : "equalg: unknown argument '" + shown(first) + "'";
  return {false, {}, what + " (equalg takes none; try 'equalg --help')\n", 2};
}

}  // namespace equalg::dialogue
