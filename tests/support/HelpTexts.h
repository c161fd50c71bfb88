// tests/support/HelpTexts.h: the help, version and try-help texts the end-to-end tests
// expect, and the blocks of a text report, spelled out once for every platform: only the OS
// name, the program's name and the option signs differ. Written with "\n"; a caller converts
// line ends where needed.
#pragma once
#include <string>
#include <string_view>

namespace TestSupport {

struct THelpTexts {
  std::string Banner;   // the version line block (-V)
  std::string Usage;    // the usage section
  std::string Options;  // the option list
  std::string TryHelp;  // the closing hint after an error
};

// osShort as in the version line ("Linux", "Win"), exeName as invoked ("nolvex",
// "nolvex.exe"), optionSigns as the usage says them ("\"-\"" or "\"-\" or \"/\"").
THelpTexts ExpectedHelpTexts(std::string_view osShort, std::string_view exeName, std::string_view optionSigns);

// One file's block of the text report.
std::string FileBlock(int index, int count, std::string_view name, std::string_view size, long lines, long blank,
                      long notBlank);
// The closing summary of the text report, its elapsed time masked as "<time>".
std::string Summary(std::string_view commandLine, int files, std::string_view size, std::string_view lines,
                    std::string_view blank, std::string_view notBlank);

// Replaces the variable part of "Elapsed time: 00:00:00.000" with "<time>".
std::string MaskElapsed(std::string_view text);

// Every "\n" of text as "\r\n".
std::string Crlf(std::string_view text);

}  // namespace TestSupport
