/*
 * Keeps one status line of files done, bytes and average speed, redrawn in place through a sink.
 * Advance counts a file and calls Draw when a redraw is due; Clear, which the destructor also
 * calls, blanks what was drawn. Draw and Clear share drawnLength_, the width still to be erased.
 */
#include "app/Nolvex.Progress.h"

#include <algorithm>
#include <utility>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"
#include "util/Brix.Timer.h"

namespace Nolvex {

TProgressMeter::TProgressMeter(std::size_t totalFiles, TClock clock, TSink sink)
    : totalFiles_(totalFiles), clock_(std::move(clock)), sink_(std::move(sink)) {
  if (!sink_) {
    sink_ = [](std::string_view text) { Platform::WriteStderr(text); };
    onStderr_ = true;
  }
  startMs_ = Now();
}

TProgressMeter::~TProgressMeter() { Clear(); }

std::int64_t TProgressMeter::Now() const { return clock_ ? clock_() : Brix::GetClockMs(); }

void TProgressMeter::Advance(std::int64_t bytes) {
  ++doneFiles_;
  if (bytes > 0) doneBytes_ += bytes;
  const std::int64_t now = Now();
  // The first call draws at once; a call held back here has already been counted, so the next draw
  // includes it.
  if (everDrawn_ && now - lastDrawMs_ < RedrawIntervalMs) return;
  Draw(now);
}

void TProgressMeter::Draw(std::int64_t now) {
  everDrawn_ = true;
  lastDrawMs_ = now;
  const std::string done = Brix::IntToGroupedStr(static_cast<std::int64_t>(doneFiles_), ' ');
  const std::string total = Brix::IntToGroupedStr(static_cast<std::int64_t>(totalFiles_), ' ');
  const std::string bytes = Brix::FileSizeToStr(doneBytes_, " bytes");
  line_.assign(1, '\r');
  line_ += done;
  line_ += " / ";
  line_ += total;
  line_ += " files, ";
  line_ += Brix::Trim(bytes);
  const std::int64_t elapsed = now - startMs_;
  if (elapsed > 0) {
    // The average since construction: 50 files in 200 ms give 250 files/s.
    const auto perSecond =
        static_cast<std::int64_t>(static_cast<double>(doneFiles_) * 1000.0 / static_cast<double>(elapsed));
    const std::string rate = Brix::IntToGroupedStr(perSecond, ' ');
    line_ += ", ";
    line_ += rate;
    line_ += " files/s";
  }
  const std::size_t length = line_.size() - 1;
  // A shorter line than the one drawn is padded, so nothing of the old one stays.
  if (length < drawnLength_) line_.append(drawnLength_ - length, ' ');
  // Never shrinks before Clear: after 40 characters, a line of 35 gets 5 spaces and 40 is kept.
  drawnLength_ = std::max(length, drawnLength_);
  // Known before it is drawn: a signal from here on erases the line, as the end of a run does.
  if (onStderr_) Platform::EraseStderrLineOnTerminatingSignals(drawnLength_);
  sink_(line_);
}

void TProgressMeter::Clear() {
  if (drawnLength_ == 0) return;
  line_.clear();
  line_.push_back('\r');
  line_.append(drawnLength_, ' ');
  line_.push_back('\r');
  drawnLength_ = 0;
  sink_(line_);
  // Comes after the blanks are written, so a signal before that still finds the width registered.
  if (onStderr_) Platform::EraseStderrLineOnTerminatingSignals(0);
}

}  // namespace Nolvex
