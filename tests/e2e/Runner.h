// tests/e2e/Runner.h: the POSIX runner of E2E.h: runs the built nolvex as a user would and
// captures what it prints.
// Standard output is a pipe or a pseudo-terminal (raw mode, so the bytes arrive exactly as
// written); the run can drop root rights first, so that permission cases hold under CI's root.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/E2E.h"

namespace E2E {

struct TRunOptions {
  bool Terminal = false;        // stdout (and stderr) on a pseudo-terminal instead of pipes
  bool StderrTerminal = false;  // stderr alone on a pseudo-terminal (read into Err), stdout a pipe
  bool Unprivileged = false;    // drop to uid/gid 65534 (65533 with MaxProcesses) before exec as root
  std::string Stdout = "";      // a file to send stdout to instead of capturing it ("/dev/full")
  bool CloseStdout = false;     // start with standard output closed
  bool BrokenStdout = false;    // stdout is a pipe whose reader has gone away
  bool IgnoreSigpipe = false;   // start with SIGPIPE ignored, so that writes fail with EPIPE
  bool OneCpu = false;          // allowed onto one CPU only, as under taskset -c
  int MaxProcesses = 0;         // > 0: RLIMIT_NPROC after dropping rights, as under ulimit -u
  int MaxOpenFiles = 0;         // descriptors the run may hold, as under ulimit -n; 0 leaves the limit
  long MaxAddressSpaceKiB = 0;  // address space of the run, as under ulimit -v; 0 leaves the limit
  int SignalWhenBlocked = 0;    // read nothing until the run is stuck on the full terminal (or
                                // standard output pipe), then send it this signal and read on
};

// Full path of the nolvex executable under test.
std::string NolvexPath();
// The same for a shell command line: a cross build's emulator first, each word quoted.
std::string NolvexShellCommand();

// The run with the options' standard streams, rights and limits.
TRunResult RunNolvex(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                     const TRunOptions& options = {});

}  // namespace E2E
