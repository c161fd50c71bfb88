#include "tests/e2e/Runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "util/Brix.Strings.h"

namespace fs = std::filesystem;

namespace E2E {

namespace {

// Reads the given descriptors until all are at their end (EIO ends a pty).
void Drain(std::vector<std::pair<int, std::string*>> sources) {
  while (!sources.empty()) {
    std::vector<pollfd> fds;
    for (auto& s : sources) fds.push_back({s.first, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 30000) <= 0) break;  // a hang is reported by the exit status
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(sources[i].first, buffer, sizeof buffer);
      if (n > 0) {
        sources[i].second->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(sources[i].first);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  for (auto& s : sources) ::close(s.first);
}

// Waits for the child; false when it still runs after HangLimit, with what its threads
// wait on (/proc) appended to err, so that a hang fails its test with that rather than as a
// silent timeout of the whole test.
bool WaitOrDescribeHang(pid_t pid, int& status, std::string& err) {
  constexpr auto HangLimit = std::chrono::seconds(120);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() - start >= HangLimit) break;
    ::usleep(5000);
  }
  err += "runner: the child still runs after 120 s; its threads (state, wait channel):\n";
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  std::error_code error;
  for (const auto& task : fs::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "stat");
    std::ifstream wchan(task.path() / "wchan");
    std::string statLine, channel;
    std::getline(stat, statLine);
    std::getline(wchan, channel);
    err += "  " + statLine.substr(0, 120) + " | " + channel + "\n";
  }
  return false;
}

// Returns once the bytes waiting on the terminal's master side (or in the pipe) have stopped
// growing for a while: a writer that nobody reads is then stuck on it (or has ended).
void WaitUntilStuck(int master) {
  int last = -1;
  for (int steady = 0, round = 0; steady < 10 && round < 500; ++round) {
    int pending = 0;
    ::ioctl(master, FIONREAD, &pending);
    steady = pending > 0 && pending == last ? steady + 1 : 0;
    last = pending;
    ::usleep(20000);
  }
}

// The build tree may sit below a directory only root can enter (mktemp -d makes 0700
// ones): an unprivileged run executes a copy in a directory everybody can reach.
std::string ExecutableFor(const TRunOptions& options) {
  if (!options.Unprivileged || ::geteuid() != 0) return NolvexPath();
  static const std::string copy = [] {
    char pattern[] = "/tmp/nolvex-e2e-bin-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    ::chmod(pattern, 0755);
    const fs::path target = fs::path(pattern) / "nolvex";
    fs::copy_file(NolvexPath(), target);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                fs::perms::group_read | fs::perms::others_read);
    return target.string();
  }();
  // Registered after copy exists, so it runs before copy is destroyed.
  static const bool cleanup = (std::atexit([] {
                                 std::error_code ec;
                                 fs::remove_all(fs::path(copy).parent_path(), ec);
                               }),
                               true);
  (void)cleanup;
  return copy;
}

// The emulator that runs a cross-built nolvex (empty for a native build), word by word.
std::vector<std::string> LauncherWords() { return Brix::SplitStr(NOLVEX_EXE_LAUNCHER, "|"); }

[[noreturn]] void ExecChild(const std::vector<std::string>& args, const fs::path& cwd, const TRunOptions& options,
                            const std::string& executable) {
  if (::chdir(cwd.c_str()) != 0) ::_exit(126);
  if (options.Unprivileged && ::geteuid() == 0) {
    // The process limit counts every process of the user: a limited run gets a user of its
    // own, so that unprivileged runs going on beside it take nothing from its budget.
    const uid_t user = options.MaxProcesses > 0 ? 65533 : 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(125);
  }
  if (options.MaxProcesses > 0) {
    // After setuid: set before it, the limit would make setuid mark the process, and exec fail.
    // An emulator (qemu-user) runs one thread of its own beside the program's: one more.
    const auto processes = static_cast<rlim_t>(options.MaxProcesses) + (LauncherWords().empty() ? 0 : 1);
    const rlimit limit{processes, processes};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(122);
    // In the sanitizer build: the leak check at exit needs a thread of its own, which the
    // limit refuses (the program's own threads are what is tested).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string(asan != nullptr ? asan : "") + (asan != nullptr && *asan ? ":" : "") + "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
  }
  if (!options.Stdout.empty()) {
    const int fd = ::open(options.Stdout.c_str(), O_WRONLY);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(124);
    ::close(fd);
  }
  if (options.CloseStdout) ::close(STDOUT_FILENO);
  if (options.OneCpu) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) ::_exit(123);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(123);
  }
  if (options.MaxOpenFiles > 0) {
    const rlimit limit{static_cast<rlim_t>(options.MaxOpenFiles), static_cast<rlim_t>(options.MaxOpenFiles)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(122);
  }
  if (options.MaxAddressSpaceKiB > 0) {
    const auto bytes = static_cast<rlim_t>(options.MaxAddressSpaceKiB) * 1024;
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(122);
  }
  std::vector<std::string> argvStore = LauncherWords();
  argvStore.push_back(executable);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::signal(SIGPIPE, options.IgnoreSigpipe ? SIG_IGN : SIG_DFL);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

std::string DescribeCall(const std::vector<std::string>& args, const fs::path& cwd, const TRunOptions& options) {
  std::ostringstream s;
  s << "cwd=" << cwd << " args=[";
  for (const auto& a : args) s << " '" << a << "'";
  s << " ]" << (options.Terminal ? " (terminal)" : " (pipe)");
  return s.str();
}

}  // namespace

std::string NolvexPath() { return NOLVEX_EXE; }

std::string NolvexShellCommand() {
  std::vector<std::string> words = LauncherWords();
  words.push_back(NolvexPath());
  std::string command;
  for (const std::string& word : words) {
    command += command.empty() ? "'" : " '";
    for (const char c : word) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  return command;
}

TRunResult RunNolvex(const std::vector<std::string>& args, const fs::path& cwd, const TRunOptions& options) {
  TRunResult result;
  result.Describe = DescribeCall(args, cwd, options);
  const std::string executable = ExecutableFor(options);
  pid_t pid = -1;
  if (options.Terminal) {
    int master = -1;
    termios raw{};
    ::cfmakeraw(&raw);  // no LF -> CR LF translation: the bytes arrive as written
    winsize size{24, 120, 0, 0};
    pid = ::forkpty(&master, nullptr, &raw, &size);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) ExecChild(args, cwd, options, executable);
    if (options.SignalWhenBlocked != 0) {
      WaitUntilStuck(master);
      ::kill(pid, options.SignalWhenBlocked);
    }
    Drain({{master, &result.Out}});
  } else {
    int out[2], err[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    if (options.StderrTerminal) {
      termios raw{};
      ::cfmakeraw(&raw);
      winsize size{24, 120, 0, 0};
      if (::openpty(&err[0], &err[1], nullptr, &raw, &size) != 0) throw std::runtime_error("openpty failed");
    } else if (::pipe(err) != 0) {
      throw std::runtime_error("pipe failed");
    }
    if (options.BrokenStdout) {
      // Closed before the child exists, so that its first write can only meet no reader.
      ::close(out[0]);
      out[0] = -1;
    }
    pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      if (out[0] >= 0) ::close(out[0]);
      ::close(out[1]);
      ::close(err[0]);
      ::close(err[1]);
      const int devnull = ::open("/dev/null", O_RDONLY);
      ::dup2(devnull, STDIN_FILENO);
      ExecChild(args, cwd, options, executable);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (options.SignalWhenBlocked != 0 && !options.BrokenStdout) {
      WaitUntilStuck(out[0]);
      ::kill(pid, options.SignalWhenBlocked);
    }
    if (options.BrokenStdout) {
      Drain({{err[0], &result.Err}});
    } else {
      Drain({{out[0], &result.Out}, {err[0], &result.Err}});
    }
  }
  int status = 0;
  if (!WaitOrDescribeHang(pid, status, result.Err)) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

TRunResult RunNolvex(const std::vector<std::string>& args, const std::string& cwd) {
  return RunNolvex(args, fs::path(cwd), TRunOptions{});
}

const TPlatformTexts& PlatformTexts() {
  static const TPlatformTexts texts{"Linux", "nolvex", "\"-\"", false};
  return texts;
}

std::string SummaryCommandLine(const TRunResult&, std::string_view shownArgs) {
  return NolvexPath() + " " + std::string(shownArgs);
}

std::string NativeLineEnds(std::string_view text) { return std::string(text); }

std::string Trace(const TRunResult& r, const TTempTree* tree) {
  const std::string out =
      r.Out.size() > 4000 ? r.Out.substr(0, 2000) + "\n[...]\n" + r.Out.substr(r.Out.size() - 2000) : r.Out;
  std::string s = r.Describe + "\nexit=" + std::to_string(r.ExitCode) + " signal=" + std::to_string(r.Signal) +
                  "\n--- stdout ---\n" + out + "\n--- stderr ---\n" + r.Err;
  if (tree != nullptr) s += "\n--- tree ---\n" + tree->Listing();
  return s;
}

}  // namespace E2E
