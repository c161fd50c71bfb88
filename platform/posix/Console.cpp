// platform/posix/Console.cpp: standard output and error of the POSIX body. Colour travels
// in-band as SGR sequences, so there is no console state to read or set and no code page.
// Assumes POSIX.1-2008 (isatty, write). A write to a pipe without a reader ends the process
// by SIGPIPE as usual; where the signal is ignored it fails with EPIPE, a broken pipe here.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Platform.h"
#include "platform/posix/PosixSupport.h"

namespace Platform {

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

TWriteResult WriteStdout(const char* data, std::size_t size, std::string& reason) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      reason = Posix::ErrnoText(code);
      return code == EPIPE ? TWriteResult::wrBrokenPipe : TWriteResult::wrFailed;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return TWriteResult::wrOk;
}

void WriteStderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool ColorsInBand() { return true; }

std::optional<std::uint16_t> ReadConsoleAttributes() {
  if (!StdoutIsTerminal()) return std::nullopt;
  return static_cast<std::uint16_t>(0x07);
}

void SetConsoleAttributes(std::uint16_t /*attributes*/) {}

bool RestoreOutputCodePage() { return true; }  // there is no code page on POSIX

}  // namespace Platform
