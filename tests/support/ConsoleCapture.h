// tests/support/ConsoleCapture.h: standard output captured into a string for the life of
// one object, with the console acting as a terminal or as a redirected output, so that
// tests can read what a writer wrote and which colours it asked for.
#pragma once
#include <string>

#include "console/Brix.Console.h"
#include "console/Brix.Output.h"

namespace TestSupport {

// While alive, standard output goes into a string and the console acts as a terminal
// with attributes 0x07 (asTerminal) or as a redirected output; both come back after.
class TConsoleCapture {
public:
  explicit TConsoleCapture(bool asTerminal);
  TConsoleCapture(const TConsoleCapture&) = delete;
  TConsoleCapture& operator=(const TConsoleCapture&) = delete;
  ~TConsoleCapture();

  // Everything written since the capture started or since the last Take.
  std::string Take();

private:
  std::string text_;
  Brix::TWriteSink previousSink_;
  Brix::TConsoleState previousState_;
};

}  // namespace TestSupport
