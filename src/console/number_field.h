// number_field.h: the number field of an accepted input line: a decimal number or a number
// with a base prefix (&H, &O, &), an optional type letter, then only blanks. No I/O.
#pragma once

#include <cstdint>
#include <string_view>

namespace equalg::console {

enum class NumberFieldStatus : std::uint8_t {
  kAccepted,       // value holds the number
  kRedoFromStart,  // the line is not exactly one well-formed number: "Redo from start" alone
  kOverflow,       // magnitude beyond the largest finite binary64 value: "Overflow" first
  kTypeMismatch,   // % or & after a number that does not qualify: "Type mismatch" first
};

struct NumberField {
  NumberFieldStatus status = NumberFieldStatus::kAccepted;
  double value = 0;  // finite; +0 unless accepted, and +0 for every zero (-0 is never read)
};

// Reads the whole typed line as one number field. A blank is the byte 0x20 only (a Tab is
// turned into blanks by the line editor, so none reaches the field); blanks before the field
// and after it are skipped.
//
// Decimal: [sign] digits with at most one point [E|D [sign] digits], blanks ignored anywhere
// inside. A second point right after the first, with no digit seen, is taken and ends the
// number; any other character that cannot continue it ends it too. No digit at all is 0.
// The first 18 significant digits count, later ones are dropped without rounding (but still
// give the size); the value is that decimal number rounded once, correctly, to binary64. Above
// the largest finite value it is kOverflow; below the smallest subnormal it is +0. Exponents
// of any length saturate.
//
// Base prefix, no blanks inside: & H hex digits, & O octal digits, or & octal digits; a sign
// may follow the prefix. The value with the sign applied is a 32-bit two's-complement number;
// when its upper 16 bits are zero and no & type letter follows, only the lower 16 bits count,
// as a signed 16-bit number (&HFFFF is -1, &HFFFF& is 65535). Digits whose value needs more
// than 32 bits are kOverflow (the number has no meaningful value then).
//
// Type letter: one of # ! % & right after the number (after a decimal number, blanks may come
// between). % needs a whole number (no point, no exponent letter) in -32768 .. 32767, & one
// in -2^31 .. 2^31 - 1, else kTypeMismatch; for a base-prefixed number the value before the
// 16-bit reading counts. This test comes before the magnitude test, and the field's own
// failure (kTypeMismatch, kOverflow) is reported before anything left on the line.
NumberField parse_number_field(std::string_view line);

}  // namespace equalg::console
