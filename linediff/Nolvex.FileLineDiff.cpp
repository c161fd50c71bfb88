/*
 * Diffs two files as streams: the differ gets line hashes in batches, then asks a comparer, which
 * has readers of its own, whether the pairs it matched hold the same bytes. The old side is hashed
 * before the new one, as the differ requires. Read failures stay in the readers and are checked
 * after each pass, so counts hold a result only once the last check has passed.
 */
#include "linediff/Nolvex.FileLineDiff.h"

#include <algorithm>

namespace Nolvex {

TFileLineComparer::TFileLineComparer(Platform::TReadFile& oldFile, TTextLayout oldLayout, Platform::TReadFile& newFile,
                                     TTextLayout newLayout)
    : oldReader_(oldFile, oldLayout), newReader_(newFile, newLayout) {}

bool TFileLineComparer::SkipTo(TLineReader& reader, std::int64_t line, TLine& into) {
  while (reader.LineNumber() <= line)
    if (!reader.Next(into)) return false;
  return true;
}

bool TFileLineComparer::SameLines(std::int64_t oldLine, std::int64_t newLine) {
  // Calling every later pair the same keeps the differ from seeing a collision and rerunning on a
  // broken file.
  if (Failed()) return true;
  if (!SkipTo(oldReader_, oldLine, oldLine_) || !SkipTo(newReader_, newLine, newLine_)) {
    // Next returns false both at the end and on a failed read; only the former sets missing_.
    missing_ = !Failed();
    return true;
  }
  return oldLine_.End == newLine_.End && std::ranges::equal(oldLine_.Text, newLine_.Text);
}

void TFileLineComparer::Rewind() {
  oldReader_.Rewind();
  newReader_.Rewind();
  missing_ = false;
}

std::string TFileLineComparer::FailReason() const {
  if (oldReader_.Failed()) return oldReader_.FailReason();
  if (newReader_.Failed()) return newReader_.FailReason();
  return missing_ ? "the file changed while it was read" : "";
}

namespace {

// The lines of a file, or -1 when a read failed.
std::int64_t CountFileLines(TLineReader& reader, std::string& reason) {
  TLine line;
  while (reader.Next(line)) {
  }
  if (reader.Failed()) return reason = reader.FailReason(), -1;
  return reader.LineNumber();
}

// Hands the hashes of up to lines lines to add, in batches.
template <typename TAdd>
void HashLines(TLineReader& reader, std::int64_t lines, TAdd add) {
  std::uint64_t batch[TableLookAhead];
  std::size_t size = 0;
  TLine line;
  // The bound keeps a file that has grown from adding more lines than were counted.
  for (reader.Rewind(); reader.LineNumber() < lines && reader.Next(line);) {
    batch[size++] = LineHash(line);
    if (size == TableLookAhead) add(std::span(batch, size)), size = 0;
  }
  // The remainder, possibly empty: of 130 lines, two batches of 64 go out above and 2 lines here.
  add(std::span(batch, size));
}

}  // namespace

bool DiffFiles(TDiffSide oldSide, TDiffSide newSide, TLineDiffCounts& counts, std::string& reason,
               TLineDiffOptions options, std::vector<TChangeRun>* runs) {
  counts.Clear();
  TLineReader oldReader(oldSide.File, oldSide.Layout), newReader(newSide.File, newSide.Layout);
  const std::int64_t oldLines = CountFileLines(oldReader, reason);
  if (oldLines < 0) return false;
  const std::int64_t newLines = CountFileLines(newReader, reason);
  if (newLines < 0) return false;
  TLineDiffer differ(options);
  differ.Reserve(oldLines, newLines);
  // The hashing passes must see the lines the counts saw: a file that changes in between
  // would break the differ's numbering, so it is an error.
  HashLines(oldReader, oldLines, [&](std::span<const std::uint64_t> hashes) { differ.AddOldLines(hashes); });
  HashLines(newReader, newLines, [&](std::span<const std::uint64_t> hashes) { differ.AddNewLines(hashes); });
  for (TLineReader* reader : {&oldReader, &newReader}) {
    if (reader->Failed()) return reason = reader->FailReason(), false;
  }
  if (oldReader.LineNumber() != oldLines || newReader.LineNumber() != newLines)
    return reason = "the file changed while it was read", false;
  TFileLineComparer comparer(oldSide.File, oldSide.Layout, newSide.File, newSide.Layout);
  counts = differ.Diff(comparer, runs);
  // Checked only now, because a failed comparison looks like a match to the differ.
  if (comparer.Failed()) return reason = comparer.FailReason(), counts.Clear(), false;
  return true;
}

}  // namespace Nolvex
