// buffered_sink.h: redirected output gathered into few large writes. The owner flushes it
// wherever someone may be waiting for the bytes: before the program waits for input, before a
// pause, at every ending.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/byte_sink.h"

namespace equalg::console {

// Holds the bytes written to it until flush, or until kCapacity bytes are held. For a sink
// that reports no faults (redirected standard output decides about its failures itself): a
// fault the inner sink reports at a flush has no caller left to go to and is dropped.
// A flush may begin while another one waits inside the inner sink (a break taken while a
// reader lags ends the run, and the ending flushes): the bytes go in pieces of at most
// kPiece, which a pipe takes whole or not at all, and the later flush goes on from the first
// piece not yet out, so that every byte goes once and in order.
class BufferedSink : public ByteSink {
 public:
  static constexpr std::size_t kCapacity = 16384;
  static constexpr std::size_t kPiece = 4096;  // PIPE_BUF on Linux

  explicit BufferedSink(ByteSink& inner) : inner_(inner) { held_.reserve(kCapacity); }
  ~BufferedSink() override { flush(); }
  BufferedSink(const BufferedSink&) = delete;
  BufferedSink& operator=(const BufferedSink&) = delete;

  std::optional<core::FaultCode> write(std::string_view bytes) override;  // never a fault
  // Everything held goes to the inner sink, in one write; nothing when nothing is held.
  void flush();

 private:
  ByteSink& inner_;
  std::string held_;
  std::size_t sent_ = 0;          // the bytes of held_ already out
  unsigned long generation_ = 0;  // counts the times held_ was emptied
};

}  // namespace equalg::console
