/*
 * Counts each start and passes the early ones on to the native starter.
 */
#include "tests/support/ThreadStarterDouble.h"

#include <utility>

namespace TestSupport {

TFailingThreadStarter::TFailingThreadStarter(std::size_t failAt)
    : failAt_(failAt), previous_(Platform::SetThreadStarter(this)) {}

TFailingThreadStarter::~TFailingThreadStarter() { Platform::SetThreadStarter(previous_); }

std::unique_ptr<Platform::TThread> TFailingThreadStarter::Start(std::function<void()> body) {
  // fetch_add returns the count before this call: with failAt_ 2, calls 0 and 1 pass, the third
  // gets null.
  if (attempts_.fetch_add(1) >= failAt_) return nullptr;
  std::unique_ptr<Platform::TThread> thread = Platform::NativeThreadStarter().Start(std::move(body));
  if (thread) started_.fetch_add(1);
  return thread;
}

}  // namespace TestSupport
