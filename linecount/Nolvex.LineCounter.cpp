#include "linecount/Nolvex.LineCounter.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "linecount/Nolvex.LanguageTally.h"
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

// Feeds the bytes [from, to) of the file to tally (and to languages, when set); to < 0
// reads up to the end of the file.
// Stops early at the end of a file that shrank. A failed read is never a short count.
// A short read that ends exactly at knownSize (the size seen at opening) ends the file
// without one more read to see the end: that call is a good part of the cost of a small
// file. Past that size the size was wrong (a /proc file says 0 and comes in pieces), and
// only an empty read is the end.
void ReadInto(Platform::TReadFile& file, std::string_view fileName, std::int64_t from, std::int64_t to,
              unsigned char* buffer, std::size_t bufferSize, TLineTally& tally, const std::atomic<bool>* cancel,
              std::int64_t knownSize = -1, TLanguageTally* languages = nullptr) {
  std::string reason;
  for (std::int64_t offset = from; to < 0 || offset < to;) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw TCountCancelled();
    const std::size_t want =
        to < 0 ? bufferSize : static_cast<std::size_t>(std::min<std::int64_t>(to - offset, bufferSize));
    const std::int64_t got = file.ReadAt(buffer, want, offset, reason);
    if (got < 0) throw TFileReadError(fileName, reason);
    if (got == 0) return;
    tally.Feed({buffer, static_cast<std::size_t>(got)});
    if (languages != nullptr) languages->Feed({buffer, static_cast<std::size_t>(got)});
    offset += got;
    if (to < 0 && static_cast<std::size_t>(got) < want && offset == knownSize) return;
  }
}

TLineSummary CountOneThread(Platform::TReadFile& file, std::string_view fileName, std::int64_t size,
                            TCountBuffer& buffer, std::size_t bufferSize, const std::atomic<bool>* cancel,
                            TFileLanguage* language) {
  TLineTally tally;
  std::optional<TLanguageTally> languages;
  if (language != nullptr) languages.emplace(LanguageByFileName(fileName));
  ReadInto(file, fileName, 0, -1, buffer.Reserve(bufferSize), bufferSize, tally, cancel, size,
           languages ? &*languages : nullptr);
  if (languages) {
    language->Counts = languages->Finish();
    language->Language = languages->Language();
  }
  return tally.Finish();
}

// Several threads take ranges ("jobs") of the text in turn, each through its own buffer;
// a range starts on a code-unit boundary, so its summary merges exactly with its
// neighbours'. Bytes beyond the size seen at the start (a growing file) are counted after
// the ranges, as the one-thread count would.
class TSplitCount {
public:
  TSplitCount(Platform::TReadFile& file, std::string_view fileName, std::size_t bufferSize,
              const std::atomic<bool>* cancel)
      : file_(file), fileName_(fileName), bufferSize_(bufferSize), cancel_(cancel) {}

  TLineSummary Run(std::int64_t size, unsigned threads) {
    unsigned char head[3];
    std::size_t headSize = 0;
    std::string reason;
    while (headSize < sizeof head) {
      const auto got = file_.ReadAt(head + headSize, sizeof head - headSize, static_cast<std::int64_t>(headSize), reason);
      if (got < 0) throw TFileReadError(fileName_, reason);
      if (got == 0) break;
      headSize += static_cast<std::size_t>(got);
    }
    const TTextFormat format = DetectTextFormat({head, headSize});
    encoding_ = format.Encoding;
    const auto unit = static_cast<std::int64_t>(UnitSize(encoding_));
    begin_ = static_cast<std::int64_t>(format.MarkSize);
    end_ = begin_ + std::max<std::int64_t>(size - begin_, 0) / unit * unit;

    const std::int64_t textBytes = end_ - begin_;
    const auto buffer = static_cast<std::int64_t>(bufferSize_);
    // About four ranges per thread so that a slow thread does not hold the others up;
    // whole buffers, an even number of bytes (a UTF-16 range starts on a unit).
    jobBytes_ = std::max<std::int64_t>((textBytes / (threads * 4) + buffer - 1) / buffer * buffer, buffer);
    jobBytes_ += jobBytes_ % 2;
    // Rounded up without textBytes + jobBytes_, which overflows for sizes near 2^63.
    summaries_.assign(static_cast<std::size_t>(textBytes / jobBytes_ + (textBytes % jobBytes_ != 0 ? 1 : 0)),
                      TLineSummary{});

    Brix::RunJobs(summaries_.size(), threads, [this](Brix::TJobQueue& jobs, bool startedThread) {
      Work(jobs, startedThread);
    });

    TLineSummary text;
    for (const auto& summary : summaries_) text = MergeLineSummaries(text, summary);
    TLineTally rest(encoding_);
    TCountBuffer restBuffer;
    ReadInto(file_, fileName_, end_, -1, restBuffer.Reserve(bufferSize_), bufferSize_, rest, cancel_);
    return MergeLineSummaries(text, rest.Finish());
  }

private:
  void Work(Brix::TJobQueue& jobs, bool startedThread) {
    TCountBuffer buffer;
    unsigned char* data = nullptr;
    try {
      data = buffer.Reserve(bufferSize_);
    } catch (const std::bad_alloc&) {
      if (startedThread) return;  // the other threads take this one's ranges
      throw;
    }
    for (std::size_t job = 0; jobs.Next(job);) {
      const std::int64_t from = begin_ + static_cast<std::int64_t>(job) * jobBytes_;
      TLineTally tally(encoding_);
      ReadInto(file_, fileName_, from, from + std::min(jobBytes_, end_ - from), data, bufferSize_, tally, cancel_);
      summaries_[job] = tally.Finish();
    }
  }

  Platform::TReadFile& file_;
  std::string_view fileName_;
  std::size_t bufferSize_;
  const std::atomic<bool>* cancel_;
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
    : std::runtime_error(ErrorText("open", fileName, reason)) {}

TFileReadError::TFileReadError(std::string_view fileName, std::string_view reason)
    : std::runtime_error(ErrorText("read", fileName, reason)) {}

TCountCancelled::TCountCancelled() : std::runtime_error("Counting was cancelled") {}

void CountLines(std::string_view fileName, TFileStats& stats, unsigned threadCount,
                const std::atomic<bool>* cancel, TCountBuffer* buffer, TFileLanguage* language) {
  const std::string name(fileName);
  std::string reason;
  const std::unique_ptr<Platform::TReadFile> file = Platform::FileSystem().OpenReadForCounting(name, reason);
  if (!file) throw TFileOpenError(fileName, reason);
  TCountOptions options;
  options.Threads = threadCount;
  options.Cancel = cancel;
  options.Buffer = buffer;
  options.Language = language;
  CountOpenFile(*file, fileName, stats, options);
}

namespace {

// A file opened without a lookup (TReadFile::ShortReadEndsFile): its first read, short,
// is the whole file, so that a small file costs an open, one read and a close. Anything
// else (an empty read, a failed one, a full buffer) asks for the lookup after all: a file
// that proves to be no regular one fails as its opening would have. False when the count
// has to go the usual way; the first read's bytes are then in tally, fed, and in *got.
bool CountByFirstRead(Platform::TReadFile& file, std::string_view fileName, unsigned char* buffer,
                      std::size_t bufferSize, TLineTally& tally, TLanguageTally* languages, std::int64_t& got,
                      TFileStats& stats) {
  std::string reason;
  got = file.ReadAt(buffer, bufferSize, 0, reason);
  auto feed = [&] {
    tally.Feed({buffer, static_cast<std::size_t>(got)});
    if (languages != nullptr) languages->Feed({buffer, static_cast<std::size_t>(got)});
  };
  if (got > 0 && static_cast<std::size_t>(got) < bufferSize) {
    feed();
    stats.Size = got;
    return true;
  }
  std::string notRegular;
  if (!file.IsRegularFile(notRegular)) throw TFileOpenError(fileName, notRegular);
  if (got < 0) throw TFileReadError(fileName, reason);
  feed();
  stats.Size = file.Size();
  return got == 0 && stats.Size == 0;  // empty, as the lookup confirms
}

}  // namespace

void CountOpenFile(Platform::TReadFile& file, std::string_view fileName, TFileStats& stats,
                   const TCountOptions& options) {
  const unsigned threads = std::clamp(options.Threads, 1U, Brix::MaxCountThreads);
  TCountBuffer ownBuffer;
  TCountBuffer& buffer = options.Buffer != nullptr ? *options.Buffer : ownBuffer;
  const std::size_t bufferSize = std::max<std::size_t>(options.BufferSize, 1);
  TLineSummary text;
  // A file's classification depends on all that comes before, so it is done on one thread.
  const bool mayTakeSplit = threads > 1 && options.Language == nullptr;
  if (file.ShortReadEndsFile()) {
    TLineTally tally;
    std::optional<TLanguageTally> languages;
    if (options.Language != nullptr) languages.emplace(LanguageByFileName(fileName));
    TLanguageTally* const fed = languages ? &*languages : nullptr;
    std::int64_t got = 0;
    unsigned char* const data = buffer.Reserve(bufferSize);
    if (CountByFirstRead(file, fileName, data, bufferSize, tally, fed, got, stats) ||
        !(mayTakeSplit && stats.Size >= options.MinSplitSize)) {
      if (got > 0 && static_cast<std::size_t>(got) == bufferSize)
        ReadInto(file, fileName, got, -1, data, bufferSize, tally, options.Cancel, stats.Size, fed);
      text = tally.Finish();
      if (languages) {
        options.Language->Counts = languages->Finish();
        options.Language->Language = languages->Language();
      }
    } else {  // a big file: counted split, from its start (the first buffer is read again)
      text = TSplitCount(file, fileName, std::max<std::size_t>(options.SplitBufferSize, 1), options.Cancel)
                 .Run(stats.Size, threads);
    }
  } else {
    std::string notRegular;  // a file opened without a lookup is looked up now
    if (!file.IsRegularFile(notRegular)) throw TFileOpenError(fileName, notRegular);
    stats.Size = file.Size();
    if (mayTakeSplit && stats.Size >= 0 && stats.Size >= options.MinSplitSize) {
      text = TSplitCount(file, fileName, std::max<std::size_t>(options.SplitBufferSize, 1), options.Cancel)
                 .Run(stats.Size, threads);
    } else {
      text = CountOneThread(file, fileName, stats.Size, buffer, bufferSize, options.Cancel, options.Language);
    }
  }
  stats.Lines = LinesOf(text);
  stats.BlankLines = BlankLinesOf(text);
  stats.NotBlankLines = stats.Lines - stats.BlankLines;
}

}  // namespace Nolvex
