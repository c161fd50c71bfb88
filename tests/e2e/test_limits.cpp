// End-to-end runs under resource limits: an address space (ulimit -v) or a descriptor table
// (ulimit -n) too small for what a run would like to hold. Each limited run gives exactly
// the output of the unlimited run, or ends with one error line and exit 1: never a signal
// (an abort is exit 134), never a short count reported as success. And a directory that
// cannot be listed: skipped silently, as always, or with --keep-going an error naming it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/Runner.h"

using E2E::RunNolvex;
using E2E::TRunOptions;
using E2E::TRunResult;
using E2E::Trace;

namespace {

std::string Masked(const std::string& out) {
  return std::regex_replace(E2E::MaskElapsed(out), std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":0");
}

int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// r is the unlimited run's output, or one line of the run's own error and exit 1.
void ExpectNormalOutputOrOneError(const TRunResult& r, const TRunResult& unlimited) {
  SCOPED_TRACE(Trace(r));
  EXPECT_EQ(r.Signal, 0);
  if (r.ExitCode == 0) {
    EXPECT_EQ(Masked(r.Out), Masked(unlimited.Out));
    EXPECT_EQ(r.Err, "");
    return;
  }
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(LineCount(r.Out + r.Err), 1);
}

// 50 000 files in 500 directories: enough for every thread a run starts.
void MakeWideTree(const E2E::TTempTree& tree) {
  for (int d = 0; d < 500; ++d) {
    for (int f = 0; f < 100; ++f) {
      std::string name = "d";  // appended piece by piece: g++ 12 warns falsely on a chain of +
      name.append(std::to_string(d)).append("/").append(std::to_string(f)).append(".txt");
      tree.File(name, std::string(f % 5, '\n'));
    }
  }
  tree.File(".gitignore", "*7.txt\n");
}

// 9 841 directories, a tree of depth 8 with 3 subdirectories each, and 4 files in every
// one; a .gitignore here and there.
void MakeDeepTree(const E2E::TTempTree& tree) {
  const std::function<void(const std::string&, int)> fill = [&](const std::string& dir, int depth) {
    for (int f = 0; f < 4; ++f) tree.File(dir + "f" + std::to_string(f) + (f == 3 ? ".log" : ".txt"), "x\n");
    if (depth % 3 == 1) tree.File(dir + ".gitignore", depth % 2 == 0 ? "*.log\n" : "!*.log\nf0.txt\n");
    if (depth == 8) return;
    for (int c = 0; c < 3; ++c) fill(dir + "c" + std::to_string(c) + "/", depth + 1);
  };
  fill("", 0);
  tree.Dir(".git");
}

}  // namespace

// The rows were aborts before: 13 and more threads each reserved an allocator arena of
// 64 MiB, and a thread that could not register its state's destructor ended the program.
TEST(TResourceLimitTest, AddressSpaceLimitGivesTheNormalOutputOrOneError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no run starts under ulimit -v";
#endif
  if (!std::string_view(NOLVEX_EXE_LAUNCHER).empty())
    GTEST_SKIP() << "a user-mode emulator reserves the guest's address space: no run starts under ulimit -v";
  E2E::TTempTree tree;
  MakeWideTree(tree);
  const std::vector<std::vector<std::string>> argumentSets = {
      {"-s", "*"}, {"-l", "-s", "*"}, {"--gitignore", "--format=json", "-s", "*"}};
  for (const long limitKiB : {200000L, 400000L, 800000L}) {
    for (const auto& args : argumentSets) {
      SCOPED_TRACE("ulimit -v " + std::to_string(limitKiB));
      const TRunResult unlimited = RunNolvex(args, tree.Root());
      ASSERT_EQ(unlimited.ExitCode, 0) << Trace(unlimited);
      TRunOptions limited;
      limited.MaxAddressSpaceKiB = limitKiB;
      ExpectNormalOutputOrOneError(RunNolvex(args, tree.Root(), limited), unlimited);
    }
  }
}

// The walk keeps a few directory handles per thread, and each started thread's table began
// as a copy of the caller's: at 20 descriptors and below, directories were left out silently
// (1 683 of 39 387 files, exit 0), and ignore files that could not be opened lost their rules.
TEST(TResourceLimitTest, FewDescriptorsGiveTheFullCountOrOneError) {
  E2E::TTempTree tree;
  MakeDeepTree(tree);
  struct TRow {
    int Descriptors;
    bool MustCount;  // the whole tree is counted: no error is accepted
  };
  constexpr TRow rows[] = {{8, false}, {12, false}, {16, true}, {20, true}, {24, true}, {64, true}};
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's runtime opens a pipe for each new object its vptr check meets, and
  // reports a false error where it can have none: only the roomy row runs there.
  constexpr bool runtimeNeedsDescriptors = true;
#else
  constexpr bool runtimeNeedsDescriptors = false;
#endif
  // A user-mode emulator holds descriptors of its own in the run's table, too.
  const int fewestDescriptors =
      runtimeNeedsDescriptors || !std::string_view(NOLVEX_EXE_LAUNCHER).empty() ? 64 : 0;
  for (const auto& args : std::vector<std::vector<std::string>>{{"-s", "*"}, {"--gitignore", "-s", "*"}}) {
    const TRunResult unlimited = RunNolvex(args, tree.Root());
    ASSERT_EQ(unlimited.ExitCode, 0) << Trace(unlimited);
    for (const TRow& row : rows) {
      if (row.Descriptors < fewestDescriptors) continue;
      SCOPED_TRACE(args[0] + " at ulimit -n " + std::to_string(row.Descriptors));
      TRunOptions limited;
      limited.MaxOpenFiles = row.Descriptors;
      const TRunResult r = RunNolvex(args, tree.Root(), limited);
      if (row.MustCount) {
        EXPECT_EQ(r.ExitCode, 0) << Trace(r);
      }
      ExpectNormalOutputOrOneError(r, unlimited);
    }
  }
}

// Without --keep-going a directory that cannot be listed is skipped silently, as it always
// was; with it, the directory is reported like a file that cannot be opened, and exit 1.
TEST(TResourceLimitTest, UnlistableDirectoryIsReportedWithKeepGoing) {
  E2E::TTempTree tree;
  tree.File("a/x.txt", "1\n");
  tree.File("closed/y.txt", "2\n");
  tree.File("z.txt", "3\n");
  const std::string closed = tree.Path("closed");
  ::chmod(closed.c_str(), 0);
  TRunOptions unprivileged;
  unprivileged.Unprivileged = true;
  const std::string message = "Unable to list directory \"" + closed + "\": Permission denied";

  const TRunResult quiet = RunNolvex({"-s", "*.txt"}, tree.Root(), unprivileged);
  ::chmod(closed.c_str(), 0755);
  const TRunResult open = RunNolvex({"-s", "*.txt"}, tree.Root(), unprivileged);
  ::chmod(closed.c_str(), 0);
  if (open.Out == quiet.Out) GTEST_SKIP() << "the run's user can list any directory";
  EXPECT_EQ(quiet.ExitCode, 0) << Trace(quiet);
  EXPECT_EQ(quiet.Err, "");
  EXPECT_NE(quiet.Out.find("Processed files: 2\n"), std::string::npos) << Trace(quiet);

  const TRunResult text = RunNolvex({"-k", "-s", "*.txt"}, tree.Root(), unprivileged);
  EXPECT_EQ(text.ExitCode, 1) << Trace(text);
  EXPECT_EQ(text.Err, "TDirListError: " + message + "\n") << Trace(text);
  EXPECT_NE(text.Out.find("Processed files: 2\n"), std::string::npos) << Trace(text);

  const TRunResult json = RunNolvex({"-k", "--format=json", "-s", "*.txt"}, tree.Root(), unprivileged);
  EXPECT_EQ(json.ExitCode, 1) << Trace(json);
  const std::string escaped = std::regex_replace(message, std::regex("\""), "\\\"");
  EXPECT_NE(json.Out.find("{\"type\":\"error\",\"name\":\"" + closed + "\",\"path\":\"closed\",\"kind\":\"TDirListError\",\"message\":\"" +
                          escaped + "\"}\n"),
            std::string::npos)
      << Trace(json);
  EXPECT_NE(json.Out.find("\"errors\":1}"), std::string::npos) << Trace(json);
  ::chmod(closed.c_str(), 0755);
}
