#include "linecount/Nolvex.LineCounter.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "linecount/Nolvex.LanguageTally.h"
#include "linecount/Nolvex.LineAnnotator.h"
#include "linecount/Nolvex.LineKernel.h"
#include "linecount/Nolvex.LineTally.h"
#include "platform/Platform.h"
#include "util/Brix.WorkerCaps.h"
#include "util/Brix.WorkerPool.h"

namespace Nolvex {

namespace {

std::string ErrorText(std::string_view action, std::string_view fileName, std::string_view reason) {
  std::string text = "Unable to ";
  text += action;
  text += " file \"";
  text += fileName;
  text += "\": ";
  text += reason;
  return text;
}

// What the reads of one count share; a thread that reads with a buffer of its own copies it.
struct TReadContext {
  Platform::TReadFile& File;
  std::string_view FileName;  // names the file in errors
  const std::atomic<bool>* Cancel = nullptr;
  unsigned char* Buffer = nullptr;  // the reading thread's
  std::size_t BufferSize = 0;
  std::int64_t KnownSize = -1;  // the size seen at opening, when a short read there ends the file
};

// What the bytes read are fed to: the lines, and the language split when it is wanted.
class TTallies {
public:
  // A count from the start of fileName, classified too when options ask for it.
  TTallies(std::string_view fileName, const TCountOptions& options) {
    if (options.Language == nullptr) return;
    languages_.emplace(options.ForcedLanguage ? TNameLanguage(options.ForcedLanguage) : LanguageByFileName(fileName));
    if (options.Annotate != nullptr) {
      annotator_.emplace(*options.Annotate);
      languages_->Annotate(&*annotator_);
    }
  }
  // A range of text in encoding, lines only.
  explicit TTallies(TTextEncoding encoding) : lines_(encoding) {}

  void Feed(std::span<const unsigned char> bytes) {
    lines_.Feed(bytes);
    if (languages_) languages_->Feed(bytes);
    if (annotator_ && languages_->BinaryKnown() && languages_->Language() != BinaryLanguage)
      annotator_->Flush(languages_->Language());
  }
  // The lines' summary; language, when classified, receives the file's language and split.
  TLineSummary Finish(TFileLanguage* language) {
    const TLineSummary summary = lines_.Finish();
    if (languages_) {
      language->Counts = languages_->Finish();
      language->Language = languages_->Language();
      if (language->Language == BinaryLanguage) {
        // A Binary file's lines are those the line counter sees, and none is code.
        language->Counts = {.Lines = LinesOf(summary)};
        if (annotator_) annotator_->FinishBinary(language->Counts.Lines);
      } else if (annotator_) {
        annotator_->Finish(language->Language);
      }
    }
    return summary;
  }

private:
  TLineTally lines_;
  std::optional<TLanguageTally> languages_;
  std::optional<TLineAnnotator> annotator_;
};

// Feeds the bytes [from, to) of the file to tallies; to < 0 reads up to the end of the file.
// Stops early at the end of a file that shrank. A failed read is never a short count.
// A short read that ends exactly at KnownSize ends the file without one more read to see
// the end: that call is a good part of the cost of a small file. Past that size the size
// was wrong (a /proc file says 0 and comes in pieces), and only an empty read is the end.
void ReadInto(const TReadContext& read, std::int64_t from, std::int64_t to, TTallies& tallies) {
  std::string reason;
  for (std::int64_t offset = from; to < 0 || offset < to;) {
    if (read.Cancel != nullptr && read.Cancel->load(std::memory_order_relaxed)) throw TCountCancelled();
    const std::size_t want =
        to < 0 ? read.BufferSize : static_cast<std::size_t>(std::min<std::int64_t>(to - offset, read.BufferSize));
    const std::int64_t got = read.File.ReadAt(read.Buffer, want, offset, reason);
    if (got < 0) throw TFileReadError(read.FileName, reason);
    if (got == 0) return;
    tallies.Feed({read.Buffer, static_cast<std::size_t>(got)});
    offset += got;
    if (to < 0 && static_cast<std::size_t>(got) < want && offset == read.KnownSize) return;
  }
}

// Several threads take ranges ("jobs") of the text in turn, each through its own buffer;
// a range starts on a code-unit boundary, so its summary merges exactly with its
// neighbours'. Bytes beyond the size seen at the start (a growing file) are counted after
// the ranges, as the one-thread count would.
class TSplitCount {
public:
  // read gives each thread's buffer size; each thread has a buffer of its own.
  explicit TSplitCount(const TReadContext& read) : read_(read) {}

  TLineSummary Run(std::int64_t size, unsigned threads) {
    unsigned char head[3];
    std::size_t headSize = 0;
    std::string reason;
    while (headSize < sizeof head) {
      const auto got =
          read_.File.ReadAt(head + headSize, sizeof head - headSize, static_cast<std::int64_t>(headSize), reason);
      if (got < 0) throw TFileReadError(read_.FileName, reason);
      if (got == 0) break;
      headSize += static_cast<std::size_t>(got);
    }
    const TTextFormat format = DetectTextFormat({head, headSize});
    encoding_ = format.Encoding;
    const auto unit = static_cast<std::int64_t>(UnitSize(encoding_));
    begin_ = static_cast<std::int64_t>(format.MarkSize);
    end_ = begin_ + std::max<std::int64_t>(size - begin_, 0) / unit * unit;

    const std::int64_t textBytes = end_ - begin_;
    const auto buffer = static_cast<std::int64_t>(read_.BufferSize);
    // About four ranges per thread so that a slow thread does not hold the others up;
    // whole buffers, an even number of bytes (a UTF-16 range starts on a unit).
    jobBytes_ = std::max<std::int64_t>((textBytes / (threads * 4) + buffer - 1) / buffer * buffer, buffer);
    jobBytes_ += jobBytes_ % 2;
    // Rounded up without textBytes + jobBytes_, which overflows for sizes near 2^63.
    summaries_.assign(static_cast<std::size_t>(textBytes / jobBytes_ + (textBytes % jobBytes_ != 0 ? 1 : 0)),
                      TLineSummary{});

    Brix::RunJobs(summaries_.size(), threads,
                  [this](Brix::TJobQueue& jobs, bool startedThread) { Work(jobs, startedThread); });

    TLineSummary text;
    for (const auto& summary : summaries_) text = MergeLineSummaries(text, summary);
    TTallies rest(encoding_);
    TCountBuffer restBuffer;
    TReadContext restRead = read_;
    restRead.Buffer = restBuffer.Reserve(read_.BufferSize);
    ReadInto(restRead, end_, -1, rest);
    return MergeLineSummaries(text, rest.Finish(nullptr));
  }

private:
  void Work(Brix::TJobQueue& jobs, bool startedThread) {
    TCountBuffer buffer;
    TReadContext read = read_;
    try {
      read.Buffer = buffer.Reserve(read_.BufferSize);
    } catch (const std::bad_alloc&) {
      if (startedThread) return;  // the other threads take this one's ranges
      throw;
    }
    for (std::size_t job = 0; jobs.Next(job);) {
      const std::int64_t from = begin_ + static_cast<std::int64_t>(job) * jobBytes_;
      TTallies tallies(encoding_);
      ReadInto(read, from, from + std::min(jobBytes_, end_ - from), tallies);
      summaries_[job] = tallies.Finish(nullptr);
    }
  }

  const TReadContext read_;
  TTextEncoding encoding_ = TTextEncoding::teUtf8;
  std::int64_t begin_ = 0;
  std::int64_t end_ = 0;
  std::int64_t jobBytes_ = 1;
  std::vector<TLineSummary> summaries_;  // one per range, merged in file order
};

}  // namespace

// The system's copy into a buffer that does not start on a page was three times slower:
// read() of a cached 1 GiB file into 1 MiB took 295 ms at a page + 16 bytes (where malloc
// puts a block that big) and 94-104 ms at a page (AMD EPYC, Linux 6.1).
unsigned char* TCountBuffer::Reserve(std::size_t size) {
  constexpr std::size_t PageSize = 4096;
  if (data_ != nullptr && size <= size_) return data_;
  // The old block is freed first: it is not needed while the new one is allocated.
  storage_.reset();
  data_ = nullptr;
  size_ = 0;
  storage_ = std::make_unique_for_overwrite<unsigned char[]>(size + PageSize);
  void* start = storage_.get();
  std::size_t space = size + PageSize;
  data_ = static_cast<unsigned char*>(std::align(PageSize, size, start, space));
  size_ = size;
  return data_;
}

void TTotalStats::AddFileStats(const TFileStats& stats, bool countTheFile) {
  if (countTheFile) ++Files;
  TotalSize += stats.Size;
  Lines += stats.Lines;
  BlankLines += stats.BlankLines;
  NotBlankLines += stats.NotBlankLines;
}

TFileOpenError::TFileOpenError(std::string_view fileName, std::string_view reason)
    : TError(ErrorText("open", fileName, reason)) {}

TFileReadError::TFileReadError(std::string_view fileName, std::string_view reason)
    : TError(ErrorText("read", fileName, reason)) {}

TCountCancelled::TCountCancelled() : TError("Counting was cancelled") {}

void CountLines(std::string_view fileName, TFileStats& stats, const TCountOptions& options) {
  const std::string name(fileName);
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenReadForCounting(name, reason);
  if (!file) throw TFileOpenError(fileName, reason);
  CountOpenFile(*file, fileName, stats, options);
}

namespace {

// Asks options.LeaveOut about the bytes at the start of the file; true when it is left out.
bool LeavesOut(const TCountOptions& options, const unsigned char* bytes, std::int64_t size) {
  if (options.LeaveOut == nullptr || size < 0) return false;
  if (!options.LeaveOut({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)})) return false;
  if (options.LeftOut != nullptr) *options.LeftOut = true;
  return true;
}

void SetLineCounts(const TLineSummary& text, TFileStats& stats) {
  stats.Lines = LinesOf(text);
  stats.BlankLines = BlankLinesOf(text);
  stats.NotBlankLines = stats.Lines - stats.BlankLines;
}

// A file opened without a lookup (TReadFile::ShortReadEndsFile): its first read, short,
// is the whole file, so that a small file costs an open, one read and a close. Anything
// else (an empty read, a failed one, a full buffer) asks for the lookup after all: a file
// that proves to be no regular one fails as its opening would have. False when the count
// has to go the usual way; the first read's bytes are then in tallies, and their count in got.
// leftOut: options.LeaveOut gave the file up on those bytes, before tallies (and an
// annotation) saw any of them.
bool CountByFirstRead(const TReadContext& read, const TCountOptions& options, TTallies& tallies, std::int64_t& got,
                      TFileStats& stats, bool& leftOut) {
  std::string reason;
  got = read.File.ReadAt(read.Buffer, read.BufferSize, 0, reason);
  if (got > 0 && static_cast<std::size_t>(got) < read.BufferSize) {
    leftOut = LeavesOut(options, read.Buffer, got);
    if (!leftOut) tallies.Feed({read.Buffer, static_cast<std::size_t>(got)});
    stats.Size = got;
    return true;
  }
  std::string notRegular;
  if (!read.File.IsRegularFile(notRegular)) throw TFileOpenError(read.FileName, notRegular);
  if (got < 0) throw TFileReadError(read.FileName, reason);
  leftOut = LeavesOut(options, read.Buffer, got);
  if (leftOut) return true;
  tallies.Feed({read.Buffer, static_cast<std::size_t>(got)});
  stats.Size = read.File.Size();
  return got == 0 && stats.Size == 0;  // empty, as the lookup confirms
}

// Reads the first LeaveOutHeadBytes of a file (fewer at its end) into head: the count.
std::int64_t ReadHead(Platform::TReadFile& file, std::string_view fileName, unsigned char* head) {
  std::string reason;
  std::int64_t got = 0;
  while (got < static_cast<std::int64_t>(LeaveOutHeadBytes)) {
    const std::int64_t n = file.ReadAt(head + got, LeaveOutHeadBytes - static_cast<std::size_t>(got), got, reason);
    if (n < 0) throw TFileReadError(fileName, reason);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The head of a file counted split (its ranges are read out of order): read on its own.
bool LeavesOutSplitFile(const TCountOptions& options, Platform::TReadFile& file, std::string_view fileName) {
  if (options.LeaveOut == nullptr) return false;
  unsigned char head[LeaveOutHeadBytes];
  return LeavesOut(options, head, ReadHead(file, fileName, head));
}

}  // namespace

void CountOpenFile(Platform::TReadFile& file, std::string_view fileName, TFileStats& stats,
                   const TCountOptions& options) {
  const unsigned threads = std::clamp(options.Threads, 1U, Brix::MaxCountThreads);
  TCountBuffer ownBuffer;
  TCountBuffer& buffer = options.Buffer != nullptr ? *options.Buffer : ownBuffer;
  TReadContext read{file, fileName, options.Cancel};
  read.BufferSize = std::max<std::size_t>(options.BufferSize, 1);
  const bool classify = options.Language != nullptr;
  // A file's classification depends on all that comes before, so it is done on one thread.
  const bool mayTakeSplit = threads > 1 && !classify;
  auto countSplit = [&] {
    TReadContext split{file, fileName, options.Cancel};
    split.BufferSize = std::max<std::size_t>(options.SplitBufferSize, 1);
    return TSplitCount(split).Run(stats.Size, threads);
  };
  // The first read must hold the head LeaveOut is promised.
  if (options.LeaveOut != nullptr) read.BufferSize = std::max(read.BufferSize, LeaveOutHeadBytes);
  TLineSummary text;
  if (file.ShortReadEndsFile()) {
    TTallies tallies(fileName, options);
    std::int64_t got = 0;
    read.Buffer = buffer.Reserve(read.BufferSize);
    bool leftOut = false;
    const bool whole = CountByFirstRead(read, options, tallies, got, stats, leftOut);
    if (leftOut) {
      stats.Clear();
      return;
    }
    if (whole || !(mayTakeSplit && stats.Size >= options.MinSplitSize)) {
      read.KnownSize = stats.Size;
      if (got > 0 && static_cast<std::size_t>(got) == read.BufferSize) ReadInto(read, got, -1, tallies);
      text = tallies.Finish(options.Language);
    } else {  // a big file: counted split, from its start (the first buffer is read again)
      text = countSplit();
    }
  } else {
    std::string notRegular;  // a file opened without a lookup is looked up now
    if (!file.IsRegularFile(notRegular)) throw TFileOpenError(fileName, notRegular);
    stats.Size = file.Size();
    if (mayTakeSplit && stats.Size >= 0 && stats.Size >= options.MinSplitSize) {
      if (LeavesOutSplitFile(options, file, fileName)) {
        stats.Clear();
        return;
      }
      text = countSplit();
    } else {
      TTallies tallies(fileName, options);
      read.Buffer = buffer.Reserve(read.BufferSize);
      read.KnownSize = stats.Size;
      std::int64_t from = 0;
      if (options.LeaveOut != nullptr) {  // the head is looked at before it is counted
        from = ReadHead(file, fileName, read.Buffer);
        if (LeavesOut(options, read.Buffer, from)) {
          stats.Clear();
          return;
        }
        tallies.Feed({read.Buffer, static_cast<std::size_t>(from)});
      }
      if (from > 0 || options.LeaveOut == nullptr) ReadInto(read, from, -1, tallies);
      text = tallies.Finish(options.Language);
    }
  }
  SetLineCounts(text, stats);
}

void CountStream(const TStreamRead& read, std::string_view pathName, TFileStats& stats, const TCountOptions& options) {
  TCountBuffer ownBuffer;
  TCountBuffer& buffer = options.Buffer != nullptr ? *options.Buffer : ownBuffer;
  const std::size_t size = std::max<std::size_t>(options.BufferSize, 1);
  unsigned char* bytes = buffer.Reserve(size);
  TTallies tallies(pathName, options);
  stats.Size = 0;
  for (;;) {
    if (options.Cancel != nullptr && options.Cancel->load(std::memory_order_relaxed)) throw TCountCancelled();
    const std::size_t got = read(bytes, size);
    if (got == 0) break;
    tallies.Feed({bytes, got});
    stats.Size += static_cast<std::int64_t>(got);
  }
  const TLineSummary text = tallies.Finish(options.Language);
  SetLineCounts(text, stats);
}

}  // namespace Nolvex
