#include "app/Nolvex.OrderedLookAheadCounter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "filesearch/Brix.FileUtils.h"
#include "linecount/Nolvex.GeneratedHeader.h"
#include "platform/Platform.h"
#include "util/Brix.WorkerCaps.h"

namespace Nolvex {

namespace {
// Consecutive files one worker claims at once: about a directory's worth, so that few
// workers open each directory (200 000 small files in 9 300 directories, 15 CPUs: 8 a
// claim 156 ms, 32 a claim 141 ms; real sources by language the same with either).
constexpr std::size_t ClaimBatch = 32;
// An open that took this long waited on the disk (from the page cache it takes a few
// microseconds), and so did a read that took it once more per MiB asked for (a cached MiB
// takes about 0.1 ms); after DiskWaits of them the printer starts the I/O workers at its
// next file. One or two such waits happen in warm runs too (a worker preempted), so one is
// not enough. How long the printer itself waits is no sign: with languages it waits for a
// long file that keeps a CPU busy, and 52 more threads there only got in the workers' way
// (real sources, -l -s: 23.7 ms with them, 21.2 ms without). Real sources with their data
// evicted (names and inodes cached), -l -s: 108 ms started by a printer's wait of 2 ms,
// 128 ms by slow opens alone, 97 ms by slow opens and reads; all caches dropped (a shared
// virtual disk, a few runs each): 0.26-0.33 s by slow opens and reads, 0.31-0.72 s by
// slow opens and a printer's wait.
constexpr auto DiskOpen = std::chrono::microseconds(200);
constexpr unsigned DiskWaits = 16;

// Whether a read of size bytes that took elapsed waited on the disk.
bool WaitedOnDisk(std::chrono::steady_clock::duration elapsed, std::size_t size) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  return elapsed >= DiskOpen * static_cast<std::int64_t>(1 + size / MiB);
}

// A file whose reads are timed, for the count of waits on the disk; otherwise the file
// itself: every member of TReadFile is handed on (one added there must be added here).
class TTimedReadFile final : public Platform::TReadFile {
public:
  TTimedReadFile(Platform::TReadFile& file, std::atomic<unsigned>& diskWaits) : file_(file), diskWaits_(diskWaits) {}

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t got = file_.Read(buffer, size, reason);
    Note(start, size);
    return got;
  }
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t got = file_.ReadAt(buffer, size, offset, reason);
    Note(start, size);
    return got;
  }
  std::int64_t Size() override { return file_.Size(); }
  bool ShortReadEndsFile() const override { return file_.ShortReadEndsFile(); }
  bool IsRegularFile(std::string& reason) override { return file_.IsRegularFile(reason); }

private:
  void Note(std::chrono::steady_clock::time_point start, std::size_t size) {
    if (WaitedOnDisk(std::chrono::steady_clock::now() - start, size))
      diskWaits_.fetch_add(1, std::memory_order_relaxed);
  }

  Platform::TReadFile& file_;
  std::atomic<unsigned>& diskWaits_;
};

// A file that cannot be opened ends the run while it still exists as a file; one that no
// longer does (it vanished, or is a directory now) is skipped silently.
void SetOpenError(TFileOutcome& outcome, const std::string& name, std::exception_ptr error) {
  if (Brix::IsExistingFile(name, true)) outcome.Error = std::move(error);
  else outcome.Skipped = true;
}

}  // namespace

TOrderedLookAheadCounter::TOrderedLookAheadCounter(const Brix::TFoundFileList& files, unsigned workers,
                                                   std::size_t lookAheadPerWorker, bool languages,
                                                   const TLanguageMap* languageMap, bool leaveOutGenerated)
    : files_(files), languages_(languages), leaveOutGenerated_(leaveOutGenerated), languageMap_(languageMap) {
  const unsigned cpus = workers != 0 ? workers : Platform::AvailableCpuCount();
  threadsPerFile_ = std::max(1U, cpus);
  const std::size_t threads = std::min<std::size_t>(std::min(cpus, Brix::MaxWorkers), files.Size());
  if (threads <= 1) return;  // one CPU or one file: Take counts inline
  ringSize_ = std::min(files.Size(), threads * std::max<std::size_t>(lookAheadPerWorker, 1));
  try {
    ring_ = std::make_unique<TSlot[]>(ringSize_);
    // Room for the I/O workers too, so that starting one never moves the others' buffers.
    const std::size_t most = std::max<std::size_t>(threads, std::min<std::size_t>(Brix::MaxIoWorkers, files.Size()));
    buffers_.reserve(most);
    workers_.reserve(most);
  } catch (const std::bad_alloc&) {
    ring_.reset();
    return;  // Take counts inline
  }
  StartWorkers(threads);
  if (workers_.empty()) ring_.reset();
}

// As many workers as there are threads and buffers to be had, up to wanted; the ring
// works the same with any number of them.
void TOrderedLookAheadCounter::StartWorkers(std::size_t wanted) {
  try {
    for (std::size_t i = 0; i < wanted; ++i) {
      buffers_.push_back(std::make_unique<TCountBuffer>());
      TCountBuffer& buffer = *buffers_.back();
      buffer.Reserve(DefaultCountBufferSize);
      std::unique_ptr<Platform::TThread> worker =
          Platform::ThreadStarter().Start([this, &buffer] { WorkerLoop(buffer); });
      if (!worker) return;
      workers_.push_back(std::move(worker));  // reserved: cannot fail
    }
  } catch (const std::bad_alloc&) {
    // a buffer that cannot be had: the workers started so far go on alone
  }
}

void TOrderedLookAheadCounter::AddIoWorkers() {
  const std::size_t most = buffers_.capacity();
  const std::size_t before = workers_.size();
  const std::size_t wanted = std::min<std::size_t>(Brix::IoWorkerStep, most - std::min(most, before));
  StartWorkers(wanted);
  // Done when the cap is reached or a thread or buffer could not be had.
  if (workers_.size() >= most || workers_.size() < before + wanted) ioWorkersDone_ = true;
}

TOrderedLookAheadCounter::~TOrderedLookAheadCounter() { EndWorkers(); }

void TOrderedLookAheadCounter::EndWorkers() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stop_.store(true);
  }
  roomChanged_.notify_all();
  workers_.clear();  // joins them
  ioWorkersDone_ = true;
}

// Called after the state a waiter tests was changed and the waiter was seen announced
// (sequentially consistent on both sides: either the waiter sees the change or the
// changer sees the waiter).
void TOrderedLookAheadCounter::Wake(std::condition_variable& cv) {
  { const std::lock_guard<std::mutex> guard(lock_); }  // the waiter is inside wait() now
  cv.notify_all();
}

// False when the run is being stopped.
bool TOrderedLookAheadCounter::WaitForRoom(std::size_t index) {
  auto hasRoom = [&] { return stop_.load() || index < taken_.load() + ringSize_; };
  if (hasRoom()) return !stop_.load();
  std::unique_lock<std::mutex> guard(lock_);
  workersWaiting_.fetch_add(1);
  roomChanged_.wait(guard, hasRoom);
  workersWaiting_.fetch_sub(1);
  return !stop_.load();
}

// The header check is shown the bytes the count reads first: it needs no read of its own.
static_assert(GeneratedHeaderBytes <= LeaveOutHeadBytes);

TFileOutcome TOrderedLookAheadCounter::Process(std::size_t index, TCountBuffer& buffer, std::string& name,
                                               bool onWorker) const {
  TFileOutcome outcome;
  // The file is opened first and looked up only when that fails: the same decision at one
  // path lookup less per file. Nothing escapes: on a worker an exception would end the
  // program, and the printer waits for this outcome whatever it is.
  try {
    files_.GetFullName(index, name);
    const Platform::TFileIdentity* listedDir = files_.ListedIdentity(files_.DirIndexOf(index));
    std::string reason;
    bool vanished = false;
    bool outOfHandles = false;
    const auto openStart = std::chrono::steady_clock::now();
    // A file found by the walk is read only from the directory the walk listed: one that is
    // another now (a link put in its place leads out of the tree) holds none of the files
    // found there. A name given whole is opened by its path.
    const std::unique_ptr<Platform::TReadFile> file =
        listedDir != nullptr
            ? Platform::FileSystem().OpenListedForCounting(name, *listedDir, reason, vanished, &outOfHandles)
            : Platform::FileSystem().OpenReadForCounting(name, reason, &outOfHandles);
    if (std::chrono::steady_clock::now() - openStart >= DiskOpen) diskWaits_.fetch_add(1, std::memory_order_relaxed);
    if (vanished) {
      outcome.Skipped = true;
      return outcome;
    }
    if (!file && outOfHandles && onWorker) {
      outcome.OutOfHandles = true;  // the other workers may hold what it needs
      return outcome;
    }
    if (!file) {
      SetOpenError(outcome, name, std::make_exception_ptr(TFileOpenError(name, reason)));
      return outcome;
    }
    TCountOptions options;
    options.Threads = threadsPerFile_;
    // Workers count ahead: once the run stops (a file before this one ended it), a long
    // count here is given up at its next read rather than waited for.
    options.Cancel = &stop_;
    options.Buffer = &buffer;
    options.Language = languages_ ? &outcome.Language : nullptr;
    bool leftOut = false;
    if (leaveOutGenerated_) {
      options.LeaveOut = [](std::string_view firstBytes) { return SaysGenerated(firstBytes); };
      options.LeftOut = &leftOut;
    }
    if (languageMap_ != nullptr) options.ForcedLanguage = languageMap_->Find(name);
    options.Annotate = lineSink_;
    if (onWorker) {
      TTimedReadFile timed(*file, diskWaits_);
      CountOpenFile(timed, name, outcome.Stats, options);
    } else {
      CountOpenFile(*file, name, outcome.Stats, options);
    }
    outcome.Skipped = leftOut;       // as a file gone: neither listed nor counted
  } catch (const TFileOpenError&) {  // the open found no regular file
    SetOpenError(outcome, name, std::current_exception());
  } catch (...) {
    outcome.Error = std::current_exception();
  }
  return outcome;
}

void TOrderedLookAheadCounter::WorkerLoop(TCountBuffer& buffer) {
  // A worker's files are opened, read and closed on this thread and the helpers it starts.
  Platform::UseOwnFileContext();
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
      slot.Outcome = Process(index, buffer, name, true);
      slot.ReadyFor.store(index + 1);
      if (printerWaitsFor_.load() == index + 1) Wake(readyChanged_);
    }
  }
}

TFileOutcome TOrderedLookAheadCounter::Take(std::size_t index) {
  if (workers_.empty()) return Process(index, inlineBuffer_, inlineName_, false);
  if (!ioWorkersDone_ && diskWaits_.load(std::memory_order_relaxed) >= DiskWaits) AddIoWorkers();
  TSlot& slot = ring_[index % ringSize_];
  auto ready = [&] { return slot.ReadyFor.load() == index + 1; };
  // A small file takes a few microseconds: a short spin is cheaper than sleeping and being
  // woken for nearly every file.
  for (int spin = 0; spin < 64 && !ready(); ++spin) std::this_thread::yield();
  if (!ready()) {
    // The worker of this file may be asleep waiting for room that the files taken since
    // have made (the wake-ups below come in steps): it must not be left waiting for the
    // printer while the printer waits for it.
    if (workersWaiting_.load() > 0) Wake(roomChanged_);
    std::unique_lock<std::mutex> guard(lock_);
    printerWaitsFor_.store(index + 1);
    readyChanged_.wait(guard, ready);
    printerWaitsFor_.store(0);
  }
  TFileOutcome outcome = std::move(slot.Outcome);
  if (outcome.OutOfHandles) {
    // What the workers hold is given back with them; this file and the rest are counted here.
    EndWorkers();
    stop_.store(false);  // it also cancels counts: this thread's must run
    Platform::ReleaseCachedHandles();
    return Process(index, inlineBuffer_, inlineName_, false);
  }
  taken_.store(index + 1);
  // Workers that ran a whole ring ahead resume once half of it is free, not every few
  // files: each wake-up rouses all of them. The worker of the next file never waits for
  // room, so the printer never waits on them. 1 000 000 empty files, 12 workers: woken
  // every 64 files, 50 000 waits for room and 1.34 s in one run of two; every half ring,
  // under 100 waits and 0.53-0.56 s in five.
  if ((index + 1) % std::max<std::size_t>(ringSize_ / 2, 1) == 0 && workersWaiting_.load() > 0) Wake(roomChanged_);
  return outcome;
}

}  // namespace Nolvex
