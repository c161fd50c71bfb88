// platform/posix/Platform.cpp: the POSIX body of the platform layer: conventions, the process,
// the clock, the local time, the name order and opening a URL. The file system is in
// FileSystem.cpp, standard output in Console.cpp, the calls beyond POSIX behind OsCalls.h.
// Assumes POSIX.1-2008 (posix_spawnp, clock_gettime with CLOCK_MONOTONIC, localtime_r) and
// struct tm's tm_gmtoff (glibc, the BSDs); a URL is opened by xdg-open, found on the PATH.
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/OsCalls.h"
#include "platform/posix/PosixSupport.h"

extern char** environ;

namespace Platform {

namespace {

int processArgc = 0;
char** processArgv = nullptr;

bool IsShellSafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("@%+=:,./_-", c) != nullptr && c != '\0';
}

std::string ShellQuote(std::string_view arg) {
  bool safe = !arg.empty();
  for (const char c : arg) safe = safe && IsShellSafe(static_cast<unsigned char>(c));
  if (safe) return std::string(arg);
  std::string out = "'";
  for (const char c : arg) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  out += '\'';
  return out;
}

}  // namespace

std::string_view LineEnd() { return "\n"; }
std::string_view ShortOptionPrefixes() { return "-"; }
std::string_view PathDelimiters() { return "/"; }
char PathSeparator() { return '/'; }
bool HasDrivePaths() { return false; }

std::optional<std::string> NativeNameOrderKey(std::string_view /*name*/) { return std::nullopt; }
bool HasNativeNameOrder() { return false; }

std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  struct tm local {};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

void SetProcessArgs(int argc, char** argv) {
  processArgc = argc;
  processArgv = argv;
}

std::vector<std::string> ProcessArguments() {
  std::vector<std::string> args;
  for (int i = 1; i < processArgc; ++i) args.emplace_back(processArgv[i]);
  return args;
}

std::optional<std::string> CommandLineText() { return std::nullopt; }

std::string CommandLineForDisplay() {
  std::string line;
  if (processArgc > 0) line = processArgv[0];  // as invoked, never quoted
  for (int i = 1; i < processArgc; ++i) {
    line += ' ';
    line += ShellQuote(processArgv[i]);
  }
  return line;
}

std::string ExecutablePath() {
  std::string path = OsCalls::OwnExecutablePath();
  if (!path.empty()) return path;
  return processArgc > 0 ? std::string(processArgv[0]) : std::string();
}

TLocalTime LocalTimeNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  TLocalTime out;
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return out;
  out.Year = local.tm_year + 1900;
  out.Month = local.tm_mon + 1;
  out.Day = local.tm_mday;
  out.Hour = local.tm_hour;
  out.Minute = local.tm_min;
  out.Second = local.tm_sec;
  out.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return out;
}

std::int64_t MonotonicMs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return Posix::ToNs(now) / 1000000;
}

void OpenUrl(const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return;
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* opener = "xdg-open";
  // The URL is one argument of a direct spawn: no shell ever sees it.
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  ::posix_spawnp(&pid, opener, &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
}

}  // namespace Platform
