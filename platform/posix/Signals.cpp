// platform/posix/Signals.cpp: the colour reset on a terminating signal, POSIX body.
// Assumes POSIX.1-2008 threads. The handler calls only async-signal-safe functions:
// OsCalls::OnSignalThread, write, signal, sigprocmask's thread form, pthread_kill and raise.
#include "platform/Platform.h"
#include "platform/posix/OsCalls.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace Platform {

namespace {

constexpr char ResetSequence[] = "\x1b[0m";
constexpr int TerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
  const char* data = ResetSequence;
  std::size_t left = sizeof ResetSequence - 1;
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  ::raise(signal);
}

}  // namespace

void ResetColorsOnTerminatingSignals(bool on, std::uint16_t /*attributes*/) {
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

}  // namespace Platform
