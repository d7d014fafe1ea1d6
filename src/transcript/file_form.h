// file_form.h: the bytes of a kept transcript as lines of code page 437: the bytes the program
// wrote (CR LF line ends), or the same converted to UTF-8 and/or to LF line ends. No I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace equalg::transcript {

enum class Encoding : std::uint8_t { kCp437, kUtf8 };
enum class LineEnds : std::uint8_t { kNone, kCrLf, kLf, kMixed };

struct Line {
  int number = 0;      // from 1
  std::string text;    // code page 437, without its line end
  bool ended = false;  // a line end follows it (only the file's last line may lack one)
};

struct FileForm {
  Encoding encoding = Encoding::kCp437;
  LineEnds line_ends = LineEnds::kNone;
  std::vector<Line> lines;
  // Not empty when the bytes are no transcript at all: a byte the program never writes, or a
  // character of a UTF-8 file that code page 437 does not have. lines is empty then.
  std::string problem;
};

// UTF-8 when the bytes are valid UTF-8 with at least one character beyond ASCII (a byte order
// mark is dropped); code page 437 otherwise. A line ends at LF, a CR right before it is
// dropped.
FileForm split_lines(std::string_view bytes);

}  // namespace equalg::transcript
