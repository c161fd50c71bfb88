// End-to-end: the real nolvex binary on small trees; whole outputs compared byte for byte.
// The runs every platform shares are rows of test_e2e_mirrored.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"
#include "tests/support/HelpTexts.h"

namespace fs = std::filesystem;
using E2E::RunNolvex;
using E2E::TRunOptions;
using E2E::TRunResult;

namespace {

using E2E::Trace;
using TestSupport::FileBlock;

TEST(TNolvexRunTest, TerminalGetsColourSequences) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n\n");
  const std::string root = tree.Root();
  TRunOptions terminal;
  terminal.Terminal = true;

  const TRunResult r = RunNolvex({"a.txt", "-r=0"}, tree.Root(), terminal);
  SCOPED_TRACE(Trace(r, &tree));
  EXPECT_EQ(E2E::MaskElapsed(r.Out),
            "Files: 1\nProcessing file 1 / 1: \x1b[93m" + root +
                "/a.txt\x1b[0m\x1b[0m\nFile size:  3 bytes\nLines: 2\nBlank lines: 1\nNot blank lines: 1\n\n"
                "Command line: " +
                E2E::NolvexPath() +
                " a.txt -r=0\nProcessed files: 1\nTotal size:  3 bytes\n"
                "Elapsed time: <time>\nAll lines: 2\nAll blank lines: 1\n"
                "All not blank lines:\x1b[97m\x1b[44m 1 \x1b[0m\x1b[0m\n");

  const TRunResult none = RunNolvex({"*.none"}, tree.Root(), terminal);
  EXPECT_EQ(none.Out, "\x1b[97m\x1b[42mNo files found\x1b[0m\n") << Trace(none);
  const TRunResult missing = RunNolvex({"-s"}, tree.Root(), terminal);
  EXPECT_EQ(missing.Out, "\x1b[97m\x1b[41mAt least one file mask was expected!\x1b[0m\n") << Trace(missing);
  EXPECT_EQ(missing.ExitCode, 2);
  const TRunResult help = RunNolvex({"-h"}, tree.Root(), terminal);
  EXPECT_NE(help.Out.find(
                "\nOptions are \x1b[96mcase-sensitive\x1b[0m. Options in square brackets are optional.\x1b[0m\n"),
            std::string::npos)
      << Trace(help);
}

TEST(TNolvexRunTest, UnreadableFileEndsTheRunWithOneErrorLine) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  const fs::path locked = tree.File("b.txt", "secret\n");
  tree.File("c.txt", "3\n");
  ::chmod(locked.c_str(), 0);
  TRunOptions unprivileged;
  unprivileged.Unprivileged = true;
  const TRunResult r = RunNolvex({"*.txt"}, tree.Root(), unprivileged);
  SCOPED_TRACE(Trace(r, &tree));
  const std::string root = tree.Root();
  EXPECT_EQ(r.Out, "Files: 3\n" + FileBlock(1, 3, root + "/a.txt", " 2 bytes", 1, 0, 1) +
                       "Processing file 2 / 3: " + root + "/b.txt\n" + "TFileOpenError: Unable to open file \"" + root +
                       "/b.txt\": Permission denied\n");
  EXPECT_EQ(r.ExitCode, 1);
}

// Under a process limit (ulimit -u) few or no threads can be started: the walk and the
// counting go on with those they have, down to the main thread alone, and print what a
// run on one CPU prints. Needs root to run as a user whose process count is known.
TEST(TNolvexRunTest, ProcessLimitGivesTheOutputOfAOneCpuRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to a user of its own";
  E2E::TTempTree tree;
  for (int d = 0; d < 6; ++d) {
    for (int f = 0; f < 4; ++f) {
      std::string name = "d";  // appended piece by piece: g++ 12 warns falsely on a chain of +
      name.append(std::to_string(d)).append("/f").append(std::to_string(f)).append(".txt");
      // File f of directory d gets d * 4 + f blank lines and a last line "x" without a line end:
      // d0/f0 has 1 line, d5/f3 has 24. The 24 counts all differ, so a swapped or lost block
      // changes the output.
      tree.File(name, std::string(d * 4 + f, '\n').append("x"));
    }
  }
  std::string big;
  // Each turn adds 64 bytes, and each third turn one more "\n" that makes a blank line: 17,280,000
  // + 90,000 = 17,370,000 bytes, 360,000 lines, 90,000 of them blank.
  for (int i = 0; i < 270000; ++i) big.append(63, 'y').append(i % 3 == 0 ? "\n\n" : "\n");
  tree.File("big/large.txt", big);  // above the size that is split over threads
  TRunOptions oneCpu;
  oneCpu.Unprivileged = true;
  oneCpu.OneCpu = true;
  // The reference for the limited runs. It uses the same unprivileged user and the same arguments,
  // so the printed command line is equal and the process limit is what differs.
  const TRunResult single = RunNolvex({"*.txt"}, tree.Root(), oneCpu);
  // Stops the test here, since comparing with a failed reference would prove nothing.
  ASSERT_EQ(single.ExitCode, 0) << Trace(single, &tree);
  // On Linux this limit counts threads, the main one included, so 1 leaves no room for a worker.
  for (const int limit : {1, 2, 4}) {
    TRunOptions limited;
    limited.Unprivileged = true;
    limited.MaxProcesses = limit;
    const TRunResult r = RunNolvex({"*.txt"}, tree.Root(), limited);
    SCOPED_TRACE("ulimit -u " + std::to_string(limit) + ": " + Trace(r));
    // An exception from a failed thread start that nobody catches would abort the process, which
    // shows up as a signal and not as an exit code.
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(E2E::MaskElapsed(r.Out), E2E::MaskElapsed(single.Out));
  }
}

// A directory that may be listed but not entered: its files are found by the listing, so
// they exist, and the first one ends the run with its open error instead of vanishing.
TEST(TNolvexRunTest, FileInAListableButClosedDirectoryIsAnOpenError) {
  E2E::TTempTree tree;
  tree.File("closed/a.txt", "1\n");
  const fs::path closed = tree.RootPath() / "closed";
  ::chmod(closed.c_str(), 0644);
  // Root may enter a directory without the execute bit, so the open would succeed for it and the
  // test would lose its case.
  TRunOptions unprivileged;
  unprivileged.Unprivileged = true;
  const TRunResult r = RunNolvex({"closed/*.txt"}, tree.Root(), unprivileged);
  SCOPED_TRACE(Trace(r, &tree));
  // The mask is relative, but the program prints the full path, both in the progress line and in
  // the error.
  const std::string name = (closed / "a.txt").string();
  EXPECT_EQ(r.Out, "Files: 1\nProcessing file 1 / 1: " + name + "\nTFileOpenError: Unable to open file \"" + name +
                       "\": Permission denied\n");
  EXPECT_EQ(r.ExitCode, 1);
}

TEST(TNolvexRunTest, FailedWritesAreErrorsAndBrokenPipesAreQuiet) {
  E2E::TTempTree tree;
  tree.File("a.txt", "1\n");
  TRunOptions full;
  // /dev/full can be opened, but each write to it fails with ENOSPC, so the fault appears at
  // writing and not at start.
  full.Stdout = "/dev/full";
  const TRunResult r = RunNolvex({"a.txt"}, tree.Root(), full);
  EXPECT_EQ(r.Err, "nolvex: write error: No space left on device\n") << Trace(r);
  EXPECT_EQ(r.ExitCode, 1);

  TRunOptions closed;
  closed.CloseStdout = true;
  const TRunResult c = RunNolvex({"a.txt"}, tree.Root(), closed);
  EXPECT_EQ(c.Err, "nolvex: write error: Bad file descriptor\n") << Trace(c);
  EXPECT_EQ(c.ExitCode, 1);

  // A reader that went away: SIGPIPE ends the run as usual, and where it is ignored the
  // failed write ends it quietly with 1, never with 0.
  TRunOptions broken;
  // The options object is used twice: the first run has the default SIGPIPE action and dies by the
  // signal, the second adds IgnoreSigpipe, so that the write returns EPIPE and the program must
  // choose its own exit code.
  broken.BrokenStdout = true;
  const TRunResult p = RunNolvex({"a.txt"}, tree.Root(), broken);
  EXPECT_EQ(p.Err, "") << Trace(p);
  EXPECT_EQ(p.Signal, SIGPIPE) << Trace(p);
  broken.IgnoreSigpipe = true;
  const TRunResult q = RunNolvex({"a.txt"}, tree.Root(), broken);
  EXPECT_EQ(q.Err, "") << Trace(q);
  EXPECT_EQ(q.Signal, 0) << Trace(q);
  EXPECT_EQ(q.ExitCode, 1) << Trace(q);
}

// Random text of the kinds that trouble a counter: every line end, NUL, blanks, the three
// byte-order marks, odd UTF-16 lengths.
std::string RandomText(std::mt19937_64& rng, std::size_t length) {
  // The 5 in the draw below must follow the length of this array. Two of the five entries are
  // empty, so about two texts in five start without a mark.
  static const char* const marks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  // A brace list and not a string literal, so sizeof gives exactly the 9 pieces with no closing
  // NUL added. "\n" stands twice to make line ends more frequent.
  static const char pieces[] = {'a', 'b', ' ', '\t', '\r', '\n', '\n', '\0', '\xFF'};
  // The mark counts towards the length but is not cut: a length of 1 with the three-byte mark
  // still gives 3 bytes.
  std::string text = marks[rng() % 5];
  while (text.size() < length) text += pieces[rng() % sizeof pieces];
  return text;
}

// The workers ahead of the printer and a large file split over threads print exactly
// what one CPU prints: same blocks, same order, same totals.
TEST(TNolvexRunTest, ParallelRunPrintsWhatOneCpuPrints) {
  E2E::TTempTree tree;
  // A fixed seed gives the same tree in each run, so a failure can be repeated. The values are
  // reduced with % because the results of the standard distributions differ between libraries.
  std::mt19937_64 rng(20210920);
  for (int d = 0; d < 30; ++d) {
    for (int f = 0; f < 20; ++f) {
      std::string name = "d";  // appended piece by piece: g++ 12 warns falsely on a chain of +
      // The 30 directories are spread over 7 parents: d = 10 gives d3/s10, since 10 % 7 = 3.
      name.append(std::to_string(d % 7)).append("/s").append(std::to_string(d));
      name.append("/f").append(std::to_string(f)).append(".txt");
      tree.File(name, RandomText(rng, rng() % 3000));
    }
  }
  // 17 * 1,048,576 + 3 = 17,825,795 bytes. The odd length leaves half a unit at the end if the
  // text starts with a UTF-16 mark.
  tree.File("big/large.txt", RandomText(rng, (17 << 20) + 3));  // above the size that is split
  for (const std::vector<std::string>& args : {std::vector<std::string>{"*.txt"}, {"-s", "*.txt"}}) {
    const TRunResult parallel = RunNolvex(args, tree.Root());
    TRunOptions oneCpu;
    oneCpu.OneCpu = true;
    const TRunResult single = RunNolvex(args, tree.Root(), oneCpu);
    ASSERT_EQ(parallel.ExitCode, 0) << Trace(parallel);
    ASSERT_EQ(single.ExitCode, 0) << Trace(single);
    // Guards against both runs losing the same files, which the comparison below would not notice:
    // 30 * 20 small files and the large one make 601.
    EXPECT_NE(parallel.Out.find("Processed files: 601\n"), std::string::npos) << Trace(parallel);
    EXPECT_EQ(E2E::MaskElapsed(parallel.Out), E2E::MaskElapsed(single.Out));
  }
}

}  // namespace
