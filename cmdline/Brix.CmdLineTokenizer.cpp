/*
 * Builds the argument list from the platform's raw command-line text when there is one, otherwise
 * from the arguments the platform supplies. Raw text goes through CommandLineTextToArgv, which
 * drops the program's name and has TokenizeCommandLine split at spaces outside quotes. Quotes stay
 * in the tokens.
 */
#include "cmdline/Brix.CmdLineTokenizer.h"

#include "platform/Platform.h"

#include <cstddef>
#include <optional>

namespace Brix {

TArgv BuildArgv(TClpParsingMode mode) {
  if (mode == TClpParsingMode::cpmCommandLine) {
    if (const auto text = Platform::CommandLineText()) return CommandLineTextToArgv(*text);
  }
  return Platform::ProcessArguments();
}

TStringArray TokenizeCommandLine(std::string_view text) {
  TStringArray result;
  std::string token;
  bool quoted = false;
  bool skip = false;
  const auto endToken = [&] {
    // Runs of spaces give no empty tokens.
    if (!token.empty()) result.push_back(token);
    token.clear();
    quoted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (skip) {
      skip = false;
      continue;
    }
    if (c == ' ') {
      if (quoted) {
        token += c;
      } else {
        endToken();
      }
      continue;
    }
    token += c;
    if (c != '"') continue;
    if (quoted) {
      // A closing quote must be followed by a space, which goes with it.
      if (i + 1 < text.size() && text[i + 1] == ' ') {
        endToken();
        skip = true;
      }
    } else if (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '=')) {
      // A quote opens a section only after a space or '=', so '-m="a b" c' gives '-m="a b"' and
      // 'c'.
      quoted = true;
    }
  }
  endToken();
  return result;
}

TArgv CommandLineTextToArgv(std::string_view commandLine) {
  if (!commandLine.empty() && commandLine.front() == '"') {
    const std::size_t closing = commandLine.find('"', 1);
    if (closing == std::string_view::npos) return {};
    // The rest keeps its leading space: a quote right after it still opens a section.
    return TokenizeCommandLine(commandLine.substr(closing + 1));
  }
  TStringArray tokens = TokenizeCommandLine(commandLine);
  if (tokens.empty()) return {};
  // An unquoted program name is the first token.
  tokens.erase(tokens.begin());
  return tokens;
}

}  // namespace Brix
