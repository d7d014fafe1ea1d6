// key_source.h: where an input line takes its keys from: the keyboard buffer that the
// keyboard monitor fills, or the bytes of a redirected standard input.
#pragma once

#include <optional>

#include "console/key.h"

namespace equalg::console {

struct KeySource {
  virtual ~KeySource() = default;
  // The next key, waiting for it as long as needed (the user's requests are acted on while
  // waiting). nullopt: the input has ended and no key will come.
  virtual std::optional<Key> next_key() = 0;
  // Whether a key is already waiting, so that typed-ahead characters go in as one batch.
  virtual bool key_waiting() = 0;
};

}  // namespace equalg::console
