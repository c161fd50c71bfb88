#include "treediff/Nolvex.FileDiff.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "linecount/Nolvex.LanguageTally.h"
#include "linecount/Nolvex.LineCounter.h"
#include "linecount/Nolvex.LineTally.h"
#include "linediff/Nolvex.FileLineDiff.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {

// Bytes compared at a time; the line reader's window, for the same reason.
constexpr std::size_t ChunkSize = DefaultLineWindowSize;

std::unique_ptr<Platform::TReadFile> OpenSide(TPairSide side) {
  std::string reason;
  std::unique_ptr<Platform::TReadFile> file = side.Source->Open(*side.File, reason);
  if (!file) throw TFileOpenError(side.File->Name, reason);
  return file;
}

// Up to size bytes at offset, fewer only at the end of the file.
std::size_t ReadFull(Platform::TReadFile& file, std::string_view name, unsigned char* into, std::size_t size,
                     std::int64_t offset) {
  std::size_t done = 0;
  std::string reason;
  while (done < size) {
    const std::int64_t got = file.ReadAt(into + done, size - done, offset + static_cast<std::int64_t>(done), reason);
    if (got < 0) throw TFileReadError(name, reason);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// The lines of a whole file and, with languages, its language and split.
struct TWholeFile {
  std::int64_t Lines = 0;
  TFileLanguage Language;
};

TWholeFile CountWhole(Platform::TReadFile& file, const TSourceFile& source, bool languages,
                      std::optional<TLanguageId> forced) {
  TWholeFile whole;
  TFileStats stats;
  TCountOptions options;
  if (languages) options.Language = &whole.Language;
  options.ForcedLanguage = forced;
  CountOpenFile(file, source.Name, stats, options);
  whole.Lines = stats.Lines;
  return whole;
}

void SetWhole(TFileDiff& diff, const TWholeFile& whole, std::int64_t TDiffCounts::*status) {
  diff.Lines.*status = whole.Lines;
  diff.Language = whole.Language.Language;
  diff.Code.*status = whole.Language.Counts.Code;
  diff.Comments.*status = whole.Language.Counts.Comments;
  diff.Blanks.*status = whole.Language.Counts.Blanks;
}

// True when both files hold the same bytes; lines, when set, gets the count of their lines
// from the same reads.
bool SameBytes(Platform::TReadFile& oldFile, const TSourceFile& oldSource, Platform::TReadFile& newFile,
               const TSourceFile& newSource, std::int64_t* lines, TDiffScratch& scratch) {
  const std::int64_t oldSize = oldFile.Size();
  if (oldSize >= 0 && oldSize != newFile.Size()) return false;
  std::vector<unsigned char>& oldChunk = scratch.Old;
  std::vector<unsigned char>& newChunk = scratch.New;
  oldChunk.resize(ChunkSize);
  newChunk.resize(ChunkSize);
  TLineTally tally;
  for (std::int64_t offset = 0;;) {
    const std::size_t oldGot = ReadFull(oldFile, oldSource.Name, oldChunk.data(), ChunkSize, offset);
    const std::size_t newGot = ReadFull(newFile, newSource.Name, newChunk.data(), ChunkSize, offset);
    if (oldGot != newGot || std::memcmp(oldChunk.data(), newChunk.data(), oldGot) != 0) return false;
    if (lines != nullptr) tally.Feed({newChunk.data(), newGot});
    if (newGot < ChunkSize) break;
    offset += static_cast<std::int64_t>(newGot);
  }
  if (lines != nullptr) *lines = LinesOf(tally.Finish());
  return true;
}

// How the line reader is to split the file: by its byte-order mark, as the counter does.
TTextLayout LayoutOf(Platform::TReadFile& file, std::string_view name) {
  unsigned char head[3] = {};
  const std::size_t got = ReadFull(file, name, head, sizeof head, 0);
  const TTextFormat format = DetectTextFormat({head, got});
  return {static_cast<std::int64_t>(format.MarkSize), UnitSize(format.Encoding),
          format.Encoding == TTextEncoding::teUtf16BE};
}

TDiffCounts CountsOf(const TLineDiffCounts& counts) {
  return {counts.Same, counts.Modified, counts.Added, counts.Removed};
}

// One side of a modified pair, read for the diff by class.
struct TClassedSide {
  Platform::TReadFile& File;
  const TSourceFile& Source;
  TTextLayout Layout;
  std::optional<TLanguageId> Forced;
  std::vector<TLineClass> Classes;
  TLanguageId Language = OtherLanguage;
};

void Classify(TClassedSide& side) {
  TLanguageTally tally(side.Forced ? TNameLanguage(side.Forced) : LanguageByFileName(side.Source.Name));
  tally.RecordLines(&side.Classes);
  std::vector<unsigned char> chunk(ChunkSize);
  for (std::int64_t offset = 0;;) {
    const std::size_t got = ReadFull(side.File, side.Source.Name, chunk.data(), ChunkSize, offset);
    tally.Feed({chunk.data(), got});
    if (got < ChunkSize) break;
    offset += static_cast<std::int64_t>(got);
  }
  tally.Finish();
  side.Language = tally.Language();
}

// Hands the hashes of the side's lines of one class to add; at gets the file's line of each.
// The differ takes fewer than 2^31 lines a side, so a line number fits 32 bits.
template <typename TAdd>
void HashClass(const TClassedSide& side, TLineClass wanted, std::vector<std::uint32_t>& at, TAdd add) {
  TLineReader reader(side.File, side.Layout);
  TLine line;
  // A Binary side records no classes: none of its lines is code, comment or blank.
  for (std::int64_t number = 0; static_cast<std::size_t>(number) < side.Classes.size() && reader.Next(line); ++number) {
    if (side.Classes[static_cast<std::size_t>(number)] != wanted) continue;
    at.push_back(static_cast<std::uint32_t>(number));
    add(LineHash(line));
  }
  if (reader.Failed()) throw TFileReadError(side.Source.Name, reader.FailReason());
}

// Confirms the pairs of a subsequence of both files' lines by the lines they stand for.
class TSubsequenceComparer final : public TLineComparer {
public:
  TSubsequenceComparer(TFileLineComparer& lines, const std::vector<std::uint32_t>& oldAt,
                       const std::vector<std::uint32_t>& newAt)
      : lines_(lines), oldAt_(oldAt), newAt_(newAt) {}
  bool SameLines(std::int64_t oldLine, std::int64_t newLine) override {
    return lines_.SameLines(oldAt_[static_cast<std::size_t>(oldLine)], newAt_[static_cast<std::size_t>(newLine)]);
  }
  void Rewind() override { lines_.Rewind(); }

private:
  TFileLineComparer& lines_;
  const std::vector<std::uint32_t>& oldAt_;
  const std::vector<std::uint32_t>& newAt_;
};

// The diff of the pair's lines of one class, one class at a time, so that one differ's
// storage is held at once. Two 100 MB files 5 % changed: 179 MiB peak with both differs
// alive, 64-bit line numbers and storage grown by doubling; 94 MiB so.
TDiffCounts DiffClass(const TClassedSide& oldSide, const TClassedSide& newSide, TLineClass lineClass,
                      bool& approximate) {
  // Sized once from the classes: grown by doubling, they held twice the room at their peak.
  const auto linesOf = [&](const TClassedSide& side) {
    return static_cast<std::size_t>(std::count(side.Classes.begin(), side.Classes.end(), lineClass));
  };
  TLineDiffer differ;
  std::vector<std::uint32_t> oldAt, newAt;  // the differ takes fewer than 2^31 lines a side
  const std::size_t oldLines = linesOf(oldSide), newLines = linesOf(newSide);
  oldAt.reserve(oldLines);
  newAt.reserve(newLines);
  differ.Reserve(static_cast<std::int64_t>(oldLines), static_cast<std::int64_t>(newLines));
  HashClass(oldSide, lineClass, oldAt, [&](std::uint64_t hash) { differ.AddOldLine(hash); });
  HashClass(newSide, lineClass, newAt, [&](std::uint64_t hash) { differ.AddNewLine(hash); });
  TFileLineComparer lines(oldSide.File, oldSide.Layout, newSide.File, newSide.Layout);
  TSubsequenceComparer comparer(lines, oldAt, newAt);
  const TLineDiffCounts counts = differ.Diff(comparer);
  if (lines.Failed()) throw TFileReadError(newSide.Source.Name, lines.FailReason());
  approximate = approximate || counts.Approximate;
  return CountsOf(counts);
}

// The code and comment lines of the pair, diffed as two sequences; blank lines by count.
void DiffByClass(TClassedSide& oldSide, TClassedSide& newSide, TFileDiff& diff) {
  Classify(oldSide);
  Classify(newSide);
  diff.Code = DiffClass(oldSide, newSide, TLineClass::lcCode, diff.Approximate);
  diff.Comments = DiffClass(oldSide, newSide, TLineClass::lcComment, diff.Approximate);
  const auto blanks = [](const TClassedSide& side) {
    return static_cast<std::int64_t>(std::count(side.Classes.begin(), side.Classes.end(), TLineClass::lcBlank));
  };
  const std::int64_t oldBlanks = blanks(oldSide), newBlanks = blanks(newSide);
  diff.Blanks = {std::min(oldBlanks, newBlanks), 0, std::max<std::int64_t>(0, newBlanks - oldBlanks),
                 std::max<std::int64_t>(0, oldBlanks - newBlanks)};
  diff.Language = newSide.Language;
}

}  // namespace

void TDiffCounts::Add(const TDiffCounts& other) {
  Same += other.Same;
  Modified += other.Modified;
  Added += other.Added;
  Removed += other.Removed;
}

std::int64_t TDiffCounts::Of(TDiffStatus status) const {
  switch (status) {
    case TDiffStatus::dsSame:
      return Same;
    case TDiffStatus::dsModified:
      return Modified;
    case TDiffStatus::dsAdded:
      return Added;
    case TDiffStatus::dsRemoved:
      break;
  }
  return Removed;
}

TFileDiff DiffFilePair(TPairSide oldSide, TPairSide newSide, const TDiffLanguages& languages, TDiffScratch& scratch) {
  TFileDiff diff;
  if (oldSide.File == nullptr) {
    const auto file = OpenSide(newSide);
    diff.Status = TDiffStatus::dsAdded;
    SetWhole(diff, CountWhole(*file, *newSide.File, languages.On, languages.Forced), &TDiffCounts::Added);
    return diff;
  }
  if (newSide.File == nullptr) {
    const auto file = OpenSide(oldSide);
    diff.Status = TDiffStatus::dsRemoved;
    SetWhole(diff, CountWhole(*file, *oldSide.File, languages.On, languages.Forced), &TDiffCounts::Removed);
    return diff;
  }
  const auto newFile = OpenSide(newSide);
  if (SameContentIds(*oldSide.File, *newSide.File)) {
    diff.Status = TDiffStatus::dsSame;
    SetWhole(diff, CountWhole(*newFile, *newSide.File, languages.On, languages.Forced), &TDiffCounts::Same);
    return diff;
  }
  const auto oldFile = OpenSide(oldSide);
  std::int64_t lines = 0;
  if (SameBytes(*oldFile, *oldSide.File, *newFile, *newSide.File, languages.On ? nullptr : &lines, scratch)) {
    diff.Status = TDiffStatus::dsSame;
    if (languages.On) {
      SetWhole(diff, CountWhole(*newFile, *newSide.File, true, languages.Forced), &TDiffCounts::Same);
    } else {
      diff.Lines.Same = lines;
    }
    return diff;
  }
  diff.Status = TDiffStatus::dsModified;
  const TTextLayout oldLayout = LayoutOf(*oldFile, oldSide.File->Name);
  const TTextLayout newLayout = LayoutOf(*newFile, newSide.File->Name);
  TLineDiffCounts counts;
  std::string reason;
  if (!DiffFiles({*oldFile, oldLayout}, {*newFile, newLayout}, counts, reason))
    throw TFileReadError(newSide.File->Name, reason);
  diff.Lines = CountsOf(counts);
  diff.Approximate = counts.Approximate;
  if (languages.On) {
    TClassedSide oldClassed{*oldFile, *oldSide.File, oldLayout, languages.Forced, {}, OtherLanguage};
    TClassedSide newClassed{*newFile, *newSide.File, newLayout, languages.Forced, {}, OtherLanguage};
    DiffByClass(oldClassed, newClassed, diff);
  }
  return diff;
}

}  // namespace Nolvex
