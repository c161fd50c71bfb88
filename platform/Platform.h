// platform/Platform.h: the only way the program reaches the operating system.
// UTF-8 std::string everywhere, plain structs, results instead of exceptions.
// One body per OS (posix/, win32/); CMake picks one. Nothing here includes a
// module header, and module code never needs an #ifdef: what differs between
// the platforms is a function or a constant of this interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// ---- Constants of the platform's conventions --------------------------------

// Line end of everything written to standard output ("\n" on POSIX, "\r\n" on Windows).
std::string_view LineEnd();
// Characters that start a short option ("-" on POSIX, where "/" starts a path; "-/" on Windows).
std::string_view ShortOptionPrefixes();
// Characters that delimit path components ("/" on POSIX; "\\/:" on Windows).
std::string_view PathDelimiters();
// The text after the last of delimiters; all of path when there is none.
//   "a/b.txt" -> "b.txt"   "a/" -> ""   "b" -> "b"   "C:x" -> "x" (with the Windows delimiters)
std::string_view NamePart(std::string_view path, std::string_view delimiters = PathDelimiters());
// The separator the program writes between a directory and an entry name.
char PathSeparator();
// True where paths have drive letters, "\\server" names and the long-path marker.
bool HasDrivePaths();
// Short and long OS name for the version line ("Linux"/"Linux", "Win"/"Windows").
std::string_view OsShortName();
std::string_view OsName();

// ---- File system ------------------------------------------------------------

// The kind of a path or a directory entry. ftLink only when links are not
// followed; ftSpecial covers FIFOs, sockets and devices, which are never files.
enum class TFileType { ftNone, ftRegular, ftDirectory, ftLink, ftSpecial };

// Attribute bits in the Windows layout, synthesised on POSIX from what has a meaning there.
constexpr std::uint32_t AttrReadOnly = 0x1;      // the read-only attribute (Windows); see IsReadOnly
constexpr std::uint32_t AttrHidden = 0x2;        // name starts with "." on POSIX
constexpr std::uint32_t AttrSystem = 0x4;
constexpr std::uint32_t AttrVolumeLabel = 0x8;
constexpr std::uint32_t AttrDirectory = 0x10;
constexpr std::uint32_t AttrArchive = 0x20;
constexpr std::uint32_t AttrNormal = 0x80;
constexpr std::uint32_t AttrTemporary = 0x100;
constexpr std::uint32_t AttrReparsePoint = 0x400;  // a symbolic link on POSIX
constexpr std::uint32_t AttrCompressed = 0x800;
constexpr std::uint32_t AttrEncrypted = 0x4000;
constexpr std::uint32_t AttrVirtual = 0x10000;
// The attributes of the classic set (read-only through temporary).
constexpr std::uint32_t AttrBasicMask = 0x1FF;

// Times are UTC, nanoseconds since 1970-01-01; UnknownTimeNs when unknown (the epoch itself
// is a time a file may carry).
constexpr std::int64_t UnknownTimeNs = std::numeric_limits<std::int64_t>::min();

struct TFileStatus {
  TFileType Type = TFileType::ftNone;  // ftNone: the path could not be looked up
  std::int64_t Size = 0;
  std::uint32_t Attributes = 0;
  std::int64_t CreationTimeNs = UnknownTimeNs;  // birth time where the file system keeps one, else change time
  std::int64_t LastAccessTimeNs = UnknownTimeNs;
  std::int64_t LastWriteTimeNs = UnknownTimeNs;
  int ErrorCode = 0;  // the OS error when Type is ftNone
};

// One entry of a directory listing, with the entry's own kind (a link is ftLink).
struct TDirEntry {
  std::string Name;
  TFileType Type = TFileType::ftNone;
  bool Hidden = false;  // the hidden attribute (Windows); POSIX has none, a leading "." instead
};

// A file opened for reading; owns the OS handle and closes it on destruction.
class TReadFile {
public:
  virtual ~TReadFile() = default;
  // Reads up to size bytes at the current position: the count, 0 at the end, -1 on failure.
  virtual std::int64_t Read(void* buffer, std::size_t size, std::string& reason) = 0;
  // Reads up to size bytes at offset without moving the position (safe from several threads).
  virtual std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset, std::string& reason) = 0;
  // Size of the open file, -1 when it cannot be had.
  virtual std::int64_t Size() = 0;
  // True for a file opened without looking it up, where the file system's sizes are exact:
  // a read shorter than asked for then ends the file, and Size and IsRegularFile each cost
  // the lookup a caller can spare when the first read already ended it. False (the usual
  // case): the file was looked up at opening, is a regular file and has its size.
  virtual bool ShortReadEndsFile() const { return false; }
  // False, with the reason the opening would have given, when the file is no regular file
  // (a directory or a FIFO put in its place since it was listed).
  virtual bool IsRegularFile(std::string& /*reason*/) { return true; }
};

// What tells one file or directory from every other while it exists: equal for two handles
// exactly when they refer to the same object (POSIX: st_dev and st_ino; Windows: the volume
// serial number and the file index).
struct TFileIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// An open directory: its entries are listed and its subdirectories opened relative to it,
// so no path is looked up again (a directory swapped for a link after it was listed is never
// entered) and no limit on the length of a path applies. POSIX: a descriptor; Windows: a
// handle that pins the directory (it cannot be renamed or removed while it is held). Owns
// the OS handle; a list may hold it shared (std::shared_ptr) to refer to the directory.
class TDirHandle {
public:
  virtual ~TDirHandle() = default;
};

// Why a directory could not be opened or listed, or a file opened. Filled only where the
// caller asks for it (a pointer that is not nullptr) and the operation failed.
struct TOpenFailure {
  int Code = 0;               // the OS's error code; 0 when none is known (taken as gone)
  std::string Reason;         // the OS's description of it
  bool OutOfHandles = false;  // no descriptor or handle left (EMFILE, ENFILE): may work once some are closed
  bool Gone = false;          // nothing of the kind there now: vanished, no directory, or a link refused
};

// The file-system operations the program needs. Tests replace the process's
// instance with a double to inject faults (see SetFileSystem).
class TFileSystem {
public:
  virtual ~TFileSystem() = default;
  // Looks a path up; followLink false describes a link itself (lstat), true its target (stat).
  virtual TFileStatus GetStatus(const std::string& path, bool followLink) = 0;
  // Appends every entry of dir, "." and ".." included where the OS lists them, in the
  // OS's order. False (nothing appended) when the listing cannot be started.
  virtual bool ListDirectory(const std::string& dir, std::vector<TDirEntry>& entries) = 0;
  // Opens the directory at path, links followed (a walk starts there whatever it is);
  // nullptr when it is no directory or cannot be opened (failure, when given, says why).
  virtual std::unique_ptr<TDirHandle> OpenDirectory(const std::string& path, TOpenFailure* failure = nullptr);
  // Opens the entry name of parent as a directory. followLink false refuses a link (or a
  // reparse point) and anything that is no directory now, whatever the listing said.
  virtual std::unique_ptr<TDirHandle> OpenSubdirectory(const TDirHandle& parent, const std::string& name,
                                                       bool followLink, TOpenFailure* failure = nullptr);
  // ListDirectory for an open directory; one thread at a time lists a handle.
  virtual bool ListOpenDirectory(const TDirHandle& dir, std::vector<TDirEntry>& entries,
                                 TOpenFailure* failure = nullptr);
  // (The three bodies above of this base class name a directory by its path and go through
  // GetStatus and ListDirectory, so a double that overrides only those still plays a walk;
  // the OS's bodies hold real handles.)
  // The identity of an open directory; nullopt when it cannot be had.
  virtual std::optional<TFileIdentity> IdentityOf(const TDirHandle& /*dir*/) { return std::nullopt; }
  // OpenReadForCounting for a file listed in the directory of identity listedDir: the file
  // is read only from that directory. When the path's directory is another one now (a link
  // or another directory put in its place) or the file is gone from it, nullptr with
  // vanished set; a failure for another reason leaves vanished false. (This base class
  // cannot tell directories apart and opens the path as OpenReadForCounting does.)
  // outOfHandles, when given, is set when no descriptor or handle was left for it.
  virtual std::unique_ptr<TReadFile> OpenListedForCounting(const std::string& path, const TFileIdentity& /*listedDir*/,
                                                           std::string& reason, bool& vanished,
                                                           bool* outOfHandles = nullptr) {
    vanished = false;
    return OpenReadForCounting(path, reason, outOfHandles);
  }
  // Opens a file for reading; nullptr with the OS's description in reason on failure.
  // Never opens a FIFO, socket or device (reason then says so).
  virtual std::unique_ptr<TReadFile> OpenRead(const std::string& path, std::string& reason) = 0;
  // OpenRead that also tells a failure for want of handles from any other (this base
  // class cannot tell them apart: never OutOfHandles).
  virtual std::unique_ptr<TReadFile> OpenReadWithFailure(const std::string& path, TOpenFailure& failure) {
    return OpenRead(path, failure.Reason);
  }
  // OpenRead for a counter that reads the file at once: where the file system's sizes are
  // exact the lookup is left to the file (TReadFile::ShortReadEndsFile), so a FIFO or a
  // directory put in the file's place is refused at the first read instead.
  // outOfHandles as for OpenListedForCounting (this base class never sets it).
  virtual std::unique_ptr<TReadFile> OpenReadForCounting(const std::string& path, std::string& reason,
                                                         bool* /*outOfHandles*/ = nullptr) {
    return OpenRead(path, reason);
  }
  // True when the running user may not write the path. POSIX asks access(W_OK), which
  // costs a path lookup, so GetStatus leaves it out; Windows reads the attribute word.
  virtual bool IsReadOnly(const std::string& path) {
    return (GetStatus(path, true).Attributes & AttrReadOnly) != 0;
  }
  // Size without opening the file for reading (stat); -1 on failure.
  virtual std::int64_t QuerySizeWithoutReading(const std::string& path) = 0;
  // The current directory as an absolute path; empty when it cannot be had.
  virtual std::string CurrentDirectory() = 0;
  // The current directory the process keeps for drive letter drive (upper case; Windows
  // keeps one per drive); empty when there is none, as on POSIX.
  virtual std::string DriveCurrentDirectory(char /*drive*/) { return {}; }
};

// Closes what the file system keeps open for the calling thread (the directory of the file
// it opened last), for a thread short of descriptors; kept again at its next open.
void ReleaseCachedHandles();

// Reads a whole stream, handing take each piece as it is read (so nothing of it need be
// held): the file at path, whatever it is (a pipe or a FIFO too, read to its end), or
// standard input for an empty path. False with the OS's reason.
bool ReadWholeStream(const std::string& path, const std::function<void(std::string_view piece)>& take,
                     std::string& reason);

// The process's file system: the OS's own unless a test set another.
TFileSystem& FileSystem();
// Installs fs (nullptr restores the OS's) and returns the one that was in place.
TFileSystem* SetFileSystem(TFileSystem* fs);
// The OS's file system, whatever is installed.
TFileSystem& NativeFileSystem();

// The OS's own order of names, where it has one, for sorting directories: a key whose
// bytewise order is that order (Windows: the sort key of CompareStringW with NORM_IGNORECASE
// in the user's locale). Names that differ only in case get equal keys: break ties by the raw
// names. nullopt on POSIX, where the program's own locale-free order applies.
std::optional<std::string> NativeNameOrderKey(std::string_view name);
// True where NativeNameOrderKey gives keys (Windows): a sort asks this once, not per name.
bool HasNativeNameOrder();

// Offset of local time from UTC in seconds at the given UTC instant.
std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds);

// ---- Standard output and error ----------------------------------------------

enum class TWriteResult { wrOk, wrBrokenPipe, wrFailed };

// True when standard output is a terminal (colour is used only then).
bool StdoutIsTerminal();
// True when standard error is a terminal (a progress line is drawn only then).
bool StderrIsTerminal();
// Writes all bytes to standard output (retrying partial writes); reason on failure.
TWriteResult WriteStdout(const char* data, std::size_t size, std::string& reason);
// Best effort, unbuffered.
void WriteStderr(std::string_view text);
// Colour. On POSIX it travels in-band as SGR escape sequences inside the output
// stream; on Windows the console attribute is set directly, after the caller has
// flushed what it buffered, so that every text lands in the colour meant for it.
bool ColorsInBand();
// The console's text attributes at start-up (bits 0-3 foreground, 4-7 background);
// nullopt when standard output is no console. POSIX: 0x07 on a terminal.
std::optional<std::uint16_t> ReadConsoleAttributes();
// Applies attributes directly (Windows); nothing on POSIX.
void SetConsoleAttributes(std::uint16_t attributes);
// Puts the console output code page back; true when it equals the start-up one.
bool RestoreOutputCodePage();
// While on (colours are on), a signal that ends the program (SIGINT, SIGTERM, SIGHUP;
// Windows: Ctrl+C, Ctrl+Break, closing the console) first puts the default colours back
// (POSIX: writes SGR 0 from an async-signal-safe handler; Windows: applies attributes),
// then ends the program by that same signal, so the shell sees the usual status. Off puts
// back the handling the process had. A signal the process was started with ignored stays
// ignored. Called from the main thread.
void ResetColorsOnTerminatingSignals(bool on, std::uint16_t attributes);
// While length > 0, such a signal first erases the last length characters drawn on
// standard error's current line (CR, spaces, CR: the progress line), then acts as above;
// 0 when nothing is drawn there. Called from the main thread.
void EraseStderrLineOnTerminatingSignals(std::size_t length);

// ---- Process ----------------------------------------------------------------

// Called once by main so that the platform knows the process's own argument vector.
void SetProcessArgs(int argc, char** argv);
// The arguments after the program path, as the start-up code split them.
std::vector<std::string> ProcessArguments();
// The whole command line as one text where the OS keeps one (Windows); nullopt on POSIX.
std::optional<std::string> CommandLineText();
// The command line for display: on POSIX argv[0] as invoked, then the arguments,
// each shell-quoted when needed; on Windows the 8-bit command-line text unchanged.
std::string CommandLineForDisplay();
// Full path of the running executable (POSIX: /proc/self/exe, argv[0] as fallback).
std::string ExecutablePath();

struct TLocalTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
TLocalTime LocalTimeNow();

// Milliseconds on a monotonic scale; only differences mean anything.
std::int64_t MonotonicMs();

// Hands a URL to the user's browser without waiting; nothing is printed, failures ignored.
void OpenUrl(const std::string& url);

// Number of CPUs this process may run on (sched_getaffinity on Linux); at least 1.
unsigned AvailableCpuCount();

// ---- Threads ----------------------------------------------------------------

// A started thread; destroying it waits for the thread to end.
class TThread {
public:
  virtual ~TThread() = default;
};

// Starts the program's worker threads. A test installs a double (see SetThreadStarter)
// to make a start fail, as a process limit or a lack of memory does.
class TThreadStarter {
public:
  virtual ~TThreadStarter() = default;
  // Runs body on a new thread with a stack of WorkerStackSize; nullptr, never an
  // exception, when no thread can be started now. body must not throw.
  virtual std::unique_ptr<TThread> Start(std::function<void()> body) = 0;
};

// Stack of a worker thread: workers keep their buffers on the heap, and a default stack
// (8 MiB of address space each on Linux) made a run under a small address-space limit fail.
inline constexpr std::size_t WorkerStackSize = std::size_t{256} << 10;

// The process's thread starter: the OS's own unless a test set another.
TThreadStarter& ThreadStarter();
// Installs starter (nullptr restores the OS's) and returns the one that was in place.
TThreadStarter* SetThreadStarter(TThreadStarter* starter);
// The OS's thread starter, whatever is installed.
TThreadStarter& NativeThreadStarter();

// Keeps the allocator's reservations of address space small; called once, first thing,
// before any thread starts. glibc's malloc reserves 64 MiB of address space for each arena
// it gives a thread (a run of 27 threads peaked at 4.3 GB of address space, 12 MB resident),
// so threads share four arenas, and one alone under an address-space limit of less than
// 4 GiB. (200 000 small files, 15 CPUs, -s: one arena per thread 65-66 ms with a peak of
// 4.3 GB; 4 arenas 66-68 ms, 0.27-0.29 GB; one arena 75 ms, 31 MB.) Nothing where the
// allocator reserves no such thing.
void FitAllocatorToAddressSpace();

// Gives the calling thread a descriptor table and a copy of the credentials of its own
// where both are shared by the whole process (Linux), so that threads opening and closing
// many files do not contend on one lock and one reference count. The rights stay the
// same. What the thread opens from then on is valid only on this thread and on threads
// it starts; a no-op where handles are not kept per process table.
void UseOwnFileContext();

// ---- Child processes ----------------------------------------------------------

enum class TChildStartStatus { csStarted, csNotFound, csFailed };

// A program started with pipes to its standard input and output; its standard error goes to
// an unnamed temporary file (read by ErrorText), so a child that writes much there can never
// block on a pipe nobody reads. Move-only; destroying a child not waited for closes its pipes
// and ends it (SIGKILL / TerminateProcess), then waits for it.
// Deadlock rule: the child may stop reading its input while its output is not read, so a
// caller keeps what it wrote but has not had answered below ChildPipeCapacity, or reads
// all output before writing more. Its pipes are descriptors like any other: a child started
// after UseOwnFileContext is used on that thread (and the threads it starts) only.
class TChildProcess {
public:
  TChildProcess() noexcept;  // none: Started() is false
  TChildProcess(TChildProcess&& other) noexcept;
  TChildProcess& operator=(TChildProcess&& other) noexcept;
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  ~TChildProcess();

  // Starts argv[0] with the arguments argv[1..] exactly as given: never through a shell.
  // A name without a path separator is looked up in the directories of PATH only (not first
  // in the current directory, as the Windows loader would do). status csNotFound when there
  // is no such program, csFailed with the OS's reason for any other failure; the child's
  // current directory is the caller's.
  static TChildProcess Start(const std::vector<std::string>& argv, TChildStartStatus& status, std::string& reason);

  bool Started() const noexcept;
  // Writes all bytes to the child's input; false with the reason when the child closed it
  // or is gone (never a signal that ends this process).
  bool WriteInput(std::string_view data, std::string& reason);
  // Closes the child's input, so that it sees the end of it.
  void CloseInput();
  // Reads up to size bytes of the child's output: the count, 0 at its end, -1 on failure.
  std::int64_t ReadOutput(void* buffer, std::size_t size, std::string& reason);
  // Closes the pipes and waits for the child to end: its exit code (0-255 on POSIX), or -1
  // with the reason when it was ended by a signal or cannot be waited for.
  int Wait(std::string& reason);
  // What the child wrote to standard error, up to the first 64 KiB; read after Wait.
  std::string ErrorText() const;

private:
  struct TState;
  explicit TChildProcess(std::unique_ptr<TState> state) noexcept;
  std::unique_ptr<TState> state_;
};

// Bytes a caller may write to a child that reads no more without blocking (see TChildProcess).
inline constexpr std::size_t ChildPipeCapacity = std::size_t{32} << 10;

}  // namespace Platform
