// util/Brix.Timer.h: the run's stopwatch and its "00:00:00.000" text.
// One start and one stop reading per process, taken from the platform's monotonic
// millisecond clock; only their difference means anything.
#pragma once
#include <cstdint>
#include <string>

namespace Brix {

// A reading of the monotonic clock in milliseconds.
std::int64_t GetClockMs();

// Stores the clock reading as the start / stop of the run (each call overwrites it).
void StartTimer();
void StopTimer();

// Stop reading minus start reading; negative if the timer was stopped before it started.
std::int64_t ElapsedMs();

// MsToTimeStr(ElapsedMs()): the whole difference, so a run past 2^31 ms still reads right.
std::string ElapsedTimeText();

// Hours (at least two digits, not limited to 24), minutes, seconds and milliseconds,
// never rounded; zero or negative gives "00:00:00.000".
//   1 -> "00:00:00.001"   3723004 -> "01:02:03.004"   2147483647 -> "596:31:23.647"
std::string MsToTimeStr(std::int64_t ms);

}  // namespace Brix
