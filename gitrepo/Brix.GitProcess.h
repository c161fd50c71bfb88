// gitrepo/Brix.GitProcess.h: runs the git command for the repository readers, through the
// platform layer's child processes: an argument vector, never a shell, so no name, path or
// revision given by a user can become a command or an option of another program.
// Every failure is a text naming what failed: git missing, git ending with an error (its own
// message), or a read that ended early.
#pragma once
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

namespace Brix {

// The program started for git: "git", looked up in PATH.
inline constexpr std::string_view GitProgram = "git";

// Starts `git -C workDir args...`; a child not Started() with error set when it cannot be.
Platform::TChildProcess StartGit(const std::string& workDir, const TStringArray& args, std::string& error);

// Waits for git started with args; false with an error naming the command and giving git's
// first line of standard error when it did not end with exit code 0 (its code in exitCode
// where given: -1 when it ended otherwise).
bool FinishGit(Platform::TChildProcess& git, const TStringArray& args, std::string& error, int* exitCode = nullptr);

// Runs git to its end and gives its whole standard output; false with the error.
bool RunGit(const std::string& workDir, const TStringArray& args, std::string& output, std::string& error);

// "git ARG1 ARG2": how an error names the command (the first two words are enough to tell).
std::string GitCommandName(const TStringArray& args);

}  // namespace Brix
