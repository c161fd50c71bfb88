// treediff/Nolvex.FileDiff.h: what changed in one file between the base and the selection.
// A pair of identical bytes (or of equal content ids) is same without a diff; a file of one
// side only is added or removed whole; any other pair is modified and its lines are diffed
// (Nolvex.LineDiff.h). With languages, the code lines and the comment lines of each side
// are diffed as two sequences of their own, and blank lines are compared by count:
//   old code "a b", new code "a c d"   code: same 1, modified 1, added 1
//   old 3 blanks, new 1 blank          blanks: same 1, removed 2
// Each line's class comes from the classifier's record (TClassifier::RecordLines). A Binary
// side has no code, comment or blank lines: its lines are diffed as lines only.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "linecount/Nolvex.Languages.h"
#include "treediff/Nolvex.FileSource.h"

namespace Nolvex {

enum class TDiffStatus : std::uint8_t { dsSame, dsModified, dsAdded, dsRemoved };

// The names of TDiffStatus, in its order, as reports write them.
inline constexpr std::string_view DiffStatusNames[] = {"same", "modified", "added", "removed"};

// Lines (or files) by what happened to them. Old = Same + Modified + Removed,
// new = Same + Modified + Added.
struct TDiffCounts {
  std::int64_t Same = 0;
  std::int64_t Modified = 0;
  std::int64_t Added = 0;
  std::int64_t Removed = 0;

  void Add(const TDiffCounts& other);
  // The count of status.
  std::int64_t Of(TDiffStatus status) const;
};

struct TFileDiff {
  TDiffStatus Status = TDiffStatus::dsSame;
  TDiffCounts Lines;
  bool Approximate = false;  // a line diff hit the engine's bound: changed lines may be overcounted
  // With languages: the language of the new side (of the base for a removed file) and the split.
  TLanguageId Language = OtherLanguage;
  TDiffCounts Code;
  TDiffCounts Comments;
  TDiffCounts Blanks;
};

// One side of a pair: the source and its file, or no file (the path is on the other side only).
struct TPairSide {
  TFileSource* Source = nullptr;
  const TSourceFile* File = nullptr;
};

// Buffers a thread reuses for every pair it compares: allocating and clearing them per pair
// cost more than comparing the small files of a tree.
struct TDiffScratch {
  std::vector<unsigned char> Old, New;
};

// Whether a pair is split by language, and the language both sides are of whatever their
// names say (--lang-map's), when one is given.
struct TDiffLanguages {
  bool On = false;
  std::optional<TLanguageId> Forced;
};

// The diff of one pair (at least one side has a file). Throws TFileOpenError or
// TFileReadError naming the file that failed.
TFileDiff DiffFilePair(TPairSide oldSide, TPairSide newSide, const TDiffLanguages& languages, TDiffScratch& scratch);

}  // namespace Nolvex
