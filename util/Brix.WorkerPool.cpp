#include "util/Brix.WorkerPool.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace Brix {

bool TJobQueue::Next(std::size_t& job) {
  if (stopped_.load(std::memory_order_relaxed)) return false;
  job = next_.fetch_add(1, std::memory_order_relaxed);
  return job < jobCount_;
}

void RunJobs(std::size_t jobCount, unsigned threadCount,
             const std::function<void(TJobQueue& jobs, bool startedThread)>& work) {
  TJobQueue jobs(jobCount);
  std::mutex failureLock;
  std::exception_ptr failure;
  auto run = [&](bool startedThread) noexcept {
    try {
      work(jobs, startedThread);
    } catch (...) {
      const std::lock_guard<std::mutex> guard(failureLock);
      if (!failure) failure = std::current_exception();
      jobs.Stop();
    }
  };
  {
    const std::size_t wanted = std::min<std::size_t>(threadCount, jobCount);
    std::vector<std::unique_ptr<Platform::TThread>> threads;  // joined at the end of the block
    for (std::size_t t = 1; t < wanted; ++t) {
      std::unique_ptr<Platform::TThread> thread = Platform::ThreadStarter().Start([&run] { run(true); });
      if (!thread) break;  // the threads already started and this one do all the jobs
      try {
        threads.push_back(std::move(thread));
      } catch (const std::bad_alloc&) {
        break;  // thread is joined here, after it ran out of jobs
      }
    }
    run(false);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Brix
