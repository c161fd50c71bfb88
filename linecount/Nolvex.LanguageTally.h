// linecount/Nolvex.LanguageTally.h: a file's bytes to the classifier
// (Nolvex.LanguageClassifier.h): the byte-order mark as the line counter reads it, UTF-16
// narrowed to one byte per code unit, and the language from the first line when the file
// name gave none.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"

namespace Nolvex {

// Classifies a file's bytes fed in pieces of any size, in order: finds the byte-order mark
// as TLineTally does, decodes UTF-16 and, when the name gave no language, detects one from
// the first line (up to FirstLineLimit bytes are held for that).
class TLanguageTally {
public:
  static constexpr std::size_t FirstLineLimit = 1024;

  // language: the one the file name gave; empty to detect it from the first line.
  explicit TLanguageTally(std::optional<TLanguageId> language, TLineKernel kernel = BestLineKernel());

  // Each line's class, appended in order (TClassifier::SetLineClasses); before the first Feed.
  void SetLineClasses(std::vector<TLineClass>* classes);
  void Feed(std::span<const unsigned char> bytes);
  TLanguageCounts Finish();
  // The language; known after the first line or Finish.
  TLanguageId Language() const { return language_.value_or(OtherLanguage); }

private:
  void DecideFormat();
  void FeedText(std::span<const unsigned char> text);
  void Start(std::span<const unsigned char> head);

  std::optional<TLanguageId> language_;
  TLineKernel kernel_;
  std::optional<TClassifier> classifier_;
  TTextFormatSniffer sniffer_;
  bool inText_ = false;
  TTextEncoding encoding_ = TTextEncoding::teUtf8;
  bool hasCarry_ = false;
  unsigned char carry_ = 0;
  std::vector<unsigned char> head_;    // the first line while the language is unknown
  std::vector<unsigned char> narrow_;  // UTF-16 units as bytes
  std::vector<TLineClass>* lineClasses_ = nullptr;
};

}  // namespace Nolvex
