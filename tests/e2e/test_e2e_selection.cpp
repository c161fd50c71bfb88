// End-to-end: the options that choose the files, and the rules every extension option
// follows (hidden from -h, listed by --help-all, errors in the parser's form, exit 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace fs = std::filesystem;
using E2E::RunNolvex;
using E2E::TRunResult;

namespace {

std::string Trace(const TRunResult& r) { return r.Describe + "\n--- stdout:\n" + r.Out + "--- stderr:\n" + r.Err; }

TEST(TNolvexExtensionTest, HelpAllIsTheHelpScreenThenTheExtensionOptions) {
  E2E::TTempTree tree;
  const TRunResult help = RunNolvex({"-h"}, tree.Root());
  const TRunResult all = RunNolvex({"--help-all"}, tree.Root());
  ASSERT_EQ(all.ExitCode, 0) << Trace(all);
  ASSERT_TRUE(all.Out.starts_with(help.Out)) << Trace(all);
  const std::string rest = all.Out.substr(help.Out.size());
  EXPECT_TRUE(rest.starts_with("\nSelection:\n    --exclude=MASK      Skip found files")) << rest;
  for (const char* name : {"--exclude-dir=MASK", "--no-hidden", "--gitignore", "--files-from=F", "--files0-from=F"}) {
    EXPECT_NE(rest.find("\n    " + std::string(name) + " "), std::string::npos) << name << "\n" << rest;
  }
  EXPECT_EQ(help.Out.find("exclude"), std::string::npos) << "extension options stay out of -h";
}

TEST(TNolvexExtensionTest, MissingValueIsAParseErrorWithExitTwo) {
  E2E::TTempTree tree;
  const TRunResult usage = RunNolvex({"-v"}, tree.Root());  // usage and try-help of any parse error
  const std::string tail = usage.Out.substr(usage.Out.find('\n') + 1);
  struct TRow {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  const TRow rows[] = {
      {{"a", "--exclude"}, "exclude - Option requires value  (Position: 2)"},
      {{"--files-from", "--gitignore"}, "files-from - Option requires value  (Position: 1)"},
      {{"--gitignore=yes", "a"}, "gitignore - Option does not accept value  (Position: 1)"},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    EXPECT_EQ(r.ExitCode, 2) << Trace(r);
    EXPECT_EQ(r.Out, row.FirstLine + "\n" + tail) << Trace(r);
  }
}

}  // namespace
