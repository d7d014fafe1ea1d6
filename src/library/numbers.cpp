// numbers.cpp: the program's number text and number field, as the library offers them.
#include <cmath>
#include <stdexcept>

#include <equalg/equalg.h>

#include "console/number_field.h"
#include "console/number_text.h"
#include "library/float_env.h"

namespace equalg {

std::string format_number(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("equalg: only a finite number has a text");
  const library::DefaultFloatEnv float_env;
  return console::number_text(value);
}

ParsedNumber parse_number(std::string_view line) {
  const library::DefaultFloatEnv float_env;
  const console::NumberField field = console::parse_number_field(line);
  NumberStatus status = NumberStatus::kAccepted;
  switch (field.status) {
    case console::NumberFieldStatus::kAccepted: status = NumberStatus::kAccepted; break;
    case console::NumberFieldStatus::kRedoFromStart: status = NumberStatus::kRedoFromStart; break;
    case console::NumberFieldStatus::kOverflow: status = NumberStatus::kOverflow; break;
    case console::NumberFieldStatus::kTypeMismatch: status = NumberStatus::kTypeMismatch; break;
  }
  return {status, field.value};
}

}  // namespace equalg
