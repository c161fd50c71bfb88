// platform/posix/PosixSupport.cpp: the shared helpers of the POSIX body (see PosixSupport.h).
// Assumes glibc's strerror_r, the GNU variant.
#include "platform/posix/PosixSupport.h"

#include <cstring>

namespace Platform::Posix {

std::string ErrnoText(int code) {
  char buffer[256];
  // The GNU variant may return a static string instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string("Unknown error");
}

}  // namespace Platform::Posix
