// The Win32 body's text conversion, path forms, file system, links and name order.
// Cases that only real Windows can show (reparse points, which Wine cannot create) skip under
// Wine with the reason; the links that only the host of the cross build can make are checked
// under Wine instead.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"
#include "win32_test_support.h"

#include <winioctl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using Platform::TFileType;
using Win32Test::ToUtf8;
using Win32Test::ToWide;
using Win32Test::UnderWine;
using Win32Test::WriteFileBytes;

namespace {

// Checks the Windows layer from the inside out: text conversion, path forms, then files, links and
// sort keys. Files are mostly prepared and held open with direct Win32 calls and then examined
// through Platform::FileSystem(), so the layer is not measured against itself; sort keys are
// likewise held against CompareStringW. The file tests share one fixture whose SetUp builds a
// small tree, and the link tests inherit it. Tests that change the current directory, an
// environment variable or the file system in force put it back before they end. Units prints
// UTF-16 as numbers, so that unpaired surrogates stay readable in a failure.
std::string Units(std::wstring_view text) {
  std::string out;
  for (const wchar_t unit : text) out += std::to_string(static_cast<unsigned>(unit)) + " ";
  return out;
}

// ---- Text -----------------------------------------------------------------------------------

struct TConversionCase {
  const char* Utf8;
  std::wstring_view Utf16;
  bool RoundTrips;  // Narrow gives back the same bytes
};

// Each bad byte becomes one U+FFFD, so E2 82 gives two and F4 90 80 80 gives four; the original
// bytes are then lost, hence false. An unpaired surrogate is kept instead, in the three-byte
// pattern: D800 is ED A0 80. The last literals are split because a "b" right after a hex escape
// would be read as another hex digit.
const TConversionCase ConversionCases[] = {
    {"", L"", true},
    {"abc", L"abc", true},
    {"\xC3\xA4", L"\u00E4", true},
    {"\xE2\x82\xAC", L"\u20AC", true},
    {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E", true},  // a pair of surrogates
    {"x\xED\xA0\x80y", L"x\xD800y", true},        // an unpaired surrogate, as a name may hold it
    {"\xED\xB0\x80", L"\xDC00", true},
    {"\xFF", L"\xFFFD", false},                                // a byte that starts nothing
    {"\xE2\x82", L"\xFFFD\xFFFD", false},                      // cut short
    {"\xC0\x80", L"\xFFFD\xFFFD", false},                      // overlong
    {"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD", false},  // past U+10FFFF
    {"a\x80"
     "b",
     L"a\xFFFD"
     L"b",
     false},
};

TEST(TWin32TextTest, WidenAndNarrowTable) {
  for (const auto& c : ConversionCases) {
    SCOPED_TRACE(Units(c.Utf16));
    EXPECT_EQ(Units(Platform::Win32::Widen(c.Utf8)), Units(c.Utf16));
    // Holds for the rows with replacements too: U+FFFD is a character like others, so going from
    // UTF-16 to UTF-8 and back loses nothing. Only the direction checked next can lose bytes.
    EXPECT_EQ(Platform::Win32::Widen(Platform::Win32::Narrow(c.Utf16)), c.Utf16);
    if (c.RoundTrips) {
      EXPECT_EQ(Platform::Win32::Narrow(c.Utf16), c.Utf8);
    }
  }
}

TEST(TWin32TextTest, IncompleteTailTable) {
  struct TCase {
    const char* Text;
    std::size_t Held;
  };
  // Held counts the bytes at the end that could still become a character if more text arrived. F0
  // announces four bytes, so F0 9D 84 holds three, and the fourth byte brings the count to 0. FF
  // and a stray 80 cannot start a character, so waiting for more would not help: nothing is held,
  // even for three of them after "ab".
  const TCase cases[] = {
      {"", 0},
      {"a", 0},
      {"\xC3", 1},
      {"\xC3\xA4", 0},
      {"a\xE2", 1},
      {"\xE2\x82", 2},
      {"\xE2\x82\xAC", 0},
      {"\xF0\x9D\x84", 3},
      {"\xF0\x9D\x84\x9E", 0},
      {"\x80", 0},
      {"\xFF", 0},
      {"ab\x80\x80\x80", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Units(ToWide(c.Text)) + "/" + std::to_string(std::strlen(c.Text)));
    EXPECT_EQ(Platform::Win32::IncompleteUtf8Tail(c.Text), c.Held);
  }
}

TEST(TWin32TextTest, ErrorTextIsOneLineWithoutFullStop) {
  for (const DWORD code : {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_SHARING_VIOLATION}}) {
    const std::string text = Platform::Win32::ErrorText(code);
    SCOPED_TRACE(std::to_string(code) + ": " + text);
    // Fatal, because back() on an empty string below is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    // System messages usually end in a full stop and a line break; both must go, with no space
    // left behind, so that the text fits inside a line of output.
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), ' ');
  }
  // Bit 29 marks application-defined codes, for which the system has no message, so the number
  // itself is shown in decimal.
  EXPECT_EQ(Platform::Win32::ErrorText(0x2000FFFF), "Error 536936447");  // no system text
}

// ---- Path forms -----------------------------------------------------------------------------

TEST(TWin32PathTest, OnlyOverlongPathsGetTheMarker) {
  // Longer than MAX_PATH (260) by itself, so each path built with it is overlong whatever its
  // prefix. Only text is converted here; no such file is opened.
  const std::string deep(300, 'd');
  struct TCase {
    std::string Path;
    std::wstring Expected;
  };
  // Behind the marker Windows no longer tidies a path, so the conversion must do it: "/" turns
  // into a backslash, "." is dropped and "a/.." cancels out, leaving the long name and "b". A
  // share swaps its two leading backslashes for the UNC form, and a path already marked is not
  // marked twice.
  const TCase cases[] = {
      {"C:\\short\\x.txt", L"C:\\short\\x.txt"},
      {"C:/short/x.txt", L"C:/short/x.txt"},  // the OS reads "/" itself
      {"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + ToWide(deep)},
      {"C:/" + deep + "/./a/../b", L"\\\\?\\C:\\" + ToWide(deep) + L"\\b"},
      {"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + ToWide(deep)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path.substr(0, 40));
    EXPECT_EQ(Platform::Win32::ToOsPath(c.Path), c.Expected);
  }
}

// ---- File system ----------------------------------------------------------------------------

class TWin32FileSystemTest : public Win32Test::TTempDirTest {
protected:
  void SetUp() override {
    // Runs first, since the paths below lie in the base fixture's directory.
    TTempDirTest::SetUp();
    ASSERT_TRUE(WriteFileBytes(WPath(L"file.txt"), "abcd"));
    ASSERT_TRUE(::CreateDirectoryW(WPath(L"dir").c_str(), nullptr));
    // A name outside ASCII, so that a listing of the root also exercises the conversion to UTF-8.
    ASSERT_TRUE(WriteFileBytes(WPath(L"\u00E4\u20AC.txt"), "x"));
  }
  static Platform::TFileSystem& Fs() { return Platform::FileSystem(); }

  // Sorted, so that no test depends on the order in which the system lists names; "." and ".." are
  // included. The check inside is EXPECT_TRUE because GoogleTest's fatal assertions need a
  // function that returns void.
  std::vector<std::string> SortedNames(const std::string& dir) const {
    std::vector<Platform::TDirEntry> entries;
    EXPECT_TRUE(Fs().ListDirectory(dir, entries)) << dir;
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TWin32FileSystemTest, ListingGivesEachEntryItsOwnKind) {
  std::vector<Platform::TDirEntry> entries;
  ASSERT_TRUE(Fs().ListDirectory(ToUtf8(root_), entries));
  std::vector<std::pair<std::string, TFileType>> got;
  for (const auto& e : entries) got.emplace_back(e.Name, e.Type);
  // Pairs sort by name, and std::string compares its bytes as unsigned, so the name starting with
  // C3 comes last, as in the table below.
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<std::string, TFileType>> expected = {
      {".", TFileType::ftDirectory},
      {"..", TFileType::ftDirectory},
      {"dir", TFileType::ftDirectory},
      {"file.txt", TFileType::ftRegular},
      {"\xC3\xA4\xE2\x82\xAC.txt", TFileType::ftRegular},
  };
  EXPECT_EQ(got, expected);

  // The same directory through a trailing delimiter, "/" and the long-path marker.
  const std::vector<std::string> names = SortedNames(ToUtf8(root_));
  EXPECT_EQ(SortedNames(ToUtf8(root_) + "\\"), names);
  std::string slashed = ToUtf8(root_);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  EXPECT_EQ(SortedNames(slashed), names);
  // The marker is put before the backslash form, not before slashed: behind it Windows does not
  // treat "/" as a delimiter.
  EXPECT_EQ(SortedNames("\\\\?\\" + ToUtf8(root_)), names);

  std::vector<Platform::TDirEntry> none;
  EXPECT_FALSE(Fs().ListDirectory(Path(L"missing"), none));
  // A file is no directory, so listing it must fail like a missing name, and neither failure may
  // leave entries behind.
  EXPECT_FALSE(Fs().ListDirectory(Path(L"file.txt"), none));
  EXPECT_TRUE(none.empty());
}

TEST_F(TWin32FileSystemTest, StatusDescribesThePath) {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  // FILETIME counts steps of 100 ns from 1601, so the distance to 1970 is taken off before scaling
  // to nanoseconds. The high half is widened first, because shifting a 32-bit value by 32 is
  // undefined.
  const std::int64_t nowNs =
      (static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
       116444736000000000) *
      100;
  // Nothing here is a link, so following must make no difference.
  for (const bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "followed" : "own");
    const auto file = Fs().GetStatus(Path(L"file.txt"), follow);
    EXPECT_EQ(file.Type, TFileType::ftRegular);
    EXPECT_EQ(file.Size, 4);
    EXPECT_EQ(file.Attributes & (Platform::AttrDirectory | Platform::AttrReparsePoint), 0U);
    // Ten minutes either way leaves room for slow runs and coarse file times, while a wrong epoch
    // or unit would be off by far more.
    EXPECT_LT(std::llabs(file.LastWriteTimeNs - nowNs), 600LL * 1000000000);  // FILETIME to 1970 ns
    const auto dir = Fs().GetStatus(Path(L"dir"), follow);
    EXPECT_EQ(dir.Type, TFileType::ftDirectory);
    EXPECT_EQ(dir.Size, 0);
    EXPECT_EQ(dir.Attributes & Platform::AttrDirectory, Platform::AttrDirectory);
    EXPECT_EQ(Fs().GetStatus(Path(L"\u00E4\u20AC.txt"), follow).Size, 1);
  }
  const auto missing = Fs().GetStatus(Path(L"missing.txt"), true);
  EXPECT_EQ(missing.Type, TFileType::ftNone);
  EXPECT_EQ(missing.ErrorCode, ERROR_FILE_NOT_FOUND);
  // The code tells the two failures apart: above only the last name was missing, here the
  // directory before it is.
  EXPECT_EQ(Fs().GetStatus(Path(L"missing\\x.txt"), true).ErrorCode, ERROR_PATH_NOT_FOUND);

  ASSERT_TRUE(::SetFileAttributesW(WPath(L"file.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // Taken while both marks are on. They are cleared before the checks, since Windows refuses to
  // delete a read-only file and the temporary directory has to be removable.
  const auto marked = Fs().GetStatus(Path(L"file.txt"), true);
  ::SetFileAttributesW(WPath(L"file.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(marked.Attributes & Platform::AttrReadOnly, Platform::AttrReadOnly);  // the real attribute word
  EXPECT_EQ(marked.Attributes & Platform::AttrHidden, Platform::AttrHidden);
}

TEST_F(TWin32FileSystemTest, OpenReadSharesWithReadersButNotWithWriters) {
  const std::wstring path = WPath(L"file.txt");
  std::string reason;
  {
    // This handle shares both reading and writing, so the refusal below comes from the other side:
    // OpenRead does not accept an existing writer.
    Platform::Win32::THandle writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.Valid());
    EXPECT_EQ(Fs().OpenRead(Path(L"file.txt"), reason), nullptr);
    EXPECT_EQ(reason, Platform::Win32::ErrorText(ERROR_SHARING_VIOLATION));
    // Windows applies share modes to read, write and delete access, so a query that asks for none
    // of these can still succeed.
    EXPECT_EQ(Fs().QuerySizeWithoutReading(Path(L"file.txt")), 4);  // the size is still had
  }
  {
    // Both sides only read and both allow readers, so the two opens fit together.
    Platform::Win32::THandle reader(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader.Valid());
    auto file = Fs().OpenRead(Path(L"file.txt"), reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(file->Size(), 4);
  }
  {
    // A share mode of 0 turns away further readers for as long as the handle lives.
    Platform::Win32::THandle exclusive(
        ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(exclusive.Valid());
    EXPECT_EQ(Fs().OpenRead(Path(L"file.txt"), reason), nullptr);
  }
  // The handles ended with their blocks, so the same call succeeds again; the refusals came from
  // them and not from the file.
  EXPECT_NE(Fs().OpenRead(Path(L"file.txt"), reason), nullptr) << reason;
}

TEST_F(TWin32FileSystemTest, ReadAtLeavesThePositionAlone) {
  ASSERT_TRUE(WriteFileBytes(WPath(L"digits.txt"), "0123456789"));
  std::string reason;
  auto file = Fs().OpenRead(Path(L"digits.txt"), reason);
  ASSERT_NE(file, nullptr) << reason;
  char buffer[16] = {};
  ASSERT_EQ(file->Read(buffer, 4, reason), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Ten bytes less offset 6 leaves four, so a request for 16 returns 4.
  ASSERT_EQ(file->ReadAt(buffer, sizeof buffer, 6, reason), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // Goes on at 4, where the first Read stopped, not at 10, where ReadAt ended. On a synchronous
  // handle ReadFile moves the file pointer even when given an explicit offset, so an
  // implementation must not let sequential reads depend on that pointer being untouched.
  ASSERT_EQ(file->Read(buffer, 4, reason), 4);
  EXPECT_EQ(std::string(buffer, 4), "4567");
  EXPECT_EQ(file->Read(buffer, sizeof buffer, reason), 2);
  EXPECT_EQ(file->Read(buffer, sizeof buffer, reason), 0);
  // At the end, or far past it, a read gives 0 like any end of file. Only the negative offset is
  // an error, answered with -1 and a reason.
  EXPECT_EQ(file->ReadAt(buffer, sizeof buffer, 10, reason), 0);
  EXPECT_EQ(file->ReadAt(buffer, sizeof buffer, 1000, reason), 0);
  EXPECT_EQ(file->ReadAt(buffer, sizeof buffer, -1, reason), -1);
  EXPECT_FALSE(reason.empty());
}

TEST_F(TWin32FileSystemTest, ReadAtFromSeveralThreads) {
  std::string content(1 << 20, '\0');
  // Neighbouring blocks differ, so a read landing one block off is noticed: 4096 bytes further on
  // the shifted product is larger by 4096 * 7919 / 32 = 1013632, which changes the stored byte by
  // 128.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7919) >> 5);
  ASSERT_TRUE(WriteFileBytes(WPath(L"big.bin"), content));
  std::string reason;
  auto file = Fs().OpenRead(Path(L"big.bin"), reason);
  ASSERT_NE(file, nullptr) << reason;
  constexpr std::size_t threadCount = 8, block = 4096;
  // One counter per thread: no element is written by two threads, so no lock is needed, and the
  // totals are checked only after all have joined.
  std::vector<int> mismatches(threadCount, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < threadCount; ++t) {
    // t is captured by value because the loop goes on changing it; what is captured by reference
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      // Each thread has its own reason and buffer; writing to the shared reason from several
      // threads would be a data race.
      std::string own, buffer(block, '\0');
      // The blocks are dealt out in turn: thread 2 reads at 8192, then at 40960, and so on. The
      // size is a multiple of the stride, so each read must return a whole block.
      for (std::size_t at = t * block; at < content.size(); at += threadCount * block) {
        const auto n = file->ReadAt(buffer.data(), block, static_cast<std::int64_t>(at), own);
        if (n != static_cast<std::int64_t>(block) || buffer != content.substr(at, block)) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(threadCount, 0));
}

TEST_F(TWin32FileSystemTest, OffsetsAndSizesPastFourGigabytes) {
  const std::wstring path = WPath(L"sparse.bin");
  // Needs more than 32 bits: an offset cut to its low half would land at 1 GiB instead of 5.
  constexpr std::int64_t offset = 5LL << 30;
  {
    Platform::Win32::THandle out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(out.Valid());
    // Only there because the calls want a place for a byte count. The outcome of the sparse
    // request is not checked, since the test also holds on a file system without sparse files,
    // just with more disk space used.
    DWORD ignored = 0;
    ::DeviceIoControl(out.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored,
                      nullptr);  // NTFS: no 5 GB of zeros
    // The offset travels in two halves: 5 GiB is 0x140000000, so OffsetHigh is 1 and Offset is
    // 0x40000000. Writing there extends the empty file.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    ASSERT_TRUE(::WriteFile(out.Get(), "tail", 4, &ignored, &at));
  }
  std::string reason;
  // The writing handle shared nothing, so it had to be closed by the block above before this open
  // could work.
  auto file = Fs().OpenRead(Path(L"sparse.bin"), reason);
  ASSERT_NE(file, nullptr) << reason;
  EXPECT_EQ(file->Size(), offset + 4);
  char buffer[8] = {};
  ASSERT_EQ(file->ReadAt(buffer, sizeof buffer, offset, reason), 4);
  EXPECT_EQ(std::string(buffer, 4), "tail");
  EXPECT_EQ(Fs().QuerySizeWithoutReading(Path(L"sparse.bin")), offset + 4);
  EXPECT_EQ(Fs().GetStatus(Path(L"sparse.bin"), true).Size, offset + 4);
}

TEST_F(TWin32FileSystemTest, DevicesAndDirectoriesAreNeverRead) {
  std::string reason;
  // NUL can be opened like a file, so the refusal has to come from a check of what was opened, not
  // from a failed open.
  EXPECT_EQ(Fs().OpenRead("NUL", reason), nullptr);
  EXPECT_EQ(reason, "Not a regular file");
  // Emptied so that the text found after the next call can only have come from it.
  reason.clear();
  EXPECT_EQ(Fs().OpenRead(Path(L"dir"), reason), nullptr);
  EXPECT_FALSE(reason.empty());
  reason.clear();
  EXPECT_EQ(Fs().OpenRead(Path(L"missing.txt"), reason), nullptr);
  EXPECT_EQ(reason, Platform::Win32::ErrorText(ERROR_FILE_NOT_FOUND));

  struct TCase {
    std::string Path;
    std::int64_t Size;
  };
  // Things that exist but hold no bytes to count, a directory or a device, give 0; only the
  // missing name gives -1.
  const TCase sizes[] = {{Path(L"file.txt"), 4}, {Path(L"dir"), 0}, {"NUL", 0}, {Path(L"missing.txt"), -1}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(Fs().QuerySizeWithoutReading(c.Path), c.Size);
  }
}

// A file listed in a directory is read only while its path leads to that directory: another
// directory renamed into its place holds none of the files listed.
TEST_F(TWin32FileSystemTest, ListedFilesAreReadOnlyFromTheListedDirectory) {
  ASSERT_TRUE(::CreateDirectoryW(WPath(L"other").c_str(), nullptr));
  ASSERT_TRUE(WriteFileBytes(WPath(L"dir\\a.txt"), "ab"));
  ASSERT_TRUE(WriteFileBytes(WPath(L"other\\a.txt"), "abcdef"));
  std::optional<Platform::TFileIdentity> listed, other;
  {
    const auto dir = Fs().OpenDirectory(Path(L"dir"));
    const auto otherDir = Fs().OpenDirectory(Path(L"other"));
    ASSERT_NE(dir, nullptr);
    ASSERT_NE(otherDir, nullptr);
    // The identities are kept after both directory handles close with this block; a handle still
    // open could make the renames below fail.
    listed = Fs().IdentityOf(*dir);
    other = Fs().IdentityOf(*otherDir);
  }
  ASSERT_TRUE(listed && other);
  EXPECT_FALSE(*listed == *other);
  std::string reason;
  // Starts as true, so that the check after the call proves that a successful open sets it to
  // false.
  bool vanished = true;
  auto file = Fs().OpenListedForCounting(Path(L"dir\\a.txt"), *listed, reason, vanished);
  ASSERT_NE(file, nullptr) << reason;
  EXPECT_FALSE(vanished);
  EXPECT_EQ(file->Size(), 2);
  // Windows will not rename a directory while a file inside it is open.
  file.reset();
  ASSERT_TRUE(::MoveFileW(WPath(L"dir").c_str(), WPath(L"dir.moved").c_str()));
  ASSERT_TRUE(::MoveFileW(WPath(L"other").c_str(), WPath(L"dir").c_str()));
  // The path exists again, now with the six-byte file, but its directory is not the one listed:
  // the answer is no file and vanished, not the contents of a stranger.
  EXPECT_EQ(Fs().OpenListedForCounting(Path(L"dir\\a.txt"), *listed, reason, vanished), nullptr);
  EXPECT_TRUE(vanished);
  vanished = true;
  // The same path with the identity of the directory that now stands there. It was taken before
  // the rename, so an identity follows the directory and not its name; size 6 shows whose file was
  // opened.
  file = Fs().OpenListedForCounting(Path(L"dir\\a.txt"), *other, reason, vanished);
  ASSERT_NE(file, nullptr) << reason;  // the directory now there, had it been the one listed
  EXPECT_FALSE(vanished);
  EXPECT_EQ(file->Size(), 6);
}

// Paths longer than the classic limit work without the marker: the body adds it.
TEST_F(TWin32FileSystemTest, OverlongPathsWorkWithoutTheMarker) {
  std::wstring dir = root_;
  // Each round adds 41 characters until the path exceeds MAX_PATH. The names stay short because a
  // single component may not exceed 255 characters, and each level is made separately because
  // CreateDirectoryW creates only the last one.
  while (dir.size() < 300) {
    dir += L"\\" + std::wstring(40, L'n');
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + dir).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(L"\\\\?\\" + dir + L"\\deep.txt", "deep"));
  const std::string deep = ToUtf8(dir) + "\\deep.txt";
  EXPECT_EQ(SortedNames(ToUtf8(dir)), (std::vector<std::string>{".", "..", "deep.txt"}));
  EXPECT_EQ(Fs().GetStatus(deep, true).Size, 4);
  EXPECT_EQ(Fs().QuerySizeWithoutReading(deep), 4);
  std::string reason;
  auto file = Fs().OpenRead(deep, reason);
  ASSERT_NE(file, nullptr) << reason;
  char buffer[8] = {};
  EXPECT_EQ(file->Read(buffer, sizeof buffer, reason), 4);
}

// A Windows name may hold an unpaired surrogate; it must survive the trip through UTF-8.
TEST_F(TWin32FileSystemTest, NamesWithUnpairedSurrogatesRoundTrip) {
  const std::wstring name = L"x\xD800y.txt";
  if (!WriteFileBytes(WPath(name), "abc")) GTEST_SKIP() << "the file system refuses such a name (Wine on Linux)";
  const std::vector<std::string> names = SortedNames(ToUtf8(root_));
  // If the conversion put U+FFFD here instead, the path would name a different file and the status
  // and open below would find nothing.
  const std::string utf8 = "x\xED\xA0\x80y.txt";
  ASSERT_NE(std::find(names.begin(), names.end(), utf8), names.end());
  const std::string path = ToUtf8(root_) + "\\" + utf8;
  EXPECT_EQ(Fs().GetStatus(path, true).Size, 3);
  std::string reason;
  EXPECT_NE(Fs().OpenRead(path, reason), nullptr) << reason;
}

TEST_F(TWin32FileSystemTest, CurrentDirectoryIsUtf8) {
  wchar_t saved[MAX_PATH + 1];
  // Fatal, because without the saved directory the test could not go back.
  ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH + 1, saved), 0U);
  ASSERT_TRUE(::CreateDirectoryW(WPath(L"\u00E4\u20AC dir").c_str(), nullptr));
  ASSERT_TRUE(::SetCurrentDirectoryW(WPath(L"\u00E4\u20AC dir").c_str()));
  // Asked while inside, compared only after leaving: Windows does not delete a directory that is a
  // process's current one, so staying would hinder the clean-up.
  const std::string current = Fs().CurrentDirectory();
  ::SetCurrentDirectoryW(saved);
  EXPECT_EQ(current, Path(L"\u00E4\u20AC dir"));
}

// The process keeps a current directory per drive in the hidden variables "=D:" (set by the
// command interpreter); a drive without one starts at its root.
TEST_F(TWin32FileSystemTest, DriveCurrentDirectoryIsTheOneKeptForThatDrive) {
  ASSERT_TRUE(::SetEnvironmentVariableW(L"=Q:", L"Q:\\logs\\\u00E4lt"));
  // Asked with a small letter although the variable was set with a capital: the case of the drive
  // letter must not matter.
  const std::string kept = Fs().DriveCurrentDirectory('q');
  ::SetEnvironmentVariableW(L"=Q:", nullptr);
  EXPECT_EQ(kept, "Q:\\logs\\\xC3\xA4lt");
  // With the variable gone the answer is built from the letter alone.
  EXPECT_EQ(Fs().DriveCurrentDirectory('Q'), "Q:\\");
}

// Answers without touching the disk, with values such as 42 and X:\double that are easy to
// recognise. It can be instantiated with just these overrides, so the other calls of TFileSystem,
// OpenDirectory for one, have bodies in the base.
class TFileSystemDouble final : public Platform::TFileSystem {
public:
  Platform::TFileStatus GetStatus(const std::string&, bool) override { return {}; }
  bool ListDirectory(const std::string&, std::vector<Platform::TDirEntry>&) override { return false; }
  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string&, std::string& reason) override {
    reason = "double";
    return nullptr;
  }
  std::int64_t QuerySizeWithoutReading(const std::string&) override { return 42; }
  std::string CurrentDirectory() override { return "X:\\double"; }
};

TEST(TWin32FileSystemSwapTest, ADoubleReplacesTheNativeFileSystem) {
  TFileSystemDouble fake;
  // The pointer that was in force comes back. The double lives on this stack, so it must be taken
  // out again before the test returns.
  Platform::TFileSystem* previous = Platform::SetFileSystem(&fake);
  EXPECT_EQ(previous, &Platform::NativeFileSystem());
  EXPECT_EQ(&Platform::FileSystem(), &fake);
  EXPECT_EQ(Platform::FileSystem().CurrentDirectory(), "X:\\double");
  // Null stands for the native file system, and the call hands back the double it replaces.
  EXPECT_EQ(Platform::SetFileSystem(nullptr), &fake);
  EXPECT_EQ(&Platform::FileSystem(), &Platform::NativeFileSystem());
}

// ---- Links ----------------------------------------------------------------------------------

// Makes a junction at link to target (an absolute path) with FSCTL_SET_REPARSE_POINT.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  // A junction is an ordinary empty directory given reparse data, so the directory comes first;
  // the result is false if the name is already taken.
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  // Backup semantics are required to open a directory at all; the reparse flag makes the handle
  // mean the directory itself, not a place it leads to.
  Platform::Win32::THandle dir(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!dir.Valid()) return false;
  // The name the system follows must be in the form of the object namespace; the plain target is
  // stored as well, for display.
  const std::wstring substitute = L"\\??\\" + target;
  const auto subBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  const auto printBytes = static_cast<WORD>(target.size() * sizeof(wchar_t));
  // Eight bytes of header, eight for four name fields, then both names, each followed by a
  // two-byte zero that the initial fill supplies. For a target of 10 characters the names take 28
  // and 20 bytes, so the buffer is 68 bytes long.
  std::vector<unsigned char> data(8 + 8 + subBytes + 2 + printBytes + 2, 0);
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  // Counts only what follows the header, 60 in that example. The last two header bytes are
  // reserved and stay 0.
  const WORD dataLength = static_cast<WORD>(data.size() - 8);
  // Offset and length of the substitute name, then of the print name, in bytes from the start of
  // the name area and without the terminators. In the example these are 0, 28, 30 and 20.
  const WORD fields[4] = {0, subBytes, static_cast<WORD>(subBytes + 2), printBytes};
  std::memcpy(data.data(), &tag, 4);
  std::memcpy(data.data() + 4, &dataLength, 2);
  std::memcpy(data.data() + 8, fields, 8);
  std::memcpy(data.data() + 16, substitute.data(), subBytes);
  std::memcpy(data.data() + 16 + subBytes + 2, target.data(), printBytes);
  DWORD ignored = 0;
  return ::DeviceIoControl(dir.Get(), FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()), nullptr, 0,
                           &ignored, nullptr);
}

class TWin32LinkTest : public TWin32FileSystemTest {};

TEST_F(TWin32LinkTest, JunctionsAndSymbolicLinksAreFollowedOnce) {
  if (UnderWine())
    GTEST_SKIP() << "Wine cannot create reparse points (FSCTL_SET_REPARSE_POINT fails, "
                    "CreateSymbolicLinkW is a stub)";
  ASSERT_TRUE(MakeJunction(WPath(L"junction"), WPath(L"dir")));
  // Creation succeeds although the target does not exist, since Windows does not look for it when
  // the reparse data is set.
  ASSERT_TRUE(MakeJunction(WPath(L"broken-junction"), WPath(L"gone")));
  struct TCase {
    const wchar_t* Name;
    bool Follow;
    TFileType Expected;
  };
  // A vector, because the symbolic link rows are added only if such links could be made.
  std::vector<TCase> cases = {
      {L"junction", false, TFileType::ftLink},
      {L"junction", true, TFileType::ftDirectory},
      {L"broken-junction", false, TFileType::ftLink},
      {L"broken-junction", true, TFileType::ftNone},
  };
  // Symbolic links need a privilege or the developer mode; junctions do not.
  constexpr DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // The second link is tried only if the first was made; if either fails, the junction rows still
  // run.
  const bool symlinks = ::CreateSymbolicLinkW(WPath(L"file-link").c_str(), L"file.txt", unprivileged) &&
                        ::CreateSymbolicLinkW(WPath(L"dir-link").c_str(), WPath(L"dir").c_str(),
                                              SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged);
  if (symlinks) {
    cases.push_back({L"file-link", false, TFileType::ftLink});
    cases.push_back({L"file-link", true, TFileType::ftRegular});  // relative to the link's directory
    cases.push_back({L"dir-link", true, TFileType::ftDirectory});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.Name) + (c.Follow ? " followed" : " own"));
    const auto status = Fs().GetStatus(Path(c.Name), c.Follow);
    EXPECT_EQ(status.Type, c.Expected);
    // The flag is expected only of the link itself, because a followed status describes the
    // target.
    if (!c.Follow) {
      EXPECT_EQ(status.Attributes & Platform::AttrReparsePoint, Platform::AttrReparsePoint);
    }
  }
  if (symlinks) {
    EXPECT_EQ(Fs().GetStatus(Path(L"file-link"), true).Size, 4);
  }
  std::vector<Platform::TDirEntry> entries;
  ASSERT_TRUE(Fs().ListDirectory(ToUtf8(root_), entries));
  for (const auto& e : entries) {
    // Links are picked by name, so a file link left from a half-successful attempt is checked here
    // as well.
    if (e.Name.find("junction") != std::string::npos || e.Name.find("-link") != std::string::npos) {
      EXPECT_EQ(e.Type, TFileType::ftLink) << e.Name;
    }
  }
  // Printed and not skipped, since the junction checks did run.
  if (!symlinks) std::cout << "[   NOTE   ] symbolic links not checked: no privilege to create them\n";
  // A walk enters a reparse point only as a link it chose to follow.
  const auto rootDir = Fs().OpenDirectory(ToUtf8(root_));
  ASSERT_NE(rootDir, nullptr);
  EXPECT_NE(Fs().OpenSubdirectory(*rootDir, "dir", false), nullptr);
  // The last argument says whether a link may be entered: without it the junction is refused, with
  // it the directory behind opens, and a junction to nowhere fails even then.
  EXPECT_EQ(Fs().OpenSubdirectory(*rootDir, "junction", false), nullptr);
  EXPECT_NE(Fs().OpenSubdirectory(*rootDir, "junction", true), nullptr);
  EXPECT_EQ(Fs().OpenSubdirectory(*rootDir, "broken-junction", true), nullptr);
}

#ifdef NOLVEX_HOST_LINK_TREE
// The cross build's host made a directory link and a file link (Wine shows such links but
// cannot make any): the directory link is a reparse point with the directory bit, and
// following it reaches the directory.
TEST(TWin32HostLinkTest, DirectoryLinkIsALinkUntilFollowed) {
  if (!UnderWine()) GTEST_SKIP() << "the link tree is made by the host of a cross build under Wine";
  using TDosName = WCHAR*(CDECL*)(LPCSTR);
  // Exported by Wine's kernel32 alone; it turns a Unix path into a DOS path, which the Windows
  // calls below need.
  const auto proc = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
  ASSERT_NE(proc, nullptr);
  // The step through a plain function pointer avoids the compiler's warning about casting between
  // unlike function types.
  const auto dosName = reinterpret_cast<TDosName>(reinterpret_cast<void (*)()>(proc));
  // The returned string belongs to the caller and comes from the process heap, so the deleter
  // frees it there. For a null result the deleter is not run.
  std::unique_ptr<WCHAR, void (*)(WCHAR*)> tree(dosName(NOLVEX_HOST_LINK_TREE),
                                                [](WCHAR* p) { ::HeapFree(::GetProcessHeap(), 0, p); });
  ASSERT_NE(tree, nullptr);
  const std::string root = ToUtf8(tree.get());
  auto& fs = Platform::FileSystem();
  std::vector<Platform::TDirEntry> entries;
  ASSERT_TRUE(fs.ListDirectory(root, entries));
  const auto link = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.Name == "link-dir"; });
  // Fatal, since the iterator is dereferenced next.
  ASSERT_NE(link, entries.end());
  EXPECT_EQ(link->Type, TFileType::ftLink);
  const auto own = fs.GetStatus(root + "\\link-dir", false);
  EXPECT_EQ(own.Type, TFileType::ftLink);
  EXPECT_EQ(own.Attributes & Platform::AttrReparsePoint, Platform::AttrReparsePoint);
  EXPECT_EQ(fs.GetStatus(root + "\\link-dir", true).Type, TFileType::ftDirectory);
  EXPECT_EQ(fs.GetStatus(root + "\\link-file", true).Type, TFileType::ftRegular);
  EXPECT_EQ(fs.GetStatus(root + "\\link-file", true).Size, 4);
  // A walk enters a link only when it chose to follow it; a file is never a directory.
  const auto rootDir = fs.OpenDirectory(root);
  ASSERT_NE(rootDir, nullptr);
  EXPECT_NE(fs.OpenSubdirectory(*rootDir, "dir", false), nullptr);
  EXPECT_EQ(fs.OpenSubdirectory(*rootDir, "link-dir", false), nullptr);
  EXPECT_NE(fs.OpenSubdirectory(*rootDir, "link-dir", true), nullptr);
  // Following is allowed here, so the refusal can only be due to the entry being a file.
  EXPECT_EQ(fs.OpenSubdirectory(*rootDir, "file.txt", true), nullptr);
  // Still holds the listing of the root.
  entries.clear();
  const auto linked = fs.OpenSubdirectory(*rootDir, "link-dir", true);
  ASSERT_NE(linked, nullptr);
  EXPECT_TRUE(fs.ListOpenDirectory(*linked, entries));
}
#endif

// ---- Name order -----------------------------------------------------------------------------

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(TWin32NameOrderTest, KeysOrderLikeCompareStringW) {
  const std::vector<std::string> names = {"zz",
                                          "Beta",
                                          "B",
                                          "ALPHA",
                                          "alpha",
                                          "\xC3\xA4"
                                          "b",
                                          "a-b",
                                          "Ab",
                                          "ab",
                                          "a_b",
                                          "a.b",
                                          "a b",
                                          "",
                                          "C:\\dir",
                                          "C:\\dir\\sub",
                                          "\\\\?\\C:\\dir"};
  // Each name meets each other in both orders, and itself, so the keys are also tested for
  // symmetry and equality.
  for (const auto& a : names) {
    for (const auto& b : names) {
      SCOPED_TRACE("[" + a + "] vs [" + b + "]");
      const std::wstring wa = ToWide(a), wb = ToWide(b);
      // The result is 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL, which is 2,
      // centres it on 0. Lengths are passed explicitly, so the empty name is compared as zero
      // characters.
      const int expected = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                                            static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size())) -
                           CSTR_EQUAL;
      const auto ka = Platform::NativeNameOrderKey(a), kb = Platform::NativeNameOrderKey(b);
      ASSERT_TRUE(ka.has_value() && kb.has_value());
      // Only the signs are compared, because the size of compare's result is unspecified.
      EXPECT_EQ(Sign(ka->compare(*kb)), Sign(expected));
    }
  }
  // What the order must give, whatever the locale: case is ignored, a letter with a mark sorts
  // beside its base letter (not after "z" as its code point would), a directory precedes the
  // paths below it.
  auto key = [](const char* name) { return *Platform::NativeNameOrderKey(name); };
  // By character code the capital "B" (0x42) would come before "a" (0x61); the key has to undo
  // that.
  EXPECT_LT(key("alpha"), key("Beta"));
  // The keys are equal, not merely close, so a sort that needs a fixed order between "ab" and "AB"
  // must break the tie by other means.
  EXPECT_EQ(key("ab"), key("AB"));
  EXPECT_LT(key("ab"), key("\xC3\xA4"
                           "c"));
  EXPECT_LT(key("\xC3\xA4"
                "c"),
            key("b"));
  EXPECT_LT(key("C:\\dir"), key("C:\\dir\\sub"));
  EXPECT_LT(key(""), key("a"));
}

}  // namespace
