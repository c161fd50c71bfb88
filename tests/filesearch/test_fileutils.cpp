/*
 * Checks how paths are split, joined and made absolute, and how files are classified and sized.
 * The text tests run tables of cases through POSIX or Windows rules passed as an argument, so they
 * need no files. Tests that depend on a current directory, or on a file that refuses to open,
 * install a fake file system and change its fields between calls, so the order of their statements
 * matters. The remaining tests look at a real temporary tree of files, links and a fifo that the
 * fixture builds before each test.
 */
#include "filesearch/Brix.FileUtils.h"

#include <gtest/gtest.h>

#include "tests/filesearch/FsTestSupport.h"
#include "tests/support/FileSystemDouble.h"

namespace {

using Brix::PosixPathRules;
using Brix::WindowsPathRules;
using FsTest::TTempTree;
using TestSupport::TFakeFileSystem;
using TestSupport::TInstalledFileSystem;

// PathPart keeps the closing delimiter that Dir drops, unless Dir is a root that needs it: "/x"
// has "/" for both. WithoutExt keeps the directory, so "/usr/x.tar.gz" gives "/usr/x.tar".
struct TPartsCase {
  const char* Text;
  const char* Name;
  const char* Dir;
  const char* PathPart;
  const char* Ext;
  const char* WithoutExt;
};

void CheckParts(const TPartsCase& c, const Brix::TPathRules& rules) {
  SCOPED_TRACE(std::string("text '") + c.Text + "'");
  EXPECT_EQ(Brix::GetNamePart(c.Text, rules), c.Name);
  EXPECT_EQ(Brix::GetDirPart(c.Text, rules), c.Dir);
  EXPECT_EQ(Brix::GetPathPart(c.Text, rules), c.PathPart);
  EXPECT_EQ(Brix::GetExtension(c.Text, rules), c.Ext);
  EXPECT_EQ(Brix::GetNameWithoutExtension(c.Text, rules), c.WithoutExt);
}

TEST(FileUtilsTest, PathPartsPosix) {
  // The extension starts at the last dot of the name, but not at a dot that opens the name:
  // "x.tar.gz" gives ".gz" and ".profile" gives nothing. A closing dot is an extension by itself,
  // so "name." gives ".".
  const TPartsCase cases[] = {
      {"/usr/x.tar.gz", "x.tar.gz", "/usr", "/usr/", ".gz", "/usr/x.tar"},
      {"/x", "x", "/", "/", "", "/x"},
      {"/", "", "/", "/", "", "/"},
      {"x", "x", "", "", "", "x"},
      {"", "", "", "", "", ""},
      {".profile", ".profile", "", "", "", ".profile"},
      {"dir/.profile", ".profile", "dir", "dir/", "", "dir/.profile"},
      {"name.", "name.", "", "", ".", "name"},
      {"a.b/c", "c", "a.b", "a.b/", "", "a.b/c"},  // a dot of the directory is no extension
      {"docs/", "", "docs", "docs/", "", "docs/"},
      {"a\\b.c:d", "a\\b.c:d", "", "", ".c:d", "a\\b"},  // "\" and ":" are name characters
      {"C:x.txt", "C:x.txt", "", "", ".txt", "C:x"},
  };
  for (const TPartsCase& c : cases) CheckParts(c, PosixPathRules);
}

TEST(FileUtilsTest, PathPartsWindows) {
  // Here "\", "/" and ":" all end the directory. "C:\x" keeps "C:\" as its Dir, because "C:" alone
  // would mean the current directory of that drive.
  const TPartsCase cases[] = {
      {"C:\\dir\\x", "x", "C:\\dir", "C:\\dir\\", "", "C:\\dir\\x"},
      {"C:\\x", "x", "C:\\", "C:\\", "", "C:\\x"},
      {"\\x", "x", "\\", "\\", "", "\\x"},
      {"C:x", "x", "C:", "C:", "", "C:x"},
      {"\\\\server\\share\\x", "x", "\\\\server\\share", "\\\\server\\share\\", "", "\\\\server\\share\\x"},
      {"C:\\dir\\archive.tar.gz", "archive.tar.gz", "C:\\dir", "C:\\dir\\", ".gz", "C:\\dir\\archive.tar"},
      {"C:.txt", ".txt", "C:", "C:", ".txt", "C:"},  // a dot right after ":" still starts an extension
      {"dir\\.profile", ".profile", "dir", "dir\\", "", "dir\\.profile"},
      {"a/b.c", "b.c", "a", "a/", ".c", "a/b"},
      {"docs\\", "", "docs", "docs\\", "", "docs\\"},
  };
  for (const TPartsCase& c : cases) CheckParts(c, WindowsPathRules);
}

struct TAbsCase {
  const char* Base;
  const char* Text;
  const char* Expected;
};

TEST(FileUtilsTest, AbsoluteFormPosix) {
  // In "a//./b/../c" the empty part and "." drop out and ".." cancels "b", which leaves "/w/a/c".
  // At "/" a further ".." has no effect, and the closing delimiter of "docs/" survives.
  const TAbsCase cases[] = {
      {"/w", "a//./b/../c", "/w/a/c"},
      {"/w", "../../..", "/"},
      {"/w", "docs/", "/w/docs/"},
      {"/w", "*.txt", "/w/*.txt"},
      {"/w", "/usr//include/./x.h", "/usr/include/x.h"},
      {"/w", "/..", "/"},
      {"/w", "", "/w"},
      {"/w", ".", "/w"},
      {"/w", "src/..", "/w"},
      {"/w", "a\\b:c", "/w/a\\b:c"},
      {"/", "x", "/x"},
      {"/w/", "x", "/w/x"},
      {"", "a/../../b", "../b"},  // no current directory: relative, only normalised
      {"", "./x/", "x/"},
  };
  for (const TAbsCase& c : cases) {
    SCOPED_TRACE(std::string("base '") + c.Base + "' text '" + c.Text + "'");
    EXPECT_EQ(Brix::MakeAbsolutePath(c.Text, c.Base, PosixPathRules), c.Expected);
  }
}

TEST(FileUtilsTest, AbsoluteFormWindows) {
  // A drive root or a share is the floor for "..", so "\\srv\sh\..\.." stays at "\\srv\sh". A
  // single leading "\" takes just the drive or share from the base. "D:rel" can't build on a base
  // on C:, so it starts at the root of D:.
  const TAbsCase cases[] = {
      {"C:\\w", "x/y", "C:\\w\\x\\y"},
      {"C:\\w", "\\x", "C:\\x"},
      {"C:\\w", "d:\\A\\..\\B", "D:\\B"},
      {"C:\\w", "c:rel", "C:\\w\\rel"},
      {"C:\\w", "D:rel", "D:\\rel"},
      {"C:\\w", "\\\\srv\\sh\\a\\..\\b", "\\\\srv\\sh\\b"},
      {"C:\\w", "\\\\srv\\sh\\..\\..", "\\\\srv\\sh"},
      {"C:\\w", "..\\x\\a?.log", "C:\\x\\a?.log"},
      {"C:\\w", "C:\\", "C:\\"},
      {"C:\\w", "C:\\a\\\\b\\", "C:\\a\\b\\"},
      {"C:\\w", "docs\\", "C:\\w\\docs\\"},
      {"C:\\w", "..\\..\\..", "C:\\"},
      {"\\\\srv\\sh\\w", "\\x", "\\\\srv\\sh\\x"},
      {"\\\\srv\\sh\\w", "y", "\\\\srv\\sh\\w\\y"},
  };
  for (const TAbsCase& c : cases) {
    SCOPED_TRACE(std::string("base '") + c.Base + "' text '" + c.Text + "'");
    EXPECT_EQ(Brix::MakeAbsolutePath(c.Text, c.Base, WindowsPathRules), c.Expected);
  }
}

// A delimiter goes in only when the left part does not already end in one the rules know, so the
// root "/" and "etc" give "/etc".
TEST(FileUtilsTest, JoinPathNeverDoublesTheDelimiter) {
  EXPECT_EQ(Brix::JoinPath("/", "etc", PosixPathRules), "/etc");
  EXPECT_EQ(Brix::JoinPath("/usr", "lib", PosixPathRules), "/usr/lib");
  EXPECT_EQ(Brix::JoinPath("/usr/", "lib", PosixPathRules), "/usr/lib");
  EXPECT_EQ(Brix::JoinPath("a\\", "b", PosixPathRules), "a\\/b");  // "\" is a name character
  EXPECT_EQ(Brix::JoinPath("C:\\", "x", WindowsPathRules), "C:\\x");
  EXPECT_EQ(Brix::JoinPath("C:\\d", "x", WindowsPathRules), "C:\\d\\x");
}

TEST(FileUtilsTest, AbsolutePathUsesTheFileSystemsCurrentDirectory) {
  // GetAbsolutePath gets no rules in this test and the expected texts are POSIX ones, so a POSIX
  // host is needed.
  FSTEST_REQUIRE_POSIX();
  TFakeFileSystem fake;
  // Declared after the fake, so it is destroyed first and the fake outlives it.
  TInstalledFileSystem swap(fake);
  fake.CurrentDir = "/work/sub";
  EXPECT_EQ(Brix::GetAbsolutePath("../x/*.c"), "/work/x/*.c");
  // CurrentDir still holds "/work/sub", but this flag overrides it: the relative text is then only
  // normalised, while an absolute one comes out as usual.
  fake.NoCurrentDir = true;
  EXPECT_EQ(Brix::GetAbsolutePath("./x/*.c"), "x/*.c");
  EXPECT_EQ(Brix::GetAbsolutePath("/abs/./y"), "/abs/y");
}

// "D:x" starts from the directory the process keeps for drive D: when the current directory
// is on another drive, and from the drive's root when there is none.
TEST(FileUtilsTest, DriveRelativePathUsesThatDrivesCurrentDirectory) {
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  fake.CurrentDir = "C:\\w";
  fake.DriveDirs['D'] = "D:\\logs\\old";
  fake.DriveDirs['C'] = "C:\\elsewhere";  // never asked: C: is the current drive
  // "d:..\x" finds the entry kept under 'D' despite the lower case, and ".." removes "old" from
  // "D:\logs\old", giving "D:\logs\x". If the C: entry were used, "c:rel" would come out below
  // "C:\elsewhere".
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"D:*.log", "D:\\logs\\old\\*.log"},
      {"d:..\\x", "D:\\logs\\x"},
      {"D:", "D:\\logs\\old\\"},  // a directory text, as "c:" gives "C:\\w\\"
      {"D:\\y", "D:\\y"},
      {"c:rel", "C:\\w\\rel"},
      {"E:z", "E:\\z"},  // no directory kept for E:
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The Windows rules are passed explicitly, so this test has no need of a particular host.
    EXPECT_EQ(Brix::GetAbsolutePath(c.Text, WindowsPathRules), c.Expected);
  }
}

// GoogleTest makes a new fixture object for each test, so no test sees another's changes to the
// tree.
class FileUtilsTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    FSTEST_REQUIRE_POSIX();
    // The five bytes of "hello" are the 5 that the size tests expect, also through links.
    tree.File("file.txt", "hello");
    tree.File("empty.txt");
    tree.Dir("dir");
    tree.Link("link-file", "file.txt");
    tree.Link("link-dir", "dir");
    tree.Link("broken", "missing");
    tree.Link("link-link-file", "link-file");
    // Creating the fifo may fail; the tests then leave out their fifo checks instead of failing.
    hasFifo = tree.Fifo("fifo");
    if (hasFifo) tree.Link("link-fifo", "fifo");
  }
  TTempTree tree;
  bool hasFifo = false;
};

TEST_F(FileUtilsTreeTest, ExistenceAndKind) {
  struct TCase {
    const char* Rel;
    bool File, Directory;        // links followed
    bool OwnFile, OwnDirectory;  // links not followed
    Brix::TFileKind Kind;
  };
  using K = Brix::TFileKind;
  // Not following links does not turn a link to a directory into a file: "link-dir" is a directory
  // both ways. Only "broken" changes its answer, being a file when its own entry is asked and
  // nothing when the target is.
  const TCase cases[] = {
      {"file.txt", true, false, true, false, K::fkFile},
      {"dir", false, true, false, true, K::fkDirectory},
      {"link-file", true, false, true, false, K::fkFile},
      {"link-link-file", true, false, true, false, K::fkFile},
      {"link-dir", false, true, false, true, K::fkDirectory},
      {"broken", false, false, true, false, K::fkNotFound},  // itself a file link; no target
      {"missing", false, false, false, false, K::fkNotFound},
      {"file.txt/below", false, false, false, false, K::fkNotFound},
      {"fifo", false, false, false, false, K::fkNotFound},  // never a file
      {"link-fifo", false, false, false, false, K::fkNotFound},
  };
  for (const TCase& c : cases) {
    // Without a fifo these two rows would pass without proving anything, as they expect the same
    // answers as "missing".
    if (!hasFifo && std::string_view(c.Rel).find("fifo") != std::string_view::npos) continue;
    SCOPED_TRACE(c.Rel);
    const std::string p = tree.Path(c.Rel);
    EXPECT_EQ(Brix::IsExistingFile(p, true), c.File);
    EXPECT_EQ(Brix::IsExistingDirectory(p, true), c.Directory);
    EXPECT_EQ(Brix::IsExistingFile(p, false), c.OwnFile);
    EXPECT_EQ(Brix::IsExistingDirectory(p, false), c.OwnDirectory);
    EXPECT_EQ(Brix::GetFileKind(p), c.Kind);
    // Existence follows links like GetFileKind does, so "broken" does not exist here although
    // IsExistingFile with false accepts it.
    EXPECT_EQ(Brix::FileOrDirExists(p), c.Kind != K::fkNotFound);
  }
}

TEST_F(FileUtilsTreeTest, SizesKeepTheOrderOfAttempts) {
  struct TCase {
    const char* Rel;
    std::int64_t ByStream, ByHandle, Size;
  };
  // Size equals ByStream in each row, because an answer other than -1 from the stream is final.
  // For "missing" the stream says 0, so the -1 of the handle never shows.
  const TCase cases[] = {
      {"file.txt", 5, 5, 5}, {"empty.txt", 0, 0, 0}, {"link-file", 5, 5, 5},
      {"dir", 0, 0, 0},      {"missing", 0, -1, 0},  // missing: 0, not -1
      {"broken", 0, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rel);
    EXPECT_EQ(Brix::QueryFileSizeByStream(tree.Path(c.Rel)), c.ByStream);
    EXPECT_EQ(Brix::QueryFileSizeByHandle(tree.Path(c.Rel)), c.ByHandle);
    EXPECT_EQ(Brix::QueryFileSize(tree.Path(c.Rel)), c.Size);
  }
  if (hasFifo) {
    EXPECT_EQ(Brix::QueryFileSize(tree.Path("fifo")), 0);  // never opened: it would block
    EXPECT_EQ(Brix::QueryFileSize(tree.Path("link-fifo")), 0);
  }
}

TEST_F(FileUtilsTreeTest, UnreadableFileIsSizedWithoutReading) {
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  const std::string p = tree.Path("file.txt");
  // Only opening is refused. The stream then reports -1 and QueryFileSize falls back to another
  // way, which still finds the 5 bytes of the real file.
  fake.UnopenableFiles.insert(p);
  EXPECT_EQ(Brix::QueryFileSizeByStream(p), -1);
  EXPECT_EQ(Brix::QueryFileSize(p), 5);
  // Added on top of the refused opening, which stays in force: -1 comes out only once both ways
  // have failed.
  fake.UnsizeableFiles.insert(p);
  EXPECT_EQ(Brix::QueryFileSize(p), -1);
}

}  // namespace
