// own_program.h: a program of equalg's own that equalg starts in its place, found from the
// path of equalg's executable (never from PATH or from what the user typed).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace equalg::platform {

// The folder of the running executable joined with relative, or empty when it is not known.
std::string beside_this_program(std::string_view relative);

// Replaces the process by the program at path with these arguments (argv[0] first). Returns
// only when that fails, with the reason.
std::string exec_program(const std::string& path, std::span<const char* const> args);

}  // namespace equalg::platform
