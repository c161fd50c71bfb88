// platform/ThreadStarterSwitch.cpp: which thread starter the program uses, the same on
// every platform: the OS's own (each body's NativeThreadStarter) unless a test installed a
// double.
#include <atomic>

#include "platform/Platform.h"

namespace Platform {

namespace {
std::atomic<TThreadStarter*> installedStarter{nullptr};
}  // namespace

TThreadStarter& ThreadStarter() {
  TThreadStarter* starter = installedStarter.load(std::memory_order_acquire);
  return starter != nullptr ? *starter : NativeThreadStarter();
}

TThreadStarter* SetThreadStarter(TThreadStarter* starter) {
  TThreadStarter* previous = installedStarter.exchange(starter, std::memory_order_acq_rel);
  return previous != nullptr ? previous : &NativeThreadStarter();
}

}  // namespace Platform
