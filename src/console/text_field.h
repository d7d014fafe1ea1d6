// text_field.h: the text field of an accepted input line, and the byte-wise comparison of
// texts. No I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace equalg::console {

// Reads the whole typed line as one text field; nullopt means "Redo from start". A blank is
// the byte 0x20 only. Blanks before the field are skipped. A field that starts with a double
// quote is everything after it up to the next double quote (not part of the text) or the end
// of the line, commas and blanks included; after the closing quote only blanks may follow.
// Any other field runs up to the end of the line, trailing blanks removed, and a comma makes
// the line invalid (a read takes exactly one value). Every other byte is kept as typed.
// The result is never longer than the line.
std::optional<std::string> parse_text_field(std::string_view line);

// Negative, 0 or positive as a is less than, equal to or greater than b: bytes compared as
// unsigned values over the shorter length, then the shorter text is the smaller. No case
// folding, no trimming.
int compare_text(std::string_view a, std::string_view b);

}  // namespace equalg::console
