// linecount/Nolvex.LineCounter.h: the counts of one file (size, lines, blank and not blank
// lines) and the totals of a run. A file is read as a stream through one reused buffer,
// never held whole, and its text counted by the rules of Nolvex.LineKernel.h: the
// byte-order mark picks UTF-8 or UTF-16, CR, LF and CR LF end a line, a line of length 0
// is blank, a last line without a line end counts. All counters are 64-bit.
// Big files can be counted by several threads, each reading its own ranges (ReadAt); the
// result is exactly that of one thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "linecount/Nolvex.Languages.h"
#include "util/Brix.Error.h"

namespace Platform {
class TReadFile;
}

namespace Nolvex {

struct TFileLanguage;
class TLineSink;

// The counts of one file. Lines = BlankLines + NotBlankLines.
struct TFileStats {
  std::int64_t Size = 0;  // bytes of the open file; -1 when the size cannot be had
  std::int64_t Lines = 0;
  std::int64_t BlankLines = 0;     // lines of length 0
  std::int64_t NotBlankLines = 0;  // lines of length 1 or more (a lone tab counts)

  void Clear() { *this = TFileStats{}; }
};

// The totals of a run.
struct TTotalStats {
  std::int64_t Files = 0;
  std::int64_t TotalSize = 0;  // sum of the files' Size, -1 values included
  std::int64_t Lines = 0;
  std::int64_t BlankLines = 0;
  std::int64_t NotBlankLines = 0;

  void Clear() { *this = TTotalStats{}; }
  // Adds the sizes and counts of stats; the file itself only when countTheFile is true.
  void AddFileStats(const TFileStats& stats, bool countTheFile);
};

// A file that cannot be opened for counting:  Unable to open file "NAME": REASON
class TFileOpenError : public Brix::TError {
public:
  TFileOpenError(std::string_view fileName, std::string_view reason);
  std::string_view Kind() const noexcept override { return "TFileOpenError"; }
};

// A read that failed after the file was opened, so that the counts would be short:
//   Unable to read file "NAME": REASON
class TFileReadError : public Brix::TError {
public:
  TFileReadError(std::string_view fileName, std::string_view reason);
  std::string_view Kind() const noexcept override { return "TFileReadError"; }
};

// Counting given up because the run no longer needs the count (see TCountOptions::Cancel).
class TCountCancelled : public Brix::TError {
public:
  TCountCancelled();
  std::string_view Kind() const noexcept override { return "TCountCancelled"; }
};

// Bytes read at a time by one thread. Measured on a page-cached 1 GiB file (AMD EPYC,
// one CPU): 256 KiB 232 ms, 512 KiB 216 ms, 1 MiB 203 ms, 2 MiB 217 ms; wc -l 264 ms.
inline constexpr std::size_t DefaultCountBufferSize = std::size_t{1} << 20;
// Bytes read at a time by each thread of a split count. Eight threads ran as fast with
// 256 KiB as with 1 MiB (41 ms and 40 ms for 1 GiB) at 4.4 MiB instead of 10.6 MiB peak
// resident memory.
inline constexpr std::size_t SplitCountBufferSize = std::size_t{256} << 10;
// Files below this size are counted by one thread whatever the thread count: starting
// threads costs more than it saves there.
inline constexpr std::int64_t DefaultMinSplitSize = std::int64_t{16} << 20;

// A read buffer that starts on a page boundary, kept by a counting thread for all the files
// it counts: no allocation per file. (Not a thread_local: in the MinGW-w64 build, destroying
// one at thread exit read freed storage and crashed about one run in 600.)
class TCountBuffer {
public:
  // At least size bytes, page-aligned; the bytes are not kept when it grows.
  unsigned char* Reserve(std::size_t size);

private:
  std::unique_ptr<unsigned char[]> storage_;
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// How a file is counted. The defaults count on one thread with a buffer of the call's own;
// tests lower the sizes to a few bytes to put buffer and range boundaries everywhere.
struct TCountOptions {
  // Threads for a big file (the caller decides, e.g. Platform::AvailableCpuCount()); 0 is
  // taken as 1, more than Brix::MaxCountThreads as that cap.
  unsigned Threads = 1;
  std::size_t BufferSize = DefaultCountBufferSize;  // one thread's; 0 is taken as 1
  std::size_t SplitBufferSize = SplitCountBufferSize;  // each thread's when split; 0 as 1
  std::int64_t MinSplitSize = DefaultMinSplitSize;
  // When set, tested before every read: once true, counting stops with TCountCancelled, so
  // that a worker counting a huge file ahead of a run that has ended lets it end at once.
  const std::atomic<bool>* Cancel = nullptr;
  // The one-thread count's buffer when set (a worker's, reused); a new one for the call when not.
  TCountBuffer* Buffer = nullptr;
  // When set, the file is also split into code, comment and blank lines by its language
  // (Nolvex.LanguageClassifier.h), on one thread: the split needs all that comes before.
  TFileLanguage* Language = nullptr;
  // When set, shown the file's first bytes (at least LeaveOutHeadBytes of them, or the whole
  // file when shorter) as soon as they are read; true gives the count up: LeftOut is set
  // and stats are left empty. The bytes are those the count reads anyway where it can.
  bool (*LeaveOut)(std::string_view firstBytes) = nullptr;
  bool* LeftOut = nullptr;
  // With Language: the file's language whatever its name and first line say (a Binary file
  // stays Binary).
  std::optional<TLanguageId> ForcedLanguage = std::nullopt;
  // With Language: each line with its class goes to Annotate as it is decided.
  TLineSink* Annotate = nullptr;
};

// The first bytes TCountOptions::LeaveOut is shown at least.
inline constexpr std::size_t LeaveOutHeadBytes = 4096;

// Fills stats for the file fileName: opened through Platform::FileSystem(), so never a
// FIFO or a device; Size is the size of the open file, taken before reading.
// Throws TFileOpenError when the file cannot be opened, TFileReadError when reading fails,
// TCountCancelled when options.Cancel is set and becomes true.
void CountLines(std::string_view fileName, TFileStats& stats, const TCountOptions& options = {});

// CountLines on a file that is already open; fileName only names it in errors.
void CountOpenFile(Platform::TReadFile& file, std::string_view fileName, TFileStats& stats,
                   const TCountOptions& options = {});

// The next bytes of a stream, up to size of them into buffer: the count, 0 at its end. It
// throws when the bytes cannot be had (a short count is never taken for the end).
using TStreamRead = std::function<std::size_t(unsigned char* buffer, std::size_t size)>;

// The counts of a file whose bytes arrive in order from read, not from the file system (a
// blob of a git revision): fed to the same tallies as a file's, so the same bytes give the
// same counts and language. pathName gives the language by name (a path or a bare name);
// Size is the bytes read. One thread; options.Cancel, Buffer, BufferSize and Language
// apply as for a file.
void CountStream(const TStreamRead& read, std::string_view pathName, TFileStats& stats,
                 const TCountOptions& options = {});

}  // namespace Nolvex
