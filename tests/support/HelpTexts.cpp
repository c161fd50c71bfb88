/*
 * Builds the output the end-to-end tests expect by joining fixed text with the caller's values,
 * then fits it to what a real run prints. A run's elapsed time varies, so Summary writes the
 * literal "<time>" and MaskElapsed puts the same mark into captured output; the two match only
 * once the output has been masked. Crlf goes over finished text, as everything here is built with
 * "\n".
 */
#include "tests/support/HelpTexts.h"

#include <regex>

namespace TestSupport {

THelpTexts ExpectedHelpTexts(std::string_view osShort, std::string_view exeName, std::string_view optionSigns) {
  // Copies, because operator+ does not join a std::string and a string_view before C++26.
  const std::string os(osShort);
  const std::string exe(exeName);
  const std::string signs(optionSigns);
  THelpTexts texts;
  texts.Banner = "Nolvex 1.0 [" + os +
                 " 64-bit] (2021.09.20)\n"
                 "The program counts the lines of text in the given text files.\n"
                 "Nolvex contributors, https://github.com/nolvex/nolvex\n";
  // Usage and Options each open with an empty line and end with one line end, so the sections can
  // be joined directly after Banner.
  texts.Usage =
      "\n"
      "Usage: " +
      exe +
      " FILES [-ifsl] [-idsl] [-r=[X]] [-s] [-h] [-V] [--github]\n"
      "\n"
      "Mandatory arguments to long options are mandatory for short options too.\n"
      "Options are case-sensitive. Options in square brackets are optional.\n"
      "All parameters that do not start with the " +
      signs +
      " sign are treated as file names/masks.\n"
      "Options and input files can be placed in any order, but -- (double dash)\n"
      "indicates the end of parsing options and all subsequent parameters are treated as file names/masks.\n"
      "\n"
      "FILES - any combination of file names/masks.\n";
  texts.Options =
      "\n"
      "Input/output:\n"
      "  -ifsl, --ignore-file-symlinks  Ignore symbolic links to files.\n"
      "  -idsl, --ignore-dir-symlinks  Ignore symbolic links to directories.\n"
      "  -r,    --recurse-depth=[X]    Recurse subdirectories. X - recursion depth (def. X = 50)\n"
      "  -s,    --silent               Only display a summary (no details).\n"
      "\n"
      "Info:\n"
      "  -h, --help     Show this help.\n"
      "  -V, --version  Show application version.\n"
      "      --github   Opens source code repository on the GitHub.\n";
  texts.TryHelp = "\nTry \"" + exe + " --help for more info.\n";
  return texts;
}

// The numbers are printed as given and size is text the caller has already formatted: index 1,
// count 2 and name "a.txt" begin "Processing file 1 / 2: a.txt". The block ends with an empty
// line, so blocks can simply be appended.
std::string FileBlock(int index, int count, std::string_view name, std::string_view size, long lines, long blank,
                      long notBlank) {
  return "Processing file " + std::to_string(index) + " / " + std::to_string(count) + ": " + std::string(name) +
         "\nFile size: " + std::string(size) + "\nLines: " + std::to_string(lines) +
         "\nBlank lines: " + std::to_string(blank) + "\nNot blank lines: " + std::to_string(notBlank) + "\n\n";
}

std::string Summary(std::string_view commandLine, int files, std::string_view size, std::string_view lines,
                    std::string_view blank, std::string_view notBlank) {
  // The space before the last line end is part of the expected text; trimming it would break an
  // exact comparison.
  return "Command line: " + std::string(commandLine) + "\nProcessed files: " + std::to_string(files) +
         "\nTotal size: " + std::string(size) + "\nElapsed time: <time>\nAll lines: " + std::string(lines) +
         "\nAll blank lines: " + std::string(blank) + "\nAll not blank lines: " + std::string(notBlank) + " \n";
}

std::string MaskElapsed(std::string_view text) {
  // Compiled once, on the first call. Hours take two or more digits, so "100:00:00.000" is masked
  // too, while "1:00:00.000" stays and shows up as a difference.
  static const std::regex elapsed("Elapsed time: [0-9]{2,}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}");
  return std::regex_replace(std::string(text), elapsed, "Elapsed time: <time>");
}

std::string Crlf(std::string_view text) {
  std::string out;
  // Room for one line end per 16 characters; text with more of them only makes the string grow
  // again.
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    // A "\r" already there is not looked for: "\r\n" would become "\r\r\n", so the text must come
    // with bare "\n".
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace TestSupport
