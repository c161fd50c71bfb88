// The Win32 body's process, standard output, console, clock and local time. The command line
// and standard output are seen from outside: the tests start win32_probe.exe with a chosen
// command line and standard output and read back what it wrote and its exit code.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"
#include "win32_test_support.h"

#include <cstdlib>
#include <string>
#include <vector>

using Platform::Win32::THandle;
using Win32Test::ToUtf8;

namespace {

// Swaps the file name of the running test program for the probe's, so the probe must lie in the
// same directory: C:\t\tests.exe gives C:\t\platform_win32_probe.exe. The + 1 keeps the backslash.
std::wstring ProbePath() {
  wchar_t self[MAX_PATH + 1];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
  std::wstring path(self, length);
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"platform_win32_probe.exe";
}

// What the child gets as standard output. RunProbe turns each value into a handle, and
// FailedWritesAreTold pairs the four failing ones with the exit code they must lead to.
enum class TOutput { toPipe, toClosedPipe, toDisconnectedPipe, toReadOnlyFile, toNothing };

struct TChildResult {
  // Stays at this value when the child could not be started, so such a run cannot pass for exit
  // code 0, 10 or 11.
  DWORD ExitCode = 0xFFFFFFFF;
  std::string Out, Err;
};

// Collects bytes until ReadFile fails or gives none. On a pipe that happens once the last write
// handle is closed, so the caller must give up its own write end first or this blocks for good.
std::string ReadAll(const THandle& pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

// Makes both ends inheritable, then takes the flag off the read end. If the child inherited a read
// end too, the pipe would still have a reader in the toClosedPipe case and the write would not
// break.
bool MakePipe(THandle& read, THandle& write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  if (!::CreatePipe(&r, &w, &inherit, 1 << 16)) return false;
  read = THandle(r);
  write = THandle(w);
  return ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);  // only the child's end is inherited
}

// Runs exe with the command line "exe" arguments; standard output as chosen, standard error a pipe.
TChildResult RunProbe(const std::wstring& exe, const std::wstring& arguments, TOutput output,
                      const std::wstring& scratchFile) {
  TChildResult result;
  THandle outRead, outWrite, errRead, errWrite, file, server;
  if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) {
    ADD_FAILURE() << "CreatePipe failed";
    return result;
  }
  HANDLE childOut = outWrite.Get();
  // Done before the child starts, so its first write already finds no reader.
  if (output == TOutput::toClosedPipe) outRead = THandle();  // nobody will ever read
  if (output == TOutput::toReadOnlyFile) {
    // The handle must be inheritable to be of use in the child. CREATE_ALWAYS makes the file even
    // with read access only, so opening succeeds and it is the child's write that is refused.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    file = THandle(::CreateFileW(scratchFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 CREATE_ALWAYS, 0, nullptr));
    childOut = file.Get();
  }
  if (output == TOutput::toDisconnectedPipe) {
    // The client end goes into file, which is closed with the other child ends below; the server
    // end stays in server until this function returns.
    childOut = Win32Test::DisconnectedPipeClient(server, file);
    if (childOut == nullptr) return result;
  }
  // INVALID_HANDLE_VALUE, not nullptr: Wine hands a child given nullptr a console handle instead.
  if (output == TOutput::toNothing) childOut = INVALID_HANDLE_VALUE;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the handles set below are ignored and the child gets default ones.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = childOut;
  startup.hStdError = errWrite.Get();
  // The quotes keep a path with spaces together as the first argument. CreateProcessW may write
  // into the command line, so it is handed a mutable buffer and not a literal.
  std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
    ADD_FAILURE() << "CreateProcessW failed: " << ::GetLastError();
    return result;
  }
  THandle process(info.hProcess), thread(info.hThread);
  outWrite = THandle();  // the child's ends: the reads below end when the child exits
  errWrite = THandle();
  file = THandle();
  // Only toClosedPipe leaves outRead invalid. In the other cases without a pipe as standard output
  // the child still inherits outWrite, so this read ends with the child and leaves Out empty.
  if (outRead.Valid()) result.Out = ReadAll(outRead);
  // The pipe can end shortly before the process does, hence the wait before the exit code is asked
  // for: a process still running would report 259 (STILL_ACTIVE).
  result.Err = ReadAll(errRead);
  ::WaitForSingleObject(process.Get(), 60000);
  ::GetExitCodeProcess(process.Get(), &result.ExitCode);
  return result;
}

class TWin32ProcessTest : public Win32Test::TTempDirTest {
protected:
  // The base class goes first. A failed assertion here keeps the test body from running, so no
  // test starts a probe that was not copied.
  void SetUp() override {
    TTempDirTest::SetUp();
    // A copy in a directory with non-ASCII characters and a space in its name.
    ASSERT_TRUE(::CreateDirectoryW(WPath(L"pr\u00F8be \u00E4\u20AC").c_str(), nullptr));
    probe_ = WPath(L"pr\u00F8be \u00E4\u20AC\\probe.exe");
    ASSERT_TRUE(::CopyFileW(ProbePath().c_str(), probe_.c_str(), FALSE)) << ToUtf8(ProbePath());
  }
  // The scratch path is used for toReadOnlyFile only; the other outputs ignore it.
  TChildResult Run(const std::wstring& arguments, TOutput output = TOutput::toPipe) {
    return RunProbe(probe_, arguments, output, WPath(L"scratch.txt"));
  }
  // Full path of the copied probe. It is also the quoted first word of the command line, so
  // expected texts are built from it.
  std::wstring probe_;
};

TEST_F(TWin32ProcessTest, CommandLineAndArgumentsAreUtf8) {
  struct TCase {
    std::wstring Arguments;
    std::vector<std::string> Args;
  };
  // Args holds what the usual Windows splitting makes of Arguments, without the program name: \"
  // becomes a plain quote inside q"r, and the closing "" becomes an empty argument that must not
  // get lost.
  const TCase cases[] = {
      {L"args \"two words\" \u00E4\u20AC q\\\"r \"\"", {"args", "two words", "\xC3\xA4\xE2\x82\xAC", "q\"r", ""}},
      {L"args plain -s /x", {"args", "plain", "-s", "/x"}},  // ASCII: the 8-bit command line as it is
  };
  for (const auto& c : cases) {
    const std::string commandLine = ToUtf8(L"\"" + probe_ + L"\" " + c.Arguments);
    SCOPED_TRACE(commandLine);
    const TChildResult result = Run(c.Arguments);
    ASSERT_EQ(result.ExitCode, 0U) << result.Err;
    // Mirrors the order in which the probe reports: text, display, exe, then one arg line per
    // argument. For the second case the last four lines are arg:args, arg:plain, arg:-s and
    // arg:/x.
    std::string expected = "text:" + commandLine + "\ndisplay:" + commandLine + "\nexe:" + ToUtf8(probe_) + "\n";
    for (const auto& arg : c.Args) expected += "arg:" + arg + "\n";
    EXPECT_EQ(result.Out, expected);
  }
}

TEST_F(TWin32ProcessTest, StandardOutputIsWrittenByteForByte) {
  // The probe writes this in two calls, cutting the three bytes E2 82 AC after the first, so a
  // match also shows that a piece ending inside a character passes unchanged.
  const TChildResult result = Run(L"write");
  EXPECT_EQ(result.ExitCode, 0U) << result.Err;
  EXPECT_EQ(result.Out, "a\r\nb\nc\rd\xC3\xA4\xE2\x82\xAC");  // no CR added, no conversion
  EXPECT_EQ(result.Err, "");
}

TEST_F(TWin32ProcessTest, FailedWritesAreTold) {
  struct TCase {
    TOutput Output;
    DWORD ExitCode;
    const char* What;
  };
  const TCase cases[] = {
      {TOutput::toClosedPipe, 10, "a pipe nobody reads: broken pipe"},
      {TOutput::toDisconnectedPipe, 10, "a named pipe whose server went: broken pipe"},
      {TOutput::toReadOnlyFile, 11, "a file opened for reading only: failed, with a reason"},
      {TOutput::toNothing, 11, "no standard output at all: failed, with a reason"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TChildResult result = Run(L"write", c.Output);
    // The probe returns 10 for wrBrokenPipe and 11 for wrFailed, and in both cases sends the
    // reason to standard error, which is why Err must not be empty.
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_FALSE(result.Err.empty());
  }
}

TEST(TWin32CpuTest, AvailableCpuCountFollowsTheAffinity) {
  const unsigned all = Platform::AvailableCpuCount();
  EXPECT_GE(all, 1U);
  EXPECT_LE(all, ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
  DWORD_PTR processMask = 0, systemMask = 0;
  ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &processMask, &systemMask));
  // x & (~x + 1) keeps the lowest set bit: 1100 gives 0100. A mask equal to its own lowest bit has
  // at most one CPU, so there is nothing to restrict.
  if (processMask == (processMask & (~processMask + 1))) GTEST_SKIP() << "the process may run on one CPU only";
  const DWORD_PTR lowest = processMask & (~processMask + 1);
  ASSERT_TRUE(::SetProcessAffinityMask(::GetCurrentProcess(), lowest));
  // Only stored here and checked after the full mask is back, so a failure does not leave later
  // tests in this process on one CPU.
  const unsigned restricted = Platform::AvailableCpuCount();
  ::SetProcessAffinityMask(::GetCurrentProcess(), processMask);
  EXPECT_EQ(restricted, 1U);
}

// ---- Console --------------------------------------------------------------------------------

bool StdoutIsConsole() {
  // GetConsoleMode succeeds for console handles only, so pipes, files and NUL all count as no
  // console.
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

TEST(TWin32ConsoleTest, WithoutAConsoleNothingIsTouched) {
  if (StdoutIsConsole()) GTEST_SKIP() << "standard output is a console here";
  EXPECT_FALSE(Platform::StdoutIsTerminal());
  EXPECT_FALSE(Platform::ColorsInBand());
  EXPECT_EQ(Platform::ReadConsoleAttributes(), std::nullopt);
  EXPECT_TRUE(Platform::RestoreOutputCodePage());  // nothing was changed, nothing to refuse
}

TEST(TWin32ConsoleTest, OnAConsoleAttributesAndCodePageAreRestored) {
  if (!StdoutIsConsole()) GTEST_SKIP() << "needs standard output on a console (ctest gives it a pipe)";
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(out, &info));
  EXPECT_TRUE(Platform::StdoutIsTerminal());
  ASSERT_EQ(Platform::ReadConsoleAttributes(), std::optional<std::uint16_t>(info.wAttributes));
  Platform::SetConsoleAttributes(0x1F);
  CONSOLE_SCREEN_BUFFER_INFO changed{};
  ::GetConsoleScreenBufferInfo(out, &changed);
  // Put back before the check, so the output of a failure is not printed in the test's colours.
  // The mask 0xFF compares just the foreground and background bits.
  Platform::SetConsoleAttributes(info.wAttributes);
  EXPECT_EQ(changed.wAttributes & 0xFF, 0x1F);

  const UINT codePage = ::GetConsoleOutputCP();
  // Picks a page that differs from the current one, 850 if it is 437 and 437 otherwise; setting
  // the same page again would prove nothing.
  ASSERT_TRUE(::SetConsoleOutputCP(codePage == 437 ? 850 : 437));
  EXPECT_TRUE(Platform::RestoreOutputCodePage());
  EXPECT_EQ(::GetConsoleOutputCP(), codePage);
}

// ---- Clock and local time -------------------------------------------------------------------

std::int64_t CounterMs() {
  LARGE_INTEGER frequency{}, counter{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  // Whole seconds and the remainder are scaled apart, as counter * 1000 could overflow after a
  // long uptime. With frequency 10000000 and counter 123456789: 12 * 1000 + 3456789 * 1000 /
  // 10000000 = 12345.
  return counter.QuadPart / frequency.QuadPart * 1000 +
         counter.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart;
}

TEST(TWin32ClockTest, MonotonicMsIsThePerformanceCounterInMilliseconds) {
  const std::int64_t before = CounterMs();
  const std::int64_t reading = Platform::MonotonicMs();
  const std::int64_t after = CounterMs();
  EXPECT_GE(reading, before);
  // At 12345.6 ms CounterMs gives 12345 but a rounded reading gives 12346, hence the 1 ms of room.
  EXPECT_LE(reading, after + 1);  // rounded, not truncated
  ::Sleep(50);
  const std::int64_t later = Platform::MonotonicMs();
  // Sleep may return a little early and both readings are rounded, so slightly less than 50 ms is
  // accepted.
  EXPECT_GE(later - reading, 45);
  EXPECT_LT(later - reading, 10000);
}

// Turns a time into Unix seconds. FILETIME counts 100 ns steps from 1601, so dividing by 10000000
// gives seconds, and 11644473600 is the distance from 1601 to 1970.
std::int64_t SecondsOf(const SYSTEMTIME& time) {
  FILETIME file{};
  ::SystemTimeToFileTime(&time, &file);
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime) /
             10000000 -
         11644473600;
}

TEST(TWin32LocalTimeTest, OffsetAndLocalTimeAgreeWithTheSystemClock) {
  SYSTEMTIME utc{};
  ::GetSystemTime(&utc);
  const Platform::TLocalTime local = Platform::LocalTimeNow();
  const std::int64_t offset = Platform::LocalUtcOffsetSeconds(SecondsOf(utc));
  SYSTEMTIME localAsSystem{};
  localAsSystem.wYear = static_cast<WORD>(local.Year);
  localAsSystem.wMonth = static_cast<WORD>(local.Month);
  localAsSystem.wDay = static_cast<WORD>(local.Day);
  localAsSystem.wHour = static_cast<WORD>(local.Hour);
  localAsSystem.wMinute = static_cast<WORD>(local.Minute);
  localAsSystem.wSecond = static_cast<WORD>(local.Second);
  // Reading local time as if it were UTC makes it differ from utc by the offset. With 12:00:00
  // UTC, 14:00:01 local and offset 7200 this gives 7201 - 7200 = 1; the slack covers the time
  // between the two clock readings.
  EXPECT_LE(std::llabs(SecondsOf(localAsSystem) - SecondsOf(utc) - offset), 2);
  EXPECT_EQ(offset % 900, 0);  // zones are whole quarter hours
  EXPECT_LE(std::llabs(offset), 14 * 3600);
  EXPECT_EQ(Platform::LocalUtcOffsetSeconds(-20000000000), 0);  // before 1601: no answer, no fault
}

}  // namespace
