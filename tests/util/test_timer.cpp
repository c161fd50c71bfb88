#include "util/Brix.Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

TEST(TTimerTest, MsToTimeStrTable) {
  struct TCase {
    std::int64_t Ms;
    const char* Expected;
  };
  constexpr TCase cases[] = {
      {0, "00:00:00.000"},           {-1, "00:00:00.000"},         {-3723004, "00:00:00.000"},
      {1, "00:00:00.001"},           {999, "00:00:00.999"},        {1000, "00:00:01.000"},
      {59999, "00:00:59.999"},  // never rounded up
      {60000, "00:01:00.000"},       {3599999, "00:59:59.999"},    {3723004, "01:02:03.004"},
      {86400000, "24:00:00.000"},    {360000000, "100:00:00.000"}, {2147483647, "596:31:23.647"},
      {2147483648, "596:31:23.648"},  // past 32 bits: not wrapped to a negative count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ms);
    EXPECT_EQ(Brix::MsToTimeStr(c.Ms), c.Expected);
  }
}

TEST(TTimerTest, ElapsedIsStopMinusStartInMilliseconds) {
  const std::int64_t before = Brix::GetClockMs();
  Brix::StartTimer();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Brix::StopTimer();
  const std::int64_t elapsed = Brix::ElapsedMs();
  EXPECT_GE(elapsed, 30);
  EXPECT_LT(elapsed, 20000);  // milliseconds, not micro- or nanoseconds
  EXPECT_GE(Brix::GetClockMs() - before, elapsed);
  EXPECT_EQ(Brix::ElapsedTimeText(), Brix::MsToTimeStr(elapsed));

  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  Brix::StartTimer();  // a new start after the stop: a negative difference reads as zero
  EXPECT_LT(Brix::ElapsedMs(), 0);
  EXPECT_EQ(Brix::ElapsedTimeText(), "00:00:00.000");
}

}  // namespace
