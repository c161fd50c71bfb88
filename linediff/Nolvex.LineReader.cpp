#include "linediff/Nolvex.LineReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/Platform.h"

namespace Nolvex {

std::uint64_t LineHash(const TLine& line) {
  const std::string_view text(reinterpret_cast<const char*>(line.Text.data()), line.Text.size());
  // The line end is mixed in after the bytes: a multiply by an odd constant keeps two
  // hashes that differ still different, and the end shifts the result apart.
  return (std::hash<std::string_view>{}(text) + static_cast<std::uint64_t>(line.End)) * 0x9E3779B97F4A7C15ull;
}

TLineReader::TLineReader(Platform::TReadFile& file, TTextLayout layout, std::size_t windowSize)
    : file_(file), layout_(layout), window_(std::max<std::size_t>(windowSize, 4)) {
  layout_.UnitSize = layout_.UnitSize == 2 ? 2 : 1;
  fileOffset_ = layout_.Start;
}

void TLineReader::Rewind() {
  begin_ = end_ = 0;
  fileOffset_ = layout_.Start;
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

unsigned char TLineReader::UnitAt(std::size_t at) const {
  const unsigned char* unit = window_.data() + at;
  if (layout_.UnitSize == 1) return *unit == '\r' || *unit == '\n' ? *unit : 0;
  const unsigned char low = unit[layout_.BigEndian ? 1 : 0], high = unit[layout_.BigEndian ? 0 : 1];
  return high == 0 && (low == '\r' || low == '\n') ? low : 0;
}

bool TLineReader::Next(TLine& line) {
  if (failed_) return false;
  const std::size_t unit = layout_.UnitSize;
  std::size_t scanned = 0;  // bytes after begin_ known to hold no line end, whole units
  for (;;) {
    // Only whole code units are looked at; a part of one waits for the next read, and at the
    // end of the file belongs to the last line.
    const std::size_t whole = begin_ + (end_ - begin_) / unit * unit;
    std::size_t at = begin_ + scanned;
    if (unit == 1) {
      at =
          static_cast<std::size_t>(std::find_if(window_.data() + at, window_.data() + whole,
                                                [](unsigned char c) { return c <= '\r' && (c == '\n' || c == '\r'); }) -
                                   window_.data());
    } else {
      while (at < whole && UnitAt(at) == 0) at += unit;
    }
    const unsigned char* base = window_.data();
    if (at == whole) {
      if (atEnd_) {
        if (begin_ == end_) return false;
        line = {{base + begin_, end_ - begin_}, TLineEnd::leNone};
        begin_ = end_;
        ++lineNumber_;
        return true;
      }
      scanned = whole - begin_;
    } else if (UnitAt(at) == '\n' || at + 2 * unit <= whole || atEnd_) {
      line.Text = {base + begin_, at - begin_};
      if (UnitAt(at) == '\n') {
        line.End = TLineEnd::leLF;
        begin_ = at + unit;
      } else if (at + 2 * unit <= whole && UnitAt(at + unit) == '\n') {
        line.End = TLineEnd::leCRLF;
        begin_ = at + 2 * unit;
      } else {
        line.End = TLineEnd::leCR;
        begin_ = at + unit;
      }
      ++lineNumber_;
      return true;
    } else {
      scanned = at - begin_;  // a CR last in the window: the next unit decides
    }
    if (!Fill()) return false;
  }
}

}  // namespace Nolvex
