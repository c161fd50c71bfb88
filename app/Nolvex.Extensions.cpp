/*
 * Registers the options for choosing files, reads their values into TAppParams, loads the file
 * lists they name and lays out the help text of the extension options. TApp calls the parts in
 * that order: registration before parsing, reading after it, the lists just before the search, and
 * the help text only for --help-all. The parser carries the option data between the steps, and the
 * category given at registration later decides the heading an option appears under.
 */
#include "app/Nolvex.Extensions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/Nolvex.FileList.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

using Brix::TClpValueKind;

// Sets the flag after the value kind to true, where the options TApp registers through
// RegisterOption itself pass false. An empty shortName leaves the option with its long name only.
void RegisterExtensionOption(Brix::TBrixCmdLineParser& parser, std::string_view shortName, std::string_view longName,
                             TClpValueKind valueKind, std::string_view description, std::string_view valueName,
                             std::string_view category) {
  parser.RegisterOption(shortName, longName, valueKind, true, description, valueName, category);
}

void RegisterSelectionOptions(Brix::TBrixCmdLineParser& parser) {
  parser.RegisterLongOption("help-all", TClpValueKind::cvkNone, true, "Show this help and the extension options.",
                            "", "info");
  const auto add = [&parser](std::string_view name, TClpValueKind kind, std::string_view description,
                             std::string_view valueName) {
    RegisterExtensionOption(parser, "", name, kind, description, valueName, CategorySelection);
  };
  add("exclude", TClpValueKind::cvkRequired,
      "Skip found files whose name (or, with \"/\", path) matches MASK; repeatable.",
      "MASK");
  add("exclude-dir", TClpValueKind::cvkRequired,
      "Do not enter subdirectories whose name (or, with \"/\", path) matches MASK; repeatable.",
      "MASK");
  add("no-hidden", TClpValueKind::cvkNone, "Skip files and directories whose names start with \".\".", "");
  add("gitignore", TClpValueKind::cvkNone, "Skip what git's ignore rules (.gitignore, .git/info/exclude) ignore.",
      "");
  add("files-from", TClpValueKind::cvkRequired,
      "Also count the files named in F, one a line (\"-\": standard input).", "F");
  add("files0-from", TClpValueKind::cvkRequired,
      "Also count the files named in F, NUL-separated (\"-\": standard input).", "F");
  // These come after the add calls because they refer to options by name; ReadSelectionOptions
  // then reads both as lists of masks.
  parser.SetOptionRepeatable("exclude", true);
  parser.SetOptionRepeatable("exclude-dir", true);
}

// TApp runs this before it checks that there is something to count, so a list option alone is
// enough without a file mask. An empty list name in params means no list.
void ReadSelectionOptions(const Brix::TBrixCmdLineParser& parser, TAppParams& params) {
  params.Selection.ExcludeMasks = parser.GetOptionValues("exclude");
  params.Selection.ExcludeDirMasks = parser.GetOptionValues("exclude-dir");
  params.Selection.NoHidden = parser.IsLongOptionExists("no-hidden");
  params.Selection.GitIgnore = parser.IsLongOptionExists("gitignore");
  if (parser.IsLongOptionExists("files-from")) params.FilesFrom = parser.GetOptionValue("files-from", "");
  if (parser.IsLongOptionExists("files0-from")) params.Files0From = parser.GetOptionValue("files0-from", "");
}

// Names from the line-based list come first, then those from the NUL-separated one; a name in both
// is kept twice. Without KeepGoing the reader gets a null pointer and skipped stays untouched.
Brix::TStringArray ReadListedFiles(const TAppParams& params, std::vector<TSkippedListEntry>& skipped) {
  std::vector<TSkippedListEntry>* const skip = params.KeepGoing ? &skipped : nullptr;
  Brix::TStringArray names;
  if (!params.FilesFrom.empty()) names = ReadFileList(params.FilesFrom, false, skip);
  if (!params.Files0From.empty()) {
    Brix::TStringArray more = ReadFileList(params.Files0From, true, skip);
    names.insert(names.end(), more.begin(), more.end());
  }
  return names;
}

std::string ExtensionOptionsText(const Brix::TBrixCmdLineParser& parser) {
  // The order here is the order of the sections; a category without an entry is not shown in this
  // text.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> Headings = {{
      {CategorySelection, "Selection:"},
      {CategoryCounting, "Counting:"},
      {CategoryOutput, "Output:"},
  }};
  const std::string endl(Brix::ENDL);
  std::string text;
  for (const auto& [category, heading] : Headings) {
    // The help screen's layout: the same prefix, widths and separator.
    const std::string options = parser.OptionsUsageStr("  ", category, 120, "  ", 30, true);
    // A category with no options to show loses its heading as well.
    if (options.empty()) continue;
    // Only the second and later sections get this extra line break, which sets them apart from the
    // one before.
    if (!text.empty()) text += endl;
    text += endl + std::string(heading) + endl + options;
  }
  return text;
}

}  // namespace Nolvex
