/*
 * Turns a list of argument strings into option values, unknown parameters and errors. Registration
 * fills a table of options in which lookups by short or long name find an index, and it has to
 * come before the parse, because an option that is not in the table is reported as an error. Parse
 * first classifies every argument, then walks them once to let options take their values, and a
 * second time to settle what nobody consumed. The Parsed flag of each argument links these steps:
 * whoever uses an argument sets it, so no later step handles it again. The queries at the end only
 * read what the parse stored.
 */
#include "cmdline/Brix.CmdLineParser.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

namespace {

// What every registration sets besides the names; Value is never touched.
void SetRegistration(TClpOption& option, TClpValueKind valueKind, bool hidden, std::string_view description,
                     std::string_view valueName, std::string_view category) {
  option.ValueKind = valueKind;
  option.Hidden = hidden;
  option.Description = description;
  option.ValueName = valueName;
  option.Category = category;
  // A repeated registration makes the option count as not given. The settings made by the
  // SetOption methods (repeatable, allowed values, value check, any next argument) are not touched
  // here, so they survive it.
  option.Exists = false;
}

constexpr std::string_view MsgUnregisteredOption = "Unregistered option";
constexpr std::string_view MsgRequiresValue = "Option requires value";
constexpr std::string_view MsgDoesNotAcceptValue = "Option does not accept value";
constexpr std::string_view MsgUnknownParameter = "Unknown parameter";
constexpr std::string_view MsgInvalidValue = "Invalid value";

// Removes one pair of quotes at most: "a b" in quotes gives a b, and a lone quote character stays
// because the size test keeps it from counting as both ends. The result is a view into the
// caller's text, so that text must outlive it.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

bool IsLongType(TClpParamType type) {
  return type == TClpParamType::cptLongOption || type == TClpParamType::cptLongOptionWithValue;
}

bool IsOptionType(TClpParamType type) {
  return IsLongType(type) || type == TClpParamType::cptShortOption ||
         type == TClpParamType::cptShortOptionWithValue;
}

bool IsWithValueType(TClpParamType type) {
  return type == TClpParamType::cptShortOptionWithValue || type == TClpParamType::cptLongOptionWithValue;
}

// Linear search through the member that field points to; the first match wins. The guard for an
// empty name is needed because an option registered under one name has an empty other name, which
// an empty search would match.
template <typename TField>
std::int32_t FindByName(const std::vector<TClpOption>& options, std::string_view name, TField field) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].*field == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace

TBrixCmdLineParser::TBrixCmdLineParser()
    : argv_(BuildArgv(TClpParsingMode::cpmCommandLine)), shortOptionPrefixes_(Platform::ShortOptionPrefixes()) {}

// The stored mode stays cpmCommandLine here, so a later SetParsingMode with that mode keeps the
// given arguments, while another mode replaces them.
TBrixCmdLineParser::TBrixCmdLineParser(TArgv argv)
    : argv_(std::move(argv)), shortOptionPrefixes_(Platform::ShortOptionPrefixes()) {}

void TBrixCmdLineParser::SetParsingMode(TClpParsingMode mode) {
  if (mode == parsingMode_) return;
  parsingMode_ = mode;
  argv_ = BuildArgv(mode);
}

// ---- Registry ---------------------------------------------------------------

std::int32_t TBrixCmdLineParser::FindShortOption(std::string_view name) const {
  return FindByName(options_, name, &TClpOption::ShortName);
}

std::int32_t TBrixCmdLineParser::FindLongOption(std::string_view name) const {
  return FindByName(options_, name, &TClpOption::LongName);
}

// A short name wins even when an option earlier in the table has the same text as its long name.
std::int32_t TBrixCmdLineParser::FindOption(std::string_view name) const {
  const std::int32_t index = FindShortOption(name);
  return index >= 0 ? index : FindLongOption(name);
}

// A negative index appends a new option. The reference points into options_ and can dangle once
// another option is appended, so callers fill it in at once and do not keep it.
TClpOption& TBrixCmdLineParser::OptionToRegister(std::int32_t index) {
  if (index < 0) {
    options_.emplace_back();
    return options_.back();
  }
  return options_[static_cast<std::size_t>(index)];
}

void TBrixCmdLineParser::RegisterOption(std::string_view shortName, std::string_view longName,
                                        TClpValueKind valueKind, bool hidden, std::string_view description,
                                        std::string_view valueName, std::string_view category) {
  shortName = Trim(shortName);
  longName = Trim(longName);
  if (shortName.empty() && longName.empty()) return;
  // The short name decides first and the long name is only the fallback. With "r" and "recurse"
  // registered, a call with an empty short name and "recurse" finds the same entry and then clears
  // its short name.
  std::int32_t index = shortName.empty() ? -1 : FindShortOption(shortName);
  if (index < 0 && !longName.empty()) index = FindLongOption(longName);
  TClpOption& option = OptionToRegister(index);
  option.ShortName = shortName;
  option.LongName = longName;
  SetRegistration(option, valueKind, hidden, description, valueName, category);
}

void TBrixCmdLineParser::RegisterShortOption(std::string_view shortName, TClpValueKind valueKind, bool hidden,
                                             std::string_view description, std::string_view valueName,
                                             std::string_view category) {
  TClpOption& option = OptionToRegister(FindOption(shortName));
  option.ShortName = shortName;
  SetRegistration(option, valueKind, hidden, description, valueName, category);
}

void TBrixCmdLineParser::RegisterLongOption(std::string_view longName, TClpValueKind valueKind, bool hidden,
                                            std::string_view description, std::string_view valueName,
                                            std::string_view category) {
  TClpOption& option = OptionToRegister(FindOption(longName));
  option.LongName = longName;
  SetRegistration(option, valueKind, hidden, description, valueName, category);
}

void TBrixCmdLineParser::SetOptionRepeatable(std::string_view name, bool repeatable) {
  const std::int32_t index = FindOption(name);
  if (index >= 0) options_[static_cast<std::size_t>(index)].Repeatable = repeatable;
}

void TBrixCmdLineParser::SetOptionTakesAnyNextArg(std::string_view name, bool takesAny) {
  const std::int32_t index = FindOption(name);
  if (index >= 0) options_[static_cast<std::size_t>(index)].TakesAnyNextArg = takesAny;
}

void TBrixCmdLineParser::SetOptionAllowedValues(std::string_view name, std::vector<std::string> values) {
  const std::int32_t index = FindOption(name);
  if (index >= 0) options_[static_cast<std::size_t>(index)].AllowedValues = std::move(values);
}

void TBrixCmdLineParser::SetOptionValueCheck(std::string_view name, TClpValueCheck check) {
  const std::int32_t index = FindOption(name);
  if (index >= 0) options_[static_cast<std::size_t>(index)].ValueCheck = std::move(check);
}

// ---- Parse ------------------------------------------------------------------

bool TBrixCmdLineParser::IsShortPrefix(char c) const {
  return shortOptionPrefixes_.find(c) != std::string::npos;
}

// Needs a non-empty argument, since it reads the first character; Parse drops empty ones. The
// order of the tests matters: "--" also starts with the long prefix, and "--name" also starts with
// the short prefix "-", so the more specific forms are tested first.
TClpParamType TBrixCmdLineParser::ClassifyParam(std::string_view arg) const {
  if (arg == endOfOptionsMarker_) return TClpParamType::cptStopMarker;
  // Only the opening quote is tested here; a closing one is not required.
  if (arg.front() == '"') return TClpParamType::cptQuotedString;
  if (arg.size() == 1 && IsShortPrefix(arg[0])) return TClpParamType::cptInvalid;
  if (arg.size() == 2 && IsShortPrefix(arg[0]) && arg[1] == '=') return TClpParamType::cptInvalid;
  if (arg == "--=") return TClpParamType::cptInvalid;
  if (arg.starts_with(LongOptionPrefix)) {
    return arg.substr(LongOptionPrefix.size()).find(ValueSeparator) != std::string_view::npos
               ? TClpParamType::cptLongOptionWithValue
               : TClpParamType::cptLongOption;
  }
  if (IsShortPrefix(arg[0])) {
    return arg.substr(1).find(ValueSeparator) != std::string_view::npos ? TClpParamType::cptShortOptionWithValue
                                                                        : TClpParamType::cptShortOption;
  }
  return TClpParamType::cptString;
}

// Example without accept-all, where r requires a value: for a.txt -r 5 -- -x the positions are 0
// to 4. The first pass stores 5 in r and stops at position 3, so firstAfterMarker is 4. The second
// pass reports a.txt as an error and an unknown parameter, then adds -x as an unknown parameter
// without an error.
void TBrixCmdLineParser::Parse() {
  params_.clear();
  for (const std::string& arg : argv_) {
    // The whole list is built before any option is parsed: ParseOption looks ahead to the next
    // argument and holds references into params_, which must not grow meanwhile.
    if (!arg.empty()) params_.push_back({arg, ClassifyParam(arg), false});
  }
  // Everything after the stop marker is a file name or mask, whatever it starts with:
  // dropping those arguments would silently lose the user's input.
  std::size_t firstAfterMarker = params_.size();
  for (std::size_t i = 0; i < params_.size(); ++i) {
    TClpParam& param = params_[i];
    // Already taken as the value of the option before it. A "--" taken that way therefore does not
    // end the options.
    if (param.Parsed) continue;
    if (param.ParamType == TClpParamType::cptStopMarker) {
      // The marker itself is flagged too, so the second pass neither reports nor collects it.
      for (std::size_t j = i; j < params_.size(); ++j) params_[j].Parsed = true;
      firstAfterMarker = i + 1;
      break;
    }
    if (IsOptionType(param.ParamType)) {
      ParseOption(i);
    } else if (acceptAllNonOptions_) {
      AddUnknownParam(param.Param, i);
      param.Parsed = true;
    }
  }
  // A second pass keeps the unknown parameters in command-line order in both modes.
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (i >= firstAfterMarker) {
      AddUnknownParam(params_[i].Param, i);
    } else if (!params_[i].Parsed) {
      // These errors are added after all option errors of the first pass, so the error list is not
      // strictly ordered by position.
      AddError(params_[i].Param, MsgUnknownParameter, i);
      AddUnknownParam(params_[i].Param, i);
    }
  }
}

void TBrixCmdLineParser::ParseOption(std::size_t index) {
  TClpParam& param = params_[index];
  const bool isLong = IsLongType(param.ParamType);
  std::string_view name = param.Param;
  name.remove_prefix(isLong ? LongOptionPrefix.size() : 1);
  std::string_view value;
  bool hasValue = false;
  if (IsWithValueType(param.ParamType)) {
    // The first separator splits, so --name=a=b gives the name "name" and the value "a=b". It is
    // always found, because the argument's type was chosen by the same search.
    const std::size_t separator = name.find(ValueSeparator);
    value = name.substr(separator + ValueSeparator.size());
    name = name.substr(0, separator);
    hasValue = true;
  }
  // Set before the lookup, so that an unregistered option is reported once and not again as an
  // unknown parameter. The argument after such an option is not consumed and is handled on its
  // own.
  param.Parsed = true;

  const std::int32_t optionIndex = isLong ? FindLongOption(name) : FindShortOption(name);
  if (optionIndex < 0) {
    AddError(name, MsgUnregisteredOption, index);
    return;
  }
  TClpOption& option = options_[static_cast<std::size_t>(optionIndex)];
  // Set before the value is examined: an option with a missing or rejected value still counts as
  // given.
  option.Exists = true;
  const bool acceptsValue = option.ValueKind != TClpValueKind::cvkNone;
  if (acceptsValue) {
    // A value written with "=" counts even when empty, so "-r=" satisfies a required value with an
    // empty string.
    if (hasValue) {
      StoreValue(option, name, value, index);
    } else if (index + 1 < params_.size() && (option.TakesAnyNextArg ||
                                              params_[index + 1].ParamType == TClpParamType::cptString ||
                                              params_[index + 1].ParamType == TClpParamType::cptQuotedString)) {
      StoreValue(option, name, params_[index + 1].Param, index);
      params_[index + 1].Parsed = true;
      // An optional value that finds no suitable next argument passes without an error and leaves
      // the stored value as it was.
      hasValue = true;
    } else if (option.ValueKind == TClpValueKind::cvkRequired) {
      AddError(name, MsgRequiresValue, index);
    }
  }
  if (hasValue && !acceptsValue) AddError(name, MsgDoesNotAcceptValue, index);
}

// The check runs only when the list lets the value through, so a value causes one error at most. A
// rejected value is still stored, so callers have to look at the errors before relying on it.
void TBrixCmdLineParser::StoreValue(TClpOption& option, std::string_view name, std::string_view value,
                                    std::size_t index) {
  const std::vector<std::string>& allowed = option.AllowedValues;
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), Unquoted(value)) == allowed.end()) {
    AddError(name, std::string(MsgInvalidValue) + " \"" + std::string(Unquoted(value)) + "\"", index);
  } else if (std::string note; option.ValueCheck && !option.ValueCheck(Unquoted(value), note)) {
    AddError(name, std::string(MsgInvalidValue) + " \"" + std::string(Unquoted(value)) + "\"", index);
    // Belongs to the error added on the line above, which AddError leaves with an empty note.
    errors_.back().Note = std::move(note);
  }
  option.Value = value;
  // After -r 1 -r 2, Values holds only 2, or 1 and 2 when the option is repeatable; Value is 2
  // either way.
  if (!option.Repeatable) option.Values.clear();
  option.Values.emplace_back(value);
}

void TBrixCmdLineParser::AddError(std::string_view param, std::string_view message, std::size_t position) {
  errors_.push_back({std::string(param), std::string(message), static_cast<std::int32_t>(position), {}});
}

void TBrixCmdLineParser::AddUnknownParam(std::string_view param, std::size_t position) {
  unknownParams_.push_back({std::string(param), static_cast<std::int32_t>(position)});
}

// ---- Queries ----------------------------------------------------------------

std::string TBrixCmdLineParser::ErrorsStr() const {
  std::string text;
  for (const TClpError& error : errors_) {
    text += error.Param;
    text += " - ";
    text += error.ErrorMsg;
    text += "  (Position: ";
    // Widened to 64 bits before adding 1, so the largest 32-bit position cannot overflow.
    text += std::to_string(static_cast<std::int64_t>(error.Position) + 1);
    text += ")";
    text += ENDL;
    if (!error.Note.empty()) {
      text += error.Note;
      text += ENDL;
    }
  }
  return std::string(TrimRight(text));
}

TClpUnknownParam TBrixCmdLineParser::GetUnknownParam(std::int32_t index) const {
  if (index < 0 || index >= UnknownParamCount()) return {std::string(), -1};
  return unknownParams_[static_cast<std::size_t>(index)];
}

bool TBrixCmdLineParser::IsShortOptionExists(std::string_view name) const {
  const std::int32_t index = FindShortOption(name);
  return index >= 0 && options_[static_cast<std::size_t>(index)].Exists;
}

bool TBrixCmdLineParser::IsLongOptionExists(std::string_view name) const {
  const std::int32_t index = FindLongOption(name);
  return index >= 0 && options_[static_cast<std::size_t>(index)].Exists;
}

// Asks both name spaces, so it is true when either of two different options sharing this text was
// given. GetOptionValue reads only the one that FindOption prefers, the short one.
bool TBrixCmdLineParser::IsOptionExists(std::string_view name) const {
  return IsShortOptionExists(name) || IsLongOptionExists(name);
}

std::string TBrixCmdLineParser::GetOptionValue(std::string_view name, std::string_view defaultValue) const {
  const std::int32_t index = FindOption(name);
  if (index < 0) return std::string(defaultValue);
  return std::string(Unquoted(options_[static_cast<std::size_t>(index)].Value));
}

std::vector<std::string> TBrixCmdLineParser::GetOptionValues(std::string_view name) const {
  const std::int32_t index = FindOption(name);
  if (index < 0) return {};
  std::vector<std::string> values;
  for (const std::string& value : options_[static_cast<std::size_t>(index)].Values) {
    values.emplace_back(Unquoted(value));
  }
  return values;
}

}  // namespace Brix
