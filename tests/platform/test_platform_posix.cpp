// The POSIX body: entry kinds, links, special files, reading, and the displayed command line.
#include "platform/Platform.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Platform::TFileType;

namespace {

// Checks the platform layer against real files: each fixture test starts from a fresh tree holding
// a 4-byte regular file, a directory, three links and a FIFO, and asks Platform::FileSystem()
// about them by path. The tests share those names and that size, so a change in SetUp reaches the
// expectations further down. The process tests use no tree: they install an argument list through
// SetProcessArgs, read it back in its displayed, listed or path form, and clear it again, because
// it would otherwise still be in force for the next test.
class TPosixTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree_.File("file.txt", "abc\n");
    tree_.Dir("dir");
    tree_.Link("link-file", "file.txt");
    tree_.Link("link-dir", "dir");
    // The target is never made, so this link has a kind of its own but leads nowhere.
    tree_.Link("link-broken", "missing");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a tree
    // without its FIFO.
    ASSERT_TRUE(tree_.Fifo("fifo"));
  }
  std::string P(const char* name) const { return tree_.Path(name); }
  // Must stay above root_: members are initialised in order of declaration, and root_ calls this
  // one.
  TestSupport::TTempTree tree_;
  fs::path root_ = tree_.RootPath();
};

TEST_F(TPosixTreeTest, ListingGivesEachEntryItsOwnKind) {
  std::vector<Platform::TDirEntry> entries;
  ASSERT_TRUE(Platform::FileSystem().ListDirectory(root_.string(), entries));
  // A name missing from the listing comes back as ftNone, so a lost entry fails its comparison
  // instead of dereferencing end().
  auto kindOf = [&](const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Name == name; });
    return it == entries.end() ? TFileType::ftNone : it->Type;
  };
  EXPECT_EQ(kindOf("."), TFileType::ftDirectory);
  EXPECT_EQ(kindOf(".."), TFileType::ftDirectory);
  EXPECT_EQ(kindOf("file.txt"), TFileType::ftRegular);
  EXPECT_EQ(kindOf("dir"), TFileType::ftDirectory);
  EXPECT_EQ(kindOf("link-file"), TFileType::ftLink);
  EXPECT_EQ(kindOf("link-dir"), TFileType::ftLink);
  EXPECT_EQ(kindOf("link-broken"), TFileType::ftLink);
  EXPECT_EQ(kindOf("fifo"), TFileType::ftSpecial);
  EXPECT_FALSE(Platform::FileSystem().ListDirectory(P("nope"), entries));
}

TEST_F(TPosixTreeTest, StatusFollowsLinksOnlyWhenAsked) {
  struct TCase {
    const char* Name;
    bool Follow;
    TFileType Expected;
  };
  // A broken link is ftLink by itself but ftNone once followed, the same answer as for a name that
  // does not exist.
  const TCase cases[] = {
      {"file.txt", false, TFileType::ftRegular}, {"link-file", false, TFileType::ftLink},
      {"link-file", true, TFileType::ftRegular}, {"link-dir", true, TFileType::ftDirectory},
      {"link-broken", false, TFileType::ftLink}, {"link-broken", true, TFileType::ftNone},
      {"fifo", true, TFileType::ftSpecial},      {"nope", true, TFileType::ftNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Follow ? " followed" : " own"));
    EXPECT_EQ(Platform::FileSystem().GetStatus(P(c.Name), c.Follow).Type, c.Expected);
  }
  const auto file = Platform::FileSystem().GetStatus(P("file.txt"), true);
  EXPECT_EQ(file.Size, 4);
  EXPECT_NE(file.LastWriteTimeNs, 0);
  // Masking leaves only the one bit, so other attributes may be set freely; a POSIX link carries
  // the same flag as a Windows reparse point.
  EXPECT_EQ(Platform::FileSystem().GetStatus(P("link-dir"), false).Attributes & Platform::AttrReparsePoint,
            Platform::AttrReparsePoint);
}

TEST_F(TPosixTreeTest, OpenReadReadsRegularFilesAndRefusesTheRest) {
  std::string reason;
  auto file = Platform::FileSystem().OpenRead(P("file.txt"), reason);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 4);
  char buffer[16];
  EXPECT_EQ(file->Read(buffer, sizeof buffer, reason), 4);
  EXPECT_EQ(std::string(buffer, 4), "abc\n");
  EXPECT_EQ(file->Read(buffer, sizeof buffer, reason), 0);
  // The reads above have used up the file, so ReadAt must go by its offset argument alone: two
  // bytes from offset 1 of "abc\n" are "bc".
  EXPECT_EQ(file->ReadAt(buffer, 2, 1, reason), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");

  // A FIFO must never be opened for counting: it would block the run.
  EXPECT_EQ(Platform::FileSystem().OpenRead(P("fifo"), reason), nullptr);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Platform::FileSystem().OpenRead(P("dir"), reason), nullptr);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(Platform::FileSystem().OpenRead(P("nope"), reason), nullptr);
  EXPECT_EQ(reason, "No such file or directory");
}

// Opened for counting, a file may skip its lookup; then a FIFO or a directory in its place
// is refused when asked, with the reason opening would give.
TEST_F(TPosixTreeTest, OpenReadForCountingLeavesTheLookupToTheFile) {
  struct TCase {
    const char* Name;
    const char* Reason;
  };
  const TCase cases[] = {{"file.txt", ""}, {"fifo", "Not a regular file"}, {"dir", "Is a directory"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string reason;
    auto file = Platform::FileSystem().OpenReadForCounting(P(c.Name), reason);
    if (file == nullptr) {  // looked up at once: a file system without exact sizes
      EXPECT_EQ(reason, c.Reason);
      continue;
    }
    // Filled beforehand to show that IsRegularFile overwrites the text, leaving it empty for a
    // regular file.
    std::string notRegular = "stale";
    EXPECT_EQ(file->IsRegularFile(notRegular), std::string_view(c.Reason).empty());
    EXPECT_EQ(notRegular, c.Reason);
    if (notRegular.empty()) {
      EXPECT_EQ(file->Size(), 4);
    }
  }
}

// Whether a short read ends a file is a property of its file system, however many
// directories of another one a thread has opened before: /proc's files report no size.
TEST_F(TPosixTreeTest, ShortReadsEndFilesOnlyOnFileSystemsWithExactSizes) {
  std::string reason;
  auto local = Platform::FileSystem().OpenReadForCounting(P("file.txt"), reason);
  ASSERT_NE(local, nullptr);
  // Where even the tree's own files lack exact sizes there is no contrast with /proc to test, so
  // the test is skipped, not failed.
  if (!local->ShortReadEndsFile()) GTEST_SKIP() << "the temporary tree lies where sizes are not exact";
  auto proc = Platform::FileSystem().OpenReadForCounting("/proc/version", reason);
  ASSERT_NE(proc, nullptr) << reason;
  EXPECT_FALSE(proc->ShortReadEndsFile());
  // The same file by another directory spelling, opened after /proc: the answer must return to
  // true, so what was learnt of one directory must not stick to the next.
  auto again = Platform::FileSystem().OpenReadForCounting(P("dir/../file.txt"), reason);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->ShortReadEndsFile());
}

// A thread with a file context of its own keeps the process's rights and reaches the same
// files.
TEST_F(TPosixTreeTest, OwnFileContextKeepsTheRights) {
  const int keepCaps = ::prctl(PR_GET_KEEPCAPS, 0, 0, 0, 0);
  // The flag reads as 0 or 1 and a failed prctl gives -1, so -2 would mean that the thread never
  // stored a value.
  int threadKeepCaps = -2;
  uid_t threadUid = 0;
  std::int64_t size = -1;
  // The flag belongs to each thread, so it is read inside the new one; join comes before the
  // checks, so the results are read without a race.
  std::thread([&] {
    Platform::UseOwnFileContext();
    threadKeepCaps = ::prctl(PR_GET_KEEPCAPS, 0, 0, 0, 0);
    threadUid = ::geteuid();
    std::string reason;
    if (auto file = Platform::FileSystem().OpenRead(P("file.txt"), reason)) size = file->Size();
  }).join();
  EXPECT_EQ(threadKeepCaps, keepCaps);
  EXPECT_EQ(threadUid, ::geteuid());
  EXPECT_EQ(size, 4);
}

TEST(TPosixProcessTest, CommandLineIsShownAsTypedWithShellQuoting) {
  struct TCase {
    std::vector<std::string> Argv;
    const char* Expected;
  };
  // An empty argument must show as '' or it would vanish from the line. A quote cannot stand
  // inside single quotes, so it is closed, escaped and reopened: it's becomes 'it'\''s'.
  const TCase cases[] = {
      {{"./nolvex", "*.txt", "-s"}, "./nolvex '*.txt' -s"},
      {{"nolvex", "a b", ""}, "nolvex 'a b' ''"},
      {{"nolvex", "it's", "src/a_b-c.d,e:f@g%h+i=j"}, "nolvex 'it'\\''s' src/a_b-c.d,e:f@g%h+i=j"},
      {{"/opt/my tools/nolvex", "--", "x"}, "/opt/my tools/nolvex -- x"},  // argv[0] never quoted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    std::vector<char*> argv;
    // argv points into this writable copy, which must live until both queries below are done.
    std::vector<std::string> storage = c.Argv;
    for (auto& s : storage) argv.push_back(s.data());
    Platform::SetProcessArgs(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(Platform::CommandLineForDisplay(), c.Expected);
    EXPECT_EQ(Platform::ProcessArguments(), std::vector<std::string>(c.Argv.begin() + 1, c.Argv.end()));
  }
  // The pointers installed last went out of scope with the loop, so the list is emptied before
  // another test can reach them.
  Platform::SetProcessArgs(0, nullptr);
}

TEST(TPosixProcessTest, ClockAndCpusAreSane) {
  const auto a = Platform::MonotonicMs();
  const auto b = Platform::MonotonicMs();
  // Equality is allowed because both calls may fall in the same millisecond.
  EXPECT_LE(a, b);
  EXPECT_GE(Platform::AvailableCpuCount(), 1U);
  EXPECT_FALSE(Platform::CommandLineText().has_value());
}

TEST(TPosixProcessTest, ExecutablePathIsTheRunningFileWhereTheOsSaysElseArgvZero) {
  std::string argv0 = "/elsewhere/argv0-name";
  char* argv[] = {argv0.data()};
  Platform::SetProcessArgs(1, argv);
#ifdef NOLVEX_PORTABLE_BODY
  const std::string expected = "argv0-name";
#else
  const std::string expected = "platform_posix_tests";  // the OS's answer wins over argv[0]
#endif
  EXPECT_EQ(fs::path(Platform::ExecutablePath()).filename(), expected);
  Platform::SetProcessArgs(0, nullptr);
}

}  // namespace
