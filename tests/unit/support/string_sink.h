// string_sink.h: a ByteSink that keeps every byte, for tests of the output.
#pragma once

#include <string>

#include "console/byte_sink.h"

namespace equalg::test_support {

struct StringSink : console::ByteSink {
  std::string bytes;
  std::optional<core::FaultCode> write(std::string_view b) override {
    bytes.append(b);
    return std::nullopt;
  }
};

}  // namespace equalg::test_support
