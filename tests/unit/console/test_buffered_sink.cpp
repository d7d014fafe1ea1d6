// test_buffered_sink.cpp: redirected output held until a flush, in order, in few writes.
#include "console/buffered_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace equalg::console {
namespace {

// Keeps every write apart, so the tests see how the bytes were cut.
struct WriteLog : ByteSink {
  std::vector<std::string> writes;
  std::optional<core::FaultCode> write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return std::nullopt;
  }
  std::string all() const {
    std::string joined;
    for (const auto& w : writes) joined += w;
    return joined;
  }
};

TEST(BufferedSink, HoldsUntilFlushThenWritesOnce) {
  WriteLog log;
  BufferedSink sink(log);
  sink.write("INTRODURRE il GRADO");
  sink.write("\r\n");
  EXPECT_TRUE(log.writes.empty());
  sink.flush();
  EXPECT_EQ(log.writes, std::vector<std::string>{"INTRODURRE il GRADO\r\n"});
  sink.flush();
  EXPECT_EQ(log.writes.size(), 1U) << "a flush with nothing held writes nothing";
}

TEST(BufferedSink, FullBufferGoesOutBeforeTheNextBytes) {
  WriteLog log;
  BufferedSink sink(log);
  const std::string almost(BufferedSink::kCapacity - 1, 'a');
  sink.write(almost);
  sink.write("b");  // exactly full: still held
  EXPECT_TRUE(log.writes.empty());
  sink.write("c");
  EXPECT_EQ(log.all(), almost + "b");
  for (const auto& w : log.writes) EXPECT_LE(w.size(), BufferedSink::kPiece);
  sink.flush();
  EXPECT_EQ(log.all(), almost + "bc");
}

// Standard output on a pipe whose reader stops after 5000 bytes: the sink takes whole slices
// of at most kPiece bytes (a pipe takes such a write whole or not at all) while the reader
// reads. When a slice finds the pipe full the program waits, a break comes, and the ending
// writes its text and flushes again from inside that wait; from then on the reader reads.
struct ReaderStopsAWhile : ByteSink {
  BufferedSink* outer = nullptr;
  std::size_t room = 5000;
  bool interrupted = false;
  std::string out;
  std::optional<core::FaultCode> write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::string_view slice = bytes.substr(0, BufferedSink::kPiece);
      if (!interrupted && slice.size() > room) {
        interrupted = true;
        outer->write("*Break*");
        outer->flush();
        return std::nullopt;  // the ending never comes back here in the program
      }
      if (!interrupted) room -= slice.size();
      out.append(slice);
      bytes.remove_prefix(slice.size());
    }
    return std::nullopt;
  }
};

TEST(BufferedSink, AFlushFromInsideAWaitingWriteSendsEveryByteOnce) {
  ReaderStopsAWhile inner;
  BufferedSink sink(inner);
  inner.outer = &sink;
  std::string held;
  for (int i = 0; held.size() < BufferedSink::kCapacity - 100; ++i) held += std::to_string(i);
  sink.write(held);
  sink.flush();
  ASSERT_TRUE(inner.interrupted);
  EXPECT_EQ(inner.out, held + "*Break*");
}

TEST(BufferedSink, WriteLargerThanTheBufferKeepsTheOrder) {
  WriteLog log;
  BufferedSink sink(log);
  const std::string large(BufferedSink::kCapacity + 10, 'x');
  sink.write("head");
  sink.write(large);
  sink.write("tail");
  sink.flush();
  EXPECT_EQ(log.all(), "head" + large + "tail");
  EXPECT_EQ(log.writes.size(), 3U);
}

TEST(BufferedSink, DestructionFlushes) {
  WriteLog log;
  {
    BufferedSink sink(log);
    sink.write("*Break*");
  }
  EXPECT_EQ(log.all(), "*Break*");
}

}  // namespace
}  // namespace equalg::console
