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
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // the bytes, not the C runtime's text mode
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
  } else if (mode == "echo") {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
      std::fwrite(buffer, 1, n, stdout);
      std::fflush(stdout);
    }
  } else if (mode == "stderr" && argc > 2) {
    const std::string text(std::strtoul(argv[2], nullptr, 10), 'e');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("done", stdout);
  } else if (mode == "exit" && argc > 2) {
    return std::atoi(argv[2]);
  } else if (mode != "quit") {
    return 100;
  }
  return 0;
}
