// buffered_sink.cpp: gathering redirected output into few large writes.
#include "console/buffered_sink.h"

#include <algorithm>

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
  const unsigned long generation = generation_;
  while (sent_ < held_.size()) {
    const std::size_t at = sent_;
    const std::size_t piece = std::min(kPiece, held_.size() - at);
    static_cast<void>(inner_.write(std::string_view(held_).substr(at, piece)));
    // A flush that began inside that write has taken over: it sent this piece and more.
    // cppcheck-suppress knownConditionTrueFalse ; that write may have flushed this sink again
    if (generation != generation_ || sent_ != at) return;
    sent_ = at + piece;
  }
  held_.clear();
  sent_ = 0;
  ++generation_;
}

}  // namespace equalg::console
