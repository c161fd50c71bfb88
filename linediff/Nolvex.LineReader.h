// linediff/Nolvex.LineReader.h: the lines of a file one after another, for the line diff.
// The line rule is the counter's: CR, LF and CR LF each end a line, LF CR is two line ends,
// a last line without a line end counts, an empty text has no lines. The text may be made of
// UTF-16 code units (TTextLayout: the caller takes the layout from the byte-order mark), so
// the lines are those the counter counts; a line holds the bytes of its units but its end.
//   ""         no lines                 "a"        "a" (no end)
//   "a" CR LF  "a" (CR LF)              LF CR      "" (LF), "" (CR)
//   "a" CR "b" "a" (CR), "b" (no end)   CR CR LF   "" (CR), "" (CR LF)
//   UTF-16 LE 'a' 00 0A 00 'b'  "a" 00 (LF), "b" (no end: a last odd byte is a character)
// The file is read through a window that grows only for a line longer than it, so memory
// is the window plus the longest line, never the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {
class TReadFile;
}

namespace Nolvex {

// How a line ends; part of its identity for the diff, as "a" LF and "a" CR LF are
// different bytes (and a last line without a line end differs from one with it).
enum class TLineEnd : std::uint8_t { leNone, leLF, leCR, leCRLF };

// Where the text starts (after its byte-order mark) and what its code units are.
struct TTextLayout {
  std::int64_t Start = 0;    // bytes of the mark
  std::size_t UnitSize = 1;  // 1, or 2 for UTF-16
  bool BigEndian = false;    // for UTF-16
};

// One line: its bytes without the line end (valid until the next call on the reader).
struct TLine {
  std::span<const unsigned char> Text;
  TLineEnd End = TLineEnd::leNone;
};

// The hash the differ compares lines by: of the bytes and of the line end.
std::uint64_t LineHash(const TLine& line);

// Bytes read at a time. Hashing a page-cached 100 MB file took the same time with 64 KiB
// as with 1 MiB.
inline constexpr std::size_t DefaultLineWindowSize = std::size_t{64} << 10;

// Reads the lines of an open file from its start; ReadAt keeps no position in the file,
// so several readers may share it.
class TLineReader {
public:
  explicit TLineReader(Platform::TReadFile& file, TTextLayout layout = {},
                       std::size_t windowSize = DefaultLineWindowSize);

  // The next line into line; false at the end of the file or when a read failed (see Failed).
  bool Next(TLine& line);
  // Back to the first line.
  void Rewind();
  // Lines returned since the start.
  std::int64_t LineNumber() const { return lineNumber_; }
  // True when a read failed; the lines before it were returned, the rest are missing.
  bool Failed() const { return failed_; }
  const std::string& FailReason() const { return reason_; }

private:
  bool Fill();
  // What the code unit at window_[at] is for the split: '\r', '\n' or 0 for any other.
  unsigned char UnitAt(std::size_t at) const;

  Platform::TReadFile& file_;
  TTextLayout layout_;
  std::vector<unsigned char> window_;
  std::size_t begin_ = 0;  // the unread bytes are window_[begin_, end_)
  std::size_t end_ = 0;
  std::int64_t fileOffset_ = 0;  // of the byte after window_[end_ - 1]
  bool atEnd_ = false;
  bool failed_ = false;
  std::string reason_;
  std::int64_t lineNumber_ = 0;
};

}  // namespace Nolvex
