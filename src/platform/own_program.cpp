// own_program.cpp: /proc/self/exe and execv.
#include "platform/own_program.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace equalg::platform {

std::string beside_this_program(std::string_view relative) {
  char path[PATH_MAX];
  const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return {};
  std::string self(path, static_cast<std::size_t>(size));
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return {};
  return self.substr(0, slash + 1) + std::string(relative);
}

std::string exec_program(const std::string& path, std::span<const char* const> args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));  // execv's own type
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  return std::strerror(errno);
}

}  // namespace equalg::platform
