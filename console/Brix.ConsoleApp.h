// console/Brix.ConsoleApp.h: the reusable base of a console program.
// Holds the program's metadata, expands it into the version line and the banner
// through %...% templates, shows the help sections and coloured messages, owns the
// command-line parser and the logger, and carries the termination flag.
//   ExpandTemplate("%AppName% %MajorVersion%.%MinorVersion%") -> "Nolvex 1.0"
//   GetAppDateStr() for 2021-09-05                            -> "2021.09.05"
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cmdline/Brix.CmdLineParser.h"
#include "cmdline/Brix.CmdLineTokenizer.h"
#include "console/Brix.Console.h"
#include "console/Brix.Output.h"
#include "util/Brix.SimpleLogger.h"

namespace Brix {

// A calendar date with the time of day; only year, month and day reach any output.
struct TAppDate {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

class TBrixConsoleApp {
public:
  // appName stands for the concrete class's name (the default AppName). The parser
  // reads the process's command line at once (BuildArgv of cpmCommandLine).
  explicit TBrixConsoleApp(std::string appName);
  // The same for a given argument vector (the program path excluded): for tests. Both
  // the parser and GetArgumentCount work on this one vector.
  TBrixConsoleApp(std::string appName, TArgv argv);
  virtual ~TBrixConsoleApp();
  TBrixConsoleApp(const TBrixConsoleApp&) = delete;
  TBrixConsoleApp& operator=(const TBrixConsoleApp&) = delete;

  // Stores the format only when it differs from the stored one.
  void SetAppFullNameFormat(std::string_view format);
  // Replaces the twelve placeholders (letter case ignored), each step over the result of the last.
  std::string ExpandTemplate(std::string_view templ) const;
  // The version line; removes %AppFullName% from the stored format first.
  std::string GetAppFullName();
  std::string GetBannerText();
  std::string GetAppDateStr() const;
  // File-name part of the running executable, without extension when asked.
  std::string GetExeShortName() const;
  // Number of arguments after the program path.
  int GetArgumentCount() const;

  // Writes a text line by line (split at CR LF), interpreting colour markup.
  void DisplayText(std::string_view text);
  // The six help sections in their fixed order: banner, usage, options, extra info, footer, try-help.
  void DisplaySections(bool banner, bool usage, bool options, bool extraInfo, bool footer, bool tryHelp);
  void DisplayBanner() { DisplaySections(true, false, false, false, false, false); }
  void DisplayUsage() { DisplaySections(false, true, false, false, false, false); }
  void DisplayOptions() { DisplaySections(false, false, true, false, false, false); }
  void DisplayExtraInfo() { DisplaySections(false, false, false, true, false, false); }
  void DisplayTryHelp() { DisplaySections(false, false, false, false, false, true); }
  // Each line of text in the given colours; markup is printed literally.
  void DisplayColoredText(std::string_view text, TConsoleColors colors);
  void DisplayError(std::string_view message) { DisplayColoredText(message, ErrorColors); }
  void DisplayHint(std::string_view message) { DisplayColoredText(message, HintColors); }

  // Sets Terminated (never reset) and calls OnTerminate; stops nothing by itself.
  void Terminate();
  // Hands the URL to the user's browser; nothing is printed, the result is ignored.
  void OpenUrl(const std::string& url);

  std::string Author;
  std::string BannerFormat;
  std::unique_ptr<TBrixCmdLineParser> CmdLineParser;
  std::string Description;
  std::string FooterText;
  std::function<void()> OnTerminate;
  std::string ExtraInfoText;
  std::string HelpPage;
  std::string HomePage;
  std::string License;
  std::string AppName;
  std::string UsageText;
  bool Terminated = false;
  bool TrimExtFromExeShortName = false;
  std::string TryHelpText;
  std::string OptionsText;
  std::uint16_t MajorVersion = 0;
  std::uint16_t MinorVersion = 0;
  std::uint8_t Bits = 64;
  TAppDate AppDate;
  std::string AppFullNameFormat;
  TConsoleColors ErrorColors;
  TConsoleColors HintColors;
  bool RestoreCodePageOnExit = true;
  bool UseColors = true;
  std::unique_ptr<TBrixSimpleLogger> Logger;

protected:
  // The arguments the program was started with (after the program path).
  const TArgv& ProcessArgs() const { return processArgs_; }

private:
  void SetDefaults();

  TArgv processArgs_;
};

}  // namespace Brix
