// options.h: the arguments of equalg --check.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace equalg::checker {

inline constexpr double kDefaultSeconds = 60;

struct Options {
  bool json = false;
  int digits = 10;
  double seconds = kDefaultSeconds;  // each solve's limit
  std::vector<std::string> files;
  bool help = false;
  std::string error;  // a usage error: the line for standard error (exit status 2)
};

// args: the arguments after --check.
Options parse_options(std::span<const char* const> args);

extern const char* const kUsage;

}  // namespace equalg::checker
