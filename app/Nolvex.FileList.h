// app/Nolvex.FileList.h: the names of a file list (--files-from, --files0-from).
// One name a line (LF, or CR LF: a CR is dropped only before an LF; a last line without a
// line end counts) or NUL-separated; "-" reads standard input. The list is read as a
// stream: what is held is the names kept and the entry being read, never the list's text,
// so an endless list of empty entries reads on in bounded memory. Empty entries are
// skipped; a symbolic link is skipped as the walk skips links (a list from git names the
// link, not its target). Every other entry must be an existing regular file: it is counted
// as given, without mask matching or search. A line holding a NUL byte (the line form)
// names no file, and is reported at that byte.
//   "a.c\r\nb.c\n\nc.c\r" (lines) -> "a.c", "b.c", "c.c\r"
//   "a\nb\0c\0\0"         (NUL)   -> "a\nb", "c"
//   "a\0b\nc"             (lines) -> line 1 holds a NUL, then "c"
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/Brix.Error.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

// A list that cannot be read, or an entry in it that is not an existing regular file: the
// run ends with the message naming the list and the entry's position.
class TFileListError : public Brix::TError {
public:
  explicit TFileListError(const std::string& message, std::string entry = {})
      : TError(message), entry_(std::move(entry)) {}
  std::string_view Kind() const noexcept override { return "TFileListError"; }
  // The name that is no regular file, as the list gives it; empty when the list itself
  // failed, or the entry is no name at all.
  const std::string& Entry() const { return entry_; }

private:
  std::string entry_;
};

// What an entry of a list is: a name, or bytes that can name no file.
enum class TListEntryKind { lekName, lekHoldsNul, lekTooLong };

// One entry of a list, as the splitter hands it on.
struct TListEntry {
  std::string_view Name;   // for an entry that is no name: what came before the fault
  std::uint64_t Position;  // 1-based, every entry counted (empty ones too)
  TListEntryKind Kind = TListEntryKind::lekName;
};

// Cuts a list's bytes into entries as they arrive, in any pieces.
class TFileListSplitter {
public:
  using TTake = std::function<void(const TListEntry& entry)>;
  // An entry longer than this names no file on any system; it is reported at this length
  // and the rest of it is read past without being held.
  static constexpr std::size_t MaxNameBytes = 1 << 20;

  TFileListSplitter(bool nulSeparated, TTake take);
  // Hands on every entry that ends in piece, in order; empty ones are left out.
  void Feed(std::string_view piece);
  // The end of the list: hands on a last entry that has no separator after it.
  void Finish();

private:
  void Add(std::string_view part, bool ends);
  void Complete(std::string_view name);
  void Reject(TListEntryKind kind);

  const char separator_;
  TTake take_;
  std::string pending_;         // the entry read so far, when it began in an earlier piece
  std::uint64_t position_ = 1;  // of the entry being read
  bool skipping_ = false;       // the entry was reported as no name: read on to its end
};

// A name of a list that is left out (--keep-going), with the message that names it.
struct TSkippedListEntry {
  std::string Name;
  std::string Message;
};

// Reads the list at source ("-": standard input) and checks every name; throws TFileListError.
// With skipped set, an entry that is not an existing regular file is appended there and
// left out instead (a list that cannot be read still throws).
Brix::TStringArray ReadFileList(const std::string& source, bool nulSeparated,
                                std::vector<TSkippedListEntry>* skipped = nullptr);

// The names of both lists of a run, in order (filesFrom's first); an empty source names no
// list. Throws and skips as ReadFileList does.
Brix::TStringArray ReadFileLists(const std::string& filesFrom, const std::string& files0From,
                                 std::vector<TSkippedListEntry>* skipped);

}  // namespace Nolvex
