// standard_streams.cpp: redirected standard output held, redirected standard input as keys.
#include "dialogue/standard_streams.h"

namespace equalg::dialogue {

StandardStreams::StandardStreams(const platform::ConsoleStreams& streams,
                                 const core::StepCheck& check)
    : input_is_terminal_(streams.input_is_terminal),
      sink_(streams.output, streams.error, [check] { check(); }),
      output_(sink_),
      bytes_(streams.input),
      redirected_([this, check] {
        if (!bytes_.holds_bytes()) output_.flush();
        return bytes_.next([check] { check(); });
      }) {}

console::KeySource& StandardStreams::input_keys(console::KeySource& keyboard) {
  if (!input_is_terminal_) return redirected_;
  if (!typed_) typed_.emplace(keyboard, output_);
  return *typed_;
}

}  // namespace equalg::dialogue
