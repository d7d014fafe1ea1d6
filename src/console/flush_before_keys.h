// flush_before_keys.h: the keys of an input line, with held output flushed before the reader
// waits for one, so that what the program wrote is out before it waits for the answer.
#pragma once

#include "console/buffered_sink.h"
#include "console/key_source.h"

namespace equalg::console {

class FlushBeforeKeys : public KeySource {
 public:
  FlushBeforeKeys(KeySource& keys, BufferedSink& output) : keys_(keys), output_(output) {}

  std::optional<Key> next_key() override {
    if (!keys_.key_waiting()) output_.flush();
    return keys_.next_key();
  }
  bool key_waiting() override { return keys_.key_waiting(); }

 private:
  KeySource& keys_;
  BufferedSink& output_;
};

}  // namespace equalg::console
