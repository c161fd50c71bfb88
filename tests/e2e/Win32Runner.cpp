/*
 * Starts nolvex.exe as a child process on Windows and gathers its two output streams, exit code
 * and a possible time-out into a TRunResult. RunNolvex joins the quoted arguments into one command
 * line, gives the child the write ends of two pipes, closes its own copies of them and lets two
 * threads read until the pipes end. The threads are joined only after the process has ended, so
 * the result is complete when it is returned. The small functions at the end supply the texts and
 * line ends that differ by platform.
 */
#include "tests/e2e/Win32Runner.h"

#include "platform/win32/WinSupport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace E2E {

namespace {

// One minute; a run that takes longer is ended by RunNolvex and marked TimedOut.
constexpr DWORD TimeLimitMs = 60000;

// Windows calls report a missing handle as null or as INVALID_HANDLE_VALUE, so neither is closed.
struct THandleCloser {
  void operator()(HANDLE h) const noexcept {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// A pipe whose read end stays here and whose write end the child inherits.
void MakePipe(THandle& read, THandle& write) {
  // TRUE makes both ends inheritable; the read end loses that again below.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  if (!::CreatePipe(&r, &w, &inherit, 1 << 16)) throw std::runtime_error("CreatePipe failed");
  // Owned before the next call can throw, so both ends are closed in that case too.
  read.reset(r);
  write.reset(w);
  if (!::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0)) throw std::runtime_error("SetHandleInformation failed");
}

// Runs on its own thread until ReadFile fails, which it does once the last write end is closed and
// the pipe is drained.
void ReadAll(HANDLE pipe, std::string& text) {
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
}

// The last backslash is kept, so a relative path can be appended directly: "C:\t\e2e.exe" gives
// "C:\t\".
std::wstring ModuleDirectory() {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The first call returns the size with the closing null, the second the length without it, hence
// the resize.
std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  full.resize(length);
  return full;
}

std::wstring Native(std::string_view relative) {
  std::wstring path = ToWide(relative);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

}  // namespace

// The product's own conversions: what the tests hand over is converted exactly as nolvex does.
std::wstring ToWide(std::string_view text) { return Platform::Win32::Widen(text); }

std::string ToUtf8(std::wstring_view text) { return Platform::Win32::Narrow(text); }

// NOLVEX_EXE_RELATIVE: the executable relative to this test's directory, set by the build.
std::wstring NolvexPath() { return FullPath(ModuleDirectory() + Native(NOLVEX_EXE_RELATIVE)); }

// A run of backslashes is held back until the next character shows whether it must be doubled. One
// backslash before a typed quote becomes three: two for itself and one to escape the quote.
std::wstring QuoteArgument(std::wstring_view arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(arg);
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double only before a quote (the typed one, escaped, or the closing one).
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  out.push_back(L'"');
  return out;
}

TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd, HANDLE stdOutput) {
  TRunResult result;
  const std::wstring exe = NolvexPath();
  std::wstring commandLine = QuoteArgument(exe);
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(ToWide(arg));
  result.CommandLine = ToUtf8(commandLine);
  result.Describe = "cwd=" + cwd + "\ncommand line=" + result.CommandLine;

  THandle outRead, outWrite, errRead, errWrite;
  MakePipe(outRead, outWrite);
  MakePipe(errRead, errWrite);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // No standard input: INVALID_HANDLE_VALUE, since Wine hands a child given nullptr a console.
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = stdOutput != nullptr ? stdOutput : outWrite.get();
  startup.hStdError = errWrite.get();
  PROCESS_INFORMATION info{};
  const std::wstring directory = ToWide(cwd);
  // CreateProcessW may write into the command line, so it gets the string's own buffer; TRUE lets
  // the child inherit the pipe ends.
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        directory.c_str(), &startup, &info))
    throw std::runtime_error("CreateProcessW failed: " + std::to_string(::GetLastError()) + "\n" + result.Describe);
  const THandle process(info.hProcess), thread(info.hThread);
  outWrite.reset();  // only the child holds the write ends now: the reads end when it exits
  errWrite.reset();
  // Both pipes are read at once: a child blocked on one full pipe would otherwise never finish the
  // other.
  std::thread errReader(ReadAll, errRead.get(), std::ref(result.Err));
  std::thread outReader(ReadAll, outRead.get(), std::ref(result.Out));
  if (::WaitForSingleObject(process.get(), TimeLimitMs) != WAIT_OBJECT_0) {
    result.TimedOut = true;
    ::TerminateProcess(process.get(), 0xDEAD);
    ::WaitForSingleObject(process.get(), INFINITE);
  }
  // The threads write into result, so they must end before it is read or returned.
  outReader.join();
  errReader.join();
  DWORD exitCode = 0;
  if (::GetExitCodeProcess(process.get(), &exitCode)) result.ExitCode = static_cast<int>(exitCode);
  return result;
}

TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd) {
  return RunNolvex(args, cwd, nullptr);
}

const TPlatformTexts& PlatformTexts() {
  static const TPlatformTexts texts{"Win", "nolvex.exe", "\"-\" or \"/\"", true};
  return texts;
}

std::string SummaryCommandLine(const TRunResult& r, std::string_view) { return r.CommandLine; }

std::string NativeLineEnds(std::string_view text) { return Crlf(text); }

std::string Trace(const TRunResult& r, const TTempTree* tree) {
  std::string s = r.Describe + "\nexit=" + std::to_string(r.ExitCode) + (r.TimedOut ? " (timed out)" : "") +
                  "\n--- stdout ---\n" + r.Out + "\n--- stderr ---\n" + r.Err;
  if (tree != nullptr) s += "\n--- tree ---\n" + tree->Listing();
  return s;
}

}  // namespace E2E
