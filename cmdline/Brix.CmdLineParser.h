// cmdline/Brix.CmdLineParser.h: the command-line parser of the console framework.
// Options are registered by a short name, a long name or both; Parse classifies every
// argument, stores what each option got and collects everything that is no option as an
// unknown parameter (the application's file masks). Bad input never stops a parse: it
// becomes a TClpError with the argument's position, and the caller decides.
//
// Argument forms (short prefixes "-" on POSIX, "-" and "/" on Windows; see SetShortOptionPrefixes):
//   "--"                      stop marker: every later argument is an unknown parameter
//   '"a b"'                   quoted string (quotes kept)
//   "-", "-=", "--="          invalid: collected like a plain string
//   "--name", "--name=v"      long option, looked up among long names only
//   "-name", "-name=v"        short option, among short names only; "-abc" is one name
//   anything else             plain string
// An option that takes a value and is written without "=" takes the next argument as its
// value when that one is a plain or quoted string ('-r 5'), never when it is an option;
// one set to take any next argument takes it whatever it is ('--files-from -').
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/Brix.CmdLineTokenizer.h"

namespace Brix {

inline constexpr std::string_view LongOptionPrefix = "--";
inline constexpr std::string_view ValueSeparator = "=";
// The value placeholder of usage texts when an option names none.
inline constexpr std::string_view DefaultValueName = "ARG";

// Whether an option takes a value. It accepts one when its kind is not cvkNone.
enum class TClpValueKind : std::int32_t { cvkNone = 0, cvkRequired = 1, cvkOptional = 2 };

enum class TClpParamType : std::int32_t {
  cptString,
  cptShortOption,
  cptShortOptionWithValue,
  cptLongOption,
  cptLongOptionWithValue,
  cptInvalid,
  cptStopMarker,
  cptQuotedString,
};

// Layout of OptionsUsageStr: names and description on one line, names in one padded
// column, or short and long names in two aligned columns.
enum class TClpUsageFormat : std::int32_t { cufSimple = 0, cufTwoColumns = 1, cufThreeColumns = 2 };

// Judges a value (enclosing quotes removed) that no list of values can: true accepts it;
// false makes it an "Invalid value" error, with note, when set, on the line below the error.
using TClpValueCheck = std::function<bool(std::string_view value, std::string& note)>;

// One registered option. Names are compared byte for byte ("V" and "v" differ).
struct TClpOption {
  std::string ShortName;  // after a short prefix; may have several characters ("ifsl")
  std::string LongName;   // after "--"
  std::string Value;      // as it stood in the argument, enclosing quotes included
  TClpValueKind ValueKind = TClpValueKind::cvkNone;
  bool Exists = false;  // given at least once, by either name
  bool Hidden = false;  // left out of usage texts
  std::string Description;
  std::string ValueName;  // placeholder in usage texts; "ARG" when empty
  std::string Category;
  // Repeatable options keep every value in Values, in command-line order; any other
  // option keeps only its last one there, as Value is overwritten.
  bool Repeatable = false;
  std::vector<std::string> Values;  // as Value stores them, enclosing quotes included
  // Values the option accepts (compared without enclosing quotes); empty: any value.
  std::vector<std::string> AllowedValues;
  // Written without "=", the option's value is the next argument whatever it starts with
  // ("-", "-x*", "--"), as a required value of the usual command-line tools is.
  bool TakesAnyNextArg = false;
  TClpValueCheck ValueCheck;  // unset: any value the list allows
};

// One argument as Parse sees it.
struct TClpParam {
  std::string Param;
  TClpParamType ParamType = TClpParamType::cptString;
  bool Parsed = false;  // consumed (an option, an option's value, or collected)
};

struct TClpError {
  std::string Param;  // the option name (no prefix, no value) or the argument text
  std::string ErrorMsg;
  std::int32_t Position = 0;  // 0-based index among the non-empty arguments
  std::string Note;           // a line shown below the error ("did you mean ..."); may be empty
};

struct TClpUnknownParam {
  std::string Param;  // the argument text as it stood, enclosing quotes included
  std::int32_t Position = 0;  // 0-based index among the non-empty arguments
};

class TBrixCmdLineParser {
public:
  // Reads the process's arguments at once (BuildArgv of cpmCommandLine) and takes the
  // platform's short-option prefixes.
  TBrixCmdLineParser();
  // Parses the given arguments (the program's name excluded) instead: for tests and
  // for callers that already hold the arguments.
  explicit TBrixCmdLineParser(TArgv argv);

  // Rebuilds Argv from the new source, only when mode differs from the stored one.
  void SetParsingMode(TClpParsingMode mode);
  TClpParsingMode ParsingMode() const { return parsingMode_; }
  // True: every argument that is no option becomes an unknown parameter without an error.
  void SetAcceptAllNonOptions(bool accept) { acceptAllNonOptions_ = accept; }
  bool AcceptAllNonOptions() const { return acceptAllNonOptions_; }
  void SetUsageFormat(TClpUsageFormat format) { usageFormat_ = format; }
  TClpUsageFormat UsageFormat() const { return usageFormat_; }
  // The characters that start a short option, each one alone ("-" or "-/").
  void SetShortOptionPrefixes(std::string_view prefixes) { shortOptionPrefixes_ = prefixes; }
  const std::string& ShortOptionPrefixes() const { return shortOptionPrefixes_; }
  const std::string& EndOfOptionsMarker() const { return endOfOptionsMarker_; }

  // Registers an option, or updates the one that already has the short name or, failing
  // that, the long name. Names are trimmed; two blank names register nothing. Every field
  // is replaced (an empty name removes that name) and Exists is cleared; Value is kept.
  void RegisterOption(std::string_view shortName, std::string_view longName,
                      TClpValueKind valueKind = TClpValueKind::cvkNone, bool hidden = false,
                      std::string_view description = {}, std::string_view valueName = {},
                      std::string_view category = {});
  // The same for one name, used as given. The option to update is found by FindOption
  // (so one whose long name is shortName is found too); its long name stays.
  void RegisterShortOption(std::string_view shortName, TClpValueKind valueKind = TClpValueKind::cvkNone,
                           bool hidden = false, std::string_view description = {},
                           std::string_view valueName = {}, std::string_view category = {});
  // Mirror of RegisterShortOption that sets the long name; the lookup is still FindOption.
  void RegisterLongOption(std::string_view longName, TClpValueKind valueKind = TClpValueKind::cvkNone,
                          bool hidden = false, std::string_view description = {},
                          std::string_view valueName = {}, std::string_view category = {});

  // Flags of an option found by FindOption; an unknown name changes nothing.
  void SetOptionRepeatable(std::string_view name, bool repeatable);
  void SetOptionTakesAnyNextArg(std::string_view name, bool takesAny);
  // A value outside the list becomes the error 'NAME - Invalid value "V"'.
  void SetOptionAllowedValues(std::string_view name, std::vector<std::string> values);
  // A value check rejects a value as SetOptionAllowedValues does, with the check's note.
  void SetOptionValueCheck(std::string_view name, TClpValueCheck check);

  // Index into Options of the first option with that name, -1 for none or an empty name.
  std::int32_t FindShortOption(std::string_view name) const;
  std::int32_t FindLongOption(std::string_view name) const;
  // Short names first, then long names.
  std::int32_t FindOption(std::string_view name) const;

  // The registered options as aligned lines (no colour markup), ending without a line
  // break; empty when no option is listed. Category "" lists every category. When
  // namesWidth >= maxLineLen the layout uses 90 and 30 instead. Lines end in ENDL.
  // includeHidden lists hidden options too (the extension options' help).
  std::string OptionsUsageStr(std::string_view prefix, std::string_view category, std::int32_t maxLineLen,
                              std::string_view separator, std::int32_t namesWidth,
                              bool includeHidden = false) const;

  // Classifies Argv and fills the options, the unknown parameters and the errors.
  // Lists are appended to: the caller parses once.
  void Parse();

  std::int32_t ErrorCount() const { return static_cast<std::int32_t>(errors_.size()); }
  // One line per error, 'PARAM - MESSAGE  (Position: N)' with N 1-based, and its note on the
  // next line when it has one; no final line break.
  std::string ErrorsStr() const;
  std::int32_t UnknownParamCount() const { return static_cast<std::int32_t>(unknownParams_.size()); }
  // A copy of the unknown parameter at index; an empty record with Position -1 out of range.
  TClpUnknownParam GetUnknownParam(std::int32_t index) const;
  bool IsShortOptionExists(std::string_view name) const;
  bool IsLongOptionExists(std::string_view name) const;
  bool IsOptionExists(std::string_view name) const;
  // The option's value with one pair of enclosing double quotes removed; defaultValue
  // only when no option has that name (a registered option not given yields "").
  std::string GetOptionValue(std::string_view name, std::string_view defaultValue) const;

  // Every value the option got, each with one pair of enclosing double quotes removed;
  // empty when no option has that name or it got none.
  std::vector<std::string> GetOptionValues(std::string_view name) const;

  const TArgv& Argv() const { return argv_; }
  const std::vector<TClpOption>& Options() const { return options_; }
  const std::vector<TClpParam>& Params() const { return params_; }
  const std::vector<TClpError>& Errors() const { return errors_; }
  const std::vector<TClpUnknownParam>& UnknownParams() const { return unknownParams_; }

private:
  TClpParamType ClassifyParam(std::string_view arg) const;
  bool IsShortPrefix(char c) const;
  void ParseOption(std::size_t index);
  void StoreValue(TClpOption& option, std::string_view name, std::string_view value, std::size_t index);
  TClpOption& OptionToRegister(std::int32_t index);
  void AddError(std::string_view param, std::string_view message, std::size_t position);
  void AddUnknownParam(std::string_view param, std::size_t position);

  bool acceptAllNonOptions_ = false;
  TArgv argv_;
  std::vector<TClpError> errors_;
  std::vector<TClpParam> params_;
  std::vector<TClpOption> options_;
  std::vector<TClpUnknownParam> unknownParams_;
  TClpParsingMode parsingMode_ = TClpParsingMode::cpmCommandLine;
  std::string endOfOptionsMarker_ = "--";
  TClpUsageFormat usageFormat_ = TClpUsageFormat::cufTwoColumns;
  std::string shortOptionPrefixes_;
};

}  // namespace Brix
