// linecount/Nolvex.LanguageTally.h: a file's bytes to the classifier
// (Nolvex.LanguageClassifier.h): the byte-order mark as the line counter reads it, UTF-16
// turned into UTF-8 one code unit at a time, and the language from the head: by the content
// rules the file name gave (up to ContentHeadSize bytes held), or from the first line when the
// name gave none. A NUL byte in the first BinaryProbeSize bytes of a file without a UTF-16
// mark makes it Binary: from there on nothing more is classified.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LineAnnotator.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"

namespace Nolvex {

// Classifies a file's bytes fed in pieces of any size, in order: finds the byte-order mark
// as TLineTally does, decodes UTF-16 and, when the name gave no language, detects one from
// the first line (up to FirstLineLimit bytes are held for that).
class TLanguageTally {
public:
  static constexpr std::size_t FirstLineLimit = 1024;

  // language: what the file name gave (a language, or rules over the head); empty to detect
  // it from the first line.
  explicit TLanguageTally(TNameLanguage language, TLineKernel kernel = BestLineKernel());

  // Also hands the decoded text and each line's class to annotator (before the first Feed).
  void Annotate(TLineAnnotator* annotator);
  // Each line's class appended to classes (TClassifier::RecordLines), before the first Feed.
  // A Binary file records none.
  void RecordLines(std::vector<TLineClass>* classes);

  void Feed(std::span<const unsigned char> bytes);
  // A Binary file's counts are all 0: its lines are the line counter's.
  TLanguageCounts Finish();
  // The language; known after the first line or Finish (BinaryLanguage once a NUL is seen).
  TLanguageId Language() const { return binary_ ? BinaryLanguage : language_.value_or(OtherLanguage); }
  // Whether the file is Binary is known: a NUL was seen, or the probe or the text has ended
  // without one, or the text is UTF-16.
  bool BinaryKnown() const {
    return binary_ || probed_ >= BinaryProbeSize || (inText_ && encoding_ != TTextEncoding::teUtf8);
  }

private:
  // The encoding from the sniffed bytes; then, unless a NUL makes the file Binary, the text
  // after the mark.
  void DecideFormat();
  void FeedText(std::span<const unsigned char> text);
  void Start(std::span<const unsigned char> head);
  // The head the rules read, in bytes of decoded text: ContentHeadSize bytes after the mark.
  std::size_t RulesHeadSize() const;
  // Looks for a NUL in the part of bytes that lies within the probe.
  void Probe(std::span<const unsigned char> bytes);
  // Once the encoding is known: true when a NUL makes the file Binary.
  bool TurnsBinary();

  std::optional<TLanguageId> language_;
  TNameLanguage name_;
  TLineKernel kernel_;
  std::optional<TClassifier> classifier_;
  TTextFormatSniffer sniffer_;
  bool inText_ = false;
  TTextEncoding encoding_ = TTextEncoding::teUtf8;
  bool hasCarry_ = false;
  unsigned char carry_ = 0;
  std::vector<unsigned char> head_;    // the first line (or the rules' head) while the language is unknown
  std::vector<unsigned char> narrow_;  // UTF-16 units as UTF-8 bytes
  std::size_t probed_ = 0;             // bytes of the file looked at for a NUL
  bool nul_ = false;                   // a NUL lies in the probe
  bool binary_ = false;                // ... and the text is not UTF-16
  TLineAnnotator* annotator_ = nullptr;
  std::vector<TLineClass>* classes_ = nullptr;  // the classifier's record, when asked for
};

}  // namespace Nolvex
