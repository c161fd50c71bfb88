// Fault injection through the platform layer: the whole program runs in-process over a real
// temporary tree while a file-system double makes chosen paths fail the way disks and
// races do. The whole output and the exit code are compared:
//   a file gone (or turned into a directory) after the search   skipped, exit 0
//   a file that cannot be opened                                its error line, exit 1
//   a read that fails half-way (one thread or split)            its error line, exit 1, no count
//   a directory whose listing fails                             contributes nothing, exit 0
//   memory running out during the search                        one error line, exit 1
//   short reads                                                 the same counts as whole ones
//   standard output failing half-way                            one message on stderr, exit 1
// The program counts files ahead of the printer on several threads, so the double is
// called from all of them; files before a failing one are printed, none after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Nolvex.App.h"
#include "app/Nolvex.OrderedLookAheadCounter.h"
#include "console/Brix.Console.h"
#include "console/Brix.Output.h"
#include "filesearch/Brix.DirWalk.h"
#include "platform/Platform.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/FileSystemDouble.h"
#include "tests/support/HelpTexts.h"
#include "tests/support/TempTree.h"
#include "tests/support/ThreadStarterDouble.h"

namespace {

namespace fs = std::filesystem;

enum class TInjectedFault {
  ifVanished,          // listed, then gone: lookups and opens say ENOENT
  ifBecameDirectory,   // listed as a file, then opened and looked up as a directory
  ifOpenFails,         // exists, but opening it is refused
  ifReadFailsHalfWay,  // opens; the reads return the first half, then fail
  ifListFails,         // a directory whose listing cannot be started
  ifShortReads,        // every read returns at most a few bytes
  ifEndless,           // opens; its reads never come to an end
  ifNoMemory,          // listing the directory runs out of memory
  ifSlowDisk,          // opens only after a wait, as a cold disk does
  ifSlowOpen,          // opens after a wait too short to hold the printer up for long
  ifSlowReads,         // every read after such a wait, as a cold disk's data
  ifNoHandlesOffMain,  // no descriptor left to count it but on the test's own thread
};

constexpr std::string_view NoSuchFile = "No such file or directory";
constexpr std::string_view IsADirectory = "Is a directory";
constexpr std::string_view Refused = "Permission denied";
constexpr std::string_view IoError = "Input/output error";
constexpr std::string_view DiskFull = "No space left on device";

// A file of the OS whose reads are cut short or fail from an offset on.
class TFaultyReadFile final : public Platform::TReadFile {
public:
  TFaultyReadFile(std::unique_ptr<Platform::TReadFile> file, std::int64_t failAt, std::size_t maxRead,
                  std::chrono::microseconds delay, std::function<void()> onFailure)
      : file_(std::move(file)), failAt_(failAt), maxRead_(maxRead), delay_(delay), onFailure_(std::move(onFailure)) {}

  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    const std::int64_t got = ReadAt(buffer, size, position_, reason);
    if (got > 0) position_ += got;
    return got;
  }
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) override {
    if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
    if (failAt_ >= 0) {
      if (offset >= failAt_) {
        onFailure_();
        reason = IoError;
        return -1;
      }
      size = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size), failAt_ - offset));
    }
    return file_->ReadAt(buffer, std::min(size, maxRead_), offset, reason);
  }
  std::int64_t Size() override { return file_->Size(); }

private:
  std::unique_ptr<Platform::TReadFile> file_;
  std::int64_t failAt_;  // -1: never
  std::size_t maxRead_;
  std::chrono::microseconds delay_;  // before each read
  std::int64_t position_ = 0;
  std::function<void()> onFailure_;
};

// A file that gives lines for as long as it is read, as some device-like files do.
class TEndlessReadFile final : public Platform::TReadFile {
public:
  std::int64_t Read(void* buffer, std::size_t size, std::string& reason) override {
    return ReadAt(buffer, size, 0, reason);
  }
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t, std::string&) override {
    std::fill_n(static_cast<char*>(buffer), size, '\n');
    return static_cast<std::int64_t>(size);
  }
  std::int64_t Size() override { return 1; }
};

// The OS's file system with faults at chosen paths; safe to call from several threads.
// Records which faults the run actually met, so that no case passes without its fault.
class TFaultyFileSystem final : public Platform::TFileSystem {
public:
  void Inject(const std::string& path, TInjectedFault fault) { faults_[path] = fault; }
  // The most a short read returns.
  void SetShortRead(std::size_t bytes) { shortRead_ = bytes; }
  std::set<std::string> Met() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return met_;
  }

  Platform::TFileStatus GetStatus(const std::string& path, bool followLink) override {
    const auto fault = FaultAt(path, {TInjectedFault::ifVanished, TInjectedFault::ifBecameDirectory});
    if (!fault) return native_.GetStatus(path, followLink);
    Platform::TFileStatus status;
    if (fault == TInjectedFault::ifVanished) {
      status.ErrorCode = ENOENT;
    } else {
      status.Type = Platform::TFileType::ftDirectory;
      status.Attributes = Platform::AttrDirectory;
    }
    return status;
  }

  bool ListDirectory(const std::string& dir, std::vector<Platform::TDirEntry>& entries) override {
    const auto fault = FaultAt(dir, {TInjectedFault::ifListFails, TInjectedFault::ifNoMemory});
    if (fault == TInjectedFault::ifNoMemory) throw std::bad_alloc();
    if (fault) return false;
    return native_.ListDirectory(dir, entries);
  }

  std::unique_ptr<Platform::TReadFile> OpenRead(const std::string& path, std::string& reason) override {
    const auto fault =
        FaultAt(path, {TInjectedFault::ifVanished, TInjectedFault::ifBecameDirectory, TInjectedFault::ifOpenFails,
                       TInjectedFault::ifReadFailsHalfWay, TInjectedFault::ifShortReads, TInjectedFault::ifEndless,
                       TInjectedFault::ifSlowDisk, TInjectedFault::ifSlowOpen, TInjectedFault::ifSlowReads});
    if (fault == TInjectedFault::ifVanished || fault == TInjectedFault::ifBecameDirectory ||
        fault == TInjectedFault::ifOpenFails) {
      reason = fault == TInjectedFault::ifVanished    ? NoSuchFile
               : fault == TInjectedFault::ifOpenFails ? Refused
                                                      : IsADirectory;
      return nullptr;
    }
    if (fault == TInjectedFault::ifEndless) return std::make_unique<TEndlessReadFile>();
    if (fault == TInjectedFault::ifSlowDisk || fault == TInjectedFault::ifSlowOpen) {
      std::this_thread::sleep_for(fault == TInjectedFault::ifSlowDisk ? std::chrono::microseconds(3000)
                                                                      : std::chrono::microseconds(400));
      return native_.OpenRead(path, reason);
    }
    auto file = native_.OpenRead(path, reason);
    if (!file || !fault) return file;
    const std::int64_t failAt = fault == TInjectedFault::ifReadFailsHalfWay ? file->Size() / 2 : -1;
    const std::size_t maxRead = fault == TInjectedFault::ifShortReads ? shortRead_ : SIZE_MAX;
    const auto delay = std::chrono::microseconds(fault == TInjectedFault::ifSlowReads ? 400 : 0);
    return std::make_unique<TFaultyReadFile>(std::move(file), failAt, maxRead, delay, [this, path] { Record(path); });
  }

  std::unique_ptr<Platform::TReadFile> OpenReadForCounting(const std::string& path, std::string& reason,
                                                           bool* outOfHandles) override {
    if (std::this_thread::get_id() != mainThread_ && FaultAt(path, {TInjectedFault::ifNoHandlesOffMain})) {
      reason = "Too many open files";
      if (outOfHandles != nullptr) *outOfHandles = true;
      return nullptr;
    }
    return OpenRead(path, reason);
  }

  std::int64_t QuerySizeWithoutReading(const std::string& path) override {
    return native_.QuerySizeWithoutReading(path);
  }
  std::string CurrentDirectory() override { return native_.CurrentDirectory(); }

private:
  // The fault injected at path when it is one of kinds; recorded as met unless it only
  // shows in later reads (those record themselves when they fail).
  std::optional<TInjectedFault> FaultAt(const std::string& path, std::initializer_list<TInjectedFault> kinds) {
    const auto it = faults_.find(path);
    if (it == faults_.end() || std::find(kinds.begin(), kinds.end(), it->second) == kinds.end()) return std::nullopt;
    if (it->second != TInjectedFault::ifReadFailsHalfWay) Record(path);
    return it->second;
  }
  void Record(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    met_.insert(path);
  }

  Platform::TFileSystem& native_ = Platform::NativeFileSystem();
  const std::thread::id mainThread_ = std::this_thread::get_id();
  std::map<std::string, TInjectedFault> faults_;  // filled before the run, read-only during it
  std::size_t shortRead_ = 7;
  mutable std::mutex mutex_;
  std::set<std::string> met_;
};

using TestSupport::MaskElapsed;
using TestSupport::TInstalledFileSystem;

struct TRun {
  std::string Out;
  std::string Err;
  int ExitCode = -1;
};

// Runs the program as "nolvex ARGS" with standard output captured, or handed to sink.
TRun RunInProcess(const std::vector<std::string>& args, Brix::TWriteSink sink = {}) {
  std::vector<std::string> store{"nolvex"};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : store) argv.push_back(arg.data());
  argv.push_back(nullptr);

  TRun run;
  testing::internal::CaptureStderr();
  {
    TestSupport::TConsoleCapture capture(false);
    const bool ownSink = static_cast<bool>(sink);
    if (ownSink) sink = Brix::StdOutput().SetSink(std::move(sink));
    run.ExitCode = Nolvex::RunProgram(static_cast<int>(store.size()), argv.data());
    if (ownSink) Brix::StdOutput().SetSink(std::move(sink));
    run.Out = capture.Take();
  }
  run.Err = testing::internal::GetCapturedStderr();
  return run;
}

// The same with the program's file system replaced by fs for the run.
TRun RunWith(Platform::TFileSystem& fs, const std::vector<std::string>& args) {
  const TInstalledFileSystem installed(fs);
  return RunInProcess(args);
}

// An output that takes budget bytes into accepted, then fails as a full disk does.
Brix::TWriteSink FullDiskAfter(std::size_t budget, std::string& accepted) {
  return [budget, &accepted](std::string_view data, std::string& reason) mutable {
    if (data.size() > budget) {
      reason = DiskFull;
      return Platform::TWriteResult::wrFailed;
    }
    budget -= data.size();
    accepted.append(data);
    return Platform::TWriteResult::wrOk;
  };
}

// A fresh temporary directory with a few small files, removed afterwards.
class TFaultTreeTest : public testing::Test {
protected:
  void SetUp() override {
    File("a.txt", "1\n");                  // 1 line
    File("b.txt", "2\n\n");                // 2 lines, 1 blank
    File("c.txt", "3");                    // 1 line without a line end
    File("sub/d.txt", "4\r\n4\r\n4\r\n");  // 3 lines
  }

  void File(const std::string& rel, const std::string& content) const { tree_.File(rel, content); }
  std::string Path(const std::string& rel) const { return tree_.Path(rel); }
  std::string Mask() const { return tree_.Root() + "/*.txt"; }

  std::string Block(int index, int count, const std::string& rel, const std::string& size, int lines, int blank) const {
    return TestSupport::FileBlock(index, count, Path(rel), size, lines, blank, lines - blank);
  }
  std::string Processing(int index, int count, const std::string& rel) const {
    return "Processing file " + std::to_string(index) + " / " + std::to_string(count) + ": " + Path(rel) + "\n";
  }
  std::string Summary(int files, const std::string& size, int lines, int blank) const {
    return TestSupport::Summary("nolvex '" + Mask() + "'", files, size, std::to_string(lines), std::to_string(blank),
                                std::to_string(lines - blank));
  }

  TestSupport::TTempTree tree_;
};

TEST_F(TFaultTreeTest, EachFaultGivesTheDocumentedOutputAndExitCode) {
  const std::string a = Block(1, 4, "a.txt", " 2 bytes", 1, 0);
  const std::string b = Block(2, 4, "b.txt", " 3 bytes", 2, 1);
  const std::string c = Block(3, 4, "c.txt", " 1 bytes", 1, 0);
  const std::string d = Block(4, 4, "sub/d.txt", " 9 bytes", 3, 0);
  struct TCase {
    const char* Name;
    std::vector<std::string> Paths;  // relative to the root; "" is the root itself
    TInjectedFault Fault;
    bool Silent;
    std::string Expected;
    int ExitCode;
  };
  const TCase cases[] = {
      {"no fault",
       {},
       TInjectedFault::ifVanished,
       false,
       "Files: 4\n" + a + b + c + d + Summary(4, "15 bytes", 7, 1),
       0},
      {"vanished after the search",
       {"b.txt"},
       TInjectedFault::ifVanished,
       false,
       "Files: 4\n" + a + c + d + Summary(3, "12 bytes", 5, 0),
       0},
      {"a directory by now",
       {"c.txt"},
       TInjectedFault::ifBecameDirectory,
       false,
       "Files: 4\n" + a + b + d + Summary(3, "14 bytes", 6, 1),
       0},
      {"open refused",
       {"b.txt"},
       TInjectedFault::ifOpenFails,
       false,
       "Files: 4\n" + a + Processing(2, 4, "b.txt") + "TFileOpenError: Unable to open file \"" + Path("b.txt") +
           "\": Permission denied\n",
       1},
      {"open refused, silent",
       {"a.txt"},
       TInjectedFault::ifOpenFails,
       true,
       "TFileOpenError: Unable to open file \"" + Path("a.txt") + "\": Permission denied\n",
       1},
      {"read fails half-way",
       {"sub/d.txt"},
       TInjectedFault::ifReadFailsHalfWay,
       false,
       "Files: 4\n" + a + b + c + Processing(4, 4, "sub/d.txt") + "TFileReadError: Unable to read file \"" +
           Path("sub/d.txt") + "\": Input/output error\n",
       1},
      {"read fails half-way in the first file",
       {"a.txt"},
       TInjectedFault::ifReadFailsHalfWay,
       false,
       "Files: 4\n" + Processing(1, 4, "a.txt") + "TFileReadError: Unable to read file \"" + Path("a.txt") +
           "\": Input/output error\n",
       1},
      {"subdirectory not listable",
       {"sub"},
       TInjectedFault::ifListFails,
       false,
       "Files: 3\n" + Block(1, 3, "a.txt", " 2 bytes", 1, 0) + Block(2, 3, "b.txt", " 3 bytes", 2, 1) +
           Block(3, 3, "c.txt", " 1 bytes", 1, 0) + Summary(3, " 6 bytes", 4, 1),
       0},
      {"start directory not listable", {""}, TInjectedFault::ifListFails, false, "No files found\n", 0},
      // A tree too big for memory: neither an abort nor a count of what fitted.
      {"out of memory in the search",
       {"sub"},
       TInjectedFault::ifNoMemory,
       false,
       "bad_alloc: Not enough memory to go on\n",
       1},
      {"short reads",
       {"a.txt", "b.txt", "c.txt", "sub/d.txt"},
       TInjectedFault::ifShortReads,
       false,
       "Files: 4\n" + a + b + c + d + Summary(4, "15 bytes", 7, 1),
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFaultyFileSystem faulty;
    for (const std::string& rel : c.Paths) faulty.Inject(Path(rel), c.Fault);
    std::vector<std::string> args{Mask()};
    if (c.Silent) args.insert(args.begin(), "-s");
    const TRun run = RunWith(faulty, args);
    EXPECT_EQ(MaskElapsed(run.Out), c.Expected);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Err, "");
    std::set<std::string> wanted;
    for (const std::string& rel : c.Paths) wanted.insert(Path(rel));
    EXPECT_EQ(faulty.Met(), wanted) << "a fault the run never met";
  }
}

// Workers count ahead of the printer: a file after the one that ends the run may be in
// the middle of a count that would never finish. The run still ends with the error, at
// once (without giving the count up, this test would not end).
TEST_F(TFaultTreeTest, ACountAheadOfAFailedFileIsGivenUp) {
  TFaultyFileSystem faulty;
  faulty.Inject(Path("b.txt"), TInjectedFault::ifOpenFails);
  faulty.Inject(Path("c.txt"), TInjectedFault::ifEndless);
  const TRun run = RunWith(faulty, {Mask()});
  EXPECT_EQ(MaskElapsed(run.Out), "Files: 4\n" + Block(1, 4, "a.txt", " 2 bytes", 1, 0) + Processing(2, 4, "b.txt") +
                                      "TFileOpenError: Unable to open file \"" + Path("b.txt") +
                                      "\": Permission denied\n");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "");
}

// A file big enough to be counted by several threads at once: a read failing in one of
// them must still end the run with the error, never with the counts of the other ranges.
TEST_F(TFaultTreeTest, ReadFailureInASplitCountIsAnError) {
  constexpr int lines = 270000;  // of 64 bytes: 17.3 MB
  static_assert(std::int64_t{lines} * 64 >= Nolvex::DefaultMinSplitSize);
  const std::string big = Path("big.txt");
  {
    std::ofstream out(big, std::ios::binary);
    const std::string line(63, 'x');
    for (int i = 0; i < lines; ++i) out << line << '\n';
  }
  for (const TInjectedFault fault : {TInjectedFault::ifReadFailsHalfWay, TInjectedFault::ifShortReads}) {
    TFaultyFileSystem faulty;
    faulty.Inject(big, fault);
    faulty.SetShortRead(4093);
    const TRun run = RunWith(faulty, {"-s", "-r=0", big});
    EXPECT_EQ(faulty.Met(), std::set<std::string>{big});
    if (fault == TInjectedFault::ifReadFailsHalfWay) {
      EXPECT_EQ(run.Out, "TFileReadError: Unable to read file \"" + big + "\": Input/output error\n");
      EXPECT_EQ(run.ExitCode, 1);
    } else {
      EXPECT_NE(run.Out.find("\nAll lines: 270 000\nAll blank lines: 0\n"), std::string::npos) << run.Out;
      EXPECT_EQ(run.ExitCode, 0);
    }
  }
}

// A full disk after part of the output: the rest is not written, one message goes to
// standard error and the exit code is 1, also when a count had already failed.
TEST_F(TFaultTreeTest, OutputFailingHalfWayIsReportedOnStandardError) {
  std::string accepted;
  const TRun full = RunInProcess({Mask()}, FullDiskAfter(0, accepted));
  EXPECT_EQ(accepted, "");
  EXPECT_EQ(full.Err, "nolvex: write error: No space left on device\n");
  EXPECT_EQ(full.ExitCode, 1);

  // The output buffer holds 64 KiB: enough files to need several writes, the second fails.
  for (int i = 0; i < 600; ++i) File("many/f" + std::to_string(1000 + i) + ".txt", "x\n");
  const TRun half = RunInProcess({Mask()}, FullDiskAfter(Brix::TOutputWriter::DefaultCapacity, accepted));
  EXPECT_GT(accepted.size(), 0u) << "the first write should have gone through";
  EXPECT_EQ(half.Err, "nolvex: write error: No space left on device\n");
  EXPECT_EQ(half.ExitCode, 1);

  TFaultyFileSystem faulty;
  faulty.Inject(Path("a.txt"), TInjectedFault::ifOpenFails);
  const TInstalledFileSystem installed(faulty);
  const TRun both = RunInProcess({Mask()}, FullDiskAfter(0, accepted));
  EXPECT_EQ(both.Err, "nolvex: write error: No space left on device\n");
  EXPECT_EQ(both.ExitCode, 1);
}

// The per-file output has left the program before the summary is made, so that the elapsed
// time includes writing it (a slow reader holds the run up, and the time shows it).
TEST_F(TFaultTreeTest, PerFileOutputIsWrittenBeforeTheSummary) {
  std::vector<std::string> writes;
  const TRun run = RunInProcess({Mask()}, [&writes](std::string_view data, std::string&) {
    writes.emplace_back(data);
    return Platform::TWriteResult::wrOk;
  });
  EXPECT_EQ(run.ExitCode, 0);
  ASSERT_GE(writes.size(), 2u);
  EXPECT_NE(writes.back().find("Elapsed time: "), std::string::npos) << writes.back();
  EXPECT_EQ(writes.back().find("Processing file"), std::string::npos) << writes.back();
  EXPECT_NE(writes.front().find("Processing file 1 / "), std::string::npos) << writes.front();
}

// Files that keep the workers waiting on the disk get more workers than CPUs; what is
// printed stays that of counting one file after the other, up to a file that ends the run.
TEST_F(TFaultTreeTest, ASlowDiskGivesTheSameOutput) {
  constexpr int count = 150;
  for (int i = 0; i < count; ++i) File("slow/f" + std::to_string(1000 + i) + ".txt", std::string(i % 5, '\n'));
  const std::vector<std::string> args{"-r=0", Path("slow") + "/*.txt"};
  const TRun fast = RunInProcess(args);
  ASSERT_EQ(fast.ExitCode, 0);
  const std::string failing = Path("slow/f1100.txt");
  const std::size_t cut = fast.Out.find("Processing file 101 / 150: ");
  ASSERT_NE(cut, std::string::npos);
  struct TCase {
    const char* Name;
    bool FailOne;
    std::string Expected;
    int ExitCode;
  };
  const TCase cases[] = {
      {"all slow", false, MaskElapsed(fast.Out), 0},
      {"all slow, one refused", true,
       fast.Out.substr(0, cut) + Processing(101, 150, "slow/f1100.txt") + "TFileOpenError: Unable to open file \"" +
           failing + "\": Permission denied\n",
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFaultyFileSystem faulty;
    for (int i = 0; i < count; ++i)
      faulty.Inject(Path("slow/f" + std::to_string(1000 + i) + ".txt"), TInjectedFault::ifSlowDisk);
    if (c.FailOne) faulty.Inject(failing, TInjectedFault::ifOpenFails);
    const TRun run = RunWith(faulty, args);
    EXPECT_EQ(MaskElapsed(run.Out), c.Expected);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Err, "");
  }
}

// Opens or reads that wait on the disk start the I/O workers even while no single file
// keeps the printer waiting long; a long count whose reads come from memory starts none,
// however long the printer waits for it (more threads would only compete for the CPUs).
// The outcomes stay those of each file.
TEST_F(TFaultTreeTest, OnlyWaitsOnTheDiskStartMoreWorkers) {
  constexpr int count = 48;
  struct TCase {
    const char* Name;
    TInjectedFault Fault;
    int FaultyFiles;  // from the first
    int FirstLines;   // the first file's lines; file i > 0 has i
    bool MoreWorkers;
  };
  const TCase cases[] = {
      {"slow opens", TInjectedFault::ifSlowOpen, count, 0, true},
      {"slow reads", TInjectedFault::ifSlowReads, count, 0, true},
      // 21 000 reads of 7 bytes: the printer waits for them far longer than for any open
      {"a long count, fast reads", TInjectedFault::ifShortReads, 1, 150000, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string dir = "cold-" + std::to_string(static_cast<int>(c.Fault));
    TFaultyFileSystem faulty;
    for (int i = 0; i < count; ++i) {
      const std::string name = dir + "/f" + std::to_string(100 + i) + ".txt";
      File(name, std::string(i == 0 ? c.FirstLines : i, '\n'));
      if (i < c.FaultyFiles) faulty.Inject(Path(name), c.Fault);
    }
    const TInstalledFileSystem installed(faulty);
    Brix::TFoundFileList files;
    Brix::FindFiles("*.txt", Path(dir), files);
    ASSERT_EQ(files.Size(), static_cast<std::size_t>(count));
    TestSupport::TFailingThreadStarter starter(std::numeric_limits<std::size_t>::max());
    {
      Nolvex::TOrderedLookAheadCounter counter(files, 2, Nolvex::DefaultLookAheadPerWorker);
      for (int i = 0; i < count; ++i) {
        const Nolvex::TFileOutcome outcome = counter.Take(static_cast<std::size_t>(i));
        EXPECT_FALSE(outcome.Error);
        EXPECT_EQ(outcome.Stats.Lines, i == 0 ? c.FirstLines : i);
      }
    }
    EXPECT_EQ(faulty.Met().size(), static_cast<std::size_t>(c.FaultyFiles));
    if (c.MoreWorkers) EXPECT_GT(starter.Started(), 2u) << "only the two workers ran";
    else EXPECT_EQ(starter.Started(), 2u) << "workers were added for a count on the CPU";
  }
}

// A broken pipe ends the run quietly, yet never as a success.
TEST_F(TFaultTreeTest, BrokenPipeEndsQuietly) {
  const TRun run = RunInProcess({Mask()}, [](std::string_view, std::string& reason) {
    reason = "Broken pipe";
    return Platform::TWriteResult::wrBrokenPipe;
  });
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.ExitCode, 1);
}

// The ordered look-ahead counter on its own: for every number of workers and size of the
// ring, the outcomes come in list order with the counts of their own file; a file that
// fails or vanishes mid-list gives its outcome in its place; a count running ahead of a
// failed file (an endless one) never holds the error up and is given up when the counter
// goes (without that, this test would not end).
class TOrderedLookAheadCounterTest : public TFaultTreeTest {
protected:
  static constexpr std::size_t FileCount = 12;
  static constexpr std::size_t FaultAt = 5;
  static constexpr std::size_t EndlessAt = 7;  // counted ahead of the fault

  void SetUp() override {
    TFaultTreeTest::SetUp();
    for (std::size_t i = 0; i < FileCount; ++i) {
      names_.push_back(Path("list/f" + std::to_string(10 + i) + ".txt"));
      files_.AppendPath(names_.back(), "/");
      File("list/f" + std::to_string(10 + i) + ".txt", std::string(i, '\n'));  // i lines, all blank
    }
  }
  // Takes files 0..last in order and checks each outcome against what the file holds.
  void TakeInOrder(Nolvex::TOrderedLookAheadCounter& counter, std::size_t last,
                   std::optional<TInjectedFault> fault) const {
    for (std::size_t i = 0; i <= last; ++i) {
      SCOPED_TRACE("file " + std::to_string(i));
      const Nolvex::TFileOutcome outcome = counter.Take(i);
      if (fault && i == FaultAt) {
        EXPECT_EQ(outcome.Skipped, fault == TInjectedFault::ifVanished);
        EXPECT_EQ(static_cast<bool>(outcome.Error), fault != TInjectedFault::ifVanished);
        continue;
      }
      EXPECT_FALSE(outcome.Skipped);
      EXPECT_FALSE(outcome.Error);
      EXPECT_EQ(outcome.Stats.Size, static_cast<std::int64_t>(i));
      EXPECT_EQ(outcome.Stats.Lines, static_cast<std::int64_t>(i));
      EXPECT_EQ(outcome.Stats.BlankLines, static_cast<std::int64_t>(i));
    }
  }

  Brix::TStringArray names_;
  Brix::TFoundFileList files_;  // the same names, as the counter takes them
};

TEST_F(TOrderedLookAheadCounterTest, OrderKeptErrorsInPlaceCountsAheadGivenUp) {
  const std::optional<TInjectedFault> faults[] = {std::nullopt, TInjectedFault::ifVanished, TInjectedFault::ifOpenFails,
                                                  TInjectedFault::ifReadFailsHalfWay};
  for (const unsigned workers : {1U, 2U, 4U, 12U}) {
    for (const std::size_t ring : {std::size_t{1}, std::size_t{2}, Nolvex::DefaultLookAheadPerWorker}) {
      for (const auto& fault : faults) {
        SCOPED_TRACE(std::to_string(workers) + " workers, ring " + std::to_string(ring) + " per worker, fault " +
                     std::to_string(fault ? static_cast<int>(*fault) : -1));
        TFaultyFileSystem faulty;
        if (fault) faulty.Inject(names_[FaultAt], *fault);
        const bool endsTheRun = fault && fault != TInjectedFault::ifVanished;
        if (endsTheRun) faulty.Inject(names_[EndlessAt], TInjectedFault::ifEndless);
        const TInstalledFileSystem installed(faulty);
        Nolvex::TOrderedLookAheadCounter counter(files_, workers, ring);
        TakeInOrder(counter, endsTheRun ? FaultAt : FileCount - 1, fault);
      }
    }
  }
}

// Worker threads that cannot be started (a process limit): the ring runs with those it
// has, down to none (the caller counts each file as it takes it), with the same outcomes;
// the split count of a big file does the same with its helper threads.
TEST_F(TOrderedLookAheadCounterTest, WorkersThatCannotStartChangeNoOutcome) {
  for (const std::size_t failAt : {0, 1, 2}) {
    SCOPED_TRACE("thread starts fail from number " + std::to_string(failAt));
    TestSupport::TFailingThreadStarter starter(failAt);
    {
      Nolvex::TOrderedLookAheadCounter counter(files_, 4, 2);
      TakeInOrder(counter, FileCount - 1, std::nullopt);
    }
    EXPECT_GT(starter.Attempts(), failAt) << "the ring never met the failing start";
  }
}

// A worker that finds no descriptor left (where all threads share one table, the other
// workers hold them) hands the file back: the workers end, and the file and the rest are
// counted on the taking thread with the same outcomes, never an open error.
TEST_F(TOrderedLookAheadCounterTest, WorkersShortOfDescriptorsHandTheRestBack) {
  for (const unsigned workers : {2U, 4U, 12U}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    TFaultyFileSystem faulty;
    faulty.Inject(names_[FaultAt], TInjectedFault::ifNoHandlesOffMain);
    const TInstalledFileSystem installed(faulty);
    Nolvex::TOrderedLookAheadCounter counter(files_, workers, 1);
    TakeInOrder(counter, FileCount - 1, std::nullopt);
  }
}

// A directory of the found list that is another one by the time its files are counted (a
// link to a directory outside the tree, or another directory renamed into its place after
// the walk listed it) holds none of the files found: they are skipped as vanished, never
// read from where the path leads now. The same directory moved away and back is still the
// one listed; names given whole carry no identity and are opened by their path, as before.
TEST_F(TFaultTreeTest, DirectoryReplacedAfterTheWalkIsNotReadThrough) {
  enum class TSwap { swNone, swLink, swOtherDirectory, swMovedBack };
  struct TCase {
    TSwap Swap;
    bool NamesGivenWhole;
    bool Skipped;        // the files of walk/d
    std::int64_t Lines;  // each, when counted
  };
  const TCase cases[] =
      {
          {TSwap::swNone, false, false, 1},          {TSwap::swLink, false, true, 0},
          {TSwap::swOtherDirectory, false, true, 0}, {TSwap::swMovedBack, false, false, 1},
          {TSwap::swLink, true, false, 3},  // read through the link, as such names always were
      };
  int run = 0;
  for (const unsigned workers : {1U, 4U}) {
    for (const TCase& c : cases) {
      // A tree of its own per run: a thread may still hold a directory of an earlier one.
      const std::string root = "run" + std::to_string(++run) + "/";
      File(root + "walk/d/a.txt", "a\n");
      File(root + "walk/d/b.txt", "b\n");
      File(root + "walk/top.txt", "t\n");
      File(root + "outside/a.txt", "x\nx\nx\n");
      File(root + "outside/b.txt", "x\nx\nx\n");
      const std::string dir = Path(root + "walk/d");
      const std::string moved = Path(root + "walk/d.moved");
      const std::string outside = Path(root + "outside");
      SCOPED_TRACE(::testing::Message() << "swap " << static_cast<int>(c.Swap) << ", names given whole "
                                        << c.NamesGivenWhole << ", workers " << workers);
      TestSupport::TFakeFileSystem fake;
      bool swapped = false;
      // Right after the listing of walk/d, before any of its files is counted.
      fake.AfterListing = [&](const std::string& listed) {
        if (swapped || listed != dir) return;
        swapped = true;
        if (c.Swap == TSwap::swNone) return;
        std::filesystem::rename(dir, moved);
        if (c.Swap == TSwap::swLink) std::filesystem::create_directory_symlink(outside, dir);
        if (c.Swap == TSwap::swOtherDirectory) std::filesystem::rename(outside, dir);
        if (c.Swap == TSwap::swMovedBack) std::filesystem::rename(moved, dir);
      };
      const TInstalledFileSystem installed(fake);
      Brix::TFoundFileList found;
      Brix::FindFiles("*.txt", Path(root + "walk"), found, {.RecurseDepth = 1});
      ASSERT_TRUE(swapped);
      ASSERT_EQ(found.Size(), 3u);
      Brix::TFoundFileList files;
      if (c.NamesGivenWhole) {
        for (std::size_t i = 0; i < found.Size(); ++i) files.AppendPath(found.FullName(i), "/");
      } else {
        files = std::move(found);
      }
      {
        Nolvex::TOrderedLookAheadCounter counter(files, workers, 1);
        for (std::size_t i = 0; i < files.Size(); ++i) {
          SCOPED_TRACE(files.FullName(i));
          const Nolvex::TFileOutcome outcome = counter.Take(i);
          const bool inSwapped = files.DirectoryOf(i) == dir + "/";
          EXPECT_FALSE(outcome.Error);
          EXPECT_EQ(outcome.Skipped, inSwapped && c.Skipped);
          if (!outcome.Skipped) {
            EXPECT_EQ(outcome.Stats.Lines, inSwapped ? c.Lines : 1);
          }
        }
      }
    }
  }
}

// The whole program under thread starts failing from the first, the second and a middle
// one (of those an unhindered run asks for: the walk's, the ring's and a split count's):
// the output and exit code are those of a run that could start every thread, which are
// those of a run on one CPU.
TEST_F(TFaultTreeTest, ThreadsThatCannotStartChangeNoOutput) {
  for (int d = 0; d < 4; ++d) File("sub/d" + std::to_string(d) + "/e.txt", std::string(d, '\n'));
  {
    std::ofstream out(Path("sub/big.txt"), std::ios::binary);
    const std::string line(63, 'x');
    for (int i = 0; i < 270000; ++i) out << line << '\n';  // 17.3 MB: counted by several threads
  }
  const std::vector<std::string> args{"-r=3", Mask()};
  TRun expected;
  std::size_t attempts = 0;
  {
    TestSupport::TFailingThreadStarter unhindered(std::numeric_limits<std::size_t>::max());
    expected = RunInProcess(args);
    attempts = unhindered.Attempts();
  }
  ASSERT_EQ(expected.ExitCode, 0) << expected.Out;
  ASSERT_GT(attempts, 4u) << "too few threads for the case to mean anything";
  for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}, attempts / 2}) {
    SCOPED_TRACE("thread starts fail from number " + std::to_string(failAt) + " of " + std::to_string(attempts));
    TestSupport::TFailingThreadStarter starter(failAt);
    const TRun run = RunInProcess(args);
    EXPECT_EQ(MaskElapsed(run.Out), MaskElapsed(expected.Out));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_GT(starter.Attempts(), failAt);
  }
}

}  // namespace
