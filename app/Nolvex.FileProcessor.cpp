#include "app/Nolvex.FileProcessor.h"

#include <algorithm>

#include "filesearch/Brix.FileUtils.h"
#include "platform/Platform.h"

namespace Nolvex {

namespace {
// Outcomes counted ahead of the printer at most: bounds the memory and the work
// wasted when a file ends the run.
constexpr std::size_t LookAheadPerWorker = 256;
// Consecutive files one worker claims at once.
constexpr std::size_t ClaimBatch = 8;
}  // namespace

TFileProcessor::TFileProcessor(const Brix::TStringArray& files, unsigned workers) : files_(files) {
  const unsigned cpus = workers != 0 ? workers : Platform::AvailableCpuCount();
  threadsPerFile_ = std::max(1U, cpus);
  const std::size_t threads = std::min<std::size_t>(cpus, files.size());
  if (threads <= 1) return;  // one CPU or one file: Take counts inline
  ringSize_ = threads * LookAheadPerWorker;
  ring_ = std::make_unique<TSlot[]>(ringSize_);
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

TFileProcessor::~TFileProcessor() {
  stop_.store(true);
  taken_.fetch_add(ringSize_ + 1);  // release every worker waiting for room
  taken_.notify_all();
  for (auto& worker : workers_) worker.join();
}

TFileOutcome TFileProcessor::Process(std::size_t index) const {
  TFileOutcome outcome;
  const std::string& name = files_[index];
  // A file that no longer exists as a file is skipped silently, one that exists but cannot
  // be opened ends the run. The file is opened first and looked up only when that fails:
  // the same decision at one path lookup less per file.
  try {
    CountLines(name, outcome.Stats, threadsPerFile_);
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
  for (;;) {
    if (stop_.load(std::memory_order_relaxed)) return;
    // A few neighbours at a time: fewer contended claims, and files of one directory
    // stay on one thread, where the kernel finds their directory warm.
    const std::size_t first = nextToClaim_.fetch_add(ClaimBatch);
    if (first >= files_.size()) return;
    const std::size_t last = std::min(first + ClaimBatch, files_.size());
    for (std::size_t index = first; index < last; ++index) {
      // Wait for room in the ring: the printer must have taken index - ringSize_.
      for (std::size_t taken = taken_.load(); index >= taken + ringSize_; taken = taken_.load()) {
        if (stop_.load()) return;
        taken_.wait(taken);
      }
      if (stop_.load(std::memory_order_relaxed)) return;
      TSlot& slot = ring_[index % ringSize_];
      slot.Outcome = Process(index);
      slot.ReadyFor.store(index + 1, std::memory_order_release);
      slot.ReadyFor.notify_one();
    }
  }
}

TFileOutcome TFileProcessor::Take(std::size_t index) {
  if (workers_.empty()) return Process(index);
  TSlot& slot = ring_[index % ringSize_];
  for (std::uint64_t ready = slot.ReadyFor.load(std::memory_order_acquire); ready != index + 1;
       ready = slot.ReadyFor.load(std::memory_order_acquire)) {
    slot.ReadyFor.wait(ready);
  }
  TFileOutcome outcome = std::move(slot.Outcome);
  taken_.store(index + 1);
  taken_.notify_all();
  return outcome;
}

}  // namespace Nolvex
