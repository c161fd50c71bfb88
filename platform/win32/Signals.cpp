// platform/win32/Signals.cpp: the colour reset and line erase on a terminating console event,
// Win32 body. The handler runs on a thread the system starts; it erases the progress line,
// applies the saved attributes and hands the event on, so the default handler ends the
// process as it would have.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <atomic>
#include <string>

namespace Platform {

namespace {

std::atomic<std::uint16_t> savedAttributes{0x07};
// What the handler has to do; it is installed while either is set.
std::atomic<bool> resetColors{false};
std::atomic<std::size_t> eraseLength{0};

void WriteStderrBytes(const char* data, DWORD size) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), data, size, &written, nullptr);
}

BOOL WINAPI ResetOnEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      if (const std::size_t length = eraseLength.load(); length > 0) {
        // CR, as many spaces as the line is long, CR.
        std::string erase(length + 2, ' ');
        erase.front() = erase.back() = '\r';
        WriteStderrBytes(erase.data(), static_cast<DWORD>(erase.size()));
      }
      if (resetColors.load()) SetConsoleAttributes(savedAttributes.load());
      break;
    default:
      break;
  }
  return FALSE;  // not handled: the next handler (the default one) ends the process
}

void FollowConsoleEvents(bool on) {
  static bool installed = false;
  if (on == installed) return;
  installed = on;
  ::SetConsoleCtrlHandler(ResetOnEvent, on ? TRUE : FALSE);
}

}  // namespace

void ResetColorsOnTerminatingSignals(bool on, std::uint16_t attributes) {
  savedAttributes.store(attributes);
  resetColors.store(on);
  FollowConsoleEvents(on || eraseLength.load() > 0);
}

void EraseStderrLineOnTerminatingSignals(std::size_t length) {
  eraseLength.store(length);
  FollowConsoleEvents(length > 0 || resetColors.load());
}

}  // namespace Platform
