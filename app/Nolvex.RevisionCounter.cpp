#include "app/Nolvex.RevisionCounter.h"

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <utility>

#include "revision/Nolvex.RevisionFiles.h"

namespace Nolvex {

namespace {

// Consecutive files of one stream: the runs are dealt out in turn, so a worker is never
// more than a few runs ahead of the printer.
constexpr std::size_t Batch = 32;
// Runs of each stream the ring holds: room to run ahead while another stream's git waits
// for a CPU or reads a large blob. 200 000 blobs, 8 streams, on a loaded machine (15 CPUs,
// load 16-25): 8 runs 1.5-2.3 s and unsteady, 64 runs 0.59-0.61 s, 256 runs 0.54 s
// (about 6 MB of slots); peak memory the same (the listing's).
constexpr std::size_t RingRunsPerStream = 256;

}  // namespace

// One stream's files: the blobs of indexes, in their order, through one git process.
class TRevisionCounter::TStreamWork {
public:
  // Takes the ids of indexes from owner: each index is one stream's only.
  TStreamWork(TRevisionCounter& owner, std::vector<std::size_t> indexes) : owner_(owner), indexes_(std::move(indexes)) {
    std::vector<std::string> ids;
    ids.reserve(indexes_.size());
    for (const std::size_t index : indexes_) ids.push_back(std::move(owner.blobIds_[index]));
    started_ = stream_.Start(owner_.workTree_, std::move(ids), startError_);
  }

  const std::vector<std::size_t>& Indexes() const { return indexes_; }

  // The outcome of the k-th file of the stream; k goes up by one from 0.
  TFileOutcome Count(std::size_t k) {
    TFileOutcome outcome;
    owner_.names_.GetFullName(indexes_[k], name_);
    try {
      if (!started_) throw TFileReadError(name_, startError_);
      std::string error;
      std::int64_t size = 0;
      if (!stream_.Next(size, error)) throw TFileReadError(name_, error.empty() ? "git gave no blob for it" : error);
      TCountOptions options;
      options.Cancel = &owner_.stop_;
      options.Buffer = &buffer_;
      options.Language = owner_.languages_ ? &outcome.Language : nullptr;
      if (owner_.languageMap_ != nullptr) options.ForcedLanguage = owner_.languageMap_->Find(name_);
      options.Annotate = owner_.workers_.empty() ? owner_.lineSink_ : nullptr;  // lines in order: one stream only
      CountBlob(stream_, name_, std::string_view(name_).substr(owner_.pathStart_), outcome.Stats, options);
      if (k + 1 == indexes_.size()) {
        // The last blob counts only once git has ended well: the line end after it read,
        // then its exit code.
        if (stream_.Next(size, error) || !error.empty() || !stream_.Finish(error)) throw TFileReadError(name_, error);
      }
    } catch (...) {
      outcome.Error = std::current_exception();
    }
    return outcome;
  }

private:
  const TRevisionCounter& owner_;
  const std::vector<std::size_t> indexes_;
  Brix::TBlobStream stream_;
  bool started_ = false;
  std::string startError_;
  TCountBuffer buffer_;
  std::string name_;
};

TRevisionCounter::TRevisionCounter(const Brix::TFoundFileList& names, std::size_t pathStart,
                                   std::vector<std::string> blobIds, std::string workTree, bool languages,
                                   const TLanguageMap* languageMap, unsigned streams)
    : names_(names),
      pathStart_(pathStart),
      blobIds_(std::move(blobIds)),
      workTree_(std::move(workTree)),
      languages_(languages),
      languageMap_(languageMap) {
  const std::size_t runs = (blobIds_.size() + Batch - 1) / Batch;
  const unsigned wanted = static_cast<unsigned>(
      std::min<std::size_t>(streams != 0 ? streams : std::min(Platform::AvailableCpuCount(), MaxRevisionStreams),
                            runs));
  if (wanted > 1) {
    try {
      ringSize_ = wanted * Batch * RingRunsPerStream;
      ring_ = std::make_unique<TSlot[]>(ringSize_);
      workers_.reserve(wanted);
      for (unsigned number = 0; number < wanted; ++number) {
        std::unique_ptr<Platform::TThread> worker = Platform::ThreadStarter().Start([this, number] { Worker(number); });
        if (!worker) break;
        workers_.push_back(std::move(worker));
      }
    } catch (const std::bad_alloc&) {
      // the workers started so far share the list
    }
  }
  {
    const std::lock_guard<std::mutex> guard(lock_);
    streams_ = static_cast<unsigned>(workers_.size());
    dealt_ = true;
  }
  roomChanged_.notify_all();
  if (streams_ == 0) {
    std::vector<std::size_t> all(blobIds_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    inline_ = std::make_unique<TStreamWork>(*this, std::move(all));
  }
}

TRevisionCounter::~TRevisionCounter() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stop_.store(true);
  }
  roomChanged_.notify_all();
  workers_.clear();  // joins them; a stream not read to its end ends its git
}

void TRevisionCounter::Worker(unsigned number) {
  {
    std::unique_lock<std::mutex> guard(lock_);
    roomChanged_.wait(guard, [this] { return dealt_ || stop_.load(); });
    if (stop_.load() || number >= streams_) return;
  }
  std::vector<std::size_t> indexes;
  for (std::size_t run = number; run * Batch < blobIds_.size(); run += streams_) {
    for (std::size_t i = run * Batch; i < std::min(blobIds_.size(), (run + 1) * Batch); ++i) indexes.push_back(i);
  }
  TStreamWork work(*this, std::move(indexes));
  for (std::size_t k = 0; k < work.Indexes().size(); ++k) {
    const std::size_t index = work.Indexes()[k];
    if (!WaitForRoom(index)) return;
    Publish(index, work.Count(k));
  }
}

bool TRevisionCounter::WaitForRoom(std::size_t index) {
  std::unique_lock<std::mutex> guard(lock_);
  if (stop_.load() || index < taken_ + ringSize_) return !stop_.load();
  ++workersWaiting_;
  roomChanged_.wait(guard, [&] { return stop_.load() || index < taken_ + ringSize_; });
  --workersWaiting_;
  return !stop_.load();
}

void TRevisionCounter::Publish(std::size_t index, TFileOutcome outcome) {
  TSlot& slot = ring_[index % ringSize_];
  slot.Outcome = std::move(outcome);
  slot.ReadyFor.store(index + 1);
  if (printerWaitsFor_.load() == index + 1) {
    { const std::lock_guard<std::mutex> guard(lock_); }  // the printer is inside wait() now
    readyChanged_.notify_one();
  }
}

TFileOutcome TRevisionCounter::Take(std::size_t index) {
  if (inline_) return inline_->Count(index);
  TSlot& slot = ring_[index % ringSize_];
  auto ready = [&] { return slot.ReadyFor.load() == index + 1; };
  // The next blob is often a few microseconds away: a short spin costs less than being
  // woken for it.
  for (int spin = 0; spin < 64 && !ready(); ++spin) std::this_thread::yield();
  if (!ready()) {
    std::unique_lock<std::mutex> guard(lock_);
    printerWaitsFor_.store(index + 1);
    readyChanged_.wait(guard, ready);
    printerWaitsFor_.store(0);
  }
  TFileOutcome outcome = std::move(slot.Outcome);
  bool wake = false;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    taken_ = index + 1;
    // Waiting workers are woken a run at a time, not for every file.
    wake = workersWaiting_ > 0 && (taken_ % Batch == 0 || taken_ == blobIds_.size());
  }
  if (wake) roomChanged_.notify_all();
  return outcome;
}

}  // namespace Nolvex
