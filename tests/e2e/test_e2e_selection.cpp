// End-to-end: the options that choose the files, and the rules every extension option
// follows (hidden from -h, listed by --help-all, errors in the parser's form, exit 2).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Runner.h"

namespace fs = std::filesystem;
using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;

namespace {

// The names of the "Processing file" lines in order, relative to root where below it.
std::vector<std::string> Counted(const std::string& out, const fs::path& root) {
  std::vector<std::string> names;
  const std::string prefix = root.string() + "/";
  for (std::size_t pos = 0; (pos = out.find("Processing file ", pos)) != std::string::npos;) {
    const std::size_t colon = out.find(": ", pos);
    const std::size_t end = out.find('\n', colon);
    std::string name = out.substr(colon + 2, end - colon - 2);
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
    names.push_back(name);
    pos = end;
  }
  return names;
}

// Runs a shell pipeline in dir and returns its standard output.
std::string Pipeline(const fs::path& dir, const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("cd '" + dir.string() + "' && " + command).c_str(), "r"), pclose);
  char buffer[4096];
  std::size_t n = 0;
  while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

using TNames = std::vector<std::string>;

// The selection options alone and with each other and the first design's options.
TEST(TNolvexSelectionTest, OptionsAndTheirCombinations) {
  E2E::TTempTree tree;
  for (const char* file : {"a.c", "b.o", "notes.md", ".env", "build/x.c", "build/y.o", "src/c.c", "src/gen/d.c",
                           "src/.cache/e.c", "vendor/v.c"})
    tree.File(file, "1\n");
  tree.Repository("");
  tree.File(".git/config", "x\n");
  tree.File(".gitignore", "build/\n*.md\n");
  tree.File("src/.gitignore", "gen/\n");
  tree.File("list.txt", "vendor/v.c\r\n\r\na.c\n");
  struct TRow {
    std::vector<std::string> Args;
    TNames Expected;
  };
  const TRow rows[] = {
      {{"-r=9", "*.c", "--exclude=a*"}, {"build/x.c", "src/c.c", "src/.cache/e.c", "src/gen/d.c", "vendor/v.c"}},
      {{"-r=9", "*.c", "--exclude", "src/*.c", "--exclude=**/gen/*"},
       {"a.c", "build/x.c", "src/.cache/e.c", "vendor/v.c"}},
      {{"-r=9", "*.c", "--exclude-dir=src", "--exclude-dir", "vendor"}, {"a.c", "build/x.c"}},
      {{"-r=9", "*.c", "--exclude-dir=src/gen"}, {"a.c", "build/x.c", "src/c.c", "src/.cache/e.c", "vendor/v.c"}},
      {{"-r=9", "*", "--no-hidden", "--exclude-dir=src", "--exclude-dir=vendor"},
       {"a.c", "b.o", "list.txt", "notes.md", "build/x.c", "build/y.o"}},
      {{"-r=9", "*", "--gitignore"},
       {".env", ".gitignore", "a.c", "b.o", "list.txt", "src/.gitignore", "src/c.c", "src/.cache/e.c", "vendor/v.c"}},
      {{"-r=9", "*.c", "--gitignore", "--no-hidden", "--exclude-dir=vendor"}, {"a.c", "src/c.c"}},
      {{"-r=9", "*.c", "--gitignore", "--exclude=c.c"}, {"a.c", "src/.cache/e.c", "vendor/v.c"}},
      {{"b.o", "--files-from=list.txt"}, {"b.o", "vendor/v.c", "a.c"}},      // found files first, then the list
      {{"--files-from", "list.txt", "--exclude=*"}, {"vendor/v.c", "a.c"}},  // listed names are not filtered
      {{"--files-from=list.txt", "-r=0", "--", "--exclude=x"}, {"vendor/v.c", "a.c"}},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    EXPECT_EQ(r.ExitCode, 0) << Trace(r);
    EXPECT_EQ(Counted(r.Out, tree.Root()), row.Expected) << Trace(r);
    EXPECT_EQ(r.Err, "") << Trace(r);
  }
  // With -s only the summary: the same files, counted.
  const TRunResult silent = RunNolvex({"-s", "-r=9", "*.c", "--gitignore"}, tree.Root());
  EXPECT_NE(silent.Out.find("\nProcessed files: 4\n"), std::string::npos) << Trace(silent);
  // Everything excluded: nothing found.
  const TRunResult none = RunNolvex({"-r=9", "*.c", "--exclude=*"}, tree.Root());
  EXPECT_EQ(none.Out, "No files found\n") << Trace(none);
  EXPECT_EQ(none.ExitCode, 0);
}

// What --no-vendored and --no-generated leave out: the vendored lists, the attributes of
// every .gitattributes from the work tree's root down and of .git/info/attributes (a path
// marked -linguist-vendored kept, even inside a vendored directory), and generated headers.
TEST(TNolvexSelectionTest, VendoredAndGeneratedFilesLeftOut) {
  E2E::TTempTree tree;
  tree.Repository("r");
  tree.File("r/.git/info/attributes", "info.c linguist-generated\n");
  tree.File("r/.gitattributes",
            "stubs/** linguist-vendored\nvendor/keep/** -linguist-vendored\n"
            "dumps/** linguist-generated\nlib/*.js linguist-vendored=false\n");
  tree.File("r/sub/.gitattributes", "*.c -linguist-generated\nown.c linguist-vendored\n");
  for (const char* file :
       {"r/a.c", "r/info.c", "r/node_modules/p/i.js", "r/x/node_modules/q.js", "r/vendor/v.c", "r/vendor/keep/k.c",
        "r/third_party/t.c", "r/src/app.min.js", "r/lib/b.min.js", "r/stubs/s.c", "r/dumps/d.txt", "r/sub/own.c",
        "r/sub/dumps.c", "r/deps/d.c", "r/src/deps/d.c"})
    tree.File(file, "1\n");
  tree.File("r/src/gen.go", "// Code generated by a tool. DO NOT EDIT.\npackage x\n");
  tree.File("r/src/late.go", "package x\n\n\n\n\n\n\n\n\n\n// Code generated by a tool. DO NOT EDIT.\n");
  struct TRow {
    std::vector<std::string> Args;
    TNames Expected;
  };
  const TRow rows[] = {
      {{"-r=9", "r/*.c", "r/*.js", "r/*.go", "r/*.txt", "--no-vendored"},
       {"r/a.c", "r/info.c", "r/dumps/d.txt", "r/lib/b.min.js", "r/src/deps/d.c", "r/src/gen.go", "r/src/late.go",
        "r/sub/dumps.c", "r/vendor/keep/k.c"}},
      {{"-r=9", "r/*.c", "r/*.js", "r/*.go", "r/*.txt", "--no-generated", "--exclude-dir=node_modules"},
       {"r/a.c", "r/deps/d.c", "r/lib/b.min.js", "r/src/app.min.js", "r/src/deps/d.c", "r/src/late.go", "r/stubs/s.c",
        "r/sub/dumps.c", "r/sub/own.c", "r/third_party/t.c", "r/vendor/v.c", "r/vendor/keep/k.c"}},
      {{"-r=9", "r/*.c", "r/*.js", "r/*.go", "r/*.txt", "--no-generated", "--no-vendored"},
       {"r/a.c", "r/lib/b.min.js", "r/src/deps/d.c", "r/src/late.go", "r/sub/dumps.c", "r/vendor/keep/k.c"}},
      // Started inside the tree: the root's rules and the vendored directory above still hold.
      {{"-r=9", "r/vendor/*.c", "--no-vendored"}, {"r/vendor/keep/k.c"}},
      {{"-r=9", "r/sub/*", "--no-vendored", "--no-generated"}, {"r/sub/dumps.c"}},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    TNames counted = Counted(r.Out, tree.Root());
    std::sort(counted.begin(), counted.end());
    TNames expected = row.Expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counted, expected) << Trace(r, &tree);
    EXPECT_EQ(r.ExitCode, 0) << Trace(r);
  }
}

TEST(TNolvexSelectionTest, FileListsFromFilesAndStandardInput) {
  E2E::TTempTree tree;
  tree.File("a.c", "1\n");
  tree.File("b c.c", "1\n2\n");
  tree.File("empty.txt", "");
  tree.File("nul.lst", std::string("a.c\0\0b c.c\0", 12));
  tree.File("bad.lst", "a.c\n\nnope.c\n");
  tree.File("dir.lst", std::string("a.c\0.\0", 6));
  const std::string nolvex = E2E::NolvexShellCommand();
  EXPECT_EQ(Counted(Pipeline(tree.Root(), "printf 'b c.c\\r\\na.c' | " + nolvex + " --files-from=-"), tree.Root()),
            (TNames{"b c.c", "a.c"}));
  EXPECT_EQ(Counted(Pipeline(tree.Root(), nolvex + " --files0-from=- < nul.lst"), tree.Root()),
            (TNames{"a.c", "b c.c"}));
  EXPECT_EQ(Counted(RunNolvex({"--files0-from=nul.lst"}, tree.Root()).Out, tree.Root()), (TNames{"a.c", "b c.c"}));
  struct TRow {
    std::vector<std::string> Args;
    std::string Out;
    int ExitCode;
  };
  const TRow rows[] = {
      {{"--files-from=empty.txt"}, "No files found\n", 0},
      {{"--files-from=bad.lst"},
       "TFileListError: Not an existing regular file: \"nope.c\" (line 3 of \"bad.lst\")\n",
       1},
      {{"--files0-from=dir.lst"}, "TFileListError: Not an existing regular file: \".\" (entry 2 of \"dir.lst\")\n", 1},
      {{"a.c", "--files-from=missing.lst"},
       "TFileListError: Unable to read the file list \"missing.lst\": No such file or directory\n",
       1},
      {{"--files-from=."}, "TFileListError: Unable to read the file list \".\": Is a directory\n", 1},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    EXPECT_EQ(r.Out, row.Out) << Trace(r);
    EXPECT_EQ(r.ExitCode, row.ExitCode) << Trace(r);
  }
}

// What an entry of a list can be: a file, a link (skipped, as the walk skips links), a name
// with a CR of its own, a line holding a NUL (an error naming its line), an endless list.
TEST(TNolvexSelectionTest, ListEntryTable) {
  using namespace std::string_literals;
  E2E::TTempTree tree;
  tree.File("a.c", "1\n");
  tree.File("cr\r", "1\n2\n");
  tree.Dir("dir");
  tree.Link("file.link", "a.c");
  tree.Link("dir.link", "dir");
  tree.Link("dangling.link", "nowhere");
  tree.File("links.lst", "a.c\0file.link\0dir.link\0dangling.link\0"s);
  tree.File("nul.lst", "a.c\nb\0c.c\ncr\r"s);
  tree.File("cr.lst", "a.c\r\ncr\r");  // CR LF ends a line; the last CR, with no LF, is the name's
  struct TRow {
    std::vector<std::string> Args;
    TNames Counted;
    std::string Err;     // standard error (--keep-going)
    std::string Failed;  // standard output's error line when the run ends with one
    int ExitCode;
  };
  const std::string nulLine = "TFileListError: Not a file name: line 2 of \"nul.lst\" holds a NUL byte\n";
  const TRow rows[] = {
      {{"--files0-from=links.lst"}, {"a.c"}, "", "", 0},
      {{"-k", "--files0-from", "links.lst"}, {"a.c"}, "", "", 0},  // a link is no error, and never its target
      {{"--files-from=nul.lst"}, {}, "", nulLine, 1},
      {{"-k", "--files-from=nul.lst"}, {"a.c", "cr\r"}, nulLine, "", 1},
      {{"--files-from", "cr.lst"}, {"a.c", "cr\r"}, "", "", 0},
      // Endless NUL bytes: the first line holds one, reported at once.
      {{"--files-from=/dev/full"},
       {},
       "",
       "TFileListError: Not a file name: line 1 of \"/dev/full\" holds a NUL byte\n",
       1},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    SCOPED_TRACE(Trace(r, &tree));
    EXPECT_EQ(r.ExitCode, row.ExitCode);
    EXPECT_EQ(r.Err, row.Err);
    if (row.Failed.empty()) {
      EXPECT_EQ(Counted(r.Out, tree.Root()), row.Counted);
    } else {
      EXPECT_EQ(r.Out, row.Failed);
    }
  }
  // "-" as a value of its own.
  const std::string nolvex = E2E::NolvexShellCommand();
  EXPECT_EQ(Counted(Pipeline(tree.Root(), "printf 'a.c' | " + nolvex + " --files-from -"), tree.Root()), TNames{"a.c"});
  EXPECT_EQ(Counted(Pipeline(tree.Root(), nolvex + " --files0-from - < links.lst"), tree.Root()), TNames{"a.c"});
}

// The idiom of git users: what git tracks, links included, counts exactly its regular files.
TEST(TNolvexSelectionTest, GitListedFilesWithTrackedLinks) {
  E2E::TTempTree tree;
  std::string out = Pipeline(tree.Root(), "git --version 2>/dev/null");
  if (out.empty()) GTEST_SKIP() << "git is not installed";
  tree.File("src/a.c", "1\n");
  tree.File("b.txt", "1\n2\n");
  tree.Link("to-file", "src/a.c");
  tree.Link("to-dir", "src");
  tree.Link("dangling", "gone.c");
  const std::string git = "HOME=/nonexistent GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git ";
  Pipeline(tree.Root(), git + "init -q && " + git + "add -A");
  ASSERT_EQ(Pipeline(tree.Root(), git + "ls-files | wc -l"), "5\n") << "git add failed";
  const std::string nolvex = E2E::NolvexShellCommand();
  for (const std::string options : {"", " -k"}) {
    const std::string run =
        Pipeline(tree.Root(), git + "ls-files -z | " + nolvex + options + " --files0-from=- ; echo \"exit $?\"");
    EXPECT_EQ(Counted(run, tree.Root()), (TNames{"b.txt", "src/a.c"})) << run;
    EXPECT_TRUE(run.ends_with("\nexit 0\n")) << run;
    EXPECT_NE(run.find("\nAll lines: 3\n"), std::string::npos) << run;  // no link's target counted
  }
}

TEST(TNolvexSelectionTest, UnreadableIgnoreFileIsSkippedWithAWarning) {
  E2E::TTempTree tree;
  tree.File("a.o", "1\n");
  tree.File("sub/b.o", "1\n");
  const fs::path locked = tree.File("sub/.gitignore", "*.o\n");
  ::chmod(tree.Root().c_str(), 0755);
  ::chmod((tree.RootPath() / "sub").c_str(), 0755);
  ::chmod(locked.c_str(), 0);
  E2E::TRunOptions unprivileged;
  unprivileged.Unprivileged = true;
  const TRunResult r = RunNolvex({"-r=9", "*.o", "--gitignore"}, tree.Root(), unprivileged);
  EXPECT_EQ(Counted(r.Out, tree.Root()), (TNames{"a.o", "sub/b.o"})) << Trace(r);
  EXPECT_EQ(r.Err, "nolvex: warning: cannot read \"" + locked.string() + "\": Permission denied\n") << Trace(r);
  EXPECT_EQ(r.ExitCode, 0) << Trace(r);
}

TEST(TNolvexExtensionTest, HelpAllIsTheHelpScreenThenTheExtensionOptions) {
  E2E::TTempTree tree;
  const TRunResult help = RunNolvex({"-h"}, tree.Root());
  const TRunResult all = RunNolvex({"--help-all"}, tree.Root());
  ASSERT_EQ(all.ExitCode, 0) << Trace(all);
  ASSERT_TRUE(all.Out.starts_with(help.Out)) << Trace(all);
  const std::string rest = all.Out.substr(help.Out.size());
  EXPECT_TRUE(rest.starts_with("\nSelection:\n      --exclude=MASK       Skip found files")) << rest;
  for (const char* name : {"--exclude-dir=MASK", "--no-hidden", "--gitignore", "--files-from=F", "--files0-from=F",
                           "--include-lang=NAME", "--exclude-lang=NAME"}) {
    EXPECT_NE(rest.find("\n      " + std::string(name) + " "), std::string::npos) << name << "\n" << rest;
  }
  // Every heading's rows have their long names in one column, as the help screen's Info
  // block has ("  -h, --help", "      --github"), whether the block has short names or not.
  std::size_t rows = 0;
  for (std::size_t start = 0, end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = rest.substr(start, end - start);
    const std::size_t text = line.find_first_not_of(' ');
    if (text == 0 || text == std::string::npos || line[text] != '-') continue;  // no option row
    ++rows;
    EXPECT_EQ(line.find("--"), 6U) << line;
  }
  EXPECT_GT(rows, 0U) << rest;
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
      {{"a", "--files-from"}, "files-from - Option requires value  (Position: 2)"},
      {{"-r", "--exclude"}, "exclude - Option requires value  (Position: 2)"},
      {{"--gitignore=yes", "a"}, "gitignore - Option does not accept value  (Position: 1)"},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree.Root());
    EXPECT_EQ(r.ExitCode, 2) << Trace(r);
    EXPECT_EQ(r.Out, row.FirstLine + "\n" + tail) << Trace(r);
  }
}

}  // namespace
