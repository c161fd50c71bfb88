// Tests of util/Brix.WorkerPool: every job runs exactly once whatever the thread count and
// however many threads can be started (down to none: the caller alone, in order), and the
// first error reaches the caller after every thread has ended.
#include "util/Brix.WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ThreadStarterDouble.h"

namespace {

using Brix::RunJobs;
using Brix::TJobQueue;
using TestSupport::TFailingThreadStarter;

constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();

struct TPoolCase {
  std::size_t Jobs;
  unsigned Threads;
  std::size_t FailAt;          // the first thread start that fails
  std::size_t StartsExpected;  // threads the pool starts
};

constexpr TPoolCase PoolCases[] = {
    {0, 4, Never, 0},                      // no job: no thread
    {1, 4, Never, 0},                      // never more threads than jobs
    {10, 1, Never, 0}, {10, 4, Never, 3},  // the caller is the fourth
    {3, 8, Never, 2},  {10, 4, 0, 0},      // no thread at all: the caller runs them all
    {10, 4, 1, 1},                         // one of three
    {200, 8, 4, 4},
};

TEST(TWorkerPoolTest, EveryJobRunsOnceWithTheThreadsThatCanBeStarted) {
  for (const TPoolCase& c : PoolCases) {
    SCOPED_TRACE("jobs " + std::to_string(c.Jobs) + ", threads " + std::to_string(c.Threads) + ", fail at " +
                 std::to_string(c.FailAt));
    TFailingThreadStarter starter(c.FailAt);
    std::vector<std::atomic<int>> runs(c.Jobs);
    std::atomic<int> calls{0};
    std::atomic<int> startedCalls{0};
    RunJobs(c.Jobs, c.Threads, [&](TJobQueue& jobs, bool startedThread) {
      ++calls;
      if (startedThread) ++startedCalls;
      for (std::size_t job = 0; jobs.Next(job);) ++runs[job];
    });
    for (std::size_t job = 0; job < c.Jobs; ++job) EXPECT_EQ(runs[job].load(), 1) << "job " << job;
    EXPECT_EQ(starter.Started(), c.StartsExpected);
    EXPECT_EQ(startedCalls.load(), static_cast<int>(c.StartsExpected));
    EXPECT_EQ(calls.load(), static_cast<int>(c.StartsExpected) + 1) << "the caller always works too";
  }
}

TEST(TWorkerPoolTest, WithoutThreadsTheCallerRunsTheJobsInOrder) {
  TFailingThreadStarter starter(0);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::size_t> order;
  RunJobs(5, 4, [&](TJobQueue& jobs, bool startedThread) {
    EXPECT_FALSE(startedThread);
    EXPECT_EQ(std::this_thread::get_id(), caller);
    for (std::size_t job = 0; jobs.Next(job);) order.push_back(job);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(starter.Attempts(), 1u) << "after a failed start no further one is tried";
}

// A failing job: its error reaches the caller, no later job is handed out once it is
// seen (checked where the order is known: the caller alone), and RunJobs returns only
// after every thread has ended.
TEST(TWorkerPoolTest, TheFirstErrorReachesTheCaller) {
  for (const std::size_t failAt : {std::size_t{0}, Never}) {
    SCOPED_TRACE(failAt == 0 ? "caller alone" : "four threads");
    TFailingThreadStarter starter(failAt);
    std::atomic<int> running{0};
    std::atomic<std::size_t> highest{0};
    std::string message;
    try {
      RunJobs(1000, 4, [&](TJobQueue& jobs, bool) {
        ++running;
        for (std::size_t job = 0; jobs.Next(job);) {
          std::size_t seen = highest.load();
          while (job > seen && !highest.compare_exchange_weak(seen, job)) {
          }
          if (job == 5 || job == 6) {
            --running;
            throw std::runtime_error("job " + std::to_string(job));
          }
        }
        --running;
      });
    } catch (const std::runtime_error& error) {
      message = error.what();
    }
    EXPECT_EQ(running.load(), 0) << "a thread was still working when RunJobs returned";
    if (failAt == 0) {
      EXPECT_EQ(message, "job 5");
      EXPECT_EQ(highest.load(), 5u) << "no job after the failed one";
    } else {
      EXPECT_TRUE(message == "job 5" || message == "job 6") << message;
    }
  }
}

}  // namespace
