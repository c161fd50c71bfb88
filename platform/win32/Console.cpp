// platform/win32/Console.cpp: standard output and error, console attributes and the output
// code page of the Win32 body.
// Output to a file or a pipe is written with WriteFile, byte for byte. Output to a console is
// converted to UTF-16 and written with WriteConsoleW, so UTF-8 text shows correctly whatever
// the console's code page: the program never changes the code page, and RestoreOutputCodePage
// only puts back one that something else changed.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

using Win32::ErrorText;
using Win32::Widen;

// What the console module captures once at start-up.
struct TStartupConsole {
  HANDLE Out = nullptr;
  HANDLE Err = nullptr;
  bool OutIsConsole = false;
  bool ErrIsConsole = false;
  std::optional<std::uint16_t> Attributes;  // of standard output, when it is a console
  UINT OutputCodePage = 0;                  // 0 when the process has no console
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

TStartupConsole CaptureConsole() {
  TStartupConsole state;
  state.Out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  state.Err = ::GetStdHandle(STD_ERROR_HANDLE);
  state.OutIsConsole = IsConsole(state.Out);
  state.ErrIsConsole = IsConsole(state.Err);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (state.OutIsConsole && ::GetConsoleScreenBufferInfo(state.Out, &info)) state.Attributes = info.wAttributes;
  state.OutputCodePage = ::GetConsoleOutputCP();
  return state;
}

// Captured on first use and, at the latest, during static initialisation (below), so the
// values are those from before main whichever module asks first.
const TStartupConsole& Startup() {
  static const TStartupConsole state = CaptureConsole();
  return state;
}
[[maybe_unused]] const bool startupCaptured = (Startup(), true);

// The reader has gone: the pipe was closed, is being closed, or its server end disconnected
// (Wine reports a POSIX pipe whose reader exited so).
bool IsBrokenPipe(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

TWriteResult WriteBytes(HANDLE handle, const char* data, std::size_t size, std::string& reason) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    reason = ErrorText(ERROR_INVALID_HANDLE);
    return TWriteResult::wrFailed;
  }
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    DWORD written = 0;
    const BOOL ok = ::WriteFile(handle, data, chunk, &written, nullptr);
    if (!ok || written == 0) {
      const DWORD error = ok ? ERROR_WRITE_FAULT : ::GetLastError();  // no progress is a failure too
      reason = ErrorText(error);
      return IsBrokenPipe(error) ? TWriteResult::wrBrokenPipe : TWriteResult::wrFailed;
    }
    data += written;
    size -= written;
  }
  return TWriteResult::wrOk;
}

TWriteResult WriteWide(HANDLE handle, std::wstring_view text, std::string& reason) {
  // Older consoles refuse very large writes; a chunk never splits a surrogate pair.
  constexpr std::size_t maxChunk = 8192;
  while (!text.empty()) {
    std::size_t chunk = std::min(text.size(), maxChunk);
    if (chunk < text.size() && text[chunk - 1] >= 0xD800 && text[chunk - 1] <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
      reason = ErrorText(::GetLastError());
      return TWriteResult::wrFailed;
    }
    text.remove_prefix(written);
  }
  return TWriteResult::wrOk;
}

// The start of a character whose last bytes have not been written yet (console only): a
// caller that flushes a full buffer may cut a character in two.
std::string& PendingConsoleBytes() {
  static std::string bytes;
  return bytes;
}

TWriteResult WriteToConsole(HANDLE handle, const char* data, std::size_t size, std::string& reason) {
  std::string& pending = PendingConsoleBytes();
  std::string text = std::move(pending);
  pending.clear();
  text.append(data, size);
  const std::size_t held = Win32::IncompleteUtf8Tail(text);
  pending.assign(text, text.size() - held, held);
  text.resize(text.size() - held);
  return WriteWide(handle, Widen(text), reason);
}

}  // namespace

bool StdoutIsTerminal() { return Startup().OutIsConsole; }

bool StderrIsTerminal() { return Startup().ErrIsConsole; }

TWriteResult WriteStdout(const char* data, std::size_t size, std::string& reason) {
  const TStartupConsole& console = Startup();
  if (console.OutIsConsole) return WriteToConsole(console.Out, data, size, reason);
  return WriteBytes(console.Out, data, size, reason);
}

void WriteStderr(std::string_view text) {
  const TStartupConsole& console = Startup();
  std::string ignored;
  if (console.ErrIsConsole) WriteWide(console.Err, Widen(text), ignored);
  else WriteBytes(console.Err, text.data(), text.size(), ignored);
}

bool ColorsInBand() { return false; }

std::optional<std::uint16_t> ReadConsoleAttributes() { return Startup().Attributes; }

void SetConsoleAttributes(std::uint16_t attributes) {
  const TStartupConsole& console = Startup();
  if (console.OutIsConsole) ::SetConsoleTextAttribute(console.Out, attributes);  // failures are ignored
}

bool RestoreOutputCodePage() {
  const UINT saved = Startup().OutputCodePage;
  if (::GetConsoleOutputCP() == saved) return true;
  if (!::SetConsoleOutputCP(saved)) return false;
  return ::GetConsoleOutputCP() == saved;
}

}  // namespace Platform
