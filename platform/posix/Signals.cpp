// platform/posix/Signals.cpp: the colour reset and line erase on a terminating signal, POSIX body.
// Assumes POSIX.1-2008 threads. The handler calls only async-signal-safe functions:
// OsCalls::OnSignalThread, write, signal, sigprocmask's thread form, pthread_kill and raise.
#include "platform/Platform.h"
#include "platform/posix/OsCalls.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>

namespace Platform {

namespace {

constexpr char ResetSequence[] = "\x1b[0m";
constexpr char Spaces[] = "                                                                ";
constexpr int TerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler has to do; it is installed while either is set.
std::atomic<bool> resetColors{false};
std::atomic<std::size_t> eraseLength{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "read by the signal handler");

void WriteAll(int fd, const char* data, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

// CR, as many spaces as the line is long, CR: the line is gone and the cursor at its start.
void EraseStderrLine(std::size_t length) {
  WriteAll(STDERR_FILENO, "\r", 1);
  for (std::size_t n = 0; length > 0; length -= n) {
    n = std::min(length, sizeof Spaces - 1);
    WriteAll(STDERR_FILENO, Spaces, n);
  }
  WriteAll(STDERR_FILENO, "\r", 1);
}
pthread_t mainThread;

// Runs on the main thread only: a signal taken by another thread is passed on to it, so
// that the reset cannot land between two writes of the main thread's output. The signal's
// default action is put back and unblocked first: a second one ends the program at once
// even while the reset waits for a terminal that does not read.
extern "C" void ResetAndRaise(int signal) {
  if (!OsCalls::OnSignalThread()) {
    ::pthread_kill(mainThread, signal);
    return;
  }
  ::signal(signal, SIG_DFL);
  sigset_t unblock;
  ::sigemptyset(&unblock);
  ::sigaddset(&unblock, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  if (const std::size_t length = eraseLength.load(); length > 0) EraseStderrLine(length);
  if (resetColors.load()) WriteAll(STDOUT_FILENO, ResetSequence, sizeof ResetSequence - 1);
  ::raise(signal);
}

// Installs the handler (on) or puts back the handling the process had.
void FollowTerminatingSignals(bool on) {
  static bool installed = false;
  static struct sigaction previous[std::size(TerminatingSignals)];
  if (on == installed) return;
  installed = on;
  if (!on) {
    for (std::size_t i = 0; i < std::size(TerminatingSignals); ++i)
      ::sigaction(TerminatingSignals[i], &previous[i], nullptr);
    return;
  }
  mainThread = ::pthread_self();
  OsCalls::MarkSignalThread();
  struct sigaction action {};
  action.sa_handler = ResetAndRaise;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // other threads' calls go on after the hand-over
  for (std::size_t i = 0; i < std::size(TerminatingSignals); ++i) {
    ::sigaction(TerminatingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_IGN) continue;  // started under nohup, or in the background
    ::sigaction(TerminatingSignals[i], &action, nullptr);
  }
}

}  // namespace

void ResetColorsOnTerminatingSignals(bool on, std::uint16_t /*attributes*/) {
  resetColors.store(on);
  FollowTerminatingSignals(on || eraseLength.load() > 0);
}

void EraseStderrLineOnTerminatingSignals(std::size_t length) {
  eraseLength.store(length);
  FollowTerminatingSignals(length > 0 || resetColors.load());
}

}  // namespace Platform
