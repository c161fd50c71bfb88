/*
 * Starts git as a child process, drains its output and turns its end into success or one error
 * text. RunGit chains the steps: StartGit, reading to the end, then FinishGit, which takes the
 * same args again only to name the command in errors.
 */
#include "gitrepo/Brix.GitProcess.h"

#include <vector>

namespace Brix {

std::string GitCommandName(const TStringArray& args) {
  std::string name(GitProgram);
  for (std::size_t i = 0; i < args.size() && i < 2; ++i) name.append(" ").append(args[i]);
  return name;
}

Platform::TChildProcess StartGit(const std::string& workDir, const TStringArray& args, std::string& error) {
  std::vector<std::string> argv{std::string(GitProgram), "-C", workDir};
  argv.insert(argv.end(), args.begin(), args.end());
  Platform::TChildStartStatus status = Platform::TChildStartStatus::csFailed;
  std::string reason;
  Platform::TChildProcess git = Platform::TChildProcess::Start(argv, status, reason);
  if (status == Platform::TChildStartStatus::csNotFound) {
    error = "git was not found (it is needed to read a repository): " + reason;
  } else if (!git.Started()) {
    error = "Unable to start git: " + reason;
  }
  return git;
}

bool FinishGit(Platform::TChildProcess& git, const TStringArray& args, std::string& error, int* exitCode) {
  std::string reason;
  const int code = git.Wait(reason);
  if (exitCode != nullptr) *exitCode = code;
  if (code == 0) return true;
  const std::string text = git.ErrorText();
  // Without a newline, find gives npos and substr takes the whole text.
  std::string_view firstLine = TrimRight(std::string_view(text).substr(0, text.find('\n')));
  // With args "ls-files", "-z", "--cached" and code 128 this gives "git ls-files -z failed (exit
  // code 128)"; a negative code shows the wait's reason instead.
  error = GitCommandName(args) + (code < 0 ? " failed: " + reason : " failed (exit code " + std::to_string(code) + ")");
  if (!firstLine.empty()) error.append(": ").append(firstLine);
  return false;
}

bool RunGit(const std::string& workDir, const TStringArray& args, std::string& output, std::string& error) {
  Platform::TChildProcess git = StartGit(workDir, args, error);
  if (!git.Started()) return false;
  git.CloseInput();
  char buffer[65536];
  std::string reason;
  for (;;) {
    const std::int64_t n = git.ReadOutput(buffer, sizeof buffer, reason);
    // Output is drained before FinishGit waits: git would block on a full pipe and never end.
    if (n == 0) break;
    if (n < 0) {
      error = "Unable to read the output of " + GitCommandName(args) + ": " + reason;
      return false;
    }
    // Appends without clearing, so a later failure leaves partial output behind.
    output.append(buffer, static_cast<std::size_t>(n));
  }
  return FinishGit(git, args, error);
}

}  // namespace Brix
