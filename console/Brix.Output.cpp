/*
 * Text collects in a buffer until the next piece would not fit, then goes through Send to the sink
 * or standard output. Write and Flush test the failure record that Send fills before they send
 * more. The free functions share one writer.
 */
#include "console/Brix.Output.h"

#include <type_traits>
#include <utility>

namespace Brix {

TOutputWriter::TOutputWriter(TWriteSink sink, std::size_t capacity)
    : sink_(std::move(sink)), capacity_(capacity > 0 ? capacity : 1) {
  buffer_.reserve(capacity_);
}

TOutputWriter::~TOutputWriter() { Flush(); }

void TOutputWriter::Write(std::string_view text) {
  if (failure_.Failed || text.empty()) return;
  // With capacity 10 and 8 bytes held, 2 more fit exactly and stay; 3 more flush the 8 first, then
  // are buffered.
  if (buffer_.size() + text.size() > capacity_) {
    if (!Flush()) return;
    // The flush above comes first, so direct sending keeps the byte order.
    if (text.size() >= capacity_) {
      Send(text);
      return;
    }
  }
  buffer_.append(text);
}

void TOutputWriter::WriteLine(std::string_view text) {
  Write(text);
  Write(Platform::LineEnd());
}

bool TOutputWriter::Flush() {
  if (!failure_.Failed && !buffer_.empty()) Send(buffer_);
  // Cleared after a failure too: unsent bytes are dropped, not retried after ClearFailure.
  buffer_.clear();
  return !failure_.Failed;
}

TWriteSink TOutputWriter::SetSink(TWriteSink sink) {
  // Text already buffered belongs to the old sink, so it must leave before the exchange.
  Flush();
  return std::exchange(sink_, std::move(sink));
}

void TOutputWriter::Send(std::string_view data) {
  std::string reason;
  const Platform::TWriteResult result =
      sink_ ? sink_(data, reason) : Platform::WriteStdout(data.data(), data.size(), reason);
  if (result == Platform::TWriteResult::wrOk) return;
  failure_.Failed = true;
  failure_.BrokenPipe = result == Platform::TWriteResult::wrBrokenPipe;
  failure_.Reason = reason.empty() ? "unknown error" : std::move(reason);
}

TOutputWriter& StdOutput() {
  static TOutputWriter output;
  return output;
}

void WritePlainText(std::string_view text) { StdOutput().Write(text); }

void WritePlainLine(std::string_view text) { StdOutput().WriteLine(text); }

bool FlushOutput() { return StdOutput().Flush(); }

bool OutputFailed() { return StdOutput().Failed(); }

bool OutputBrokenPipe() { return StdOutput().Failure().BrokenPipe; }

std::string OutputFailureReason() { return StdOutput().Failure().Reason; }

}  // namespace Brix
