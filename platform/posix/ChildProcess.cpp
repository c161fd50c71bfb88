// platform/posix/ChildProcess.cpp: child processes on POSIX. Assumes posix_spawnp (which
// searches PATH), pipe2 and O_TMPFILE (Linux; mkostemp where the file system has none).
// Every descriptor is opened close-on-exec, so a child started by another thread at the same
// time inherits none of another child's pipes and sees their ends close when they should.
#include "platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

std::string ErrnoReason(int code) {
  char buffer[256];
  const char* text = strerror_r(code, buffer, sizeof buffer);  // GNU: may return a static text
  return text != nullptr ? std::string(text) : std::string("Unknown error");
}

constexpr int OutputPipeSize = 1 << 20;

void CloseFd(int& fd) noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The file standard error goes to: unnamed from the start, gone when the last holder closes it.
int OpenErrorFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  const int fd = ::open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = base + "/nolvex-child-XXXXXX";
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(pattern.c_str());
  return named;
}

// A write to a pipe whose reader is gone raises SIGPIPE, which would end this process: the
// signal is blocked on this thread for the write and a pending one taken away before the mask
// is put back, so the write only fails with EPIPE.
class TSigPipeBlock {
public:
  TSigPipeBlock() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    blocked_ = ::pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_) == 0;
  }
  ~TSigPipeBlock() {
    if (!blocked_) return;
    if (raised_ && !wasPending_) {
      const struct timespec none {};
      while (::sigtimedwait(&pipeSet_, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  TSigPipeBlock(const TSigPipeBlock&) = delete;
  TSigPipeBlock& operator=(const TSigPipeBlock&) = delete;
  void Raised() { raised_ = true; }

private:
  sigset_t pipeSet_;
  sigset_t old_;
  bool wasPending_ = false;
  bool blocked_ = false;
  bool raised_ = false;
};

class TSpawnActions {  // owns one posix_spawn_file_actions_t
public:
  TSpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~TSpawnActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;
  bool Ok() const { return ok_; }
  posix_spawn_file_actions_t* Get() { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

}  // namespace

struct TChildProcess::TState {
  pid_t Pid = -1;
  int Input = -1;   // our end of the child's standard input
  int Output = -1;  // our end of its standard output
  int Error = -1;   // the file its standard error goes to
  bool Waited = false;

  ~TState() {
    CloseFd(Input);
    CloseFd(Output);
    if (Pid > 0 && !Waited) {
      ::kill(Pid, SIGKILL);
      while (::waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    CloseFd(Error);
  }
};

TChildProcess::TChildProcess() noexcept = default;
TChildProcess::TChildProcess(std::unique_ptr<TState> state) noexcept : state_(std::move(state)) {}
TChildProcess::TChildProcess(TChildProcess&& other) noexcept = default;
TChildProcess& TChildProcess::operator=(TChildProcess&& other) noexcept = default;
TChildProcess::~TChildProcess() = default;

bool TChildProcess::Started() const noexcept { return state_ != nullptr; }

TChildProcess TChildProcess::Start(const std::vector<std::string>& argv, TChildStartStatus& status,
                                   std::string& reason) {
  status = TChildStartStatus::csFailed;
  if (argv.empty() || argv[0].empty()) {
    status = TChildStartStatus::csNotFound;
    reason = "No program named";
    return {};
  }
  int inPipe[2] = {-1, -1};
  int outPipe[2] = {-1, -1};
  auto state = std::make_unique<TState>();
  if (::pipe2(inPipe, O_CLOEXEC) != 0) {
    reason = ErrnoReason(errno);
    return {};
  }
  state->Input = inPipe[1];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    reason = ErrnoReason(errno);
    CloseFd(inPipe[0]);
    return {};
  }
  state->Output = outPipe[0];
#ifdef F_SETPIPE_SZ
  // A larger pipe lets the child write more before this process has to be woken to read
  // (Linux; refused above the system's limit, which only costs speed).
  (void)::fcntl(outPipe[0], F_SETPIPE_SZ, OutputPipeSize);
#endif
  state->Error = OpenErrorFile();
  TSpawnActions actions;
  int spawnError = state->Error < 0 ? errno : 0;
  if (spawnError == 0 && !actions.Ok()) spawnError = ENOMEM;
  if (spawnError == 0) {
    // dup2 clears close-on-exec on the child's copies only.
    if (::posix_spawn_file_actions_adddup2(actions.Get(), inPipe[0], STDIN_FILENO) != 0 ||
        ::posix_spawn_file_actions_adddup2(actions.Get(), outPipe[1], STDOUT_FILENO) != 0 ||
        ::posix_spawn_file_actions_adddup2(actions.Get(), state->Error, STDERR_FILENO) != 0) {
      spawnError = ENOMEM;
    }
  }
  if (spawnError == 0) {
    std::vector<std::string> copies(argv);
    std::vector<char*> pointers;
    pointers.reserve(copies.size() + 1);
    for (std::string& a : copies) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    spawnError = ::posix_spawnp(&state->Pid, copies[0].c_str(), actions.Get(), nullptr, pointers.data(), environ);
    if (spawnError != 0) state->Pid = -1;
  }
  CloseFd(inPipe[0]);
  CloseFd(outPipe[1]);
  if (spawnError != 0) {
    // glibc reports a program it could not execute (not found, no right) from posix_spawnp.
    status = spawnError == ENOENT ? TChildStartStatus::csNotFound : TChildStartStatus::csFailed;
    reason = ErrnoReason(spawnError);
    return {};
  }
  status = TChildStartStatus::csStarted;
  return TChildProcess(std::move(state));
}

bool TChildProcess::WriteInput(std::string_view data, std::string& reason) {
  if (!state_ || state_->Input < 0) {
    reason = "The input of the program is closed";
    return false;
  }
  TSigPipeBlock block;
  while (!data.empty()) {
    const ssize_t n = ::write(state_->Input, data.data(), data.size());
    if (n >= 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      if (errno == EPIPE) block.Raised();
      reason = ErrnoReason(errno);
      return false;
    }
  }
  return true;
}

void TChildProcess::CloseInput() {
  if (state_) CloseFd(state_->Input);
}

std::int64_t TChildProcess::ReadOutput(void* buffer, std::size_t size, std::string& reason) {
  if (!state_ || state_->Output < 0) return 0;
  for (;;) {
    const ssize_t n = ::read(state_->Output, buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) {
      reason = ErrnoReason(errno);
      return -1;
    }
  }
}

int TChildProcess::Wait(std::string& reason) {
  if (!state_) {
    reason = "No program was started";
    return -1;
  }
  CloseFd(state_->Input);
  CloseFd(state_->Output);
  int waitStatus = 0;
  pid_t got = -1;
  while ((got = ::waitpid(state_->Pid, &waitStatus, 0)) < 0 && errno == EINTR) {
  }
  if (got < 0) {
    reason = ErrnoReason(errno);
    return -1;
  }
  state_->Waited = true;
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  reason = WIFSIGNALED(waitStatus) ? "Ended by signal " + std::to_string(WTERMSIG(waitStatus)) : "Ended abnormally";
  return -1;
}

std::string TChildProcess::ErrorText() const {
  std::string text;
  if (!state_ || state_->Error < 0) return text;
  constexpr std::size_t Limit = std::size_t{64} << 10;
  text.resize(Limit);
  std::size_t got = 0;
  while (got < Limit) {
    const ssize_t n = ::pread(state_->Error, text.data() + got, Limit - got, static_cast<off_t>(got));
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  text.resize(got);
  return text;
}

}  // namespace Platform
