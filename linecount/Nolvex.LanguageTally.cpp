#include "linecount/Nolvex.LanguageTally.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "linecount/Nolvex.ContentRules.h"

namespace Nolvex {

namespace {
constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;
}  // namespace

TLanguageTally::TLanguageTally(TNameLanguage language, TLineKernel kernel)
    : language_(language.Decided() ? language.Language : std::nullopt), name_(language), kernel_(kernel) {
  if (language_) classifier_.emplace(*language_, kernel_);
}

void TLanguageTally::Annotate(TLineAnnotator* annotator) {
  annotator_ = annotator;
  RecordLines(annotator_->Classes());
}

void TLanguageTally::RecordLines(std::vector<TLineClass>* classes) {
  classes_ = classes;
  if (classifier_) classifier_->RecordLines(classes_);
}

void TLanguageTally::Probe(std::span<const unsigned char> bytes) {
  const std::size_t take = std::min(bytes.size(), BinaryProbeSize - probed_);
  if (take > 0 && std::memchr(bytes.data(), 0, take) != nullptr) nul_ = true;
  probed_ += take;
}

bool TLanguageTally::TurnsBinary() {
  // A UTF-16 text holds NULs, and its mark says it is text.
  binary_ = nul_ && encoding_ == TTextEncoding::teUtf8;
  return binary_;
}

void TLanguageTally::Feed(std::span<const unsigned char> bytes) {
  if (binary_) return;
  if (probed_ < BinaryProbeSize) Probe(bytes);
  if (!inText_) {
    if (!sniffer_.Take(bytes)) return;
    DecideFormat();
    if (binary_) return;
  } else if (TurnsBinary()) {
    return;
  }
  FeedText(bytes);
}

void TLanguageTally::DecideFormat() {
  const TTextFormat format = sniffer_.Format();
  encoding_ = format.Encoding;
  inText_ = true;
  if (TurnsBinary()) return;
  FeedText(sniffer_.AfterMark(format));
}

void TLanguageTally::FeedText(std::span<const unsigned char> bytes) {
  if (bytes.empty()) return;
  if (annotator_ != nullptr) annotator_->Text(bytes, encoding_);
  std::span<const unsigned char> text = bytes;
  if (encoding_ != TTextEncoding::teUtf8) {
    // Each UTF-16 code unit as its UTF-8 bytes, so that a marker past ASCII (APL's U+235D)
    // is found as in a UTF-8 text. A unit of a surrogate pair is three bytes of its own:
    // no state spans pieces, and neither half is white space or the start of a marker.
    narrow_.clear();
    const bool little = encoding_ == TTextEncoding::teUtf16LE;
    auto push = [&](unsigned char a, unsigned char b) {
      const unsigned unit = little ? (a | unsigned{b} << 8) : (unsigned{a} << 8 | b);
      if (unit < 0x80) {
        narrow_.push_back(static_cast<unsigned char>(unit));
      } else if (unit < 0x800) {
        narrow_.push_back(static_cast<unsigned char>(0xC0 | unit >> 6));
        narrow_.push_back(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
      } else {
        narrow_.push_back(static_cast<unsigned char>(0xE0 | unit >> 12));
        narrow_.push_back(static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F)));
        narrow_.push_back(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
      }
    };
    std::size_t i = 0;
    if (hasCarry_) {
      push(carry_, bytes[0]);
      hasCarry_ = false;
      i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) push(bytes[i], bytes[i + 1]);
    if (i < bytes.size()) {
      carry_ = bytes[i];
      hasCarry_ = true;
    }
    text = narrow_;
  }
  if (classifier_) {
    classifier_->Feed(text);
    return;
  }
  if (!name_.Decided()) {
    // The rules read the head; the rest of the piece goes on to the classifier they pick.
    // A piece that holds the whole head is read where it is.
    const std::size_t limit = RulesHeadSize();
    const std::size_t take = std::min(text.size(), limit - head_.size());
    if (head_.empty() && take == limit) {
      Start(text.first(take));
      classifier_->Feed(text.subspan(take));
      return;
    }
    head_.insert(head_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(take));
    if (head_.size() < limit) return;
    Start(head_);
    classifier_->Feed(text.subspan(take));
    return;
  }
  head_.insert(head_.end(), text.begin(), text.end());
  const auto lineEnd = std::find_if(head_.begin(), head_.end(), [](unsigned char c) { return c == CR || c == LF; });
  if (lineEnd != head_.end() || head_.size() >= FirstLineLimit) Start(head_);
}

std::size_t TLanguageTally::RulesHeadSize() const {
  return encoding_ == TTextEncoding::teUtf8 ? ContentHeadSize : ContentHeadSize / 2;
}

void TLanguageTally::Start(std::span<const unsigned char> head) {
  const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  if (!name_.Decided()) language_ = LanguageByContent(*name_.Rules, text, kernel_);
  if (!language_) language_ = name_.Language;
  if (!language_) {
    const auto lineEnd = text.find_first_of("\r\n");
    language_ = LanguageByFirstLine(text.substr(0, std::min(lineEnd, FirstLineLimit))).value_or(OtherLanguage);
  }
  classifier_.emplace(*language_, kernel_);
  classifier_->RecordLines(classes_);
  classifier_->Feed(head);
  head_.clear();
  head_.shrink_to_fit();
}

TLanguageCounts TLanguageTally::Finish() {
  if (!inText_) DecideFormat();
  if (binary_) return {};
  probed_ = BinaryProbeSize;  // the text ended without a NUL
  if (hasCarry_) {
    // The lone last byte of a UTF-16 text is one more character, as the line counter has it.
    const unsigned char replacement = 0x80;
    hasCarry_ = false;
    if (classifier_) {
      classifier_->Feed({&replacement, 1});
    } else {
      head_.push_back(replacement);
    }
  }
  if (!classifier_) Start(head_);
  return classifier_->Finish();
}

}  // namespace Nolvex
