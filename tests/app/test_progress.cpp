#include "app/Nolvex.Progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A clock the test moves and a sink that keeps every draw.
TEST(TProgressMeterTest, RedrawsTenTimesASecondAtMostAndErases) {
  std::int64_t now = 5000;
  std::vector<std::string> drawn;
  {
    Nolvex::TProgressMeter meter(
        5, [&] { return now; }, [&](std::string_view text) { drawn.emplace_back(text); });
    meter.Advance(100);  // the first file draws at once
    now += 50;
    meter.Advance(0);
    now += 49;
    meter.Advance(0);  // 99 ms after the draw: not yet
    now += 1;
    meter.Advance(2048);  // 100 ms: due
    now += 1000;
    meter.Advance(0);  // a shorter line: padded over the longer one
    meter.Clear();
    meter.Clear();  // nothing left to erase
  }                 // nor at the end
  const std::vector<std::string> expected = {
      "\r1 / 5 files, 100 bytes",
      "\r4 / 5 files, 2.10 KB, 40 files/s",
      "\r5 / 5 files, 2.10 KB, 4 files/s ",
      "\r" + std::string(32, ' ') + "\r",
  };
  EXPECT_EQ(drawn, expected);
}

TEST(TProgressMeterTest, ErasedWhenItEnds) {
  std::int64_t now = 0;
  std::vector<std::string> drawn;
  {
    Nolvex::TProgressMeter meter(
        2, [&] { return now; }, [&](std::string_view text) { drawn.emplace_back(text); });
    meter.Advance(0);
    now += 10;
    meter.Advance(0);  // not drawn: the last state is never shown, the line only erased
  }
  const std::vector<std::string> expected = {"\r1 / 2 files, 0 bytes", "\r" + std::string(20, ' ') + "\r"};
  EXPECT_EQ(drawn, expected);
}

}  // namespace
