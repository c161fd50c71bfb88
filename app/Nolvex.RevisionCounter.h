// app/Nolvex.RevisionCounter.h: counts the blobs of a revision's selected files ahead of
// the printer, as TOrderedLookAheadCounter counts files on disk: outcomes are taken in list
// order, so the output is that of counting one blob after the other. Each worker drives one
// `git cat-file --batch` (Brix::TBlobStream) over its share of the list: runs of Batch
// consecutive files dealt out in turn, so that the workers stay near the printer and a
// bounded ring holds what they counted ahead. A stream's last outcome is handed over only
// after git ended well, so a count cut short is an error, never a shorter total. When no
// worker thread can be started, Take reads the blobs itself through one stream.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Nolvex.LanguageMap.h"
#include "app/Nolvex.OrderedLookAheadCounter.h"
#include "filesearch/Brix.FoundFileList.h"
#include "gitrepo/Brix.GitRevision.h"
#include "linecount/Nolvex.LineAnnotator.h"
#include "platform/Platform.h"

namespace Nolvex {

// Streams read at once. 200 000 blobs of 2.4 KB (15 CPUs): 1 stream 2.4 s, 4 streams
// 0.77 s, 8 streams 0.56 s (bench_gitrepo); counted (bench/revision.sh, a loaded machine)
// 4 streams 0.74 s, 8 streams 0.54-0.61 s. Each stream is a git process and a thread.
inline constexpr unsigned MaxRevisionStreams = 8;

class TRevisionCounter {
public:
  // names: the files' full names ("REV:path", for errors); blobIds: their blobs, in the
  // same order; pathStart: where the path below the work tree's root begins in a name (it
  // gives the language). languageMap (null: none): the --lang-map rules, by the full name.
  // names and languageMap must outlive the counter. streams 0: one per available CPU, at
  // most MaxRevisionStreams; 1: the blobs are read by Take, on the caller's thread.
  TRevisionCounter(const Brix::TFoundFileList& names, std::size_t pathStart, std::vector<std::string> blobIds,
                   std::string workTree, bool languages, const TLanguageMap* languageMap = nullptr,
                   unsigned streams = 0);
  ~TRevisionCounter();
  TRevisionCounter(const TRevisionCounter&) = delete;
  TRevisionCounter& operator=(const TRevisionCounter&) = delete;

  // The outcome of file index; indexes must be taken in increasing order.
  TFileOutcome Take(std::size_t index);
  // With languages and one stream: each line of a blob goes to sink while Take counts it.
  void SetLineSink(TLineSink* sink) { lineSink_ = sink; }

private:
  struct TSlot {
    std::atomic<std::size_t> ReadyFor{0};  // index + 1 once the outcome is in place
    TFileOutcome Outcome;
  };
  class TStreamWork;

  void Worker(unsigned number);
  // Waits until index fits in the ring; false when the run is being stopped.
  bool WaitForRoom(std::size_t index);
  void Publish(std::size_t index, TFileOutcome outcome);

  const Brix::TFoundFileList& names_;
  const std::size_t pathStart_;
  std::vector<std::string> blobIds_;  // each moved into the stream that reads it
  const std::string workTree_;
  const bool languages_;
  const TLanguageMap* languageMap_ = nullptr;
  TLineSink* lineSink_ = nullptr;
  std::unique_ptr<TStreamWork> inline_;  // Take's own stream, when no worker runs
  std::vector<std::unique_ptr<Platform::TThread>> workers_;
  unsigned streams_ = 0;  // workers dealt a share; fixed before any of them reads
  std::unique_ptr<TSlot[]> ring_;
  std::size_t ringSize_ = 0;
  std::size_t taken_ = 0;  // files the printer has taken
  bool dealt_ = false;     // streams_ is final
  std::atomic<bool> stop_{false};
  // A slot is handed over without the lock; a waiter announces itself and the other side
  // locks only then (sequentially consistent on both sides, as TOrderedLookAheadCounter).
  std::atomic<std::size_t> printerWaitsFor_{0};  // index + 1 of the slot the printer waits for
  unsigned workersWaiting_ = 0;                  // under lock_
  std::mutex lock_;
  std::condition_variable readyChanged_;  // the printer waits for its slot
  std::condition_variable roomChanged_;   // workers wait for room, and to be dealt a share
};

}  // namespace Nolvex
