// app/Nolvex.OrderedLookAheadCounter.h: counts the files of a list ahead of the printer.
// Workers (one per CPU the process may run on, more while the disk is what they wait
// for) check and count files in list order into a bounded ring of outcomes; the printer takes them strictly in list order, so the output
// is the same as counting one file after the other. With one CPU, or when no worker
// thread can be started, Take counts the file itself; with fewer workers than wanted the
// ring runs on those. Where a worker finds no descriptor left to open a file (the workers
// share one descriptor table where the OS has no table per thread), the workers are ended
// and Take counts that file and the rest itself. Once the counter is destroyed (the run ended, e.g. at an error), a
// count running ahead is given up at its next read.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Nolvex.LanguageMap.h"
#include "filesearch/Brix.FoundFileList.h"
#include "linecount/Nolvex.LanguageClassifier.h"
#include "linecount/Nolvex.LineCounter.h"
#include "platform/Platform.h"

namespace Nolvex {

// What became of one file of the list.
struct TFileOutcome {
  bool Skipped = false;       // it no longer exists as a file: skipped silently
  TFileStats Stats;           // the counts, when neither skipped nor failed
  std::exception_ptr Error;   // the error that ends the run (open or read failure)
  TFileLanguage Language;     // with languages: the file's language and split
  bool OutOfHandles = false;  // a worker found no descriptor left to open it: counted again alone
};

// Outcomes counted ahead of the printer at most, per worker: bounds the memory and the
// work wasted when a file ends the run.
inline constexpr std::size_t DefaultLookAheadPerWorker = 256;
// With languages one large file is classified on one thread while the others run ahead:
// a deeper ring keeps them busy. Real sources (8 684 files, one of 2.4 MB): -l -s 51 ms
// with 256 a worker, 44 ms with 2048 (plain -s 29 ms); about 2.5 MB of slots on 12 workers,
// and never more slots than files: each is written before the workers start, and 24 576 of
// them for 8 684 files held the workers back 1.1 ms, 8 684 0.4 ms.
inline constexpr std::size_t LanguagesLookAheadPerWorker = 2048;

class TOrderedLookAheadCounter {
public:
  // files must outlive the counter; workers 0 means one per available CPU (at most
  // Brix::MaxWorkers). lookAheadPerWorker 0 is taken as 1. languages: each file is also
  // split into code, comments and blanks by its language; languageMap (outliving the
  // counter, null for none): languages of files by --lang-map, read by the workers, which
  // start here. leaveOutGenerated: a file whose first lines say a tool wrote it
  // (Nolvex.GeneratedHeader.h, looked at in the count's first read) is skipped, as one gone.
  explicit TOrderedLookAheadCounter(const Brix::TFoundFileList& files, unsigned workers = 0,
                                    std::size_t lookAheadPerWorker = DefaultLookAheadPerWorker, bool languages = false,
                                    const TLanguageMap* languageMap = nullptr, bool leaveOutGenerated = false);
  ~TOrderedLookAheadCounter();
  TOrderedLookAheadCounter(const TOrderedLookAheadCounter&) = delete;
  TOrderedLookAheadCounter& operator=(const TOrderedLookAheadCounter&) = delete;

  // Before the first Take, and only without workers (which counts each file in Take): each
  // line with its class to sink.
  void SetLineSink(TLineSink* sink) { lineSink_ = sink; }

  // The outcome of files[index]; indexes must be taken in increasing order.
  TFileOutcome Take(std::size_t index);

private:
  struct TSlot {
    std::atomic<std::uint64_t> ReadyFor{0};  // index + 1 once the outcome is in place
    TFileOutcome Outcome;
  };

  // name is the caller's scratch for the file's full name. onWorker: a failure for want of
  // descriptors is handed back (OutOfHandles) instead of ending the run.
  TFileOutcome Process(std::size_t index, TCountBuffer& buffer, std::string& name, bool onWorker) const;
  // Ends and joins the workers; Take counts inline from then on.
  void EndWorkers();
  void StartWorkers(std::size_t wanted);
  // More workers than CPUs, for files whose opens and reads wait on the disk.
  void AddIoWorkers();
  void WorkerLoop(TCountBuffer& buffer);
  bool WaitForRoom(std::size_t index);
  void Wake(std::condition_variable& cv);

  const Brix::TFoundFileList& files_;
  unsigned threadsPerFile_ = 1;
  bool languages_ = false;
  bool leaveOutGenerated_ = false;
  const TLanguageMap* languageMap_ = nullptr;
  TLineSink* lineSink_ = nullptr;
  TCountBuffer inlineBuffer_;  // Take's, when there are no workers
  std::string inlineName_;
  std::vector<std::unique_ptr<TCountBuffer>> buffers_;       // one per worker, had before it starts
  std::vector<std::unique_ptr<Platform::TThread>> workers_;  // started by the printer's thread only
  bool ioWorkersDone_ = false;                               // no more I/O workers will be started
  mutable std::atomic<unsigned> diskWaits_{0};               // the workers' opens and reads that waited on the disk
  std::unique_ptr<TSlot[]> ring_;
  std::size_t ringSize_ = 0;
  std::atomic<std::size_t> nextToClaim_{0};
  std::atomic<std::size_t> taken_{0};  // files the printer has taken
  std::atomic<bool> stop_{false};
  // Waiting is rare (the printer ahead of the workers, or the ring full), so the hand-over
  // itself takes no lock: a waiter announces itself and the other side locks only then.
  // (std::atomic::wait is not used: its emulation where there is no futex loses wake-ups.)
  std::mutex lock_;
  std::condition_variable readyChanged_;         // the printer waits for its slot
  std::condition_variable roomChanged_;          // workers wait for room in the ring
  std::atomic<std::size_t> printerWaitsFor_{0};  // index + 1 of the slot it waits for, 0 none
  std::atomic<int> workersWaiting_{0};
};

}  // namespace Nolvex
