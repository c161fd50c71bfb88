// The writer on the real descriptor 1: failures the system reports and the flush at exit.
#include "console/Brix.Output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Points descriptor 1 at fd for the object's lifetime.
class TStdoutRedirect {
public:
  // The duplicate is taken before the body runs, while descriptor 1 still leads to the original
  // output. Flushing stdio next sends buffered log text there instead of into fd, which the caller
  // still owns and closes.
  explicit TStdoutRedirect(int fd) : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    ::dup2(fd, STDOUT_FILENO);
  }
  TStdoutRedirect(const TStdoutRedirect&) = delete;
  TStdoutRedirect& operator=(const TStdoutRedirect&) = delete;
  ~TStdoutRedirect() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

private:
  int saved_;
};

TEST(TOutputWriterPosixTest, FullDeviceIsAFailureWithTheSystemsReason) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  // Declared outside the redirect, so its failure can be examined once descriptor 1 is back.
  Brix::TOutputWriter writer;
  {
    TStdoutRedirect redirect(full);
    writer.WriteLine("lost");
    // The short text only sat in the buffer until now; this flush is the first write to meet the
    // device.
    EXPECT_FALSE(writer.Flush());
  }
  ::close(full);
  EXPECT_FALSE(writer.Failure().BrokenPipe);
  EXPECT_EQ(writer.Failure().Reason, "No space left on device");
}

TEST(TOutputWriterPosixTest, ClosedPipeIsABrokenPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  // By default SIGPIPE would end the whole test process at the write; the old handler is put back
  // afterwards for later tests.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);  // EPIPE instead of the signal
  Brix::TOutputWriter writer;
  {
    TStdoutRedirect redirect(ends[1]);
    writer.Write("nobody reads this");
    EXPECT_FALSE(writer.Flush());
  }
  std::signal(SIGPIPE, previous);
  ::close(ends[1]);
  EXPECT_TRUE(writer.Failure().Failed);
  EXPECT_TRUE(writer.Failure().BrokenPipe);
}

TEST(TOutputWriterPosixTest, PendingOutputIsWrittenWhenTheProcessExits) {
  const auto path = std::filesystem::temp_directory_path() / ("nolvex-output-" + std::to_string(::getpid()) + ".txt");
  // The child leaves through std::exit without calling Flush, so the text can reach the file only
  // through the clean-up at exit. Code 3 tells a failed open apart from a normal end.
  EXPECT_EXIT(
      {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) std::_Exit(3);
        std::fflush(stdout);  // what stdio holds belongs to the test log, not to the file
        ::dup2(fd, STDOUT_FILENO);
        Brix::StdOutput().Write("written at exit");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(content.str(), "written at exit");
}

}  // namespace
