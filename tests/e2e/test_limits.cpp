// End-to-end runs under resource limits: an address space (ulimit -v) or a descriptor table
// (ulimit -n) too small for what a run would like to hold. Each limited run gives exactly
// the output of the unlimited run, or ends with one error line and exit 1: never a signal
// (an abort is exit 134), never a short count reported as success.
#include <gtest/gtest.h>

#include <regex>
#include <string>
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

}  // namespace

// The rows were aborts before: 13 and more threads each reserved an allocator arena of
// 64 MiB, and a thread that could not register its state's destructor ended the program.
TEST(TResourceLimitTest, AddressSpaceLimitGivesTheNormalOutputOrOneError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no run starts under ulimit -v";
#endif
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
