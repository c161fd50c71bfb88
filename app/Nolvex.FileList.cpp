#include "app/Nolvex.FileList.h"

#include <algorithm>

#include "platform/Platform.h"

namespace Nolvex {

namespace {

constexpr std::string_view StdinName = "-";

std::string ListName(const std::string& source) {
  return source == StdinName ? std::string("standard input") : "\"" + source + "\"";
}

}  // namespace

TFileListSplitter::TFileListSplitter(bool nulSeparated, TTake take)
    : separator_(nulSeparated ? '\0' : '\n'), take_(std::move(take)) {}

void TFileListSplitter::Feed(std::string_view piece) {
  while (!piece.empty()) {
    if (pending_.empty() && !skipping_) {
      // A run of separators at an entry's start is a run of empty entries: counted, no more.
      const std::size_t run = std::min(piece.find_first_not_of(separator_), piece.size());
      position_ += run;
      piece.remove_prefix(run);
      if (piece.empty()) break;
    }
    const std::size_t end = piece.find(separator_);
    const bool ends = end != std::string_view::npos;
    const std::string_view part = piece.substr(0, end);
    piece.remove_prefix(ends ? end + 1 : piece.size());
    if (!skipping_) Add(part, ends);
    if (ends) {
      pending_.clear();
      skipping_ = false;
      ++position_;
    }
  }
}

// part: the entry's bytes in this piece; ends: its separator follows them.
void TFileListSplitter::Add(std::string_view part, bool ends) {
  const std::size_t nul = separator_ == '\n' ? part.find('\0') : std::string_view::npos;
  const std::size_t room = MaxNameBytes - pending_.size();
  if (nul != std::string_view::npos || part.size() > room) {
    pending_.append(part.substr(0, std::min(nul, room)));
    Reject(nul != std::string_view::npos ? TListEntryKind::lekHoldsNul : TListEntryKind::lekTooLong);
    return;
  }
  if (!ends) {
    pending_.append(part);
  } else if (pending_.empty()) {
    Complete(part);  // the usual case: the whole entry in one piece, taken where it lies
  } else {
    pending_.append(part);
    Complete(pending_);
  }
}

// An entry followed by its separator: only there is a CR part of a CR LF line end.
void TFileListSplitter::Complete(std::string_view name) {
  if (separator_ == '\n' && name.ends_with('\r')) name.remove_suffix(1);
  if (!name.empty()) take_({name, position_, TListEntryKind::lekName});
}

void TFileListSplitter::Reject(TListEntryKind kind) {
  take_({pending_, position_, kind});
  pending_.clear();
  skipping_ = true;
}

void TFileListSplitter::Finish() {
  if (!skipping_ && !pending_.empty()) take_({pending_, position_, TListEntryKind::lekName});
  pending_.clear();
  skipping_ = false;
}

Brix::TStringArray ReadFileList(const std::string& source, bool nulSeparated, std::vector<TSkippedListEntry>* skipped) {
  Brix::TStringArray names;
  // Each entry is checked as it is read: a list that never ends still reports its first
  // bad entry.
  TFileListSplitter splitter(nulSeparated, [&](const TListEntry& entry) {
    const std::string where =
        (nulSeparated ? "entry " : "line ") + std::to_string(entry.Position) + " of " + ListName(source);
    std::string file;
    std::string message;
    if (entry.Kind == TListEntryKind::lekHoldsNul) {
      message = "Not a file name: " + where + " holds a NUL byte";
    } else if (entry.Kind == TListEntryKind::lekTooLong) {
      message = "Not a file name: " + where + " is longer than any path";
    } else {
      file = entry.Name;
      const Platform::TFileType type = Platform::FileSystem().GetStatus(file, false).Type;
      if (type == Platform::TFileType::ftLink) return;  // as the walk skips links
      if (type == Platform::TFileType::ftRegular) {
        names.push_back(std::move(file));
        return;
      }
      message = "Not an existing regular file: \"" + file + "\" (" + where + ")";
    }
    if (skipped == nullptr) throw TFileListError(message, file);
    skipped->push_back({std::move(file), std::move(message)});
  });
  std::string reason;
  const auto feed = [&splitter](std::string_view piece) { splitter.Feed(piece); };
  if (!Platform::ReadWholeStream(source == StdinName ? std::string() : source, feed, reason)) {
    throw TFileListError("Unable to read the file list " + ListName(source) + ": " + reason);
  }
  splitter.Finish();
  return names;
}

Brix::TStringArray ReadFileLists(const std::string& filesFrom, const std::string& files0From,
                                 std::vector<TSkippedListEntry>* skipped) {
  Brix::TStringArray names;
  if (!filesFrom.empty()) names = ReadFileList(filesFrom, false, skipped);
  if (!files0From.empty()) {
    Brix::TStringArray more = ReadFileList(files0From, true, skipped);
    names.insert(names.end(), more.begin(), more.end());
  }
  return names;
}

}  // namespace Nolvex
