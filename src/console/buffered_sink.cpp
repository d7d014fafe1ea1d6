// buffered_sink.cpp: gathering redirected output into few large writes.
#include "console/buffered_sink.h"

namespace equalg::console {

std::optional<core::FaultCode> BufferedSink::write(std::string_view bytes) {
  if (held_.size() + bytes.size() > kCapacity) {
    flush();
    if (bytes.size() >= kCapacity) {  // too large to hold: it goes as it is
      static_cast<void>(inner_.write(bytes));
      return std::nullopt;
    }
  }
  held_.append(bytes);
  return std::nullopt;
}

void BufferedSink::flush() {
  if (held_.empty()) return;
  static_cast<void>(inner_.write(held_));
  held_.clear();
}

}  // namespace equalg::console
