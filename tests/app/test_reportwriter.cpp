#include "app/Nolvex.ReportWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "console/Brix.Console.h"
#include "console/Brix.Output.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using Nolvex::TFileReport;
using Nolvex::TFileStats;

constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();

// Exact integers whatever their size (no double on the way), an unknown size as -1.
TEST(TReportWriterTest, NumbersAreExact) {
  TestSupport::TConsoleCapture capture(false);
  const TFileStats stats{-1, Big, Big - 1, 1};
  Nolvex::TJsonReportWriter json({});
  json.File(TFileReport{.Index = 7, .Name = "d/f", .Path = "f", .Stats = stats});
  EXPECT_EQ(capture.Take(),
            "{\"type\":\"file\",\"index\":7,\"name\":\"d/f\",\"path\":\"f\",\"size\":-1,\"lines\":9223372036854775807,"
            "\"blank_lines\":9223372036854775806,\"not_blank_lines\":1}\n");
  Nolvex::TCsvReportWriter csv({});
  csv.File(TFileReport{.Index = 7, .Name = "d/f", .Path = "f", .Stats = stats});
  EXPECT_EQ(capture.Take(), "d/f,-1,9223372036854775807,9223372036854775806,1,f\r\n");
}

// With -s neither form writes a record per file; csv then ends in the totals row.
TEST(TReportWriterTest, SilentLeavesOutTheFiles) {
  TestSupport::TConsoleCapture capture(false);
  Nolvex::TTotalStats totals;
  totals.AddFileStats(TFileStats{10, 3, 1, 2}, true);
  Nolvex::TJsonReportWriter json({.Silent = true});
  json.File(TFileReport{.Index = 1, .Name = "f"});
  EXPECT_EQ(capture.Take(), "");
  Nolvex::TCsvReportWriter csv({.Silent = true});
  csv.File(TFileReport{.Index = 1, .Name = "f"});
  csv.Summary({totals, 5, 0});
  EXPECT_EQ(capture.Take(), ",10,3,1,2,\r\n");
}

// The error object escapes its texts and keeps a name's exact bytes.
TEST(TReportWriterTest, JsonErrorObject) {
  TestSupport::TConsoleCapture capture(false);
  Nolvex::TJsonReportWriter json({});
  json.Error({2, "/d/a\xff", "a\xff", "TFileReadError", "Unable to read file \"a\xff\": I/O error", false});
  EXPECT_EQ(capture.Take(),
            "{\"type\":\"error\",\"name\":\"/d/a\xEF\xBF\xBD\",\"name_bytes\":\"L2QvYf8=\",\"path\":\"a\xEF\xBF\xBD\","
            "\"path_bytes\":\"Yf8=\",\"kind\":\"TFileReadError\","
            "\"message\":\"Unable to read file \\\"a\xEF\xBF\xBD\\\": I/O error\"}\n");
}

// Standard output failing half-way: what did reach it ends with a whole object, and
// nothing is written after the failure.
TEST(TReportWriterTest, FailedWriteNeverSplitsAnObject) {
  std::string received;
  int writes = 0;
  Brix::TOutputWriter& out = Brix::StdOutput();
  Brix::TWriteSink previous = out.SetSink([&](std::string_view data, std::string& reason) {
    if (++writes > 2) {
      reason = "No space left on device";
      return Platform::TWriteResult::wrFailed;
    }
    received.append(data);
    return Platform::TWriteResult::wrOk;
  });
  out.ClearFailure();
  {
    Nolvex::TJsonReportWriter json({});
    const std::string name(200, 'n');  // a few hundred objects fill the 64 KiB buffer
    json.Begin(5000);
    for (std::size_t i = 1; i <= 5000; ++i)
      json.File(TFileReport{.Index = i, .Name = name, .Stats = TFileStats{1, 1, 0, 1}});
    json.Summary({});
  }
  out.Flush();
  EXPECT_TRUE(out.Failed());
  out.SetSink(std::move(previous));
  out.ClearFailure();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(received.back(), '\n');
  EXPECT_EQ(received.find("summary"), std::string::npos);
  // Every line is one whole object.
  std::size_t start = 0;
  for (std::size_t end; (end = received.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_EQ(received[start], '{');
    EXPECT_EQ(received[end - 1], '}');
  }
}

}  // namespace
