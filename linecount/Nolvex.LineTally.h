// linecount/Nolvex.LineTally.h: counts a text that arrives in pieces (reads, ranges of a
// file) with the kernel of Nolvex.LineKernel.h, so that where the pieces are cut never
// changes the counts.
#pragma once
#include <cstddef>
#include <span>

#include "linecount/Nolvex.LineKernel.h"

namespace Nolvex {

// The byte-order mark of a text handed over in pieces: holds the text's first bytes (the
// mark may arrive split) until DetectTextFormat can decide.
class TTextFormatSniffer {
public:
  // Moves the bytes the decision needs from the front of bytes; true once it has them all.
  bool Take(std::span<const unsigned char>& bytes);
  // The format by the bytes taken (all of a shorter text, at its end).
  TTextFormat Format() const { return DetectTextFormat({head_, size_}); }
  // The bytes taken that follow the mark.
  std::span<const unsigned char> AfterMark(const TTextFormat& format) const;

private:
  unsigned char head_[3] = {};
  std::size_t size_ = 0;
};

// Counts a text handed over in pieces of any size, in order: finds the byte-order mark
// (which may arrive split), joins a code unit split between two pieces and a CR LF split
// between two pieces.
class TLineTally {
public:
  // At the start of a file: the byte-order mark is still to come.
  TLineTally() = default;
  // Inside a text of a known encoding, without a mark (a range of a file).
  explicit TLineTally(TTextEncoding encoding);

  // The next bytes of the file, taken by kernel (which must be available).
  void Feed(std::span<const unsigned char> bytes, TLineKernel kernel);
  void Feed(std::span<const unsigned char> bytes);
  // Ends the text and returns the summary of all its units. A UTF-16 text with an odd
  // number of bytes ends with one more character, a replacement character.
  TLineSummary Finish();
  // The encoding once known (after three bytes or Finish).
  TTextEncoding Encoding() const { return encoding_; }

private:
  void FeedText(std::span<const unsigned char> bytes, TLineKernel kernel);
  void StartText(TLineKernel kernel);

  TTextFormatSniffer sniffer_;
  bool inText_ = false;
  TTextEncoding encoding_ = TTextEncoding::teUtf8;
  bool hasCarry_ = false;  // the first byte of a UTF-16 code unit whose second is yet to come
  unsigned char carry_ = 0;
  TLineSummary summary_;
};

}  // namespace Nolvex
