// End-to-end on Windows: the real nolvex.exe on small trees, started with CreateProcessW on
// pipes; whole outputs compared byte for byte (CR LF line ends, "\" in paths). The runs it
// shares with the other platforms are rows of test_e2e_mirrored.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/WinSupport.h"
#include "tests/e2e/Win32Runner.h"
#include "tests/platform/win32_test_support.h"
#include "tests/support/HelpTexts.h"

using E2E::Crlf;
using E2E::MaskElapsed;
using E2E::RunNolvex;
using E2E::Trace;
using E2E::TRunResult;
using E2E::TTempTree;
using TestSupport::FileBlock;

namespace {

// The expected texts are written with "\n" and compared after Crlf: a lone LF or a doubled
// CR in the output fails the comparison. The summary's command line is the one the child was
// given: Windows (and Wine, for a child started by a Windows process) hands it over unchanged.
std::string Summary(const TRunResult& r, int files, const std::string& size, const std::string& lines,
                    const std::string& blank, const std::string& notBlank) {
  return TestSupport::Summary(E2E::SummaryCommandLine(r, ""), files, size, lines, blank, notBlank);
}

// A file another process holds open for writing cannot be opened for counting (read sharing
// only): the run stops at that file with the open error, after the files before it and
// without a summary.
TEST(TNolvexWin32RunTest, FileHeldOpenForWritingEndsTheRun) {
  TTempTree tree;
  const std::string a = tree.File("a.txt", "1\n");
  const std::string b = tree.File("b.txt", "x\n");
  tree.File("c.txt", "y\n");
  const Platform::Win32::THandle writer(::CreateFileW(E2E::ToWide(b).c_str(), GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer.Valid()) << "CreateFileW failed: " << ::GetLastError();

  const TRunResult r = RunNolvex({"*.txt", "-r=0"}, tree.Root());
  SCOPED_TRACE(Trace(r, &tree));
  const std::string reason = Platform::Win32::ErrorText(ERROR_SHARING_VIOLATION);
  EXPECT_EQ(r.Out, Crlf("Files: 3\n" + FileBlock(1, 3, a, " 2 bytes", 1, 0, 1) + "Processing file 2 / 3: " + b +
                        "\nTFileOpenError: Unable to open file \"" + b + "\": " + reason + "\n"));
  EXPECT_EQ(r.ExitCode, 1);
}

// Standard output that refuses writes (a handle opened for reading only) ends the run with
// one message on standard error, in the platform's line end, and exit 1.
TEST(TNolvexWin32RunTest, FailingStandardOutputIsAnErrorOnStandardError) {
  TTempTree tree;
  tree.File("a.txt", "1\n");
  const std::string sink = tree.File("sink.out", "");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const Platform::Win32::THandle readOnly(::CreateFileW(E2E::ToWide(sink).c_str(), GENERIC_READ,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(readOnly.Valid()) << "CreateFileW failed: " << ::GetLastError();

  const TRunResult r = RunNolvex({"a.txt", "-r=0"}, tree.Root(), readOnly.Get());
  SCOPED_TRACE(Trace(r, &tree));
  EXPECT_EQ(r.Err, "nolvex: write error: " + Platform::Win32::ErrorText(ERROR_ACCESS_DENIED) + "\r\n");
  EXPECT_EQ(r.ExitCode, 1);
}

// A reader that has gone, whichever way the pipe says so, ends the run quietly with 1, as a
// broken pipe does on Linux.
TEST(TNolvexWin32RunTest, BrokenPipesEndQuietly) {
  TTempTree tree;
  tree.File("a.txt", "1\n");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
  const Platform::Win32::THandle closedWrite(write);
  ::CloseHandle(read);  // nobody will ever read
  Platform::Win32::THandle server, client;
  const HANDLE disconnected = Win32Test::DisconnectedPipeClient(server, client);
  ASSERT_NE(disconnected, nullptr);
  for (const HANDLE out : {closedWrite.Get(), disconnected}) {
    const TRunResult r = RunNolvex({"a.txt", "-r=0"}, tree.Root(), out);
    SCOPED_TRACE(Trace(r, &tree));
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.ExitCode, 1);
  }
}

// Directories and the files of one directory come in the OS's name order, case ignored
// ("alpha" before "Beta"), whatever order the file system lists them in; a letter with a mark
// sorts beside its base letter ("\u00E4x" between "alpha" and "Beta", "\u00E4b.txt" between
// "a.txt" and "B.txt", where code point order would put both after "z").
TEST(TNolvexWin32RunTest, DirectoriesAndFilesComeInNameOrder) {
  TTempTree tree;
  const char* files[] = {"Beta/f.txt",
                         "zeta.txt",
                         "alpha/f.txt",
                         "B.txt",
                         "\xC3\xA4x/f.txt",
                         "a.txt",
                         "alpha/Z.txt",
                         "alpha/sub/f.txt",
                         "alpha/y.txt",
                         ("\xC3\xA4"
                          "b.txt")};
  for (const char* f : files) tree.File(f, "1\n");
  const std::string root = tree.Root();
  const char* expected[] = {"a.txt",
                            ("\xC3\xA4"
                             "b.txt"),
                            "B.txt",
                            "zeta.txt",
                            "alpha\\f.txt",
                            "alpha\\y.txt",
                            "alpha\\Z.txt",
                            "alpha\\sub\\f.txt",
                            "\xC3\xA4x\\f.txt",
                            "Beta\\f.txt"};
  const TRunResult r = RunNolvex({"*.txt"}, root);
  SCOPED_TRACE(Trace(r, &tree));
  std::string blocks = "Files: 10\n";
  int index = 0;
  for (const char* name : expected) blocks += FileBlock(++index, 10, root + "\\" + name, " 2 bytes", 1, 0, 1);
  EXPECT_EQ(MaskElapsed(r.Out), Crlf(blocks + Summary(r, 10, "20 bytes", "10", "0", "10")));
  EXPECT_EQ(r.ExitCode, 0);
}

// The selection options on Windows: "\\" in path masks, the hidden attribute, CR LF lists.
TEST(TNolvexWin32RunTest, SelectionOptions) {
  TTempTree tree;
  for (const char* f : {"a.c", "b.o", "src/c.c", "src/gen/d.c", "build/e.c", "marked.c"}) tree.File(f, "1\n");
  tree.Repository("");
  tree.File(".gitignore", "build/\r\n*.o\r\n");
  tree.File("list.txt", "src\\c.c\r\na.c\r\n");
  ::SetFileAttributesW(E2E::ToWide(tree.Root() + "\\marked.c").c_str(), FILE_ATTRIBUTE_HIDDEN);
  const std::string root = tree.Root();
  struct TRow {
    std::vector<std::string> Args;
    std::vector<std::string> Expected;  // below root, in order; "=name": shown as listed
  };
  const TRow rows[] = {
      {{"*.c", "--exclude=src\\gen\\*", "--exclude-dir", "build"}, {"a.c", "marked.c", "src\\c.c"}},
      {{"*.c", "--no-hidden", "--exclude-dir=src/gen"}, {"a.c", "build\\e.c", "src\\c.c"}},
      {{"*", "--gitignore", "--exclude=*.txt"}, {".gitignore", "a.c", "marked.c", "src\\c.c", "src\\gen\\d.c"}},
      {{"b.o", "--files-from=list.txt"}, {"b.o", "=src\\c.c", "=a.c"}},
  };
  for (const TRow& row : rows) {
    const TRunResult r = RunNolvex(row.Args, root);
    std::string expected;
    for (const std::string& name : row.Expected) {
      expected += (name.starts_with("=") ? name.substr(1) : root + "\\" + name) + "\n";
    }
    std::string counted;
    for (std::size_t pos = 0; (pos = r.Out.find("Processing file ", pos)) != std::string::npos;) {
      const std::size_t colon = r.Out.find(": ", pos);
      const std::size_t end = r.Out.find("\r\n", colon);
      counted += r.Out.substr(colon + 2, end - colon - 2) + "\n";
      pos = end;
    }
    EXPECT_EQ(counted, expected) << Trace(r, &tree);
    EXPECT_EQ(r.ExitCode, 0) << Trace(r, &tree);
  }
}

// --rev reads the repository through git: where git cannot be started (Wine has none) the
// run says so in one line and ends with exit code 1; where git runs, this repository has
// no commit yet and the revision is unknown. Never a count.
TEST(TNolvexWin32RunTest, RevisionWithoutGitSaysWhyInOneLine) {
  TTempTree tree;
  tree.File("a.c", "1\n");
  tree.File(".git/HEAD", "ref: refs/heads/main\n");
  tree.Dir(".git/objects");
  tree.Dir(".git/refs");
  const TRunResult r = RunNolvex({"--rev=HEAD", "-s", "*.c"}, tree.Root());
  const bool noGit = r.Out.starts_with("TRevisionError: git was not found (it is needed to read a repository): ");
  const bool noCommit = r.Out == "TRevisionError: Unknown revision \"HEAD\"\r\n";
  EXPECT_TRUE(noGit || noCommit) << Trace(r, &tree);
  EXPECT_EQ(r.Out.find("\r\n"), r.Out.size() - 2) << Trace(r, &tree);  // one line
  EXPECT_EQ(r.ExitCode, 1) << Trace(r, &tree);
}

}  // namespace
