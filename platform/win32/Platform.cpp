// platform/win32/Platform.cpp: the Win32 body of the platform layer: conventions, the process,
// the clock, the local time, the name order and opening a URL. The file system is in
// FileSystem.cpp, standard output and the console in Console.cpp.
// Assumes Windows 7 or later (GetTickCount64, GetActiveProcessorCount, LCMapStringW sort keys).
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <shellapi.h>

#include <bit>
#include <cmath>

namespace Platform {

namespace {

using Win32::Join;
using Win32::Narrow;
using Win32::TLocalMemory;
using Win32::Widen;

int processArgc = 0;
char** processArgv = nullptr;

}  // namespace

std::string_view LineEnd() { return "\r\n"; }
std::string_view ShortOptionPrefixes() { return "-/"; }
std::string_view PathDelimiters() { return "\\/:"; }
char PathSeparator() { return '\\'; }
bool HasDrivePaths() { return true; }
std::string_view OsShortName() { return "Win"; }
std::string_view OsName() { return "Windows"; }

std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds) {
  constexpr std::int64_t secondsFrom1601To1970 = 11644473600;
  constexpr std::int64_t latest = 900000000000;  // about the year 30000, where FILETIME ends
  if (unixSeconds < -secondsFrom1601To1970 || unixSeconds > latest) return 0;
  const std::int64_t utcTicks = (unixSeconds + secondsFrom1601To1970) * 10000000;
  FILETIME utcTime{static_cast<DWORD>(utcTicks & 0xFFFFFFFF), static_cast<DWORD>(utcTicks >> 32)};
  SYSTEMTIME utc{}, local{};
  FILETIME localTime{};
  // The rules of the current time zone for that instant's year, daylight saving included.
  if (!::FileTimeToSystemTime(&utcTime, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !::SystemTimeToFileTime(&local, &localTime))
    return 0;
  return (Join(localTime.dwHighDateTime, localTime.dwLowDateTime) - utcTicks) / 10000000;
}

std::optional<std::string> NativeNameOrderKey(std::string_view name) {
  if (name.empty()) return std::string();
  const std::wstring wide = Widen(name);
  constexpr DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(wide.size());
  // A sort key compared bytewise orders like CompareStringW with the same flags.
  const int needed = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.data(), length, nullptr, 0);
  if (needed > 0) {
    std::string key(static_cast<std::size_t>(needed), '\0');
    const int written =
        ::LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.data(), length, reinterpret_cast<LPWSTR>(key.data()), needed);
    if (written > 0) {
      key.resize(static_cast<std::size_t>(written));
      return key;
    }
  }
  // A name the locale gives no key: its code units, most significant byte first.
  std::string key;
  for (const wchar_t unit : wide) {
    key.push_back(static_cast<char>(unit >> 8));
    key.push_back(static_cast<char>(unit & 0xFF));
  }
  return key;
}

bool HasNativeNameOrder() { return true; }

void SetProcessArgs(int argc, char** argv) {
  processArgc = argc;
  processArgv = argv;
}

// Split from the UTF-16 command line by the start-up code's rules (CommandLineToArgvW), so
// the arguments are UTF-8 whatever the 8-bit code page; argv only when that fails.
std::vector<std::string> ProcessArguments() {
  std::vector<std::string> args;
  int count = 0;
  TLocalMemory<LPWSTR> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (wide.Get() != nullptr) {
    for (int i = 1; i < count; ++i) args.push_back(Narrow(wide.Get()[i]));
    return args;
  }
  for (int i = 1; i < processArgc; ++i) args.emplace_back(processArgv[i]);
  return args;
}

std::optional<std::string> CommandLineText() { return Narrow(::GetCommandLineW()); }

// The 8-bit command line as the OS holds it, while it is ASCII: then its bytes are the
// UTF-8 text. Any other character would arrive in the 8-bit code page ("ä" as one byte in
// code page 1252) or as "?" where that code page lacks it, so such a command line is taken
// from its UTF-16 form instead: the summary never mixes encodings or shows what was not typed.
std::string CommandLineForDisplay() {
  const std::string utf8 = Narrow(::GetCommandLineW());
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  const char* ansi = ::GetCommandLineA();
  return ascii && ansi != nullptr ? std::string(ansi) : utf8;
}

std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    if (length < buffer.size()) {
      buffer.resize(length);
      return Narrow(buffer);
    }
    if (buffer.size() >= 32768) break;  // longer than any Windows path
    buffer.resize(buffer.size() * 2);
  }
  return processArgc > 0 ? std::string(processArgv[0]) : std::string();
}

TLocalTime LocalTimeNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

// The performance counter in milliseconds, rounded to the nearest (a half to the even one);
// the tick count where the counter cannot be read. Whole seconds and the remainder are
// scaled apart, so the product never overflows however long the machine runs.
std::int64_t MonotonicMs() {
  const auto ticks = static_cast<std::int64_t>(::GetTickCount64());
  LARGE_INTEGER frequency{}, counter{};
  if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0 || !::QueryPerformanceCounter(&counter))
    return ticks;
  const std::int64_t seconds = counter.QuadPart / frequency.QuadPart;
  const std::int64_t rest = counter.QuadPart % frequency.QuadPart;
  const double restMs = static_cast<double>(rest) * 1000.0 / static_cast<double>(frequency.QuadPart);
  return seconds * 1000 + static_cast<std::int64_t>(std::nearbyint(restMs));
}

void OpenUrl(const std::string& url) {
  ::ShellExecuteA(nullptr, "open", url.c_str(), "", "", SW_SHOW);  // the result is ignored
}

void UseOwnFileContext() {}  // handles are not allocated from a per-thread table here

unsigned AvailableCpuCount() {
  DWORD_PTR processMask = 0, systemMask = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &processMask, &systemMask) && processMask != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(processMask)));
  // Both masks are 0 when the process runs in several processor groups.
  const DWORD all = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return all > 0 ? static_cast<unsigned>(all) : 1U;
}

}  // namespace Platform
