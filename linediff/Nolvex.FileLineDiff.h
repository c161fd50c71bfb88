// linediff/Nolvex.FileLineDiff.h: the line diff (Nolvex.LineDiff.h) of two open files, split
// by the line rule of Nolvex.LineReader.h. Each file is read three times, as a stream through
// a small window: once to count its lines (so that the differ's storage is allocated once),
// once to hash them, and once to confirm the matched pairs by their bytes. Memory is that of
// the differ plus two windows, never the files.
#pragma once
#include <string>
#include <vector>

#include "linediff/Nolvex.LineDiff.h"
#include "linediff/Nolvex.LineReader.h"

namespace Nolvex {

// Confirms matched pairs by reading both files forward (TLineComparer's promise).
class TFileLineComparer final : public TLineComparer {
public:
  TFileLineComparer(Platform::TReadFile& oldFile, TTextLayout oldLayout, Platform::TReadFile& newFile,
                    TTextLayout newLayout);
  bool SameLines(std::int64_t oldLine, std::int64_t newLine) override;
  void Rewind() override;
  // True when a read failed: every pair was then taken as the same, and the result is void.
  bool Failed() const { return oldReader_.Failed() || newReader_.Failed() || missing_; }
  std::string FailReason() const;

private:
  static bool SkipTo(TLineReader& reader, std::int64_t line, TLine& into);

  TLineReader oldReader_, newReader_;
  TLine oldLine_, newLine_;
  bool missing_ = false;  // a line the hashing pass saw was not there (the file shrank)
};

// One side of a diff: an open file and the layout of its text.
struct TDiffSide {
  Platform::TReadFile& File;
  TTextLayout Layout;
};

// Fills counts (and runs, when set) with the diff of the two files. False, with reason, when
// a read failed: counts are then not to be used. Files of two layouts share no line.
bool DiffFiles(TDiffSide oldSide, TDiffSide newSide, TLineDiffCounts& counts, std::string& reason,
               TLineDiffOptions options = {}, std::vector<TChangeRun>* runs = nullptr);

}  // namespace Nolvex
