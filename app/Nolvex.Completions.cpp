/*
 * Turns the options registered with a command-line parser into a completion script for bash, zsh
 * or fish, returned as one string. CompletionScript picks the generator by shell name; each
 * generator walks the same filtered option list and writes the option names, the values they
 * accept and the file-name fallback in its shell's own syntax. Nothing is kept between calls, so a
 * script reflects the options registered at the time of the call. Text from the registry passes
 * through a quoting helper that differs by shell, because each has other special characters.
 */
#include "app/Nolvex.Completions.h"

#include <vector>

namespace Nolvex {

namespace {

using Brix::TClpOption;
using Brix::TClpValueKind;

// The zsh header and the bash function name spell the program name out themselves, so a rename has
// to reach them too.
constexpr std::string_view ProgramName = "nolvex";

// An option without a description is left out of all three scripts. The result points at the
// parser's options and must not outlive them.
std::vector<const TClpOption*> CompletedOptions(const Brix::TBrixCmdLineParser& parser) {
  std::vector<const TClpOption*> options;
  for (const TClpOption& option : parser.Options()) {
    if (!option.Description.empty()) options.push_back(&option);
  }
  return options;
}

// The space is the separator the shells split on, so a value containing one would be offered as
// two words.
std::string JoinValues(const TClpOption& option) {
  std::string words;
  for (const std::string& value : option.AllowedValues) {
    if (!words.empty()) words += ' ';
    words += value;
  }
  return words;
}

// Inside single quotes: ' closes the quote, so it is written as '\''.
std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string BashScript(const Brix::TBrixCmdLineParser& parser) {
  std::string words;
  std::string valueCases;
  for (const TClpOption* option : CompletedOptions(parser)) {
    const bool required = option->ValueKind == TClpValueKind::cvkRequired;
    // For short name o and long name out this becomes -o|--out.
    std::string names;  // the case pattern of the names that take their value from the next word
    if (!option->ShortName.empty()) {
      words.append(" -").append(option->ShortName);
      names.append("-").append(option->ShortName);
    }
    if (!option->LongName.empty()) {
      words.append(" --").append(option->LongName).append(required ? "=" : "");
      names.append(names.empty() ? "--" : "|--").append(option->LongName);
    }
    // An optional value is never taken from the next word, so such an option gets no case branch.
    if (!required) continue;
    valueCases += "    " + names + ")\n";
    valueCases +=
        option->AllowedValues.empty()
            ? std::string("      COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n")
            : "      COMPREPLY=($(compgen -W " + ShellQuoted(JoinValues(*option)) + " -- \"$cur\")); return ;;\n";
  }
  std::string s;
  s += "# bash completion for nolvex, generated from its option registry\n";
  s += "_nolvex() {\n";
  s += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\n";
  s += "  [ \"$COMP_CWORD\" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  s += "  # bash splits \"--name=value\" at the \"=\"\n";
  // For --name=js the words are --name, = and js: prev is the sign, so the name is fetched from
  // two words back. With the cursor right after the sign, cur is the sign itself and is emptied,
  // so that every value matches.
  s += "  if [ \"$cur\" = \"=\" ]; then\n";
  s += "    cur=\n";
  s += "  elif [ \"$prev\" = \"=\" ] && [ \"$COMP_CWORD\" -gt 1 ]; then\n";
  s += "    prev=${COMP_WORDS[COMP_CWORD-2]}\n";
  s += "  fi\n";
  s += "  case \"$prev\" in\n";
  s += valueCases;
  s += "  esac\n";
  s += "  if [[ \"$cur\" == -* ]]; then\n";
  // The first character of words is a separator to drop; substr(1) on an empty string would throw.
  s += "    COMPREPLY=($(compgen -W " + ShellQuoted(words.empty() ? words : words.substr(1)) + " -- \"$cur\"))\n";
  // A completed --name= gets no trailing space, so the value can be typed directly after it.
  s += "    [[ \"${COMPREPLY[0]-}\" == *= ]] && compopt -o nospace\n";
  s += "    return\n";
  s += "  fi\n";
  s += "  COMPREPLY=($(compgen -f -- \"$cur\"))\n";
  s += "}\n";
  s += "complete -o filenames -F _nolvex " + std::string(ProgramName) + "\n";
  return s;
}

// Inside an _arguments description: brackets and colons are its syntax.
std::string ZshEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string ZshOptionWord(const TClpOption& option, const std::string& name, bool isLong) {
  // The leading star lets zsh offer the option again after it has been used.
  std::string word = option.Repeatable ? "*" : "";
  word.append(isLong ? "--" : "-").append(name);
  const std::string valueName = option.ValueName.empty() ? std::string(Brix::DefaultValueName) : option.ValueName;
  std::string action;
  if (option.ValueKind == TClpValueKind::cvkRequired) {
    word += "=";  // "--name=value" and "--name value"
    action.append(":").append(valueName).append(":");
    if (option.AllowedValues.empty()) action.append("_files");
    else action.append("(").append(JoinValues(option)).append(")");
  } else if (option.ValueKind == TClpValueKind::cvkOptional) {
    word += "=-";  // only "--name=value"
    // The double colon marks the value as optional, and the blank action shows its name without
    // offering matches.
    action.append("::").append(valueName).append(": ");
  }
  // The brackets and colons are escaped first and the shell quotes go on last, since the shell
  // strips the quotes before _arguments reads the backslashes.
  return ShellQuoted(word + "[" + ZshEscaped(option.Description) + "]" + action);
}

std::string ZshScript(const Brix::TBrixCmdLineParser& parser) {
  std::string s;
  s += "#compdef nolvex\n";
  s += "# zsh completion for nolvex, generated from its option registry\n";
  s += "_arguments \\\n";
  for (const TClpOption* option : CompletedOptions(parser)) {
    if (!option->ShortName.empty()) s += "  " + ZshOptionWord(*option, option->ShortName, false) + " \\\n";
    if (!option->LongName.empty()) s += "  " + ZshOptionWord(*option, option->LongName, true) + " \\\n";
  }
  // Every line before this one ends in a continuation backslash; this one closes the command.
  s += "  '*:file or mask:_files'\n";
  return s;
}

// Inside fish's single quotes only \ and ' are special.
std::string FishQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string FishScript(const Brix::TBrixCmdLineParser& parser) {
  std::string s = "# fish completion for nolvex, generated from its option registry\n";
  for (const TClpOption* option : CompletedOptions(parser)) {
    std::string line = "complete -c " + std::string(ProgramName);
    // In fish, -s takes a single character; a longer name after one dash needs -o.
    if (!option->ShortName.empty())
      line.append(option->ShortName.size() == 1 ? " -s " : " -o ").append(option->ShortName);
    if (!option->LongName.empty()) line.append(" -l ").append(option->LongName);
    if (option->ValueKind == TClpValueKind::cvkRequired) {
      // Both forms require a value: -r -F completes it with files, -x -a with the listed words and
      // no files.
      line += option->AllowedValues.empty() ? " -r -F" : " -x -a " + FishQuoted(JoinValues(*option));
    }
    line += " -d " + FishQuoted(option->Description);
    s += line + "\n";
  }
  return s;
}

}  // namespace

// The shell name is matched exactly, and any other name gives an empty string rather than an
// error.
std::string CompletionScript(const Brix::TBrixCmdLineParser& parser, std::string_view shell) {
  if (shell == "bash") return BashScript(parser);
  if (shell == "zsh") return ZshScript(parser);
  if (shell == "fish") return FishScript(parser);
  return {};
}

}  // namespace Nolvex
