#include "console/Brix.ConsoleApp.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "cmdline/Brix.CmdLineTokenizer.h"
#include "console/Brix.Output.h"
#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

namespace {

// Texts are built with CR LF; what reaches the output carries the platform's line end.
std::string WithPlatformLineEnds(std::string_view text) {
  return ReplaceAllIgnoreCase(text, ENDL, Platform::LineEnd());
}

}  // namespace

TBrixConsoleApp::TBrixConsoleApp(std::string appName)
    : TBrixConsoleApp(std::move(appName), BuildArgv(TClpParsingMode::cpmCommandLine)) {}

// processArgs_ is filled in the initialiser list because the parser created in the body is built
// from it. The parameter argv has been moved from by then and must not be used.
TBrixConsoleApp::TBrixConsoleApp(std::string appName, TArgv argv) : processArgs_(std::move(argv)) {
  Terminated = false;
  CmdLineParser = std::make_unique<TBrixCmdLineParser>(processArgs_);
  Logger = std::make_unique<TBrixSimpleLogger>();
  OnTerminate = nullptr;
  AppName = std::move(appName);
  SetDefaults();
}

void TBrixConsoleApp::SetDefaults() {
  AppFullNameFormat = "%AppName% %MajorVersion%.%MinorVersion% [%OSShort% %Bits%-bit] (%AppDate%)";
  // The pointer size of the build, not of the operating system: 8 bytes give 64, 4 bytes give 32,
  // also for a 32-bit program on a 64-bit system.
  Bits = static_cast<std::uint8_t>(sizeof(void*) * 8);
  const Platform::TLocalTime now = Platform::LocalTimeNow();
  AppDate = {now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second, now.Millisecond};
  BannerFormat = "%AppFullName%%ENDL%%Description%%ENDL%%Author%, %HomePage%";
  TryHelpText = "Try " + GetExeShortName() + " --help\" for more information.";
  UseColors = true;
  RestoreCodePageOnExit = true;
  // Bright white (15) on dark red (4) for errors, and on dark green (2) for hints.
  ErrorColors = {15, 4};
  HintColors = {15, 2};
}

TBrixConsoleApp::~TBrixConsoleApp() {
  if (RestoreCodePageOnExit) RestoreOutputCodePage();
  Logger.reset();
  CmdLineParser.reset();
}

void TBrixConsoleApp::SetAppFullNameFormat(std::string_view format) {
  if (AppFullNameFormat != format) AppFullNameFormat = std::string(format);
}

// The order of the steps matters, since an inserted value is searched by the steps after it: a
// Description containing "%HomePage%" gets that expanded, while an Author containing
// "%Description%" keeps it as text. %AppFullName% is not handled here and passes through for
// GetBannerText to replace.
std::string TBrixConsoleApp::ExpandTemplate(std::string_view templ) const {
  std::string s(templ);
  s = ReplaceAllIgnoreCase(s, "%AppName%", AppName);
  s = ReplaceAllIgnoreCase(s, "%MajorVersion%", std::to_string(MajorVersion));
  s = ReplaceAllIgnoreCase(s, "%MinorVersion%", std::to_string(MinorVersion));
  s = ReplaceAllIgnoreCase(s, "%OSShort%", Platform::OsShortName());
  s = ReplaceAllIgnoreCase(s, "%OS%", Platform::OsName());
  s = ReplaceAllIgnoreCase(s, "%Bits%", std::to_string(Bits));
  s = ReplaceAllIgnoreCase(s, "%AppDate%", GetAppDateStr());
  s = ReplaceAllIgnoreCase(s, "%ENDL%", ENDL);
  s = ReplaceAllIgnoreCase(s, "%Description%", Description);
  s = ReplaceAllIgnoreCase(s, "%Author%", Author);
  s = ReplaceAllIgnoreCase(s, "%HomePage%", HomePage);
  s = ReplaceAllIgnoreCase(s, "%HelpPage%", HelpPage);
  return s;
}

std::string TBrixConsoleApp::GetAppFullName() {
  // The version line cannot contain itself, and ExpandTemplate would leave the placeholder
  // standing in the output. The cleaned format is stored, which is why this method is not const.
  AppFullNameFormat = ReplaceAllIgnoreCase(AppFullNameFormat, "%AppFullName%", "");
  return ExpandTemplate(AppFullNameFormat);
}

std::string TBrixConsoleApp::GetBannerText() {
  const std::string expanded = ExpandTemplate(BannerFormat);
  // Inserted last and already expanded, so the full name is not run through the template steps a
  // second time.
  return ReplaceAllIgnoreCase(expanded, "%AppFullName%", GetAppFullName());
}

std::string TBrixConsoleApp::GetAppDateStr() const {
  return std::to_string(AppDate.Year) + "." + PadLeft(std::to_string(AppDate.Month), 2, '0') + "." +
         PadLeft(std::to_string(AppDate.Day), 2, '0');
}

std::string TBrixConsoleApp::GetExeShortName() const {
  std::string name(Platform::NamePart(Platform::ExecutablePath()));
  if (TrimExtFromExeShortName) {
    const auto dot = name.rfind('.');
    // Only the last extension goes, so "tool.v2.exe" becomes "tool.v2". A dot in first position is
    // kept, because cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  return name;
}

int TBrixConsoleApp::GetArgumentCount() const {
  // Where the OS keeps a command-line text, nothing but spaces and control characters after
  // the program path counts as no argument at all, as the start-up code of that OS counts it.
  const auto blank = [](const std::string& arg) {
    return std::all_of(arg.begin(), arg.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  };
  if (Platform::CommandLineText().has_value() && std::all_of(processArgs_.begin(), processArgs_.end(), blank)) return 0;
  return static_cast<int>(processArgs_.size());
}

void TBrixConsoleApp::DisplayText(std::string_view text) {
  if (!UseColors) {
    WritePlainText(WithPlatformLineEnds(text));
    return;
  }
  // Each line is interpreted on its own, so a colour run must open and close within one line; an
  // opening tag whose closing tag is on the next line is dropped.
  for (const auto& line : SplitStr(text, ENDL)) WriteTaggedTextLine(line);
}

void TBrixConsoleApp::DisplaySections(bool banner, bool usage, bool options, bool extraInfo, bool footer,
                                      bool tryHelp) {
  // The banner is built only when asked for, as GetBannerText expands its templates on every call.
  if (banner) DisplayText(GetBannerText());
  if (usage) DisplayText(UsageText);
  if (options) DisplayText(OptionsText);
  if (extraInfo) DisplayText(ExtraInfoText);
  if (footer) DisplayText(FooterText);
  if (tryHelp) DisplayText(TryHelpText);
}

void TBrixConsoleApp::DisplayColoredText(std::string_view text, TConsoleColors colors) {
  if (!UseColors) {
    WritePlainLine(WithPlatformLineEnds(text));
    return;
  }
  // Colours are set again for each line and reset before its line end, so the background covers
  // the text alone and does not carry over into the next line.
  for (const auto& line : SplitStr(text, ENDL)) {
    if (colors.TextColor != ColorNone) SetTextColor(colors.TextColor);
    if (colors.BackgroundColor != ColorNone) SetBackgroundColor(colors.BackgroundColor);
    WritePlainText(line);
    ResetColors();
    WritePlainLine("");
  }
}

void TBrixConsoleApp::Terminate() {
  // Set before the callback runs, so a handler that reads Terminated already sees true. Each
  // further call invokes the handler again.
  Terminated = true;
  if (OnTerminate) OnTerminate();
}

void TBrixConsoleApp::OpenUrl(const std::string& url) { Platform::OpenUrl(url); }

}  // namespace Brix
