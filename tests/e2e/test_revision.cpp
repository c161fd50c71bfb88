// End-to-end: --rev counts the files of a git revision from the repository. Every file's
// counts and language equal those of a checkout of the same revision counted on disk with
// the same options (json, file by file, the order included), the work tree is left as it
// was, and each failure ends the run with one line naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/Runner.h"
#include "tests/gitrepo/GitTestSupport.h"

namespace {

using E2E::RunNolvex;
using E2E::TRunResult;
using GitTest::Git;

// A repository of two commits whose work tree differs from both:
//   HEAD~1: old/gone.c, src/a.c (another version), the rest as below but no bin.dat
//   HEAD:   src/a.c, src/b.py, src/sub/c.h, src/sub/.hid.c, .hidden/x.c, build/gen.c,
//           crlf.txt (CR LF), nofinal.txt (no last line end), bin.dat (NUL bytes), run
//           (a shell script known by its first line), Makefile, empty, utf16.txt (BOM),
//           link (a symbolic link), mod (a submodule: a gitlink), .gitignore (build/)
//   work tree: src/a.c edited, src/new.c untracked, crlf.txt removed
class TRevisionTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!GitTest::GitAvailable()) GTEST_SKIP() << "git cannot be started here";
    work_ = tree_.Dir("w");
    Git(work_, "init -q");
    tree_.File("w/old/gone.c", "int gone;\n");
    tree_.File("w/src/a.c", "int a;\n");
    tree_.File("w/.gitignore", "build/\n");
    Commit();
    tree_.Remove("w/old/gone.c");
    tree_.File("w/src/a.c", "/* a */\nint a;\n\n  \nint b; // b\n");
    tree_.File("w/src/b.py", "\"\"\"doc\"\"\"\nx = 1\n# c\n");
    tree_.File("w/src/sub/c.h", "#pragma once\n// h\n");
    tree_.File("w/src/sub/.hid.c", "int h;\n");
    tree_.File("w/.hidden/x.c", "int x;\n");
    tree_.File("w/build/gen.c", "int g;\n");
    tree_.File("w/crlf.txt", "one\r\n\r\ntwo\r\nthree");
    tree_.File("w/nofinal.txt", "a\nb");
    tree_.File("w/bin.dat", std::string("\x7f"
                                        "ELF\0\0\n\0x\n",
                                        11));
    tree_.File("w/run", "#!/bin/sh\n# say\necho hi\n");
    tree_.File("w/Makefile", "all:\n\t@echo # not a comment\n# comment\n");
    tree_.File("w/empty", "");
    tree_.File("w/utf16.txt", std::string("\xff\xfe"
                                          "a\0\n\0\n\0b\0",
                                          10));
    tree_.Link("w/link", "src/a.c");
    Git(work_, "add -f build/gen.c");
    const std::string commit = Git(work_, "rev-parse HEAD");
    Git(work_, "update-index --add --cacheinfo 160000," + commit.substr(0, 40) + ",mod");
    Commit();
    tree_.File("w/src/a.c", "changed in the work tree\n");
    tree_.File("w/src/new.c", "int n;\n");
    tree_.Remove("w/crlf.txt");
  }

  void Commit() {
    Git(work_, "add -A");
    Git(work_, "commit -q -m c");
  }

  // A checkout of revision in a directory of its own, as git writes it.
  std::string Checkout(const std::string& revision) {
    const std::string dir = tree_.Dir("checkout-" + std::to_string(checkouts_++));
    Git(work_, "archive --format=tar " + GitTest::Quote(revision) + " | tar -x -C " + GitTest::Quote(dir));
    return dir;
  }

  E2E::TTempTree tree_;
  std::string work_;
  int checkouts_ = 0;
};

// The json of a run with the varying parts masked: the elapsed time, and each name (the
// path below the mask's directory stays, and so does the order).
std::string Comparable(const std::string& out) {
  const std::string noTime = std::regex_replace(out, std::regex("\"elapsed_ms\":[0-9]+"), "\"elapsed_ms\":0");
  return std::regex_replace(noTime, std::regex("\"name\":\"[^\"]*\""), "\"name\":\"\"");
}

// Names from the json of a run, in order.
std::vector<std::string> Names(const std::string& out) {
  std::vector<std::string> names;
  const std::regex name("\"name\":\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  return names;
}

TEST_F(TRevisionTest, CountsEveryFileAsACheckoutOfTheRevisionIsCounted) {
  const std::string status = Git(work_, "status --porcelain");
  // Masks and selection options, each run on the revision and on its checkout.
  const std::vector<std::vector<std::string>> selections = {
      {"*"},
      {"-r=0", "*"},
      {"src/*"},
      {"src/*.c", "*.py"},
      {"-r=1", "*.c"},
      {"--no-hidden", "*"},
      {"--exclude=*.py", "--exclude=sub/*.h", "src/*"},
      {"--exclude-dir=sub", "--exclude-dir=.hidden", "*"},
      {"--gitignore", "*.c"},  // tracked files are never ignored: as the checkout without it
      {"old/*"},               // a directory the work tree no longer has
      // Languages by name, and by the first line where the name gives none (run, empty).
      {"--include-lang=shell", "--include-lang=makefile", "*"},
      {"--exclude-lang=c", "--exclude-lang=other", "*"},
      // --lang-map before the name and the first line; a rule's path is the one below the
      // mask's directory; a mapped file with a NUL stays Binary, which no language keeps.
      {"--lang-map=run=python", "--lang-map=src/sub/*.h=python", "--lang-map=Makefile=c", "*"},
      {"--lang-map=sub/*.h=python", "--lang-map=src/*.c=python", "src/*"},
      {"--lang-map=*.dat=c", "--lang-map=run=c", "--include-lang=c", "*"},
      {"--lang-map=*.dat=c", "--exclude-lang=c", "*"},
  };
  for (const std::string revision : {"HEAD", "HEAD~1"}) {
    const std::string checkout = Checkout(revision);
    for (const std::vector<std::string>& selection : selections) {
      for (const bool languages : {false, true}) {
        std::vector<std::string> args = selection;
        args.push_back("--format=json");
        if (languages) args.push_back("-l");
        std::vector<std::string> diskArgs = args;
        std::erase(diskArgs, "--gitignore");  // the checkout is no work tree: its .gitignore would apply
        const TRunResult disk = RunNolvex(diskArgs, checkout);
        args.push_back("--rev=" + revision);
        const TRunResult rev = RunNolvex(args, work_);
        SCOPED_TRACE(E2E::Trace(rev, &tree_) + "\non the checkout:\n" + E2E::Trace(disk));
        EXPECT_EQ(rev.ExitCode, 0);
        EXPECT_EQ(Comparable(rev.Out), Comparable(disk.Out));
        EXPECT_EQ(rev.Err, "");
        // Each name is REV:path, the path below the work tree's root.
        for (const std::string& name : Names(rev.Out)) EXPECT_TRUE(name.starts_with(revision + ":")) << name;
      }
    }
  }
  EXPECT_EQ(Git(work_, "status --porcelain"), status);  // the work tree untouched
}

TEST_F(TRevisionTest, AnnotatesEachBlobsLinesAsTheCheckoutsFile) {
  for (const std::string revision : {"HEAD", "HEAD~1"}) {
    const std::string checkout = Checkout(revision);
    for (const std::string form : {"text", "json", "csv"}) {
      const std::vector<std::string> args = {"--annotate", "-l", "--lang-map=*.dat=c", "--format=" + form, "*"};
      TRunResult disk = RunNolvex(args, checkout);
      std::vector<std::string> revArgs = args;
      revArgs.push_back("--rev=" + revision);
      const TRunResult rev = RunNolvex(revArgs, work_);
      SCOPED_TRACE(E2E::Trace(rev, &tree_) + "\non the checkout:\n" + E2E::Trace(disk));
      EXPECT_EQ(rev.ExitCode, 0);
      EXPECT_EQ(rev.Err, "");
      // The same lines, each named REV:path where the checkout names its file.
      std::string expected = disk.Out;
      for (std::size_t at = 0; (at = expected.find(checkout + "/", at)) != std::string::npos;) {
        expected.replace(at, checkout.size() + 1, revision + ":");
        at += revision.size() + 1;
      }
      const std::regex commandLine("Command line: [^\n]*\n");
      EXPECT_EQ(std::regex_replace(Comparable(E2E::MaskElapsed(rev.Out)), commandLine, ""),
                std::regex_replace(Comparable(E2E::MaskElapsed(expected)), commandLine, ""));
      EXPECT_NE(rev.Out.find(revision + ":src/a.c"), std::string::npos);
    }
  }
}

TEST_F(TRevisionTest, NamesEachFileByTheRevisionAndItsPathInEveryForm) {
  const std::string sub = work_ + "/src";
  const TRunResult text = RunNolvex({"--rev=HEAD", "-l", "*.py", "-r=0"}, sub);
  EXPECT_EQ(E2E::MaskElapsed(text.Out),
            "Files: 1\n"
            "Processing file 1 / 1: HEAD:src/b.py\nFile size: 20 bytes\nLines: 3\nBlank lines: 0\n"
            "Not blank lines: 3\nLanguage: Python\nCode lines: 1\nComment lines: 2\nBlank lines (white space): 0\n\n"
            "Command line: " +
                E2E::NolvexPath() +
                " --rev=HEAD -l '*.py' -r=0\n"
                "Processed files: 1\nTotal size: 20 bytes\nElapsed time: <time>\nAll lines: 3\nAll blank lines: 0\n"
                "All not blank lines: 3 \n"
                "Language         Files      Lines       Code   Comments     Blanks\n"
                "Python               1          3          1          2          0\n"
                "Total                1          3          1          2          0\n")
      << E2E::Trace(text);
  const TRunResult json = RunNolvex({"--rev=HEAD~1", "--format=json", "*.c"}, sub);
  EXPECT_EQ(Comparable(json.Out),
            "{\"type\":\"begin\",\"version\":1,\"files\":1}\n"
            "{\"type\":\"file\",\"index\":1,\"name\":\"\",\"path\":\"a.c\",\"size\":7,\"lines\":1,\"blank_lines\":0,"
            "\"not_blank_lines\":1}\n"
            "{\"type\":\"summary\",\"files\":1,\"size\":7,\"lines\":1,\"blank_lines\":0,\"not_blank_lines\":1,"
            "\"elapsed_ms\":0,\"errors\":0}\n")
      << E2E::Trace(json);
  EXPECT_EQ(Names(json.Out), std::vector<std::string>{"HEAD~1:src/a.c"});
  const TRunResult csv = RunNolvex({"--rev=HEAD", "--format=csv", "sub/*", "-r=0"}, sub);
  EXPECT_EQ(csv.Out,
            "name,size,lines,blank_lines,not_blank_lines,path\r\n"
            "HEAD:src/sub/.hid.c,7,1,0,1,.hid.c\r\nHEAD:src/sub/c.h,18,2,0,2,c.h\r\n")
      << E2E::Trace(csv);
}

struct TErrorRow {
  std::vector<std::string> Args;
  std::string Cwd;  // below the test's tree; "w" is the work tree
  std::string Out;  // the whole standard output; "%T%" stands for the tree's path
  int ExitCode;
};

TEST_F(TRevisionTest, EachFailureEndsTheRunWithOneLineNamingIt) {
  tree_.Dir("outside");
  const TErrorRow rows[] = {
      {{"--rev=HEAD", "*"}, "outside", "TRevisionError: \"%T%/outside\" is not in a git work tree\n", 1},
      {{"--rev=nope", "*"}, "w", "TRevisionError: Unknown revision \"nope\"\n", 1},
      {{"--rev=HEAD~9", "-s", "*"}, "w", "TRevisionError: Unknown revision \"HEAD~9\"\n", 1},
      // A revision that looks like an option is still a revision, never an option of git's.
      {{"--rev", "--output=x", "*"}, "w", "TRevisionError: Unknown revision \"--output=x\"\n", 1},
      {{"--rev=HEAD", "*", "../outside/*"},
       "w",
       "TRevisionError: The directory of the mask \"../outside/*\" is outside the work tree \"%T%/w\"\n",
       1},
      {{"--rev=HEAD", "--format=json", "*"},
       "outside",
       "{\"type\":\"error\",\"name\":\"\",\"path\":\"\",\"kind\":\"TRevisionError\",\"message\":\"\\\"%T%/outside\\\" "
       "is not in a git work tree\"}\n",
       1},
  };
  for (const TErrorRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, tree_.Path(row.Cwd));
    SCOPED_TRACE(E2E::Trace(r, &tree_));
    std::string expected = row.Out;
    for (std::size_t at; (at = expected.find("%T%")) != std::string::npos;) expected.replace(at, 3, tree_.Root());
    EXPECT_EQ(r.Out, expected);
    EXPECT_EQ(r.ExitCode, row.ExitCode);
  }
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("w/x")));  // git wrote no file named by the revision
}

TEST_F(TRevisionTest, WithoutGitTheRunSaysSoAndEndsWithExitCode1) {
  // PATH without git: the shell starts nolvex by its full path.
  const std::string command = "cd " + GitTest::Quote(work_) + " && PATH=/nonexistent " + E2E::NolvexShellCommand() +
                              " --rev=HEAD -s '*'; echo \"exit $?\"";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  // Under an emulator (qemu-user) a spawn's failed exec shows as git's exit code 127: still
  // one error line naming git, and exit code 1.
  const bool emulated = !std::string_view(NOLVEX_EXE_LAUNCHER).empty();
  EXPECT_TRUE(std::regex_match(out, std::regex(emulated ? "TRevisionError: git [^\n]+\nexit 1\n"
                                                        : "TRevisionError: git was not found \\(it is needed to read a "
                                                          "repository\\): [^\n]+\nexit 1\n")))
      << out;
}

TEST_F(TRevisionTest, RejectsTheListsOfFilesOnDisk) {
  for (const std::string other : {"--files-from=l", "--files0-from=l"}) {
    const TRunResult r = RunNolvex({"--rev=HEAD", other, "*"}, work_);
    SCOPED_TRACE(E2E::Trace(r));
    EXPECT_EQ(r.Out, "--rev does not combine with --files-from or --files0-from.\n");
    EXPECT_EQ(r.ExitCode, 2);
  }
}

}  // namespace
