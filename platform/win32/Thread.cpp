// platform/win32/Thread.cpp: worker threads through CreateThread, with a small stack
// reserved. Assumes Windows 7 or later; a failed start is a result, not an exception.
#include "platform/Platform.h"
#include "platform/win32/WinSupport.h"

#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace Platform {

namespace {

class TWin32Thread : public TThread {
public:
  TWin32Thread() = default;
  TWin32Thread(const TWin32Thread&) = delete;
  TWin32Thread& operator=(const TWin32Thread&) = delete;
  ~TWin32Thread() override {
    if (thread_.Valid()) ::WaitForSingleObject(thread_.Get(), INFINITE);
  }
  // Starts body (owned by the thread from then on); false when no thread could be had.
  bool Start(std::unique_ptr<std::function<void()>>& body) {
    thread_ = Win32::THandle(
        ::CreateThread(nullptr, WorkerStackSize, RunBody, body.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (thread_.Valid()) body.release();
    return thread_.Valid();
  }

private:
  static DWORD WINAPI RunBody(LPVOID arg) {
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    (*body)();
    return 0;
  }

  Win32::THandle thread_;
};

class TWin32ThreadStarter : public TThreadStarter {
public:
  std::unique_ptr<TThread> Start(std::function<void()> body) override {
    std::unique_ptr<std::function<void()>> owned(new (std::nothrow) std::function<void()>(std::move(body)));
    if (!owned) return nullptr;
    // The handle exists before the thread does, so that nothing can fail once it runs.
    std::unique_ptr<TWin32Thread> handle(new (std::nothrow) TWin32Thread);
    if (!handle || !handle->Start(owned)) return nullptr;
    return handle;
  }
};

}  // namespace

// The heaps of Windows reserve no address space per thread.
void FitAllocatorToAddressSpace() {}

TThreadStarter& NativeThreadStarter() {
  static TWin32ThreadStarter starter;
  return starter;
}

}  // namespace Platform
