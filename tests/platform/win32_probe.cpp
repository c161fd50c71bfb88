// The child process of the Win32 platform tests. "args": reports what the platform layer sees
// of its own process, one "key:value" line each. "write": writes fixed bytes through
// WriteStdout in two pieces that split a character, and tells the result by its exit code
// (0 written, 10 broken pipe, 11 failed, with the reason on standard error).
#include "platform/Platform.h"

#include <string>
#include <string_view>

namespace {

int Write(std::string_view bytes) {
  std::string reason;
  switch (Platform::WriteStdout(bytes.data(), bytes.size(), reason)) {
    case Platform::TWriteResult::wrOk:
      return 0;
    case Platform::TWriteResult::wrBrokenPipe:
      Platform::WriteStderr(reason);
      return 10;
    case Platform::TWriteResult::wrFailed:
      Platform::WriteStderr(reason);
      return 11;
  }
  return 12;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::SetProcessArgs(argc, argv);
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "args") {
    std::string out = "text:" + Platform::CommandLineText().value_or("(none)") + "\n";
    out += "display:" + Platform::CommandLineForDisplay() + "\n";
    out += "exe:" + Platform::ExecutablePath() + "\n";
    for (const auto& arg : Platform::ProcessArguments()) out += "arg:" + arg + "\n";
    return Write(out);
  }
  if (mode == "write") {
    const int first = Write("a\r\nb\nc\rd\xC3\xA4\xE2");
    return first != 0 ? first : Write("\x82\xAC");
  }
  return 2;
}
