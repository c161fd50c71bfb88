// platform/posix/Thread.cpp: worker threads through pthreads, with a small stack, and the
// allocator's arenas they share (glibc's mallopt, where it is there).
// Assumes POSIX.1-2008 threads; a failed pthread_create (EAGAIN under RLIMIT_NPROC or
// an address-space limit) is a result, not an exception.
#include <pthread.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>  // mallopt and M_ARENA_MAX are glibc's own
#endif

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "platform/Platform.h"
#include "platform/posix/PosixSupport.h"

namespace Platform {

namespace {

class TPosixThread : public TThread {
public:
  TPosixThread() = default;
  TPosixThread(const TPosixThread&) = delete;
  TPosixThread& operator=(const TPosixThread&) = delete;
  ~TPosixThread() override {
    if (started_) ::pthread_join(thread_, nullptr);
  }
  // Starts body (owned by the thread from then on); false when no thread could be had.
  bool Start(pthread_attr_t* attr, std::unique_ptr<std::function<void()>>& body) {
    started_ = ::pthread_create(&thread_, attr, RunBody, body.get()) == 0;
    if (started_) body.release();
    return started_;
  }

private:
  static void* RunBody(void* arg) {
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    const Posix::TThreadFiles files;  // the file system's state of this thread, gone with it
    (*body)();
    return nullptr;
  }

  pthread_t thread_{};
  bool started_ = false;
};

class TAttr {  // owns one initialised pthread_attr_t
public:
  TAttr() : ok_(::pthread_attr_init(&attr_) == 0) {}
  TAttr(const TAttr&) = delete;
  TAttr& operator=(const TAttr&) = delete;
  ~TAttr() {
    if (ok_) ::pthread_attr_destroy(&attr_);
  }
  bool Ok() const { return ok_; }
  pthread_attr_t* Get() { return &attr_; }

private:
  pthread_attr_t attr_;
  bool ok_;
};

class TPosixThreadStarter : public TThreadStarter {
public:
  std::unique_ptr<TThread> Start(std::function<void()> body) override {
    TAttr attr;
    if (!attr.Ok()) return nullptr;
    // Below the minimum (PTHREAD_STACK_MIN) the default stack is kept.
    (void)::pthread_attr_setstacksize(attr.Get(), WorkerStackSize);
    std::unique_ptr<std::function<void()>> owned(new (std::nothrow) std::function<void()>(std::move(body)));
    if (!owned) return nullptr;
    // The handle exists before the thread does, so that nothing can fail once it runs.
    std::unique_ptr<TPosixThread> handle(new (std::nothrow) TPosixThread);
    if (!handle || !handle->Start(attr.Get(), owned)) return nullptr;
    return handle;
  }
};

}  // namespace

void FitAllocatorToAddressSpace() {
#if defined(M_ARENA_MAX)
  // An arena reserves 64 MiB of address space. Without a limit that costs nothing, and fewer
  // arenas make the listing threads queue on their locks (the 200 000-file walk: 20 ms with
  // glibc's default, 29 ms with 4), so the default stays. Under a limit the arenas fit in a
  // quarter of it, one below 4 GiB.
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  constexpr rlim_t smallLimit = rlim_t{4} << 30;
  const rlim_t arenas = limit.rlim_cur < smallLimit ? 1 : std::min<rlim_t>(limit.rlim_cur / (rlim_t{256} << 20), 64);
  (void)::mallopt(M_ARENA_MAX, static_cast<int>(arenas));
#endif
}

TThreadStarter& NativeThreadStarter() {
  static TPosixThreadStarter starter;
  return starter;
}

}  // namespace Platform
