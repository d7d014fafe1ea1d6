// command_line.h: what equalg does with its arguments. None: the dialogue; --help and
// --version: a text and exit 0; anything else: one line on standard error and exit 2.
#pragma once

#include <span>
#include <string>

namespace equalg::dialogue {

struct CommandLineAnswer {
  bool run_dialogue = true;  // no argument: the dialogue, and nothing else is written
  std::string out;           // for standard output
  std::string err;           // for standard error
  int status = 0;
};

// args are the arguments after the program's name.
CommandLineAnswer answer_command_line(std::span<const char* const> args);

}  // namespace equalg::dialogue
