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
  ASSERT_EQ(log.writes.size(), 1U);
  EXPECT_EQ(log.writes[0], almost + "b");
  sink.flush();
  EXPECT_EQ(log.all(), almost + "bc");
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
