// sequences.cpp: the control sequences that carry numbers.
#include "platform/sequences.h"

#include <cassert>
#include <charconv>

namespace equalg::platform {

namespace {

void append_number(std::string& out, int value) {
  // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars always has room; it
  // writes no terminating NUL, hence the append up to result.ptr.
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// ESC [ a ; b final
void csi_pair(std::string& out, int a, int b, char final) {
  out += "\x1b[";
  append_number(out, a);
  out += ';';
  append_number(out, b);
  out += final;
}

}  // namespace

void cursor_position(std::string& out, int row, int col) {
  // Checked only in builds with assertions; row 5, column 12 appends ESC [ 5 ; 12 H.
  assert(row >= 1 && col >= 1);
  csi_pair(out, row, col, 'H');
}

void scrolling_region(std::string& out, int top, int bottom) {
  assert(top >= 1 && top < bottom);
  csi_pair(out, top, bottom, 'r');
}

}  // namespace equalg::platform
