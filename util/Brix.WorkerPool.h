// util/Brix.WorkerPool.h: runs jobs 0..n-1 on a few threads and hands the first error back
// to the caller, for work whose results land in slots of their own (the ranges of a big
// file, the directories of one level), so that the result never depends on the threads.
// Threads are started through Platform::ThreadStarter(); one that cannot be started is
// done without, down to the caller's thread alone, which then runs every job in order.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>

namespace Brix {

// The jobs of one RunJobs call, handed out one at a time to whichever thread asks.
class TJobQueue {
public:
  explicit TJobQueue(std::size_t jobCount) : jobCount_(jobCount) {}
  // The next job to run; false once all are handed out or a job has failed.
  bool Next(std::size_t& job);
  // Hands out no more jobs.
  void Stop() { stopped_.store(true, std::memory_order_relaxed); }

private:
  std::size_t jobCount_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopped_{false};
};

// Runs work(jobs, startedThread) on the calling thread (startedThread false) and on up to
// threadCount - 1 started threads (never more threads than jobs); each call takes jobs
// from jobs until there are none. After the first exception a work call lets escape, no
// job is handed out any more; it is rethrown here once every thread has ended.
void RunJobs(std::size_t jobCount, unsigned threadCount,
             const std::function<void(TJobQueue& jobs, bool startedThread)>& work);

}  // namespace Brix
