// file_form.cpp: the encoding and the line ends of a kept transcript, found from its bytes.
#include "transcript/file_form.h"

#include <optional>

#include "console/cp437.h"

namespace equalg::transcript {

namespace {

// The control bytes the program can write: those the line editor places like characters
// (Ctrl+A, D, O, P, Q, S, V .. Z), and the line ends. Every byte from 32 up can be typed.
constexpr bool written_control(std::uint8_t b) {
  switch (b) {
    case 1: case 4: case 15: case 16: case 17: case 19:
    case 22: case 23: case 24: case 25: case 26:
    case '\r': case '\n':
      return true;
    default:
      return false;
  }
}

// The next UTF-8 character at text[at], or nullopt when the bytes there are not one.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int more = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (text.size() - at <= static_cast<std::size_t>(more)) return std::nullopt;
  for (int i = 1; i <= more; ++i) {
    const auto b = static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(i)]);
    if ((b & 0xC0u) != 0x80u) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Overlong forms and surrogates are not UTF-8.
  if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(more) + 1;
  return cp;
}

// Whether the bytes are valid UTF-8 holding a character beyond ASCII.
bool is_utf8(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::optional<char32_t> cp = next_utf8(bytes, at);
    if (!cp) return false;
    beyond_ascii = beyond_ascii || *cp >= 0x80;
  }
  return beyond_ascii;
}

LineEnds line_ends_of(std::string_view text) {
  bool crlf = false;
  bool lf = false;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    if (at > 0 && text[at - 1] == '\r') {
      crlf = true;
    } else {
      lf = true;
    }
  }
  if (crlf && lf) return LineEnds::kMixed;
  if (crlf) return LineEnds::kCrLf;
  return lf ? LineEnds::kLf : LineEnds::kNone;
}

std::string hex_byte(std::uint8_t b) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

}  // namespace

FileForm split_lines(std::string_view bytes) {
  FileForm form;
  std::string cp437;
  if (is_utf8(bytes)) {
    form.encoding = Encoding::kUtf8;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t start = at;
      const char32_t cp = *next_utf8(bytes, at);
      // ASCII and the control characters stand for their own bytes (as iconv converts them);
      // the rest, pictures of control bytes included, for their code page 437 byte.
      const std::optional<std::uint8_t> b =
          cp < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp))
                    : console::unicode_to_cp437(cp);
      if (!b) {
        form.problem = "byte " + std::to_string(start + 1) +
                       ": a UTF-8 character that code page 437 does not have";
        return form;
      }
      cp437 += static_cast<char>(*b);
    }
  } else {
    cp437 = bytes;
  }

  for (std::size_t at = 0; at < cp437.size(); ++at) {
    const auto b = static_cast<std::uint8_t>(cp437[at]);
    const bool lone_cr = b == '\r' && (at + 1 == cp437.size() || cp437[at + 1] != '\n');
    if ((b < 32 && !written_control(b)) || lone_cr) {
      form.problem = "byte " + std::to_string(at + 1) + " is " + hex_byte(b) +
                     " (hex), which the program never writes: not a transcript";
      return form;
    }
  }
  std::size_t start = 0;
  while (start < cp437.size()) {
    const std::size_t end = cp437.find('\n', start);
    Line line;
    line.number = static_cast<int>(form.lines.size()) + 1;
    if (end == std::string::npos) {
      line.text = cp437.substr(start);
      start = cp437.size();
    } else {
      std::size_t text_end = end;
      if (text_end > start && cp437[text_end - 1] == '\r') --text_end;
      line.text = cp437.substr(start, text_end - start);
      line.ended = true;
      start = end + 1;
    }
    form.lines.push_back(std::move(line));
  }
  form.line_ends = line_ends_of(cp437);
  return form;
}

}  // namespace equalg::transcript
