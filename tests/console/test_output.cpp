#include "console/Brix.Output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::TWriteResult;

// Records every write that reaches the sink; fails from write number FailAt on.
struct TRecordingSink {
  std::vector<std::string> Writes;
  int FailAt = -1;
  TWriteResult Failure = TWriteResult::wrFailed;
  std::string Reason;

  Brix::TWriteSink Sink() {
    return [this](std::string_view data, std::string& reason) {
      if (FailAt >= 0 && static_cast<int>(Writes.size()) >= FailAt) {
        reason = Reason;
        return Failure;
      }
      Writes.emplace_back(data);
      return TWriteResult::wrOk;
    };
  }
};

TEST(TOutputWriterTest, CollectsTextAndWritesItInFewPieces) {
  TRecordingSink sink;
  Brix::TOutputWriter writer(sink.Sink(), 8);
  writer.Write("abc");
  writer.Write("de");
  EXPECT_TRUE(sink.Writes.empty());  // nothing leaves before the buffer fills or is flushed
  EXPECT_TRUE(writer.Flush());
  writer.Write("1234567");
  writer.Write("89");             // does not fit: the buffer goes first
  writer.Write("0123456789ABC");  // larger than the buffer: written through, in order
  writer.Write("");
  writer.Write("12345678");  // exactly the capacity: fits the empty buffer
  writer.Write("z");
  EXPECT_TRUE(writer.Flush());
  EXPECT_TRUE(writer.Flush());  // an empty buffer writes nothing
  const std::vector<std::string> expected = {"abcde", "1234567", "89", "0123456789ABC", "12345678", "z"};
  EXPECT_EQ(sink.Writes, expected);
}

TEST(TOutputWriterTest, ManyLinesMakeFewWrites) {
  TRecordingSink sink;
  std::string expected;
  {
    Brix::TOutputWriter writer(sink.Sink());
    for (int i = 0; i < 100000; ++i) {
      const std::string line = "Processing file " + std::to_string(i) + " / 100 000: some/dir/file.txt";
      writer.WriteLine(line);
      expected += line;
      expected += Platform::LineEnd();
    }
  }  // destruction flushes the rest
  std::string written;
  for (const auto& w : sink.Writes) written += w;
  EXPECT_EQ(written, expected);
  EXPECT_LE(sink.Writes.size(), expected.size() / Brix::TOutputWriter::DefaultCapacity + 1);
}

TEST(TOutputWriterTest, FirstFailureIsKeptAndStopsWriting) {
  struct TCase {
    TWriteResult Result;
    const char* Reason;
    bool BrokenPipe;
    const char* Kept;
  };
  constexpr TCase cases[] = {
      {TWriteResult::wrFailed, "No space left on device", false, "No space left on device"},
      {TWriteResult::wrBrokenPipe, "Broken pipe", true, "Broken pipe"},
      {TWriteResult::wrFailed, "", false, "unknown error"},  // never an empty reason
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kept);
    TRecordingSink sink;
    sink.FailAt = 1;
    sink.Failure = c.Result;
    sink.Reason = c.Reason;
    Brix::TOutputWriter writer(sink.Sink(), 4);
    writer.Write("ok");
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.Failed());
    writer.Write("lost!");  // larger than the buffer: written through, and fails
    EXPECT_TRUE(writer.Failed());
    writer.Write("x");
    writer.WriteLine("y");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.Failure().Failed);
    EXPECT_EQ(writer.Failure().BrokenPipe, c.BrokenPipe);
    EXPECT_EQ(writer.Failure().Reason, c.Kept);

    sink.FailAt = -1;  // the device recovers: the failure still stands, nothing more is written
    writer.Write("z");
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(sink.Writes, std::vector<std::string>{"ok"});

    writer.ClearFailure();
    writer.Write("again");
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(sink.Writes.back(), "again");
  }
}

TEST(TOutputWriterTest, SetSinkFlushesToTheOldSinkFirst) {
  TRecordingSink first, second;
  Brix::TOutputWriter writer(first.Sink());
  writer.Write("one");
  writer.SetSink(second.Sink());
  writer.WriteLine("two");
  writer.Flush();
  EXPECT_EQ(first.Writes, std::vector<std::string>{"one"});
  EXPECT_EQ(second.Writes, std::vector<std::string>{"two" + std::string(Platform::LineEnd())});
}

}  // namespace
