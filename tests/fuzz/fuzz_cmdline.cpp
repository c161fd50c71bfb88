// Fuzzes the command-line tokenizer and the parser with any bytes. The tokenizer never
// yields an empty argument and keeps every byte but the separating spaces, in order. The
// parser, given the program's own options, never crashes, every error and every unknown
// parameter lies inside the argument list (and names the argument there), the unknown
// parameters come in command-line order, and everything after "--" is a mask.
// Input: one flag byte, then the text. Bit 0 set: the text is an argument vector with
// NUL bytes between the arguments; clear: a command line cut by the tokenizer. Bit 1: "-"
// and "/" start short options (the Windows prefixes). Bit 2: non-options are accepted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/Nolvex.App.h"
#include "cmdline/Brix.CmdLineParser.h"
#include "cmdline/Brix.CmdLineTokenizer.h"

namespace {

[[noreturn]] void Fail(const char* what, const Brix::TArgv& argv) {
  std::fprintf(stderr, "command line: %s\n  %zu arguments:", what, argv.size());
  for (const std::string& arg : argv) {
    std::fprintf(stderr, " [");
    for (const char c : arg) std::fprintf(stderr, "%02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "]");
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

void CheckTokenizer(std::string_view text) {
  const Brix::TStringArray tokens = Brix::TokenizeCommandLine(text);
  std::string joined;
  for (const std::string& token : tokens) {
    if (token.empty()) Fail("the tokenizer yields an empty argument", tokens);
    joined += token;
  }
  if (WithoutSpaces(joined) != WithoutSpaces(text)) Fail("the tokenizer lost or added bytes", tokens);
  const Brix::TArgv args = Brix::CommandLineTextToArgv(text);
  for (const std::string& arg : args)
    if (arg.empty()) Fail("the program path split leaves an empty argument", args);
  if (!text.empty() && text.front() != '"' && !tokens.empty() &&
      args != Brix::TArgv(tokens.begin() + 1, tokens.end()))
    Fail("the program path is not the first argument", args);
}

void CheckParser(const Brix::TArgv& argv, bool windowsPrefixes, bool acceptAll) {
  Nolvex::TApp app(argv);  // the program's own option table, as it registers it
  app.Init();
  app.RegisterOptions();
  Brix::TBrixCmdLineParser& p = *app.CmdLineParser;
  p.SetShortOptionPrefixes(windowsPrefixes ? "-/" : "-");
  p.SetAcceptAllNonOptions(acceptAll);
  p.Parse();

  std::vector<std::string> args;  // the non-empty arguments: what positions count
  for (const std::string& arg : argv)
    if (!arg.empty()) args.push_back(arg);
  if (p.Params().size() != args.size()) Fail("the parameters are not the non-empty arguments", argv);
  // The marker is the first "--" that is no option's value: an option whose value is the
  // next argument whatever it starts with takes a "--" after it as that value.
  std::size_t marker = args.size();
  bool valueDue = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (p.Params()[i].Param != args[i]) Fail("a parameter differs from its argument", argv);
    if (marker != args.size()) continue;
    if (valueDue) {
      valueDue = false;
      continue;
    }
    if (args[i] == p.EndOfOptionsMarker()) {
      marker = i;
      continue;
    }
    if (args[i].starts_with("--") && args[i].find('=') == std::string::npos) {
      const std::int32_t at = p.FindLongOption(std::string_view(args[i]).substr(2));
      valueDue = at >= 0 && p.Options()[at].TakesAnyNextArg &&
                 p.Options()[at].ValueKind == Brix::TClpValueKind::cvkRequired;
    }
  }
  for (const Brix::TClpError& error : p.Errors()) {
    if (error.Position < 0 || static_cast<std::size_t>(error.Position) >= args.size())
      Fail("an error position lies outside the argument list", argv);
    if (static_cast<std::size_t>(error.Position) >= marker) Fail("an error after the end-of-options marker", argv);
    if (error.ErrorMsg == "Unknown parameter" && (acceptAll || error.Param != args[error.Position]))
      Fail("an unknown parameter error names the wrong argument", argv);
  }
  std::int64_t previous = -1;
  std::size_t afterMarker = 0;
  for (const Brix::TClpUnknownParam& unknown : p.UnknownParams()) {
    if (unknown.Position <= previous || static_cast<std::size_t>(unknown.Position) >= args.size())
      Fail("unknown parameters out of range or out of order", argv);
    if (unknown.Param != args[unknown.Position]) Fail("an unknown parameter differs from its argument", argv);
    if (static_cast<std::size_t>(unknown.Position) > marker) ++afterMarker;
    previous = unknown.Position;
  }
  if (marker < args.size() && afterMarker != args.size() - marker - 1)
    Fail("an argument after the end-of-options marker is not a mask", argv);
  // The queries and texts must cope with whatever was parsed.
  (void)p.ErrorsStr();
  (void)p.GetUnknownParam(p.UnknownParamCount());
  for (const Brix::TClpOption& option : p.Options()) {
    (void)p.GetOptionValue(option.ShortName.empty() ? option.LongName : option.ShortName, "default");
    (void)p.IsOptionExists(option.LongName);
  }
  (void)p.OptionsUsageStr("  ", "", 80, "  ", static_cast<std::int32_t>(args.size() % 100));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Brix::TArgv argv;
  if ((flags & 1) != 0) {
    for (std::size_t start = 0;;) {
      const std::size_t nul = text.find('\0', start);
      argv.emplace_back(text.substr(start, nul - start));
      if (nul == std::string_view::npos) break;
      start = nul + 1;
    }
  } else {
    CheckTokenizer(text);
    argv = Brix::TokenizeCommandLine(text);
  }
  CheckParser(argv, (flags & 2) != 0, (flags & 4) != 0);
  return 0;
}
