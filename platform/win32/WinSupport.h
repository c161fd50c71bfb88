// platform/win32/WinSupport.h: what the files of the Win32 body share: the UTF-8 <-> UTF-16
// conversion at the edge, move-only owners of OS handles, the reason text of an error code,
// and the path form handed to the OS. Assumes Windows 7 or later (MinGW-w64 or MSVC headers).
// UTF-16 exists only below this folder: every function of Platform.h takes and gives UTF-8.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Win32 {

// UTF-8 to UTF-16. A surrogate code point encoded as three bytes (as Narrow writes an unpaired
// surrogate of a file name) becomes that surrogate again, so every name the OS lists can be
// handed back to it; any other byte that is not valid UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate is encoded as its own three bytes (see Widen).
std::string Narrow(std::wstring_view utf16);
// Number of bytes at the end of text that begin a UTF-8 sequence which is still incomplete
// (0 to 3): a writer keeps them back until the rest of the character arrives.
std::size_t IncompleteUtf8Tail(std::string_view text);

// The system's description of an error code, without its trailing line end and full stop
// ("The system cannot find the file specified"); "Error N" when the system has none.
std::string ErrorText(DWORD code);

// The full form of path by GetFullPathNameW (made absolute against the current directory,
// or against the one kept for its drive; "." and ".." resolved); empty on failure.
std::wstring FullPathName(const std::wstring& path);

// The path as the OS is given it: UTF-16; a path too long for the classic limit (MAX_PATH) is
// made absolute and given the long-path marker ("\\?\C:\..." or "\\?\UNC\server\..."), so
// that deep trees can be listed and read. Shorter paths and marked paths are passed unchanged.
std::wstring ToOsPath(std::string_view path);

// The 64-bit value of a high and a low 32-bit half (file sizes, FILETIME).
inline std::int64_t Join(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Owns a HANDLE from CreateFileW and friends; nullptr and INVALID_HANDLE_VALUE mean none.
class THandle {
public:
  THandle() noexcept = default;
  explicit THandle(HANDLE handle) noexcept : handle_(handle) {}
  THandle(THandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  THandle& operator=(THandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  ~THandle() { Close(); }
  bool Valid() const noexcept { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const noexcept { return handle_; }

private:
  void Close() noexcept {
    if (Valid()) ::CloseHandle(handle_);
    handle_ = nullptr;
  }
  HANDLE handle_ = nullptr;
};

// Owns a search handle from FindFirstFileExW (closed with FindClose, not CloseHandle).
class TFindHandle {
public:
  explicit TFindHandle(HANDLE handle) noexcept : handle_(handle) {}
  TFindHandle(TFindHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  TFindHandle& operator=(TFindHandle&&) = delete;
  ~TFindHandle() {
    if (Valid()) ::FindClose(handle_);
  }
  bool Valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const noexcept { return handle_; }

private:
  HANDLE handle_;
};

// Owns memory the system allocated with LocalAlloc (CommandLineToArgvW, FormatMessageW).
template <typename T>
class TLocalMemory {
public:
  explicit TLocalMemory(T* memory) noexcept : memory_(memory) {}
  TLocalMemory(TLocalMemory&& other) noexcept : memory_(std::exchange(other.memory_, nullptr)) {}
  TLocalMemory(const TLocalMemory&) = delete;
  TLocalMemory& operator=(const TLocalMemory&) = delete;
  TLocalMemory& operator=(TLocalMemory&&) = delete;
  ~TLocalMemory() {
    if (memory_ != nullptr) ::LocalFree(memory_);
  }
  T* Get() const noexcept { return memory_; }

private:
  T* memory_;
};

}  // namespace Platform::Win32
