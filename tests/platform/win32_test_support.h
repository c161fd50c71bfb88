// tests/platform/win32_test_support.h: what the Win32 platform tests share: Wine detection,
// a fresh temporary directory per test, and file helpers that use the OS directly (never the
// code under test), so that a fault in the body cannot hide itself in its own fixtures.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win32/WinSupport.h"
#include "tests/support/TempTree.h"

namespace Win32Test {

// Wine exports wine_get_version from its ntdll; Windows does not.
inline bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Conversions by the OS, for building fixtures and expectations.
inline std::string ToUtf8(std::wstring_view text) { return Platform::Win32::Narrow(text); }

inline std::wstring ToWide(std::string_view text) { return Platform::Win32::Widen(text); }

// Creates (or replaces) a file holding bytes; false when the OS refuses.
inline bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

// The inheritable client end (kept in client) of a named pipe whose server end (kept in
// server) has disconnected it: a write to it fails as one to a pipe whose reader has gone.
// nullptr, with a test failure, when the OS refuses.
inline HANDLE DisconnectedPipeClient(Platform::Win32::THandle& server, Platform::Win32::THandle& client) {
  static int made = 0;
  const std::wstring name =
      L"\\\\.\\pipe\\nolvex-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
  server = Platform::Win32::THandle(
      ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 1 << 16, 0, nullptr));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (server.Valid())
    client =
        Platform::Win32::THandle(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr));
  if (!server.Valid() || !client.Valid() || !::DisconnectNamedPipe(server.Get())) {
    ADD_FAILURE() << "named pipe: error " << ::GetLastError();
    return nullptr;
  }
  return client.Get();
}

// A fresh directory under the OS's temporary directory, removed with all it holds afterwards.
class TTempDirTest : public ::testing::Test {
protected:
  // The path of a name below the directory, in UTF-16 and in UTF-8.
  std::wstring WPath(std::wstring_view name) const { return root_ + L"\\" + std::wstring(name); }
  std::string Path(std::wstring_view name) const { return ToUtf8(WPath(name)); }

  TestSupport::TTempTree tree_;
  std::wstring root_ = ToWide(tree_.Root());
};

}  // namespace Win32Test
