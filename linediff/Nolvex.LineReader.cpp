#include "linediff/Nolvex.LineReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/Platform.h"

namespace Nolvex {

namespace {

// The first CR or LF of [from, to), or to.
const unsigned char* FindLineEnd(const unsigned char* from, const unsigned char* to) {
  return std::find_if(from, to, [](unsigned char c) { return c <= '\r' && (c == '\n' || c == '\r'); });
}

}  // namespace

std::uint64_t LineHash(const TLine& line) {
  const std::string_view text(reinterpret_cast<const char*>(line.Text.data()), line.Text.size());
  // The line end is mixed in after the bytes: a multiply by an odd constant keeps two
  // hashes that differ still different, and the end shifts the result apart.
  return (std::hash<std::string_view>{}(text) + static_cast<std::uint64_t>(line.End)) * 0x9E3779B97F4A7C15ull;
}

TLineReader::TLineReader(Platform::TReadFile& file, std::size_t windowSize)
    : file_(file), window_(std::max<std::size_t>(windowSize, 2)) {}

void TLineReader::Rewind() {
  begin_ = end_ = 0;
  fileOffset_ = 0;
  atEnd_ = failed_ = false;
  reason_.clear();
  lineNumber_ = 0;
}

bool TLineReader::Fill() {
  if (begin_ > 0) {
    std::memmove(window_.data(), window_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == window_.size()) window_.resize(window_.size() * 2);  // a line longer than the window
  const std::int64_t got = file_.ReadAt(window_.data() + end_, window_.size() - end_, fileOffset_, reason_);
  if (got < 0) {
    failed_ = true;
    return false;
  }
  if (got == 0) atEnd_ = true;
  end_ += static_cast<std::size_t>(got);
  fileOffset_ += got;
  return true;
}

bool TLineReader::Next(TLine& line) {
  if (failed_) return false;
  std::size_t scanned = 0;  // bytes after begin_ known to hold no line end
  for (;;) {
    const unsigned char* base = window_.data();
    const unsigned char* stop = FindLineEnd(base + begin_ + scanned, base + end_);
    const std::size_t at = static_cast<std::size_t>(stop - base);
    if (at == end_) {
      if (atEnd_) {
        if (begin_ == end_) return false;
        line = {{base + begin_, end_ - begin_}, TLineEnd::leNone};
        begin_ = end_;
        ++lineNumber_;
        return true;
      }
      scanned = end_ - begin_;
    } else if (*stop == '\n' || at + 1 < end_ || atEnd_) {
      line.Text = {base + begin_, at - begin_};
      if (*stop == '\n') {
        line.End = TLineEnd::leLF;
        begin_ = at + 1;
      } else if (at + 1 < end_ && base[at + 1] == '\n') {
        line.End = TLineEnd::leCRLF;
        begin_ = at + 2;
      } else {
        line.End = TLineEnd::leCR;
        begin_ = at + 1;
      }
      ++lineNumber_;
      return true;
    } else {
      scanned = at - begin_;  // a CR last in the window: the next byte decides
    }
    if (!Fill()) return false;
  }
}

}  // namespace Nolvex
