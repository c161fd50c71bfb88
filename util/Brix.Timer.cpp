/*
 * Turns the difference of two stored clock readings into text: StartTimer and StopTimer each
 * overwrite one, and ElapsedTimeText formats stop minus start.
 */
#include "util/Brix.Timer.h"

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

namespace {
// Process-wide readings; one thread starts and stops the timer.
std::int64_t timerStart = 0;
std::int64_t timerStop = 0;

// Pads but never cuts, so 100 hours keep all three digits.
std::string Field(std::int64_t value, std::int32_t minLen) { return PadLeft(std::to_string(value), minLen, '0'); }
}  // namespace

std::int64_t GetClockMs() { return Platform::MonotonicMs(); }

void StartTimer() { timerStart = GetClockMs(); }

void StopTimer() { timerStop = GetClockMs(); }

std::int64_t ElapsedMs() { return timerStop - timerStart; }

std::string ElapsedTimeText() { return MsToTimeStr(ElapsedMs()); }

std::string MsToTimeStr(std::int64_t ms) {
  // Keeps minus signs out of the fields: -5 would otherwise end in "0-5".
  if (ms <= 0) return "00:00:00.000";
  constexpr std::int64_t msPerHour = 3600000, msPerMinute = 60000, msPerSecond = 1000;
  const std::int64_t hours = ms / msPerHour;
  // The remainder drops whole hours first: 3723004 leaves 123004, which holds 2 minutes.
  const std::int64_t minutes = ms % msPerHour / msPerMinute;
  const std::int64_t seconds = ms % msPerMinute / msPerSecond;
  return Field(hours, 2) + ":" + Field(minutes, 2) + ":" + Field(seconds, 2) + "." + Field(ms % msPerSecond, 3);
}

}  // namespace Brix
