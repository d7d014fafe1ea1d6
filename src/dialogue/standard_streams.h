// standard_streams.h: the standard streams where they are not the terminal: the output held
// and written in few large writes, flushed wherever its reader may be waiting; the input read
// a byte at a time as the keys of the input lines.
#pragma once

#include <optional>

#include "console/buffered_sink.h"
#include "console/flush_before_keys.h"
#include "console/key_source.h"
#include "console/redirected_keys.h"
#include "core/step_check.h"
#include "platform/streams.h"
#include "platform/terminal_session.h"

namespace equalg::dialogue {

class StandardStreams {
 public:
  // check: the run's step check, run while a reader lags or the input keeps the program
  // waiting, so that the user's requests (SIGINT above all) act meanwhile.
  StandardStreams(const platform::ConsoleStreams& streams, const core::StepCheck& check);
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  // Redirected standard output. A program that drives the dialogue through pipes sees every
  // prompt first: the owner flushes before a wait for a key, while paused and at the ending.
  console::BufferedSink& output() { return output_; }
  // The keys of the input lines: the keyboard's when standard input is the terminal, with the
  // output flushed before each wait; else the bytes of the redirected input, the output
  // flushed before each read that would wait.
  console::KeySource& input_keys(console::KeySource& keyboard);

 private:
  bool input_is_terminal_;
  platform::FdSink sink_;
  console::BufferedSink output_;
  platform::ByteReader bytes_;
  console::RedirectedKeys redirected_;
  std::optional<console::FlushBeforeKeys> typed_;
};

}  // namespace equalg::dialogue
