// fuzz_fields.cpp: any bytes, up to 300, as one typed line for the number field and the text
// field. Checks the contracts of both: an accepted number is finite and never -0, a refusal
// carries +0, a text is never longer than the line, and the comparison is antisymmetric.
// Run: fuzz_fields -max_len=300 fuzz/corpus/fields
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_field.h"
#include "console/text_field.h"

namespace {

constexpr std::size_t kMaxLine = 300;  // more than the 255 characters an edit line can hold

void check(bool ok) {
  if (!ok) std::abort();
}

int sign_of(int x) { return (x > 0) - (x < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxLine) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  using equalg::console::NumberFieldStatus;
  const equalg::console::NumberField number = equalg::console::parse_number_field(line);
  check(std::isfinite(number.value));
  if (number.status != NumberFieldStatus::kAccepted || number.value == 0) {
    check(std::bit_cast<std::uint64_t>(number.value) == 0);  // +0, never -0
  }

  const std::optional<std::string> text = equalg::console::parse_text_field(line);
  if (text) {
    check(text->size() <= line.size());
    check(equalg::console::compare_text(*text, *text) == 0);
    check(sign_of(equalg::console::compare_text(*text, line)) ==
          -sign_of(equalg::console::compare_text(line, *text)));
  }
  return 0;
}
