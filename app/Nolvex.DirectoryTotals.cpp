#include "app/Nolvex.DirectoryTotals.h"

#include "platform/Platform.h"

namespace Nolvex {

void TDirectoryTotals::Add(std::string_view fullName, std::size_t pathStart, std::uint32_t dirIndex,
                           const TFileStats& stats, const TFileLanguage* language) {
  const std::uint64_t key = std::uint64_t{dirIndex} << 32 | static_cast<std::uint32_t>(pathStart);
  auto found = byListDir_.find(key);
  if (found == byListDir_.end()) found = byListDir_.emplace(key, RowOf(fullName, pathStart)).first;
  TDirectoryRow& row = rows_[found->second];
  row.Totals.AddFileStats(stats, true);
  if (language != nullptr) {
    row.Counts.Lines += language->Counts.Lines;
    row.Counts.Code += language->Counts.Code;
    row.Counts.Comments += language->Counts.Comments;
    row.Counts.Blanks += language->Counts.Blanks;
  }
}

std::size_t TDirectoryTotals::RowOf(std::string_view fullName, std::size_t pathStart) {
  const std::string_view delimiters = Platform::PathDelimiters();
  const std::string_view path = fullName.substr(std::min(pathStart, fullName.size()));
  // The end of the DEPTH-th directory of the path ("." and empty components are no level),
  // or of the file's own directory when it lies less deep; 0 for the mask's directory.
  std::size_t cut = 0;
  unsigned levels = 0;
  for (std::size_t start = 0, end; levels < depth_ && (end = path.find_first_of(delimiters, start)) !=
                                                          std::string_view::npos;
       start = end + 1) {
    const std::string_view component = path.substr(start, end - start);
    cut = end;
    if (!component.empty() && component != ".") ++levels;
  }
  std::string_view name = fullName.substr(0, cut > 0 ? pathStart + cut : pathStart);
  // "/w/" names the directory "/w"; the root ("/", "C:\") keeps its separator.
  if (name.size() > 1 && delimiters.find(name.back()) != std::string_view::npos &&
      delimiters.find(name[name.size() - 2]) == std::string_view::npos && name[name.size() - 2] != ':')
    name.remove_suffix(1);
  if (name.empty()) name = ".";
  const auto [it, added] = byName_.emplace(std::string(name), rows_.size());
  if (added) {
    TDirectoryRow& row = rows_.emplace_back();
    row.Name = name;
    row.Path = cut > 0 ? std::string(path.substr(0, cut)) : std::string(".");
  }
  return it->second;
}

}  // namespace Nolvex
