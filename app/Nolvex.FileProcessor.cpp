#include "app/Nolvex.FileProcessor.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {
// Outcomes counted ahead of the printer at most: bounds the memory and the work
// wasted when a file ends the run.
constexpr std::size_t LookAheadPerWorker = 256;
// Workers at most. Each worker has a descriptor table of its own (UseOwnDescriptorTable),
// so opening and closing do not contend on the process's; what is left is the kernel's
// per-file work. 200 000 small files (15 CPUs, AMD EPYC): 8 workers 0.34-0.35 s,
// 12 workers 0.28-0.29 s, 15 workers 0.29 s; with the shared table 8 workers were best.
constexpr unsigned MaxWorkers = 12;
// Consecutive files one worker claims at once.
constexpr std::size_t ClaimBatch = 8;
// When the page cache misses, a worker sleeps in the kernel for each open and read, and
// what counts is how many are in flight. A printer that waited this long for one file
// starts IoWorkerStep more workers, up to MaxIoWorkers in all. 200 000 small files after
// dropping the caches (15 CPUs, a virtual disk): 12 workers 4.2 s, 32 workers 3.4 s, 64
// workers 2.8 s, 128 workers 2.9 s; warm, 12 and 64 workers both 0.16-0.17 s.
constexpr auto SlowWait = std::chrono::milliseconds(2);
constexpr unsigned MaxIoWorkers = 64;
constexpr unsigned IoWorkerStep = 13;
}  // namespace

TFileProcessor::TFileProcessor(const Brix::TFoundFileList& files, unsigned workers) : files_(files) {
  const unsigned cpus = workers != 0 ? workers : Platform::AvailableCpuCount();
  threadsPerFile_ = std::max(1U, cpus);
  const std::size_t threads = std::min<std::size_t>(std::min(cpus, MaxWorkers), files.Size());
  if (threads <= 1) return;  // one CPU or one file: Take counts inline
  ringSize_ = threads * LookAheadPerWorker;
  ring_ = std::make_unique<TSlot[]>(ringSize_);
  workers_.reserve(std::min<std::size_t>(MaxIoWorkers, files.Size()));
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void TFileProcessor::AddIoWorkers() {
  const std::size_t most = std::min<std::size_t>(MaxIoWorkers, files_.Size());
  try {
    for (unsigned i = 0; i < IoWorkerStep && workers_.size() < most; ++i)
      workers_.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error&) {  // no more threads to be had: go on with these
    ioWorkersDone_ = true;
  }
  if (workers_.size() >= most) ioWorkersDone_ = true;
}

TFileProcessor::~TFileProcessor() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stop_.store(true);
  }
  roomChanged_.notify_all();
  for (auto& worker : workers_) worker.join();
}

// Called after the state a waiter tests was changed and the waiter was seen announced
// (sequentially consistent on both sides: either the waiter sees the change or the
// changer sees the waiter).
void TFileProcessor::Wake(std::condition_variable& cv) {
  { const std::lock_guard<std::mutex> guard(lock_); }  // the waiter is inside wait() now
  cv.notify_all();
}

// False when the run is being stopped.
bool TFileProcessor::WaitForRoom(std::size_t index) {
  auto hasRoom = [&] { return stop_.load() || index < taken_.load() + ringSize_; };
  if (hasRoom()) return !stop_.load();
  std::unique_lock<std::mutex> guard(lock_);
  workersWaiting_.fetch_add(1);
  roomChanged_.wait(guard, hasRoom);
  workersWaiting_.fetch_sub(1);
  return !stop_.load();
}

TFileOutcome TFileProcessor::Process(std::size_t index, TCountBuffer& buffer, std::string& name) const {
  TFileOutcome outcome;
  files_.GetFullName(index, name);
  // A file that no longer exists as a file is skipped silently, one that exists but cannot
  // be opened ends the run. The file is opened first and looked up only when that fails:
  // the same decision at one path lookup less per file.
  try {
    // Workers count ahead: once the run stops (a file before this one ended it), a long
    // count here is given up at its next read rather than waited for.
    CountLines(name, outcome.Stats, threadsPerFile_, &stop_, &buffer);
  } catch (const TFileOpenError&) {
    if (Brix::IsExistingFile(name, true))
      outcome.Error = std::current_exception();
    else
      outcome.Skipped = true;
  } catch (...) {
    outcome.Error = std::current_exception();
  }
  return outcome;
}

void TFileProcessor::WorkerLoop() {
  // A worker's files are opened, read and closed on this thread and the helpers it starts.
  Platform::UseOwnDescriptorTable();
  TCountBuffer buffer;  // for all the files this worker counts
  std::string name;
  for (;;) {
    if (stop_.load(std::memory_order_relaxed)) return;
    // A few neighbours at a time: fewer contended claims, and files of one directory
    // stay on one thread, where the kernel finds their directory warm.
    const std::size_t first = nextToClaim_.fetch_add(ClaimBatch);
    if (first >= files_.Size()) return;
    const std::size_t last = std::min(first + ClaimBatch, files_.Size());
    for (std::size_t index = first; index < last; ++index) {
      if (!WaitForRoom(index)) return;
      TSlot& slot = ring_[index % ringSize_];
      slot.Outcome = Process(index, buffer, name);
      slot.ReadyFor.store(index + 1);
      if (printerWaitsFor_.load() == index + 1) Wake(readyChanged_);
    }
  }
}

TFileOutcome TFileProcessor::Take(std::size_t index) {
  if (workers_.empty()) return Process(index, inlineBuffer_, inlineName_);
  TSlot& slot = ring_[index % ringSize_];
  auto ready = [&] { return slot.ReadyFor.load() == index + 1; };
  // A small file takes a few microseconds: a short spin is cheaper than sleeping and being
  // woken for nearly every file.
  for (int spin = 0; spin < 64 && !ready(); ++spin) std::this_thread::yield();
  if (!ready()) {
    const auto waitStart = std::chrono::steady_clock::now();
    {
      std::unique_lock<std::mutex> guard(lock_);
      printerWaitsFor_.store(index + 1);
      readyChanged_.wait(guard, ready);
      printerWaitsFor_.store(0);
    }
    if (!ioWorkersDone_ && std::chrono::steady_clock::now() - waitStart >= SlowWait) AddIoWorkers();
  }
  TFileOutcome outcome = std::move(slot.Outcome);
  taken_.store(index + 1);
  // Workers that ran a whole ring ahead resume once half of it is free, not every few
  // files: each wake-up rouses all of them. The worker of the next file never waits for
  // room, so the printer never waits on them. 1 000 000 empty files, 12 workers: woken
  // every 64 files, 50 000 waits for room and 1.34 s in one run of two; every half ring,
  // under 100 waits and 0.53-0.56 s in five.
  if ((index + 1) % (ringSize_ / 2) == 0 && workersWaiting_.load() > 0) Wake(roomChanged_);
  return outcome;
}

}  // namespace Nolvex
