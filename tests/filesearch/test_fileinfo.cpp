/*
 * Checks how file times become day counts, how paths split into name parts, and what is reported
 * for files, directories, links and missing paths. The conversions and the path splitting run from
 * tables of cases. The fixture tests read a real temporary tree that is built anew for each test.
 * A fake file system is installed where a test needs a fixed current directory or an attribute
 * that the real files do not have.
 */
#include "filesearch/Brix.FileInfo.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "tests/filesearch/FsTestSupport.h"
#include "tests/support/FileSystemDouble.h"

namespace {

using FsTest::TTempTree;
using TestSupport::TFakeFileSystem;
using TestSupport::TInstalledFileSystem;

constexpr std::int64_t MsPerDay = 86400000;
// Day 0 of the expected doubles is 1899-12-30, which is 25569 days before 1970-01-01, so this date
// is 18890 + 25569 = 44459, the number used throughout the tests.
constexpr std::int64_t Sep20Of2021 = 18890;  // days from 1970-01-01 to 2021-09-20
// 2021-09-20 12:00:00 UTC in seconds since 1970.
constexpr std::int64_t NoonSep20Utc = Sep20Of2021 * 86400 + 12 * 3600;

// Day 44459 plus half a day for noon, shifted by the local offset. The offset is asked for that
// very moment, not for now, so the result holds in any time zone and on either side of a daylight
// saving change.
double ExpectedLocalNoonSep20() {
  return 44459.5 + static_cast<double>(Platform::LocalUtcOffsetSeconds(NoonSep20Utc)) / 86400.0;
}

TEST(FileInfoTest, DateTimeValues) {
  struct TCase {
    std::int64_t LocalMs;
    double Expected;
  };
  // The whole part counts days and the fraction is the time of day, so 18 hours give .75. Before
  // day 0 the fraction still runs forward in time but is written away from zero: 06:00 on day -1
  // is -1.25, not -0.75.
  const TCase cases[] = {
      {0, 25569.0},
      {Sep20Of2021 * MsPerDay + 18 * 3600000, 44459.75},
      {1, 25569.0 + 1.0 / 86400000.0},  // milliseconds are kept
      {-1, 25568.0 + 86399999.0 / 86400000.0},
      {-25569 * MsPerDay, 0.0},                  // 1899-12-30 00:00
      {-25570 * MsPerDay + 6 * 3600000, -1.25},  // 1899-12-29 06:00
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LocalMs);
    EXPECT_DOUBLE_EQ(Brix::LocalMsToDateTime(c.LocalMs), c.Expected);
  }
  EXPECT_EQ(Brix::FileTimeToLocalDateTime(Platform::UnknownTimeNs), Brix::UnknownDateTime);
  // The epoch is a time like any other, not "unknown".
  EXPECT_NEAR(Brix::FileTimeToLocalDateTime(0), 25569.0 + Platform::LocalUtcOffsetSeconds(0) / 86400.0, 1e-9);
  // The extra 999999 ns must be cut off. They are about 1.16e-8 days, more than ten times the
  // tolerance, so keeping them or rounding up to the next millisecond would fail here.
  EXPECT_NEAR(Brix::FileTimeToLocalDateTime(NoonSep20Utc * 1000000000 + 999999), ExpectedLocalNoonSep20(), 1e-9);
}

TEST(FileInfoTest, NameParts) {
  FSTEST_REQUIRE_POSIX();
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  // Relative paths resolve against this directory, so "../x/name." becomes "/x/name.".
  fake.CurrentDir = "/w";
  struct TCase {
    const char* Path;
    Brix::TFileNameRec Expected;  // FullName, Name, BaseName, Dir, Path, ExtWithDot, Ext
  };
  // Only a dot after the first character starts an extension, so ".profile" is all base name. A
  // final dot is dropped from BaseName but gives no extension. With a trailing separator the whole
  // path is the directory and the name parts are empty.
  const TCase cases[] = {
      {"/d/archive.tar.gz", {"/d/archive.tar.gz", "archive.tar.gz", "archive.tar", "/d", "/d/", ".gz", "gz"}},
      {".profile", {"/w/.profile", ".profile", ".profile", "/w", "/w/", "", ""}},
      {"../x/name.", {"/x/name.", "name.", "name", "/x", "/x/", "", ""}},
      {"/top", {"/top", "top", "top", "/", "/", "", ""}},
      {"sub/./a.b.c/", {"/w/sub/a.b.c/", "", "", "/w/sub/a.b.c", "/w/sub/a.b.c/", "", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    Brix::TFileNameRec rec;
    rec.ExtWithDot = ".stale";  // a filled record is overwritten whole
    Brix::FillFileNameRec(rec, c.Path);
    EXPECT_EQ(rec.FullName, c.Expected.FullName);
    EXPECT_EQ(rec.Name, c.Expected.Name);
    EXPECT_EQ(rec.BaseName, c.Expected.BaseName);
    EXPECT_EQ(rec.Dir, c.Expected.Dir);
    EXPECT_EQ(rec.Path, c.Expected.Path);
    EXPECT_EQ(rec.ExtWithDot, c.Expected.ExtWithDot);
    EXPECT_EQ(rec.Ext, c.Expected.Ext);
  }
}

// The state a record must have after a failed lookup. Times are compared with the unknown marker
// and not with 0.0, because 0.0 is itself a valid date, 1899-12-30.
void ExpectEmpty(const Brix::TFileInfoRec& info) {
  EXPECT_FALSE(info.Exists);
  EXPECT_FALSE(info.IsDirectory);
  EXPECT_EQ(info.Size, 0);
  EXPECT_EQ(info.NameParts.FullName, "");
  EXPECT_EQ(info.NameParts.Name, "");
  EXPECT_EQ(info.CreationTime, Brix::UnknownDateTime);
  EXPECT_EQ(info.LastWriteTime, Brix::UnknownDateTime);
  EXPECT_EQ(info.LastAccessTime, Brix::UnknownDateTime);
  EXPECT_FALSE(info.ReadOnly);
  EXPECT_FALSE(info.Attrs.Valid);
}

// The eight bytes in a.txt are what the size checks count on. Nothing may create "missing": it is
// both the target of the broken link and the path used for failed lookups.
class FileInfoTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    FSTEST_REQUIRE_POSIX();
    tree.File("a.txt", "12345678");
    tree.File(".hidden");
    tree.Dir("dir");
    tree.Link("link-file", "a.txt");
    tree.Link("link-dir", "dir");
    tree.Link("broken", "missing");
  }
  TTempTree tree;
};

TEST_F(FileInfoTreeTest, FileWithKnownTimes) {
#if !defined(_WIN32)
  // utimensat takes the access time first and the modification time second.
  const struct timespec times[2] = {{0, 0}, {NoonSep20Utc, 0}};  // accessed at the epoch
  ASSERT_EQ(::utimensat(AT_FDCWD, tree.Path("a.txt").c_str(), times, 0), 0);
#endif
  Brix::TFileInfoRec info;
  ASSERT_TRUE(Brix::GetFileInfo(info, tree.Path("a.txt")));
  EXPECT_TRUE(info.Exists);
  EXPECT_FALSE(info.IsDirectory);
  EXPECT_EQ(info.Size, 8);
  EXPECT_EQ(info.NameParts.FullName, tree.Path("a.txt"));
  EXPECT_EQ(info.NameParts.Ext, "txt");
  EXPECT_NEAR(info.LastWriteTime, ExpectedLocalNoonSep20(), 1e-9);
  EXPECT_NEAR(info.LastAccessTime, 25569.0 + Platform::LocalUtcOffsetSeconds(0) / 86400.0, 1e-9);
  EXPECT_GT(info.CreationTime, 44459.0);  // birth or change time: some day after 2021
  EXPECT_TRUE(info.Attrs.Valid);
  EXPECT_FALSE(info.Attrs.Directory);
  EXPECT_FALSE(info.Attrs.Hidden);
  EXPECT_FALSE(info.Attrs.ReparsePoint);
}

TEST_F(FileInfoTreeTest, DirectoryAndMissingPath) {
  Brix::TFileInfoRec info;
  ASSERT_TRUE(Brix::GetFileInfo(info, tree.Path("dir")));
  EXPECT_TRUE(info.Exists);
  EXPECT_TRUE(info.IsDirectory);
  EXPECT_EQ(info.Size, 0);
  EXPECT_NE(info.LastWriteTime, Brix::UnknownDateTime);
  EXPECT_NE(info.CreationTime, Brix::UnknownDateTime);
  EXPECT_TRUE(info.Attrs.Valid);
  EXPECT_TRUE(info.Attrs.Directory);
  EXPECT_TRUE(info.Attrs.AnyBasic);

  // A record reused for a missing path holds the empty values afterwards.
  EXPECT_FALSE(Brix::GetFileInfo(info, tree.Path("missing")));
  ExpectEmpty(info);
  EXPECT_FALSE(Brix::GetFileInfo(info, tree.Path("broken")));  // a link whose target is gone
  ExpectEmpty(info);
}

TEST_F(FileInfoTreeTest, AttributeFlags) {
  struct TCase {
    const char* Rel;
    bool Hidden, Directory, ReparsePoint;
  };
  // Attributes describe the link itself, so "broken" succeeds here although GetFileInfo fails on
  // it. The exception is Directory, which is also set for a link that leads to a directory.
  const TCase cases[] = {
      {"a.txt", false, false, false},    {".hidden", true, false, false}, {"dir", false, true, false},
      {"link-file", false, false, true}, {"link-dir", false, true, true}, {"broken", false, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rel);
    Brix::TFileAttrsRec attrs;
    ASSERT_TRUE(Brix::GetFileAttrs(attrs, tree.Path(c.Rel)));
    EXPECT_TRUE(attrs.Valid);
    EXPECT_EQ(attrs.Hidden, c.Hidden);
    EXPECT_EQ(attrs.Directory, c.Directory);
    EXPECT_EQ(attrs.ReparsePoint, c.ReparsePoint);
    EXPECT_FALSE(attrs.System || attrs.Archive || attrs.Compressed || attrs.Encrypted);  // no POSIX meaning
  }
  Brix::TFileAttrsRec attrs;
  attrs.Hidden = true;
  EXPECT_FALSE(Brix::GetFileAttrs(attrs, tree.Path("missing")));
  EXPECT_FALSE(attrs.Valid);
  EXPECT_FALSE(attrs.Hidden);  // cleared first
}

TEST_F(FileInfoTreeTest, ReadOnlyAndLinkTarget) {
  // The running user may be root, who can write anything: the flag is injected.
  TFakeFileSystem fake;
  TInstalledFileSystem swap(fake);
  // The flag is keyed by the path of a.txt alone, so a lookup through link-file does not meet it.
  fake.ExtraAttributes[tree.Path("a.txt")] = Platform::AttrReadOnly;
  Brix::TFileInfoRec info;
  ASSERT_TRUE(Brix::GetFileInfo(info, tree.Path("a.txt")));
  EXPECT_TRUE(info.ReadOnly);
  EXPECT_TRUE(info.Attrs.ReadOnly);
  EXPECT_TRUE(info.Attrs.AnyBasic);

  // A link: its own attributes, the size of its target.
  ASSERT_TRUE(Brix::GetFileInfo(info, tree.Path("link-file")));
  // The record still held true from the lookup of a.txt, so this also shows that reuse overwrites
  // the flag.
  EXPECT_FALSE(info.ReadOnly);
  EXPECT_TRUE(info.Attrs.ReparsePoint);
  EXPECT_EQ(info.Size, 8);
}

TEST_F(FileInfoTreeTest, TimesOfMissingPathLeaveOutputs) {
  // Three different values, so that a partial write would show. Unlike GetFileInfo, which empties
  // its record on failure, GetFileTimes leaves the caller's variables alone.
  double c = 1.0, a = 2.0, w = 3.0;
  EXPECT_FALSE(Brix::GetFileTimes(tree.Path("missing"), c, a, w));
  EXPECT_EQ(c, 1.0);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(w, 3.0);
  EXPECT_TRUE(Brix::GetFileTimes(tree.Path("dir"), c, a, w));
  EXPECT_GT(w, 44459.0);
}

}  // namespace
