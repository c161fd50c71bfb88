// The platform layer's child processes, seen through a probe program (child_probe.cpp) that
// reports what reached it: arguments exactly as given, pipes both ways, exit codes, standard
// error apart, and failures as results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "util/Brix.Strings.h"

using Platform::TChildProcess;
using Platform::TChildStartStatus;

namespace {

std::string ProbePath() {
  const std::string self = Platform::ExecutablePath();
  const std::size_t cut = self.find_last_of(Platform::PathDelimiters());
  return self.substr(0, cut + 1) + "gitrepo_child_probe";
}

#ifndef NOLVEX_TEST_LAUNCHER
#define NOLVEX_TEST_LAUNCHER ""
#endif

// The emulator a cross build runs under (qemu-user), word by word; empty when native.
std::vector<std::string> Launcher() { return Brix::SplitStr(NOLVEX_TEST_LAUNCHER, "|"); }

TChildProcess StartProbe(std::vector<std::string> args) {
  args.insert(args.begin(), ProbePath());
  const std::vector<std::string> launcher = Launcher();
  args.insert(args.begin(), launcher.begin(), launcher.end());
  TChildStartStatus status = TChildStartStatus::csFailed;
  std::string reason;
  TChildProcess child = TChildProcess::Start(args, status, reason);
  EXPECT_EQ(status, TChildStartStatus::csStarted) << reason;
  EXPECT_TRUE(child.Started());
  return child;
}

std::string ReadAll(TChildProcess& child) {
  std::string text, reason;
  char buffer[1000];
  for (std::int64_t n; (n = child.ReadOutput(buffer, sizeof buffer, reason)) != 0;) {
    if (n < 0) {
      ADD_FAILURE() << reason;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

int WaitFor(TChildProcess& child) {
  std::string reason;
  const int code = child.Wait(reason);
  EXPECT_GE(code, 0) << reason;
  return code;
}

}  // namespace

TEST(TChildProcessTest, ArgumentsArriveExactlyAsGiven) {
  // Quotes, backslashes before quotes and at the end, blanks, shell syntax, an empty one.
  const std::vector<std::string> args = {"plain",
                                         "a b",
                                         "",
                                         "x\"y",
                                         "\"q\"",
                                         "tr\\",
                                         "c:\\d s\\",
                                         "back\\\\\"sl",
                                         "tab\there",
                                         "-n",
                                         "--end",
                                         "$HOME;`id`|*?&>out",
                                         "\xC3\xA4\xE2\x82\xAC",
                                         "'single'"};
  std::vector<std::string> withMode = {"args"};
  withMode.insert(withMode.end(), args.begin(), args.end());
  TChildProcess child = StartProbe(withMode);
  std::string expected;
  for (const std::string& a : args) expected.append(a).push_back('\0');
  EXPECT_EQ(ReadAll(child), expected);
  EXPECT_EQ(WaitFor(child), 0);
}

TEST(TChildProcessTest, PipesCarryEveryByteBothWays) {
  // 4 MiB in pieces of half the pipe, each read back before the next is written: all 256
  // byte values, CR LF and NUL included, with no translation on the way.
  TChildProcess child = StartProbe({"echo"});
  std::string piece;
  for (std::size_t i = 0; i < Platform::ChildPipeCapacity / 2; ++i) piece.push_back(static_cast<char>(i * 7 % 256));
  std::string sent, received, reason;
  char buffer[8192];
  while (sent.size() < (std::size_t{4} << 20)) {
    ASSERT_TRUE(child.WriteInput(piece, reason)) << reason;
    sent += piece;
    while (received.size() < sent.size()) {
      const std::int64_t n = child.ReadOutput(buffer, sizeof buffer, reason);
      ASSERT_GT(n, 0) << reason;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  }
  child.CloseInput();
  EXPECT_EQ(ReadAll(child), "");  // the end of its input ends its output
  EXPECT_TRUE(received == sent);
  EXPECT_EQ(WaitFor(child), 0);
}

TEST(TChildProcessTest, ExitCodesComeBack) {
  for (const int code : {0, 1, 3, 128, 255}) {
    SCOPED_TRACE(code);
    TChildProcess child = StartProbe({"exit", std::to_string(code)});
    EXPECT_EQ(WaitFor(child), code);
  }
}

TEST(TChildProcessTest, MuchStandardErrorNeverBlocksTheOutput) {
  // 1 MiB on standard error while nobody reads it; its first 64 KiB are kept.
  TChildProcess child = StartProbe({"stderr", "1048576"});
  EXPECT_EQ(ReadAll(child), "done");
  EXPECT_EQ(WaitFor(child), 0);
  EXPECT_EQ(child.ErrorText(), std::string(std::size_t{64} << 10, 'e'));
}

TEST(TChildProcessTest, AMissingProgramIsAResult) {
  // qemu-user runs the spawn's exec in a child that cannot hand its failure back: a missing
  // program then shows as exit code 127, as a shell reports it, not as "not found".
  if (!Launcher().empty()) GTEST_SKIP() << "a spawn's exec failure is not reported under an emulator";
  for (const std::string& name : {std::string("nolvex-no-such-program"), ProbePath() + "-missing", std::string()}) {
    SCOPED_TRACE(name);
    TChildStartStatus status = TChildStartStatus::csStarted;
    std::string reason;
    TChildProcess child = TChildProcess::Start({name}, status, reason);
    EXPECT_EQ(status, TChildStartStatus::csNotFound);
    EXPECT_FALSE(child.Started());
    EXPECT_FALSE(reason.empty());
  }
}

TEST(TChildProcessTest, WritingToAChildThatEndedFailsWithoutEndingUs) {
  // Its input is closed when it ends: the write fails with a reason (no SIGPIPE kills this
  // process), and a later write fails the same way.
  TChildProcess child = StartProbe({"quit"});
  EXPECT_EQ(ReadAll(child), "");  // its output ends when it does
  const std::string data(std::size_t{1} << 20, 'x');
  std::string reason;
  EXPECT_FALSE(child.WriteInput(data, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(child.WriteInput("x", reason));
  EXPECT_EQ(WaitFor(child), 0);
}

TEST(TChildProcessTest, AMovedChildIsOwnedOnce) {
  TChildProcess first = StartProbe({"echo"});
  TChildProcess second = std::move(first);
  EXPECT_FALSE(first.Started());  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
  std::string reason;
  ASSERT_TRUE(second.WriteInput("ping", reason)) << reason;
  second.CloseInput();
  EXPECT_EQ(ReadAll(second), "ping");
  EXPECT_EQ(WaitFor(second), 0);
  EXPECT_EQ(first.Wait(reason), -1);
  // A child dropped while it still waits for input is ended, not left behind: this returns.
  { TChildProcess waiting = StartProbe({"echo"}); }
}
