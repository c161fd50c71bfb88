// app/Nolvex.FileList.h: the names of a file list (--files-from, --files0-from).
// One name a line (LF or CR LF; a last line without a line end counts) or NUL-separated;
// "-" reads standard input. As git's own list readers do, empty names are skipped, and so
// is a line holding a NUL in the line form. Every other name must be an existing regular
// file (links followed): it is counted as given, without mask matching or search.
//   "a.c\r\nb.c\n\nc.c" (lines) -> {"a.c", "b.c", "c.c"}
//   "a\nb\0c\0\0"       (NUL)   -> {"a\nb", "c"}
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/Brix.Error.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

// A list that cannot be read, or a name in it that is not an existing regular file: the
// run ends with the message naming the list and the entry's position.
class TFileListError : public Brix::TError {
public:
  explicit TFileListError(const std::string& message, std::string entry = {})
      : TError(message), entry_(std::move(entry)) {}
  std::string_view Kind() const noexcept override { return "TFileListError"; }
  // The name that is no regular file, as the list gives it; empty when the list itself failed.
  const std::string& Entry() const { return entry_; }

private:
  std::string entry_;
};

// The names of a list's text, in order.
Brix::TStringArray SplitFileList(std::string_view text, bool nulSeparated);

// A name of a list that is left out (--keep-going), with the message that names it.
struct TSkippedListEntry {
  std::string Name;
  std::string Message;
};

// Reads the list at source ("-": standard input) and checks every name; throws TFileListError.
// With skipped set, a name that is not an existing regular file is appended there and left
// out instead (a list that cannot be read still throws).
Brix::TStringArray ReadFileList(const std::string& source, bool nulSeparated,
                                std::vector<TSkippedListEntry>* skipped = nullptr);

// The names of both lists of a run, in order (filesFrom's first); an empty source names no
// list. Throws and skips as ReadFileList does.
Brix::TStringArray ReadFileLists(const std::string& filesFrom, const std::string& files0From,
                                 std::vector<TSkippedListEntry>* skipped);

}  // namespace Nolvex
