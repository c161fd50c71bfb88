// End-to-end on every platform: the runs whose output is the same everywhere but for the
// line ends, the path separator, the program's name, its option signs and the command line
// the summary shows; one table, run through whichever runner E2E.h has here. A row for one
// platform alone holds what only it spells so ("/" options, "\" in masks).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/E2E.h"
#include "tests/support/HelpTexts.h"

namespace {

using TestSupport::FileBlock;

// Says where a row applies. MirroredRuns compares it with the platform at run time and drops rows
// of the other platform before gtest sees them, so they are neither run nor reported as skipped.
enum class TOn { onBoth, onPosix, onWindows };

using TFiles = std::vector<std::pair<std::string, std::string>>;  // relative path ("/"), content

// What a row's expected output is built from.
struct TExpect {
  // References to the test body's locals: a TExpect is built as a temporary for one call of a
  // row's Out, so an Out function must return a finished string and keep no reference to it.
  const E2E::TTempTree& Tree;
  const E2E::TRunResult& Run;
  const TestSupport::THelpTexts& Help;

  // A file of the tree as nolvex names it (the platform's separators).
  std::string Path(const std::string& rel) const { return Tree.Path(rel); }
  // The summary; shownArgs are the arguments as the summary quotes them on POSIX.
  std::string Summary(std::string_view shownArgs, int files, std::string_view size, std::string_view lines,
                      std::string_view blank, std::string_view notBlank) const {
    // The command line comes from the finished run as well as from shownArgs, so the expected
    // summary can be built only after nolvex has run.
    return TestSupport::Summary(E2E::SummaryCommandLine(Run, shownArgs), files, size, lines, blank, notBlank);
  }
};

// An aggregate filled by position: the rows in MirroredRuns rely on this member order, so a member
// added in the middle shifts the values of every row.
struct TMirroredRun {
  // Becomes part of the gtest name, so it must be unique among the rows of one platform and hold
  // letters and digits, no spaces or dashes.
  std::string Name;  // the test's name
  TOn On;
  TFiles Files;
  std::vector<std::string> Args;
  int ExitCode;
  // Standard output, written with "\n", elapsed time masked; standard error stays empty.
  std::function<std::string(const TExpect&)> Out;
};

// gtest names a failing row by its arguments, not by its bytes.
void PrintTo(const TMirroredRun& row, std::ostream* os) {
  *os << row.Name << ":";
  // The quotes keep an empty argument or one with spaces recognizable in the list.
  for (const std::string& arg : row.Args) *os << " '" << arg << "'";
}

const TFiles OneFile = {{"a.txt", "x\n"}};
// Listed out of order on purpose of the expectations: b.txt is created first but a.txt is printed
// first. "z" has no line end yet counts as a line, and d.log matches none of the masks used with
// this tree.
const TFiles CountedTree = {{"b.txt", "abc\r\n\r\n"},
                            {"a.txt", ""},
                            {"sub/c.txt", "x\ny\nz"},
                            {"sub/d.log", "not matched\n"}};
// Two names spell valid options, so they can be reached as masks only after "--". Their line
// counts differ (2 and 1), which shows which file a block belongs to.
const TFiles MaskLikeNames = {{"a.txt", "1\n"}, {"-s", "1\n2\n"}, {"-r=0", "\n"}};

std::string HelpScreen(const TExpect& e) { return e.Help.Banner + e.Help.Usage + e.Help.Options; }
std::string VersionLine(const TExpect& e) { return e.Help.Banner; }
// Captures the text by value, since the parameter is gone by the time the test calls the returned
// function. The usage and the hint come from Help, which is known only then.
std::function<std::string(const TExpect&)> ParseErrors(std::string errors) {
  return [errors](const TExpect& e) { return errors + e.Help.Usage + e.Help.TryHelp; };
}
std::function<std::string(const TExpect&)> Text(std::string text) {
  return [text](const TExpect&) { return text; };
}

// The name appears without its sign, so the same text serves "-x" and "/x". Positions count from
// 1.
const std::string Unregistered = "x - Unregistered option  (Position: 1)\n";
// Position 3 fits rows where the faulty option is the third argument, as in "-x", "*.txt", "-s=1".
const std::string NoValue = "s - Option does not accept value  (Position: 3)\n";
const std::string NoMask = "At least one file mask was expected!\n";
// Covers 256, one above the range, as well as "abc" and a bare "-r". Like NoMask, it is expected
// alone, without the usage text that follows parse errors.
const std::string BadDepth = "The recursion depth should be an integer between 0 and 255.\n";
const std::string NothingFound = "No files found\n";

std::vector<TMirroredRun> MirroredRuns() {
  using enum TOn;
  const std::vector<TMirroredRun> rows = {
      // help and version: exit 0, whatever else the command line holds
      {"HelpWithoutArguments", onBoth, {}, {}, 0, HelpScreen},
      {"HelpDashH", onBoth, {}, {"-h"}, 0, HelpScreen},
      {"HelpSlashH", onWindows, {}, {"/h"}, 0, HelpScreen},
      {"HelpLong", onBoth, {}, {"--help"}, 0, HelpScreen},
      {"HelpDashQuestionMark", onBoth, {}, {"-?"}, 0, HelpScreen},
      {"HelpSlashQuestionMark", onWindows, {}, {"/?"}, 0, HelpScreen},
      {"HelpAmongMasks", onBoth, {}, {"a.txt", "--help", "-s"}, 0, HelpScreen},
      {"HelpForAControlCharacterAlone", onWindows, {}, {"\x01"}, 0, HelpScreen},
      {"VersionDashV", onBoth, {}, {"-V"}, 0, VersionLine},
      {"VersionSlashV", onWindows, {}, {"/V"}, 0, VersionLine},
      {"VersionAmongMasks", onBoth, {}, {"--version", "*.txt"}, 0, VersionLine},
      // command-line errors: exit 2
      {"UnregisteredOption", onBoth, OneFile, {"-x", "*.txt"}, 2, ParseErrors(Unregistered)},
      {"TwoParseErrors", onPosix, OneFile, {"-x", "*.txt", "-s=1"}, 2, ParseErrors(Unregistered + NoValue)},
      {"TwoParseErrorsSlash", onWindows, OneFile, {"/x", "*.txt", "/s=1"}, 2, ParseErrors(Unregistered + NoValue)},
      {"UnregisteredBeforeHelp",
       onBoth,
       OneFile,
       {"-v", "--help"},
       2,
       ParseErrors("v - Unregistered option  (Position: 1)\n")},
      {"ShortNameAsLong", onPosix, OneFile, {"--s", "a"}, 2, ParseErrors("s - Unregistered option  (Position: 1)\n")},
      {"NoMask", onBoth, OneFile, {"-s"}, 2, Text(NoMask)},
      {"NoMaskAfterTheMarker", onWindows, OneFile, {"/s", "--"}, 2, Text(NoMask)},
      {"DepthTooLarge", onBoth, OneFile, {"*.txt", "-r=256"}, 2, Text(BadDepth)},
      {"DepthNotANumber", onPosix, OneFile, {"*.txt", "-r=abc"}, 2, Text(BadDepth)},
      {"DepthNotANumberSlash", onWindows, OneFile, {"*.txt", "/r=abc"}, 2, Text(BadDepth)},
      {"DepthMissing", onBoth, OneFile, {"-r", "*.txt"}, 2, Text(BadDepth)},
      // counting
      {"CountsFilesAndPrintsTheSummary",
       onBoth,
       CountedTree,
       {"*.txt"},
       0,
       [](const TExpect& e) {
         // The totals are the sums of the blocks: 0 + 7 + 5 = 12 bytes, 0 + 2 + 3 = 5 lines, 0 + 1
         // + 0 = 1 blank, which leaves 4 not blank. One-digit sizes carry a leading space to align
         // with two-digit ones.
         return "Files: 3\n" + FileBlock(1, 3, e.Path("a.txt"), " 0 bytes", 0, 0, 0) +
                FileBlock(2, 3, e.Path("b.txt"), " 7 bytes", 2, 1, 1) +
                FileBlock(3, 3, e.Path("sub/c.txt"), " 5 bytes", 3, 0, 3) +
                e.Summary("'*.txt'", 3, "12 bytes", "5", "1", "4");
       }},
      {"SilentIsTheSummaryAlone",
       onPosix,
       CountedTree,
       {"-s", "*.txt", "-r=0"},
       0,
       [](const TExpect& e) { return e.Summary("-s '*.txt' -r=0", 2, " 7 bytes", "2", "1", "1"); }},
      // a mask with a directory part ("/" works as "\"), names compared without case
      {"SilentWithADirectoryMask",
       onWindows,
       CountedTree,
       {"/s", "sub/*.TXT", "-r=0"},
       0,
       [](const TExpect& e) { return e.Summary("/s sub/*.TXT -r=0", 1, " 5 bytes", "3", "0", "3"); }},
      {"NothingFound", onBoth, OneFile, {"*.none"}, 0, Text(NothingFound)},
      {"NothingFoundSilent", onBoth, OneFile, {"-s", "*.none"}, 0, Text(NothingFound)},
      {"QuotesArePartOfTheMask", onBoth, OneFile, {"\"a.txt\""}, 0, Text(NothingFound)},
      {"MissingDirectories", onPosix, OneFile, {"missing/", "nodir/*.txt"}, 0, Text(NothingFound)},
      {"MissingDirectoriesBackslash", onWindows, OneFile, {"missing\\", "nodir\\*.txt"}, 0, Text(NothingFound)},
      {"ArgumentsAfterTheMarkerAreMasks",
       onBoth,
       MaskLikeNames,
       {"a.txt", "--", "-s", "-r=0"},
       0,
       [](const TExpect& e) {
         // Blocks follow the order of the masks; sorting by name would put "-r=0" before "-s". The
         // totals are 2 + 4 + 1 = 7 bytes and 1 + 2 + 1 = 4 lines, of which the single line of
         // "-r=0" is blank.
         return "Files: 3\n" + FileBlock(1, 3, e.Path("a.txt"), " 2 bytes", 1, 0, 1) +
                FileBlock(2, 3, e.Path("-s"), " 4 bytes", 2, 0, 2) +
                FileBlock(3, 3, e.Path("-r=0"), " 1 bytes", 1, 1, 0) +
                e.Summary("a.txt -- -s -r=0", 3, " 7 bytes", "4", "1", "3");
       }},
      {"MalformedMaskSetEndsTheRun",
       onBoth,
       OneFile,
       {"report[1"},
       1,
       Text("TMaskSetError: The char set in mask \"report[1\" is not valid!\n")},
  };
  const TOn here = E2E::PlatformTexts().Windows ? onWindows : onPosix;
  std::vector<TMirroredRun> runs;
  for (const TMirroredRun& row : rows)
    if (row.On == onBoth || row.On == here) runs.push_back(row);
  return runs;
}

class TNolvexMirroredTest : public testing::TestWithParam<TMirroredRun> {};

// Runs once per row. The checks are EXPECT, not ASSERT, so one failing row reports its output,
// standard error and exit code together.
TEST_P(TNolvexMirroredTest, OutputAndExitCodeAreExact) {
  const TMirroredRun& row = GetParam();
  const E2E::TPlatformTexts& platform = E2E::PlatformTexts();
  const TestSupport::THelpTexts help =
      TestSupport::ExpectedHelpTexts(platform.System, platform.Exe, platform.OptionSigns);
  // A fresh tree for each row, so no file of one row can match the masks of another. It must exist
  // until the checks are done, because the trace and the expected paths use it.
  E2E::TTempTree tree;
  for (const auto& [rel, content] : row.Files) tree.File(rel, content);
  const E2E::TRunResult r = E2E::RunNolvex(row.Args, tree.Root());
  SCOPED_TRACE(E2E::Trace(r, &tree));
  // Out writes "\n", so its text is converted to the platform's line ends, while the elapsed time,
  // which differs from run to run, is masked in the real output.
  EXPECT_EQ(E2E::MaskElapsed(r.Out), E2E::NativeLineEnds(row.Out(TExpect{tree, r, help})));
  // Holds for the failing rows too: their messages are expected on standard output, as for the
  // malformed mask with exit code 1.
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.ExitCode, row.ExitCode);
}

// Names each test after its row, for example
// Runs/TNolvexMirroredTest.OutputAndExitCodeAreExact/HelpDashH, so a filter can pick a row and
// adding one does not rename the others, as an index would.
INSTANTIATE_TEST_SUITE_P(Runs, TNolvexMirroredTest, testing::ValuesIn(MirroredRuns()),
                         [](const testing::TestParamInfo<TMirroredRun>& info) { return info.param.Name; });

}  // namespace
