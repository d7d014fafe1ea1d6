// byte_sink.h: where redirected output and the printer echo send their bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace equalg::console {

struct ByteSink {
  virtual ~ByteSink() = default;
  // Writes every byte or reports why not: 0 when written, else the fault's message number
  // (the printer sorts its failures; a redirected stream decides for itself and returns 0).
  virtual std::uint16_t write(std::string_view bytes) = 0;
};

}  // namespace equalg::console
