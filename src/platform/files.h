// files.h: a whole file read into memory, for the check of kept transcripts.
#pragma once

#include <cstddef>
#include <string>

namespace equalg::platform {

struct FileBytes {
  std::string bytes;
  std::string error;  // empty when read: why the file could not be read, as a sentence
};

// At most limit bytes: a longer file is an error too (it is named as too large).
FileBytes read_file(const std::string& path, std::size_t limit);
// Standard input to its end, with the same limit.
FileBytes read_standard_input(std::size_t limit);

}  // namespace equalg::platform
