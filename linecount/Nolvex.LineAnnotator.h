// linecount/Nolvex.LineAnnotator.h: a file's lines, each with the class the classifier gave
// it, for --annotate. The text (after the byte-order mark; UTF-16 decoded to UTF-8) is split
// at the line counter's line ends (CR, LF, CR LF; a last line without one counts), and line
// N is paired with the classifier's N-th decision (TClassifier::RecordLines), so that the
// classes always add up to the file's counts. A line is handed on once its class is known
// and the file is known not to be Binary; a Binary file's lines are handed on at the end,
// without their text. The lines not yet handed on are held (a few, as the classifier
// decides a line at most a look-ahead after its end; a docstring's lines until its end).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LineKernel.h"

namespace Nolvex {

struct TAnnotatedLine {
  std::int64_t Number = 0;  // from 1
  TLineClass Class = TLineClass::lcCode;
  TLanguageId Language = OtherLanguage;
  std::string_view Text;  // without its line end; empty for a Binary file's line
};

// Receives the annotated lines of a file, in order.
class TLineSink {
public:
  virtual ~TLineSink() = default;
  virtual void Line(const TAnnotatedLine& line) = 0;
};

class TLineAnnotator {
public:
  explicit TLineAnnotator(TLineSink& sink) : sink_(sink) {}

  // Where the classifier records its decisions.
  std::vector<TLineClass>* Classes() { return &classes_; }
  // The decoded text's next piece (the byte-order mark left out).
  void Text(std::span<const unsigned char> text, TTextEncoding encoding);
  // Hands on the lines whose class is known; language is the file's.
  void Flush(TLanguageId language);
  // The text has ended: the last line, then every line left.
  void Finish(TLanguageId language);
  // The file is Binary: lines lines, none of them shown.
  void FinishBinary(std::int64_t lines);

private:
  void AppendUtf8(std::uint32_t codePoint);
  void EndLine();

  TLineSink& sink_;
  std::vector<TLineClass> classes_;
  std::deque<std::string> lines_;  // ended lines not yet handed on
  std::string line_;               // the line being read
  bool lineOpen_ = false;          // a character stands after the last line end
  bool lastCr_ = false;
  std::int64_t handedOn_ = 0;
  bool hasByte_ = false;           // UTF-16: the first byte of a unit
  unsigned char byte_ = 0;
  std::uint32_t highSurrogate_ = 0;
};

}  // namespace Nolvex
