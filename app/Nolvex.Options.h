// app/Nolvex.Options.h: every option of nolvex, as one table of rows.
// A row says how the option is registered (names, value, help text, category, allowed
// values, repeatable) and how what the user gave reaches TAppParams. Registration, the
// help screen's and --help-all's option blocks, the shell completions (made from the
// parser's registry) and the reading of a run's settings all come from this table, so
// none can drift from another. docs/nolvex.1 and README.md's option tables are checked
// against it by a test.
//
// A new option is: a row in Nolvex.Options.cpp, a field of TAppParams, the code that uses
// the field, and one line each in the man page and a README table. Extension options are
// hidden (left off -h and the usage line) and listed by --help-all under their category;
// they take no value or require one.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Nolvex.App.h"
#include "cmdline/Brix.CmdLineParser.h"
#include "util/Brix.Strings.h"

namespace Nolvex {

// Where an option is listed: the first two on the help screen, the others by --help-all
// under their heading, in this order.
enum class TOptionCategory { ocNone, ocInputOutput, ocInfo, ocSelection, ocCounting, ocOutput };

// What the user gave for one option, as its reader sees it.
struct TOptionInput {
  bool Given = false;                 // by either name, at least once
  std::string Value;                  // the last value, one pair of enclosing quotes removed
  Brix::TStringArray Values;          // every value in order (repeatable options)
  std::optional<std::size_t> Choice;  // the place of Value among the allowed values
};

// Copies an option's input into the run's settings; false rejects the value (the run then
// ends with the row's Rejection as a command-line error, exit 2).
using TOptionReader = bool (*)(const TOptionInput& input, TAppParams& params);

// One option. Either name may be empty, not both.
struct TOption {
  std::string_view ShortName{};  // after "-"; may have several characters ("ifsl")
  std::string_view LongName{};   // after "--"
  Brix::TClpValueKind ValueKind = Brix::TClpValueKind::cvkNone;
  bool Hidden = true;  // only the first design's options are on the help screen
  TOptionCategory Category = TOptionCategory::ocNone;
  // "{values}" stands for the allowed values with their notes: "a (note), b or c".
  std::string Description{};
  std::string_view ValueName{};                       // "ARG" when empty
  std::span<const std::string_view> AllowedValues{};  // empty: any value
  std::span<const std::string_view> ValueNotes{};     // "" or a note per allowed value, in their order
  bool Repeatable = false;                            // every value is kept, in command-line order
  // For a value no list can hold: false makes it the parser's "Invalid value" error, with
  // the note (when set) on the line below it. Null: the allowed values decide.
  bool (*ValueCheck)(std::string_view value, std::string& note) = nullptr;
  TOptionReader Read = nullptr;
  std::string_view Rejection{};  // the message for a value Read rejects
};

// The rows, in registration order (the order of the completions).
std::span<const TOption> OptionTable();

// Registers one row, or every row of the table.
void RegisterOption(Brix::TBrixCmdLineParser& parser, const TOption& option);
void RegisterOptionTable(Brix::TBrixCmdLineParser& parser);

// Reads every row of the table into params, after a parse; the first rejection's message,
// or "" when every value was taken.
std::string ReadOptionTable(const Brix::TBrixCmdLineParser& parser, TAppParams& params);

// The help screen's option blocks: "Input/output:" and "Info:", each led by an empty line,
// no line break at the end; hidden options are left out.
std::string HelpScreenOptionsText(const Brix::TBrixCmdLineParser& parser);

// The extension options under "Selection:", "Counting:" and "Output:" (a category with no
// option is left out), each block led by an empty line, in the help screen's layout.
std::string ExtensionOptionsText(const Brix::TBrixCmdLineParser& parser);

}  // namespace Nolvex
