// The child the child-process tests start: it does one thing its first argument names, so the
// tests see from outside what the parent's pipes carried.
//   args       writes every further argument, each followed by a NUL byte
//   echo       copies standard input to standard output until its end
//   stderr N   writes N bytes to standard error, then "done" to standard output
//   exit N     ends with exit code N
//   quit       ends at once without reading standard input
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace {

// The arguments as UTF-8: on Windows from the UTF-16 command line, not the 8-bit argv of the
// C runtime, which has lost what the code page cannot show.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 0; i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
    args.push_back(text);
  }
  ::LocalFree(wide);
#else
  args.assign(argv, argv + argc);
#endif
  return args;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // the bytes, not the C runtime's text mode
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> args = Arguments(argc, argv);
  const std::string mode = args.size() > 1 ? args[1] : "";
  if (mode == "args") {
    for (std::size_t i = 2; i < args.size(); ++i) std::fwrite(args[i].c_str(), 1, args[i].size() + 1, stdout);
  } else if (mode == "echo") {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
      std::fwrite(buffer, 1, n, stdout);
      std::fflush(stdout);
    }
  } else if (mode == "stderr" && args.size() > 2) {
    const std::string text(std::strtoul(args[2].c_str(), nullptr, 10), 'e');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("done", stdout);
  } else if (mode == "exit" && args.size() > 2) {
    return std::atoi(args[2].c_str());
  } else if (mode != "quit") {
    return 100;
  }
  return 0;
}
