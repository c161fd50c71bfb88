// The temporary tree on Windows (and under Wine): a fresh directory below GetTempPathW in its
// long form, files written through CreateFileW, removed through the long-path marker.
#include "tests/support/TempTree.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>

#include "platform/win32/WinSupport.h"

namespace fs = std::filesystem;

namespace TestSupport {

using Platform::Win32::Narrow;
using Platform::Win32::Widen;

TTempTree::TTempTree() {
  wchar_t base[MAX_PATH + 1];
  if (::GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW failed");
  std::wstring root;
  for (unsigned attempt = 0; root.empty(); ++attempt) {
    if (attempt == 100) throw std::runtime_error("no fresh temporary directory");
    const std::wstring candidate = std::wstring(base) + L"nolvex-tree-" + std::to_wstring(::GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(attempt);
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) root = candidate;
  }
  // The long form: the names nolvex prints are built from the directory it is started in.
  std::wstring longForm(32768, L'\0');
  const DWORD length = ::GetLongPathNameW(root.c_str(), longForm.data(), static_cast<DWORD>(longForm.size()));
  if (length > 0 && length < longForm.size()) root = longForm.substr(0, length);
  root_ = Narrow(root);
}

TTempTree::~TTempTree() {
  RestoreRights();  // a read-only file could not be deleted
  std::error_code ignored;
  fs::remove_all(fs::path(L"\\\\?\\" + Widen(root_)), ignored);
}

std::string TTempTree::File(std::string_view rel, std::string_view content) const {
  const std::string path = Path(rel);
  const std::wstring wide = Widen(path);
  std::error_code ec;
  fs::create_directories(fs::path(wide.substr(0, wide.find_last_of(L'\\'))), ec);
  const HANDLE file =
      ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  const bool ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                  written == content.size();
  ::CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot write " + path);
  return path;
}

bool TTempTree::Fifo(std::string_view) const { return false; }

}  // namespace TestSupport
