// platform/win32/ChildProcess.cpp: child processes on Windows. Assumes Windows Vista or later
// (STARTUPINFOEXW with a list of the handles a child inherits, so that a child started by
// another thread at the same time never holds this one's pipes open). The program is looked
// up in PATH by this file, not by CreateProcessW, whose search begins in the current
// directory (where a work tree may hold a program of the same name).
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

using Win32::THandle;

namespace {

// One argument as the C runtime splits a command line: quoted when it is empty or holds a
// space, tab or quote; backslashes doubled only where a quote follows them.
//   a b -> "a b"    x"y -> "x\"y"    c:\d s\ -> "c:\d s\\"    tr\ -> tr\     "" -> ""
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == argument.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (argument[i] == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    line += argument[i];
  }
  line += L'"';
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program's full path: a name with a path separator as given; else the first directory of
// PATH holding it (".exe" appended when it has no extension). Empty when there is none.
std::wstring FindProgram(const std::wstring& name) {
  const std::size_t lastSeparator = name.find_last_of(L"\\/:");
  const bool hasSeparator = lastSeparator != std::wstring::npos;
  const bool hasExtension = name.find(L'.', hasSeparator ? lastSeparator + 1 : 0) != std::wstring::npos;
  if (hasSeparator) {
    if (IsFile(name)) return name;
    return !hasExtension && IsFile(name + L".exe") ? name + L".exe" : std::wstring();
  }
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring path(size, L'\0');
  path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), size));
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') dir = dir.substr(1, dir.size() - 2);
    if (dir.empty()) continue;
    if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    if (!hasExtension && IsFile(dir + name + L".exe")) return dir + name + L".exe";
    if (IsFile(dir + name)) return dir + name;
  }
  return {};
}

// A pipe of which the child inherits one end (the reading one when childReads) and we keep the other.
bool MakePipe(THandle& ours, THandle& child, bool childReads, std::string& reason) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16)) {
    reason = Win32::ErrorText(::GetLastError());
    return false;
  }
  ours = THandle(childReads ? writeEnd : readEnd);
  child = THandle(childReads ? readEnd : writeEnd);
  ::SetHandleInformation(ours.Get(), HANDLE_FLAG_INHERIT, 0);
  return true;
}

// An unnamed temporary file for standard error: removed when the last handle closes.
THandle OpenErrorFile(std::string& reason) {
  wchar_t dir[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (::GetTempPathW(MAX_PATH + 1, dir) == 0 || ::GetTempFileNameW(dir, L"nvx", 0, name) == 0) {
    reason = Win32::ErrorText(::GetLastError());
    return THandle();
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  THandle file(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file.Valid()) reason = Win32::ErrorText(::GetLastError());
  return file;
}

class TAttributeList {  // owns an initialised PROC_THREAD_ATTRIBUTE_LIST
public:
  explicit TAttributeList(DWORD count) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, count, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list_, count, 0, &size)) list_ = nullptr;
  }
  ~TAttributeList() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  TAttributeList(const TAttributeList&) = delete;
  TAttributeList& operator=(const TAttributeList&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

private:
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

struct TChildProcess::TState {
  THandle Process;
  THandle Input;
  THandle Output;
  THandle Error;
  bool Waited = false;

  ~TState() {
    Input = THandle();
    Output = THandle();
    if (Process.Valid() && !Waited) {
      ::TerminateProcess(Process.Get(), 1);
      ::WaitForSingleObject(Process.Get(), INFINITE);
    }
  }
};

TChildProcess::TChildProcess() noexcept = default;
TChildProcess::TChildProcess(std::unique_ptr<TState> state) noexcept : state_(std::move(state)) {}
TChildProcess::TChildProcess(TChildProcess&& other) noexcept = default;
TChildProcess& TChildProcess::operator=(TChildProcess&& other) noexcept = default;
TChildProcess::~TChildProcess() = default;

bool TChildProcess::Started() const noexcept { return state_ != nullptr; }

TChildProcess TChildProcess::Start(const std::vector<std::string>& argv, TChildStartStatus& status,
                                   std::string& reason) {
  status = TChildStartStatus::csFailed;
  const std::wstring program = argv.empty() ? std::wstring() : FindProgram(Win32::Widen(argv[0]));
  if (program.empty()) {
    status = TChildStartStatus::csNotFound;
    reason = Win32::ErrorText(ERROR_FILE_NOT_FOUND);
    return {};
  }
  std::wstring commandLine;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i > 0) commandLine += L' ';
    AppendQuoted(commandLine, i == 0 ? program : Win32::Widen(argv[i]));
  }
  auto state = std::make_unique<TState>();
  THandle childIn, childOut;
  if (!MakePipe(state->Input, childIn, true, reason) || !MakePipe(state->Output, childOut, false, reason)) return {};
  state->Error = OpenErrorFile(reason);
  if (!state->Error.Valid()) return {};

  HANDLE inherited[] = {childIn.Get(), childOut.Get(), state->Error.Get()};
  TAttributeList attributes(1);
  if (attributes.Get() == nullptr ||
      !::UpdateProcThreadAttribute(attributes.Get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                   nullptr, nullptr)) {
    reason = Win32::ErrorText(::GetLastError());
    return {};
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = childIn.Get();
  startup.StartupInfo.hStdOutput = childOut.Get();
  startup.StartupInfo.hStdError = state->Error.Get();
  startup.lpAttributeList = attributes.Get();
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                        &startup.StartupInfo, &info)) {
    const DWORD error = ::GetLastError();
    status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TChildStartStatus::csNotFound
                                                                            : TChildStartStatus::csFailed;
    reason = Win32::ErrorText(error);
    return {};
  }
  ::CloseHandle(info.hThread);
  state->Process = THandle(info.hProcess);
  status = TChildStartStatus::csStarted;
  return TChildProcess(std::move(state));
}

bool TChildProcess::WriteInput(std::string_view data, std::string& reason) {
  if (!state_ || !state_->Input.Valid()) {
    reason = "The input of the program is closed";
    return false;
  }
  while (!data.empty()) {
    const DWORD chunk = data.size() > (1U << 30) ? (1U << 30) : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!::WriteFile(state_->Input.Get(), data.data(), chunk, &written, nullptr)) {
      reason = Win32::ErrorText(::GetLastError());
      return false;
    }
    data.remove_prefix(written);
  }
  return true;
}

void TChildProcess::CloseInput() {
  if (state_) state_->Input = THandle();
}

std::int64_t TChildProcess::ReadOutput(void* buffer, std::size_t size, std::string& reason) {
  if (!state_ || !state_->Output.Valid()) return 0;
  const DWORD chunk = size > (1U << 30) ? (1U << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (::ReadFile(state_->Output.Get(), buffer, chunk, &got, nullptr)) return got;
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE) return 0;  // the child closed its end: the end of the output
  reason = Win32::ErrorText(error);
  return -1;
}

int TChildProcess::Wait(std::string& reason) {
  if (!state_) {
    reason = "No program was started";
    return -1;
  }
  state_->Input = THandle();
  state_->Output = THandle();
  DWORD code = 0;
  if (::WaitForSingleObject(state_->Process.Get(), INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(state_->Process.Get(), &code)) {
    reason = Win32::ErrorText(::GetLastError());
    return -1;
  }
  state_->Waited = true;
  return static_cast<int>(code);
}

std::string TChildProcess::ErrorText() const {
  std::string text;
  if (!state_ || !state_->Error.Valid()) return text;
  constexpr DWORD Limit = 64U << 10;
  text.resize(Limit);
  OVERLAPPED at{};  // from the start: the child moved the shared position to the end
  DWORD got = 0;
  if (!::ReadFile(state_->Error.Get(), text.data(), Limit, &got, &at)) got = 0;
  text.resize(got);
  return text;
}

}  // namespace Platform
