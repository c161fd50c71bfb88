// console/Brix.Output.h: the one buffer every byte for standard output goes through.
// Text collects in a fixed-size buffer and leaves in few large writes, so a run over
// 100 000 files does not make a system call per line. A failed write is never silent:
// the first failure is kept (sticky) with its reason and whether it was a broken pipe,
// nothing more is written, and the app reports it and sets the exit code.
// Tests install a sink to capture the bytes or to inject failures.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace Brix {

// Where flushed bytes go: writes all of data, or fails with a reason.
using TWriteSink = std::function<Platform::TWriteResult(std::string_view data, std::string& reason)>;

// The first failed write; Failed false while every write succeeded.
struct TWriteFailure {
  bool Failed = false;
  bool BrokenPipe = false;  // the reader went away: the run ends quietly
  std::string Reason;       // the system's description, e.g. "No space left on device"
};

class TOutputWriter {
public:
  // 64 KiB: the default pipe capacity on Linux, so one flush fills a pipe in one write.
  static constexpr std::size_t DefaultCapacity = 64 * 1024;

  // An empty sink writes to standard output (Platform::WriteStdout).
  explicit TOutputWriter(TWriteSink sink = {}, std::size_t capacity = DefaultCapacity);
  TOutputWriter(const TOutputWriter&) = delete;
  TOutputWriter& operator=(const TOutputWriter&) = delete;
  // Flushes what is left: the safety net for every exit path that destroys statics.
  ~TOutputWriter();

  // Appends text; a text larger than the buffer is written through at once.
  // Does nothing once a write has failed.
  void Write(std::string_view text);
  // Write(text), then the platform's line end (Platform::LineEnd()).
  void WriteLine(std::string_view text);
  // Writes out the buffer; false when this or an earlier write failed.
  bool Flush();

  bool Failed() const { return failure_.Failed; }
  const TWriteFailure& Failure() const { return failure_; }
  // Forgets a failure (tests and captures that simulated one).
  void ClearFailure() { failure_ = TWriteFailure{}; }

  // Flushes to the current sink, installs sink (empty: standard output), returns the old one.
  TWriteSink SetSink(TWriteSink sink);

private:
  void Send(std::string_view data);

  TWriteSink sink_;
  std::size_t capacity_;
  std::string buffer_;
  TWriteFailure failure_;
};

// The process's standard output. The app calls Flush before it prints an error line
// and at the end of the run, then checks Failed(); destruction at exit flushes too,
// but a failure found that late can no longer be reported.
TOutputWriter& StdOutput();

// Shorthands on StdOutput(). Plain text: markup is not interpreted.
void WritePlainText(std::string_view text);
void WritePlainLine(std::string_view text);
bool FlushOutput();
bool OutputFailed();
bool OutputBrokenPipe();
std::string OutputFailureReason();

}  // namespace Brix
