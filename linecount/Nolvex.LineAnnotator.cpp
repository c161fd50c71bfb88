/*
 * Splits a file's text into lines, held as UTF-8, and pairs each with the class recorded at the
 * same position in classes_. Text may arrive in pieces cut anywhere, so a half-read code unit, a
 * held high surrogate and a preceding CR are kept between calls. Flush passes finished pairs to
 * the sink in order, and Finish closes the last line first.
 */
#include "linecount/Nolvex.LineAnnotator.h"

#include <algorithm>

namespace Nolvex {

namespace {
constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;
constexpr std::uint32_t Replacement = 0xFFFD;
}  // namespace

void TLineAnnotator::EndLine() {
  lines_.push_back(std::move(line_));
  // A moved-from string has unspecified content, so it is emptied explicitly.
  line_.clear();
  lineOpen_ = false;
}

void TLineAnnotator::AppendUtf8(std::uint32_t c) {
  lineOpen_ = true;
  if (c < 0x80) {
    line_.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    line_.push_back(static_cast<char>(0xC0 | c >> 6));
    line_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    line_.push_back(static_cast<char>(0xE0 | c >> 12));
    line_.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    line_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    line_.push_back(static_cast<char>(0xF0 | c >> 18));
    line_.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    line_.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    line_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void TLineAnnotator::Text(std::span<const unsigned char> text, TTextEncoding encoding) {
  if (encoding == TTextEncoding::teUtf8) {
    for (const unsigned char c : text) {
      if (c == CR || c == LF) {
        // The CR already ended the line, so the LF of a CR LF adds none, even when it opens the
        // next piece.
        if (!(c == LF && lastCr_)) EndLine();
        lastCr_ = c == CR;
      } else {
        line_.push_back(static_cast<char>(c));
        lineOpen_ = true;
        lastCr_ = false;
      }
    }
    return;
  }
  const bool little = encoding == TTextEncoding::teUtf16LE;
  for (const unsigned char b : text) {
    if (!hasByte_) {
      byte_ = b;
      hasByte_ = true;
      continue;
    }
    hasByte_ = false;
    const std::uint32_t unit = little ? (byte_ | std::uint32_t{b} << 8) : (std::uint32_t{byte_} << 8 | b);
    if (highSurrogate_ != 0 && (unit < 0xDC00 || unit > 0xDFFF)) {  // a lone high surrogate
      AppendUtf8(Replacement);
      highSurrogate_ = 0;
    }
    if (unit == CR || unit == LF) {
      if (!(unit == LF && lastCr_)) EndLine();
      lastCr_ = unit == CR;
      continue;
    }
    lastCr_ = false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      lineOpen_ = true;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(highSurrogate_ != 0 ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00) : Replacement);
      highSurrogate_ = 0;
    } else {
      AppendUtf8(unit);
    }
  }
}

void TLineAnnotator::Flush(TLanguageId language) {
  std::size_t taken = 0;
  for (; taken < classes_.size() && !lines_.empty(); ++taken) {
    // A pending line holds back the decided ones after it, which keeps the sink's order.
    if (classes_[taken] == TLineClass::lcPending) break;
    sink_.Line({++handedOn_, classes_[taken], language, lines_.front()});
    // Popped only after the call, since the sink's Text views this string.
    lines_.pop_front();
  }
  classes_.erase(classes_.begin(), classes_.begin() + static_cast<std::ptrdiff_t>(taken));
}

// Classes must be final by now, as Flush still stops at a pending one.
void TLineAnnotator::Finish(TLanguageId language) {
  // A lone last byte of UTF-16 is one more character, as the line counter has it.
  if (hasByte_ || highSurrogate_ != 0) AppendUtf8(Replacement);
  hasByte_ = false;
  highSurrogate_ = 0;
  if (lineOpen_) EndLine();
  Flush(language);
}

// Numbers restart at 1, so no line may have been flushed before.
void TLineAnnotator::FinishBinary(std::int64_t lines) {
  for (std::int64_t i = 0; i < lines; ++i) sink_.Line({i + 1, TLineClass::lcBinary, BinaryLanguage, {}});
}

}  // namespace Nolvex
