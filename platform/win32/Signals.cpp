// platform/win32/Signals.cpp: the colour reset on a terminating console event, Win32 body.
// The handler runs on a thread the system starts; it applies the saved attributes and
// hands the event on, so the default handler ends the process as it would have.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <atomic>

namespace Platform {

namespace {

std::atomic<std::uint16_t> savedAttributes{0x07};

BOOL WINAPI ResetOnEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      SetConsoleAttributes(savedAttributes.load());
      break;
    default:
      break;
  }
  return FALSE;  // not handled: the next handler (the default one) ends the process
}

}  // namespace

void ResetColorsOnTerminatingSignals(bool on, std::uint16_t attributes) {
  static bool installed = false;
  savedAttributes.store(attributes);
  if (on == installed) return;
  installed = on;
  ::SetConsoleCtrlHandler(ResetOnEvent, on ? TRUE : FALSE);
}

}  // namespace Platform
