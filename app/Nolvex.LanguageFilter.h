// app/Nolvex.LanguageFilter.h: --include-lang and --exclude-lang, the languages a run counts.
// A language is named by its name or one of its aliases, ASCII case ignored ("c++", "Cpp",
// "SHELL", "sh"). The files of other languages are dropped from the found list before
// anything is shown, so that "Files: N" counts only the files kept. A file's language is
// the one counting gives it: by a --lang-map rule or its name, or, where those give none, by
// its first line, which is read here for those files only; a name with content rules waits
// for its head as counting does. A NUL in its first bytes makes a
// file Binary: those bytes are read only where that changes the choice (the others cost a
// name lookup).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Nolvex.LanguageMap.h"
#include "filesearch/Brix.FoundFileList.h"
#include "linecount/Nolvex.Languages.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

// The known names closest to name (edit distance over names and aliases, case ignored), as
// the line "did you mean C, C# or C++?" giving each language's own name once.
std::string ClosestLanguagesNote(std::string_view name);

// The parser's check of a language option's value: a known name, or the note naming the
// closest ones.
bool CheckLanguageValue(std::string_view value, std::string& note);

// Where each file's path below its mask's directory starts: the files from From on (up to
// the next range) have names starting with Prefix, and their path is the rest. A listed
// name has the prefix "": its path is the name as listed.
struct TPathRange {
  std::size_t From = 0;
  std::string Prefix;
};
using TPathRanges = std::vector<TPathRange>;

// Bytes of a file's start that decide its language when its name does not: a byte-order
// mark and the first line as the tally reads it, or, for a name with content rules, the
// head they read.
std::size_t LanguageHeadSize(const TNameLanguage& name);
// The largest of them.
std::size_t MaxLanguageHeadSize();

// The first bytes of file index of a list, up to size of them into head: the count (less
// than size only for a shorter file), or nullopt when they cannot be had now. Called from
// several threads at once.
using THeadRead = std::function<std::optional<std::size_t>(std::size_t index, unsigned char* head, std::size_t size)>;

// The language of file index of list by a --lang-map rule of map (null: none), else by its
// name; name is reused for the full name.
TNameLanguage LanguageByMapOrName(const Brix::TFoundFileList& list, std::size_t index, const TLanguageMap* map,
                                  std::string& name);

class TLanguageChoice {
public:
  // Names that CheckLanguageValue accepted; both lists empty: every language.
  TLanguageChoice(const Brix::TStringArray& include, const Brix::TStringArray& exclude);
  bool Empty() const { return include_.empty() && exclude_.empty(); }
  bool Keeps(TLanguageId language) const;

  // Drops the files of list whose language is not kept (list order stays) and moves ranges
  // along with the files that remain. A file that cannot be read here is kept: counting
  // reports it as it would without the choice.
  // map: the --lang-map rules, which come before the name (null: none).
  void Filter(Brix::TFoundFileList& list, TPathRanges& ranges, const TLanguageMap* map, unsigned threads) const;
  // Filter with the heads had from readHead instead of the files on disk (the blobs of a
  // revision); kept, when set, receives the old index of each file kept, in order.
  void Filter(Brix::TFoundFileList& list, TPathRanges& ranges, const TLanguageMap* map, unsigned threads,
              const THeadRead& readHead, std::vector<std::size_t>* kept) const;
  // Whether the choice of a file whose mapping or name gives known waits for its first bytes.
  bool NeedsHead(const TNameLanguage& known) const;

private:
  std::vector<TLanguageId> include_;
  std::vector<TLanguageId> exclude_;
};

}  // namespace Nolvex
