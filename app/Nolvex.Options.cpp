/*
 * Turns one table of rows into the command-line options, their values in TAppParams and their help
 * text, so that adding an option mostly means adding a row. RegisterOptionTable gives the rows to
 * the parser; once the parser has its arguments, ReadOptionTable asks it for each row's input and
 * passes that to the row's reader, which writes the field and may refuse the value. The two text
 * functions lay out the registered options by category for help. Readers run in table order on one
 * shared TAppParams, so a later reader can depend on what an earlier one set.
 */
#include "app/Nolvex.Options.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

#include "app/Nolvex.LanguageMap.h"
#include "app/Nolvex.LanguageFilter.h"
#include "app/Nolvex.ReportWriter.h"
#include "console/Brix.ColorChoice.h"

namespace Nolvex {

namespace {

using Brix::TClpValueKind;
using enum TOptionCategory;

// The parser's category name and the heading of each TOptionCategory, in its order.
struct TCategoryRow {
  // Given to the parser as an option's category and compared again in CategoryBlocks, so two rows
  // must not share a name.
  std::string_view Name;
  // An empty heading keeps the category off both help texts, since CategoryBlocks skips it before
  // looking at OnHelpScreen.
  std::string_view Heading;
  bool OnHelpScreen;  // otherwise listed by --help-all
};

// Indexed by the enumerator's value in CategoryOf, so a new TOptionCategory needs its row at the
// same position. The order is also the order of the blocks in the help text.
constexpr TCategoryRow Categories[] = {
    {"", "", false},  // listed nowhere ("-?")
    {"inout", "Input/output:", true},
    {"info", "Info:", true},
    {"selection", "Selection:", false},
    {"counting", "Counting:", false},
    {"output", "Output:", false},
};

const TCategoryRow& CategoryOf(TOptionCategory category) { return Categories[static_cast<std::size_t>(category)]; }

// Readers for the usual kinds of field; Field is the path of member pointers from
// TAppParams to the field (&TAppParams::Selection, &Brix::TFileSelectionRules::NoHidden).
template <auto... Field>
bool SetFlag(const TOptionInput& input, TAppParams& params) {
  // The fold applies the member pointers from left to right: for Selection and NoHidden it becomes
  // (params.*Selection).*NoHidden. The flag is only ever raised: an absent option leaves it alone,
  // so "-h" and "-?" can share Help, and an absent -l does not undo the Languages that
  // --include-lang set earlier in the table.
  if (input.Given) (params .* ... .* Field) = true;
  return true;
}

template <auto... Field>
bool SetText(const TOptionInput& input, TAppParams& params) {
  // Without the option the field keeps its default from TAppParams; an empty value that was given
  // is stored as it is.
  if (input.Given) (params .* ... .* Field) = input.Value;
  return true;
}

// For repeatable options. The list is assigned whether or not the option was given, so it replaces
// what the field held instead of adding to it.
template <auto... Field>
bool SetTexts(const TOptionInput& input, TAppParams& params) {
  (params .* ... .* Field) = input.Values;
  return true;
}

// An enum whose enumerators are in the order of the allowed values.
template <auto... Field>
bool SetChoice(const TOptionInput& input, TAppParams& params) {
  auto& field = (params .* ... .* Field);
  // Choice is the position of the value in AllowedValues, cast straight to the enum: reordering
  // the names without the enumerators would select the wrong one. The reference must be stripped
  // because decltype of an auto& variable is a reference type. With no match the default stays.
  if (input.Choice) field = static_cast<std::remove_reference_t<decltype(field)>>(*input.Choice);
  return true;
}

// "-r" alone keeps the default depth.
bool ReadRecurseDepth(const TOptionInput& input, TAppParams& params) {
  // An absent option also arrives with an empty value and so passes here without touching the
  // depth. Text that does not parse returns false, which brings up the row's Rejection.
  return input.Value.empty() || Brix::TryParseByte(input.Value, params.RecurseDepth);
}

// An empty base would silently turn the comparison into a plain count.
bool ReadDiffBase(const TOptionInput& input, TAppParams& params) {
  // Given has to be tested first: an absent option has an empty value too, and would otherwise be
  // rejected on every run without --diff.
  if (!input.Given) return true;
  params.DiffBase = input.Value;
  return !input.Value.empty();
}

// Only says whether the value splits into a mask and a known language: "*.h=C++" passes, while
// "=C++" (no mask) and "*.h" (no "=") fail. The parsed result is dropped; SetTexts stores the raw
// strings and TLanguageMap parses them again.
bool CheckLanguageMapping(std::string_view value, std::string& /*note*/) {
  return ParseLanguageMapping(value).has_value();
}

// --sort: set only when given, so that the default order stays the table's own.
bool ReadSort(const TOptionInput& input, TAppParams& params) {
  // Casts to TLanguageOrder by name, where SetChoice would cast to the field's own type. The index
  // again relies on LanguageOrderNames following the enumerators.
  if (input.Choice) params.Sort = static_cast<TLanguageOrder>(*input.Choice);
  return true;
}

// --include-lang and --exclude-lang count by language: they imply -l.
template <auto Field>
bool ReadLanguages(const TOptionInput& input, TAppParams& params) {
  params.*Field = input.Values;
  // Tests the values instead of Given, and never clears Languages, so the readers of
  // --include-lang, --exclude-lang and -l can run in any order.
  if (!input.Values.empty()) params.Languages = true;
  return true;
}

// --rev: a revision's files, which a list of names on disk does not name.
bool ReadRevision(const TOptionInput& input, TAppParams& params) {
  if (!input.Given) return true;
  params.Revision = input.Value;
  // Right only because the rows of both lists stand before --rev: placed earlier, this would find
  // the fields still empty and accept the combination.
  return params.FilesFrom.empty() && params.Files0From.empty();
}

// Runs in the parser as the value check of --by-dir, so a depth such as 256, too large for a byte,
// is refused there; the parsed number is thrown away.
bool CheckDepth(std::string_view value, std::string& /*note*/) {
  std::uint8_t depth = 0;
  return Brix::TryParseByte(value, depth);
}

bool ReadByDirDepth(const TOptionInput& input, TAppParams& params) {
  std::uint8_t depth = 0;
  // Parses again, since the check could only answer yes or no. Going through a local leaves
  // ByDirDepth untouched when the option is absent, so depth 0 is written only when asked for.
  if (input.Given && Brix::TryParseByte(input.Value, depth)) params.ByDirDepth = depth;
  return true;
}

// Notes pair with the allowed values by position; an empty string means no note.
constexpr std::string_view FormatNotes[] = {"default", "JSON Lines", ""};
constexpr std::string_view ColorNotes[] = {"on a terminal only; default", "", ""};
// AllowedValuesText accepts a shorter list of notes, so a value added without its note would go
// unnoticed at run time; these checks stop the build instead.
static_assert(std::size(FormatNotes) == std::size(OutputFormatNames));
static_assert(std::size(ColorNotes) == std::size(Brix::ColorChoiceNames));

// The order of rows matters twice: readers run in it, and when several values are rejected the
// earliest row's message is the one reported. A row whose reader can return false needs a
// Rejection, or the failure would pass silently.
std::vector<TOption> MakeOptionTable() {
  using enum Brix::TClpValueKind;
  using Brix::TFileSelectionRules;
  // Taken from a default TAppParams, so the help text follows the field's initial value.
  const std::string defaultDepth = Brix::UIntToStr(TAppParams{}.RecurseDepth);
  return {
      // The first design's options, on the help screen. Links are ignored with or without
      // -ifsl and -idsl.
      {.ShortName = "ifsl", .LongName = "ignore-file-symlinks", .Hidden = false, .Category = ocInputOutput,
       .Description = "Ignore symbolic links to files.", .Read = SetFlag<&TAppParams::IgnoreFileSymlinks>},
      {.ShortName = "idsl", .LongName = "ignore-dir-symlinks", .Hidden = false, .Category = ocInputOutput,
       .Description = "Ignore symbolic links to directories.", .Read = SetFlag<&TAppParams::IgnoreDirSymlinks>},
      {.ShortName = "r", .LongName = "recurse-depth", .ValueKind = cvkOptional, .Hidden = false,
       .Category = ocInputOutput,
       .Description = "Recurse subdirectories. X - recursion depth (def. X = " + defaultDepth + ")",
       .ValueName = "X", .Read = ReadRecurseDepth,
       .Rejection = "The recursion depth should be an integer between 0 and 255."},
      {.ShortName = "s", .LongName = "silent", .Hidden = false, .Category = ocInputOutput,
       .Description = "Only display a summary (no details).", .Read = SetFlag<&TAppParams::Silent>},
      {.ShortName = "h", .LongName = "help", .Hidden = false, .Category = ocInfo, .Description = "Show this help.",
       .Read = SetFlag<&TAppParams::Help>},
      {.ShortName = "?", .Read = SetFlag<&TAppParams::Help>},
      {.ShortName = "V", .LongName = "version", .Hidden = false, .Category = ocInfo,
       .Description = "Show application version.", .Read = SetFlag<&TAppParams::Version>},
      {.LongName = "github", .Hidden = false, .Category = ocInfo,
       .Description = "Opens source code repository on the GitHub.", .Read = SetFlag<&TAppParams::OpenRepository>},
      {.LongName = "help-all", .Category = ocInfo, .Description = "Show this help and the extension options.",
       .Read = SetFlag<&TAppParams::HelpAll>},

      // Extension options: hidden, listed by --help-all.
      {.LongName = "exclude", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Skip found files whose name (or, with \"/\", path) matches MASK; repeatable.",
       .ValueName = "MASK", .Repeatable = true,
       .Read = SetTexts<&TAppParams::Selection, &TFileSelectionRules::ExcludeMasks>},
      {.LongName = "exclude-dir", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Do not enter subdirectories whose name (or, with \"/\", path) matches MASK; repeatable.",
       .ValueName = "MASK", .Repeatable = true,
       .Read = SetTexts<&TAppParams::Selection, &TFileSelectionRules::ExcludeDirMasks>},
      {.LongName = "no-hidden", .Category = ocSelection,
       .Description = "Skip files and directories whose names start with \".\".",
       .Read = SetFlag<&TAppParams::Selection, &TFileSelectionRules::NoHidden>},
      {.LongName = "gitignore", .Category = ocSelection,
       .Description = "Skip what git's ignore rules (.gitignore, .git/info/exclude) ignore.",
       .Read = SetFlag<&TAppParams::Selection, &TFileSelectionRules::GitIgnore>},
      {.LongName = "no-vendored", .Category = ocSelection,
       .Description = "Skip vendored paths (node_modules/, vendor/, *.min.js, ...; linguist-vendored attributes).",
       .Read = SetFlag<&TAppParams::Selection, &TFileSelectionRules::NoVendored>},
      {.LongName = "no-generated", .Category = ocSelection,
       .Description = "Skip generated files (.gitattributes linguist-generated; a \"generated\" header).",
       .Read = SetFlag<&TAppParams::Selection, &TFileSelectionRules::NoGenerated>},
      {.LongName = "files-from", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Also count the files named in F, one a line (\"-\": standard input).", .ValueName = "F",
       .Read = SetText<&TAppParams::FilesFrom>},
      {.LongName = "files0-from", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Also count the files named in F, NUL-separated (\"-\": standard input).", .ValueName = "F",
       .Read = SetText<&TAppParams::Files0From>},
      {.LongName = "include-lang", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Count only files of language NAME (a name or alias, any case); repeatable; implies -l.",
       .ValueName = "NAME", .Repeatable = true, .ValueCheck = CheckLanguageValue,
       .Read = ReadLanguages<&TAppParams::IncludeLanguages>},
      {.LongName = "exclude-lang", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Skip files of language NAME (a name or alias, any case); repeatable; implies -l.",
       .ValueName = "NAME", .Repeatable = true, .ValueCheck = CheckLanguageValue,
       .Read = ReadLanguages<&TAppParams::ExcludeLanguages>},
      // After the lists: its reader sees what they set.
      {.LongName = "rev", .ValueKind = cvkRequired, .Category = ocSelection,
       .Description = "Count the files of git revision REV, read from the repository; named REV:path.",
       .ValueName = "REV", .Read = ReadRevision,
       .Rejection = "--rev does not combine with --files-from or --files0-from."},

      {.LongName = "format", .ValueKind = cvkRequired, .Category = ocOutput, .Description = "Output form: {values}.",
       .ValueName = "FORMAT", .AllowedValues = OutputFormatNames, .ValueNotes = FormatNotes,
       .Read = SetChoice<&TAppParams::Format>},
      {.ShortName = "k", .LongName = "keep-going", .Category = ocOutput,
       .Description = "Report a file that cannot be read, skip it and go on (exit code 1).",
       .Read = SetFlag<&TAppParams::KeepGoing>},
      {.LongName = "color", .ValueKind = cvkRequired, .Category = ocOutput, .Description = "Colours: {values}.",
       .ValueName = "WHEN", .AllowedValues = Brix::ColorChoiceNames, .ValueNotes = ColorNotes,
       .Read = SetChoice<&TAppParams::Color>},
      {.LongName = "sum-reports", .Category = ocOutput,
       .Description = "The arguments are json reports (\"-\": standard input): print their sum as one -s run.",
       .Read = SetFlag<&TAppParams::SumReports>},
      {.LongName = "progress", .Category = ocOutput,
       .Description = "Show progress on standard error (a terminal) while -s or json/csv output counts.",
       .Read = SetFlag<&TAppParams::Progress>},
      {.LongName = "sort", .ValueKind = cvkRequired, .Category = ocOutput,
       .Description = "Order of the table by language: {values} (counts descending).",
       .ValueName = "KEY", .AllowedValues = LanguageOrderNames, .Read = ReadSort},
      {.LongName = "by-dir", .ValueKind = cvkRequired, .Category = ocOutput,
       .Description = "After the summary, totals per directory DEPTH (0-255) levels below the mask's directory.",
       .ValueName = "DEPTH", .ValueCheck = CheckDepth, .Read = ReadByDirDepth},

      {.ShortName = "l", .LongName = "languages", .Category = ocCounting,
       .Description = "Split each file's lines into code, comment and blank lines by language.",
       .Read = SetFlag<&TAppParams::Languages>},
      {.LongName = "diff", .ValueKind = cvkRequired, .Category = ocCounting,
       .Description = "Compare the selected files with those of the same paths in directory or git revision BASE.",
       .ValueName = "BASE", .Read = ReadDiffBase, .Rejection = "The base of --diff should not be empty."},
      {.LongName = "unique", .Category = ocCounting,
       .Description = "Count a file whose content equals an earlier file's once; list the later ones as duplicates.",
       .Read = SetFlag<&TAppParams::Unique>},
      {.LongName = "annotate", .Category = ocCounting,
       .Description = "Show every line with its number, class and language instead of the file blocks (implies -l).",
       .Read = SetFlag<&TAppParams::Annotate>},
      {.LongName = "lang-map", .ValueKind = cvkRequired, .Category = ocCounting,
       .Description = "With -l, files matching MASK (a name, or with \"/\" a path) are of language NAME; repeatable.",
       .ValueName = "MASK=NAME", .Repeatable = true, .ValueCheck = CheckLanguageMapping,
       .Read = SetTexts<&TAppParams::LanguageMappings>},
      {.LongName = "list-languages", .Category = ocCounting,
       .Description = "List every language with its extensions, file names and interpreters, then exit.",
       .Read = SetFlag<&TAppParams::ListLanguages>},
  };
}

// The name the parser's lookups find the row by.
std::string_view KeyOf(const TOption& option) {
  // Gives "r" for --recurse-depth and "exclude" for --exclude. Registration and reading both go
  // through here, so they address the same option.
  return option.ShortName.empty() ? option.LongName : option.ShortName;
}

// "a (note), b or c"
std::string AllowedValuesText(const TOption& option) {
  std::string text;
  const std::size_t count = option.AllowedValues.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Three values read "a, b or c", two "a or b", and one stands alone. The note of a value comes
    // before the next separator.
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += option.AllowedValues[i];
    // The bound lets a row such as --sort have allowed values and no notes at all.
    if (i < option.ValueNotes.size() && !option.ValueNotes[i].empty()) {
      text.append(" (").append(option.ValueNotes[i]).append(")");
    }
  }
  return text;
}

std::string DescriptionOf(const TOption& option) {
  constexpr std::string_view Placeholder = "{values}";
  std::string text = option.Description;
  const std::size_t at = text.find(Placeholder);
  // Only the first placeholder is replaced, and a description without one is returned unchanged.
  // The replacement builds the list from AllowedValues, so help and accepted values cannot drift
  // apart.
  if (at != std::string::npos) text.replace(at, Placeholder.size(), AllowedValuesText(option));
  return text;
}

// The blocks of the categories on the help screen, or of the others.
std::string CategoryBlocks(const Brix::TBrixCmdLineParser& parser, bool helpScreen) {
  const std::string endl(Brix::ENDL);
  std::string text;
  for (const TCategoryRow& category : Categories) {
    if (category.Heading.empty() || category.OnHelpScreen != helpScreen) continue;
    // The help screen's layout: the same prefix, widths and separator. A block without
    // short names keeps the room of a one-letter one ("-k, "), so that its long names
    // start where every other block's do.
    const auto& registered = parser.Options();
    // Looks at what the parser holds, not at the table, so options registered elsewhere under the
    // same category count too. Of the table's own rows, Output has "k" and Counting has "l", while
    // Selection has no short name and gets the wider prefix.
    const bool anyShortName = std::any_of(registered.begin(), registered.end(), [&](const Brix::TClpOption& option) {
      return option.Category == category.Name && !option.ShortName.empty();
    });
    const std::string_view prefix = anyShortName ? "  " : "    ";
    const std::string options = parser.OptionsUsageStr(prefix, category.Name, 120, "  ", 30, !helpScreen);
    // A category with nothing to list gets no heading either.
    if (options.empty()) continue;
    // Puts one more line break before every block but the first.
    if (!text.empty()) text += endl;
    text += endl + std::string(category.Heading) + endl + options;
  }
  return text;
}

}  // namespace

std::span<const TOption> OptionTable() {
  // Built at the first call and kept until the program ends, so the returned span stays valid and
  // registration and reading walk the same rows.
  static const std::vector<TOption> table = MakeOptionTable();
  return table;
}

void RegisterOption(Brix::TBrixCmdLineParser& parser, const TOption& option) {
  // Must come first: the setters below find the option by its key. The category goes in by its
  // name, which CategoryBlocks later filters by.
  parser.RegisterOption(option.ShortName, option.LongName, option.ValueKind, option.Hidden, DescriptionOf(option),
                        option.ValueName, CategoryOf(option.Category).Name);
  if (option.Repeatable) parser.SetOptionRepeatable(KeyOf(option), true);
  // An extension option's value is the next argument whatever it starts with
  // ("--files-from -", "--exclude -x*"); the first design's options keep their rule.
  if (option.Hidden && option.ValueKind == Brix::TClpValueKind::cvkRequired) {
    parser.SetOptionTakesAnyNextArg(KeyOf(option), true);
  }
  if (!option.AllowedValues.empty()) {
    // The same list that ReadOptionTable searches to turn the value into an index.
    parser.SetOptionAllowedValues(KeyOf(option), {option.AllowedValues.begin(), option.AllowedValues.end()});
  }
  if (option.ValueCheck != nullptr) parser.SetOptionValueCheck(KeyOf(option), option.ValueCheck);
}

void RegisterOptionTable(Brix::TBrixCmdLineParser& parser) {
  for (const TOption& option : OptionTable()) RegisterOption(parser, option);
}

std::string ReadOptionTable(const Brix::TBrixCmdLineParser& parser, TAppParams& params) {
  std::string rejection;
  for (const TOption& option : OptionTable()) {
    // A row without a reader is still registered and shown, but writes nothing.
    if (option.Read == nullptr) continue;
    const std::string_view key = KeyOf(option);
    // Given is what separates an absent option from one with an empty value, as Value is empty in
    // both cases. Choice starts out empty.
    TOptionInput input{parser.IsOptionExists(key), parser.GetOptionValue(key, ""), parser.GetOptionValues(key), {}};
    // Compares exactly, case included. For a row with no allowed values begin equals end, so
    // Choice stays empty.
    const auto allowed = std::find(option.AllowedValues.begin(), option.AllowedValues.end(), input.Value);
    if (allowed != option.AllowedValues.end()) {
      input.Choice = static_cast<std::size_t>(allowed - option.AllowedValues.begin());
    }
    // The reader is called before rejection is tested, so every row is still read after a failure
    // and only the first message is kept. Swapping the two conditions would skip the remaining
    // readers.
    if (!option.Read(input, params) && rejection.empty()) rejection = option.Rejection;
  }
  // Empty when every value was accepted; otherwise params is already partly or wholly filled in.
  return rejection;
}

// Lists what the parser has registered, so RegisterOptionTable has to run before this or
// ExtensionOptionsText; until then no block has options and the text is empty.
std::string HelpScreenOptionsText(const Brix::TBrixCmdLineParser& parser) { return CategoryBlocks(parser, true); }

std::string ExtensionOptionsText(const Brix::TBrixCmdLineParser& parser) { return CategoryBlocks(parser, false); }

}  // namespace Nolvex
