// byte_sink.h: where redirected output and the printer echo send their bytes.
#pragma once

#include <optional>
#include <string_view>

#include "core/fault.h"

namespace equalg::console {

struct ByteSink {
  virtual ~ByteSink() = default;
  // Writes every byte or reports why not: nullopt when written (or no longer wanted: the
  // printer gives its wait up once the echo is off), else the fault (the printer sorts its
  // failures; a redirected stream decides for itself and reports none).
  virtual std::optional<core::FaultCode> write(std::string_view bytes) = 0;
};

}  // namespace equalg::console
