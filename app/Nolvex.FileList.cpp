/*
 * Splits a list of names and, when reading a list from a source, tests each name against the file
 * system. Both public functions run the same splitter, which passes each kept name and its
 * position to a callback. SplitFileList stores the names untested. ReadFileList loads the whole
 * list first, then checks each name in order.
 */
#include "app/Nolvex.FileList.h"

#include "platform/Platform.h"

namespace Nolvex {

namespace {

constexpr std::string_view StdinName = "-";

std::string ListName(const std::string& source) {
  return source == StdinName ? std::string("standard input") : "\"" + source + "\"";
}

// Calls take(name, position) for every name kept; positions count every entry from 1.
template <typename TTake>
void ForEachName(std::string_view text, bool nulSeparated, TTake take) {
  const char separator = nulSeparated ? '\0' : '\n';
  std::size_t position = 0;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    std::string_view name = text.substr(0, end);
    // Without a separator the rest of the text is the last name and the loop ends. A separator at
    // the very end starts no further entry.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++position;
    if (!nulSeparated) {
      if (name.ends_with('\r')) name.remove_suffix(1);
      if (name.find('\0') != std::string_view::npos) continue;
    }
    if (!name.empty()) take(name, position);
  }
}

}  // namespace

Brix::TStringArray SplitFileList(std::string_view text, bool nulSeparated) {
  Brix::TStringArray names;
  ForEachName(text, nulSeparated, [&names](std::string_view name, std::size_t) { names.emplace_back(name); });
  return names;
}

Brix::TStringArray ReadFileList(const std::string& source, bool nulSeparated,
                                std::vector<TSkippedListEntry>* skipped) {
  std::string text;
  std::string reason;
  if (!Platform::ReadWholeStream(source == StdinName ? std::string() : source, text, reason)) {
    throw TFileListError("Unable to read the file list " + ListName(source) + ": " + reason);
  }
  Brix::TStringArray names;
  ForEachName(text, nulSeparated, [&](std::string_view name, std::size_t position) {
    std::string file(name);
    if (Platform::FileSystem().GetStatus(file, true).Type != Platform::TFileType::ftRegular) {
      std::string message = "Not an existing regular file: \"" + file + "\" (" +
                            (nulSeparated ? "entry " : "line ") + std::to_string(position) + " of " +
                            ListName(source) + ")";
      // The first bad name ends the read, and the names gathered so far are lost.
      if (skipped == nullptr) throw TFileListError(message, file);
      skipped->push_back({std::move(file), std::move(message)});
      return;
    }
    names.push_back(std::move(file));
  });
  return names;
}

}  // namespace Nolvex
