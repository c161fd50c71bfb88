// app/Nolvex.Progress.h: the one-line progress indicator of a long run, on standard error.
// The line is drawn over itself with CR, at most once every 100 ms (the first file draws at
// once), and erased with spaces, so that no control sequence beyond CR is needed:
//   "\r1 234 / 200 000 files, 12.34 MB, 5 678 files/s"   ...   "\r" + spaces + "\r"
// The app draws it only when standard error is a terminal, and erases it before anything
// else reaches that terminal, so it never mixes with the output; a signal that ends the run
// erases it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Nolvex {

class TProgressMeter {
public:
  using TClock = std::function<std::int64_t()>;              // milliseconds, monotonic
  using TSink = std::function<void(std::string_view text)>;  // where the line is drawn

  // Redraws are at least this far apart: ten a second at most.
  static constexpr std::int64_t RedrawIntervalMs = 100;

  // Empty clock and sink: the platform's monotonic clock and standard error.
  explicit TProgressMeter(std::size_t totalFiles, TClock clock = {}, TSink sink = {});
  ~TProgressMeter();  // erases the line
  TProgressMeter(const TProgressMeter&) = delete;
  TProgressMeter& operator=(const TProgressMeter&) = delete;

  // One more file of the list is done (bytes 0 for one that was skipped); redraws when due.
  void Advance(std::int64_t bytes);
  // Erases the line if it is drawn; the next due Advance draws it again.
  void Clear();

private:
  std::int64_t Now() const;
  void Draw(std::int64_t now);

  std::size_t totalFiles_;
  TClock clock_;
  TSink sink_;
  bool onStderr_ = false;  // the platform's standard error: a terminating signal erases the line too
  std::int64_t startMs_ = 0;
  std::int64_t lastDrawMs_ = 0;
  bool everDrawn_ = false;
  std::size_t doneFiles_ = 0;
  std::int64_t doneBytes_ = 0;
  std::size_t drawnLength_ = 0;  // characters on the line now; 0 when erased
  std::string line_;
};

}  // namespace Nolvex
