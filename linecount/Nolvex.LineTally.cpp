/*
 * Turns pieces of a byte stream into one running summary: each piece is scanned by itself and
 * merged behind what came before, so pieces must arrive in order. Bytes collect in the sniffer
 * until the encoding can be decided; StartText then counts those after the mark ahead of the rest
 * of the piece. For UTF-16, an odd last byte waits in carry_ for the next piece or Finish.
 */
#include "linecount/Nolvex.LineTally.h"

#include <algorithm>

namespace Nolvex {

bool TTextFormatSniffer::Take(std::span<const unsigned char>& bytes) {
  const std::size_t take = std::min(sizeof head_ - size_, bytes.size());
  std::copy_n(bytes.begin(), take, head_ + size_);
  size_ += take;
  bytes = bytes.subspan(take);
  return size_ == sizeof head_;
}

std::span<const unsigned char> TTextFormatSniffer::AfterMark(const TTextFormat& format) const {
  return std::span<const unsigned char>(head_, size_).subspan(format.MarkSize);
}

TLineTally::TLineTally(TTextEncoding encoding) : inText_(true), encoding_(encoding) {}

void TLineTally::Feed(std::span<const unsigned char> bytes) { Feed(bytes, BestLineKernel()); }

void TLineTally::Feed(std::span<const unsigned char> bytes, TLineKernel kernel) {
  if (!inText_) {
    // Take also shortens bytes, so a first piece of 10 bytes leaves 7 for FeedText below.
    if (!sniffer_.Take(bytes)) return;
    StartText(kernel);
  }
  FeedText(bytes, kernel);
}

TLineSummary TLineTally::Finish() {
  // A text under three bytes never filled the sniffer, so its format is decided here.
  if (!inText_) StartText(BestLineKernel());
  if (hasCarry_) {
    // The lone last byte of a UTF-16 text decodes to one replacement character.
    summary_ = MergeLineSummaries(summary_, {1, 0, 0, TUnitKind::ukOther, TUnitKind::ukOther});
    hasCarry_ = false;
  }
  return summary_;
}

void TLineTally::StartText(TLineKernel kernel) {
  const TTextFormat format = sniffer_.Format();
  encoding_ = format.Encoding;
  inText_ = true;
  FeedText(sniffer_.AfterMark(format), kernel);
}

void TLineTally::FeedText(std::span<const unsigned char> bytes, TLineKernel kernel) {
  if (bytes.empty()) return;
  if (encoding_ != TTextEncoding::teUtf8) {
    if (hasCarry_) {
      const unsigned char unit[2] = {carry_, bytes.front()};
      summary_ = MergeLineSummaries(summary_, ScanLineUnits(unit, encoding_, kernel));
      hasCarry_ = false;
      bytes = bytes.subspan(1);
    }
    // With a byte carried, a piece of 4 gives one to the join above, two to the scan and one to
    // the next carry.
    if (bytes.size() % 2 != 0) {
      carry_ = bytes.back();
      hasCarry_ = true;
      bytes = bytes.first(bytes.size() - 1);
    }
  }
  summary_ = MergeLineSummaries(summary_, ScanLineUnits(bytes, encoding_, kernel));
}

}  // namespace Nolvex
