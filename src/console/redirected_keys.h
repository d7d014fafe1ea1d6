// redirected_keys.h: the bytes of a redirected standard input as keys, one byte a key.
// A carriage return accepts the line; a line feed right after it does nothing, as on the PC;
// a line feed on its own also accepts the line, so files written on Linux work.
#pragma once

#include <functional>

#include "console/key_source.h"

namespace equalg::console {

class RedirectedKeys : public KeySource {
 public:
  // next_byte returns the next byte, or -1 when the input has ended.
  explicit RedirectedKeys(std::function<int()> next_byte) : next_byte_(std::move(next_byte)) {}

  std::optional<Key> next_key() override;
  bool key_waiting() override { return false; }  // one byte at a time: no batches

 private:
  std::function<int()> next_byte_;
  bool after_carriage_return_ = false;  // lives for the whole run: CR LF spans two reads
};

}  // namespace equalg::console
