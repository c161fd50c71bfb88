/*
 * Swaps the sink of StdOutput() and the console state in the constructor and puts both back in the
 * destructor, so nested captures must end in reverse order.
 */
#include "tests/support/ConsoleCapture.h"

#include <utility>

#include "platform/Platform.h"

namespace TestSupport {

using namespace Brix;

TConsoleCapture::TConsoleCapture(bool asTerminal) {
  previousSink_ = StdOutput().SetSink([this](std::string_view data, std::string&) {
    text_.append(data);
    return Platform::TWriteResult::wrOk;
  });
  StdOutput().ClearFailure();
  TConsoleState state;
  state.IsConsole = asTerminal;
  state.DefaultAttributes = state.CurrentAttributes = asTerminal ? 0x07 : 0;
  previousState_ = ReplaceConsoleState(std::move(state));
}

TConsoleCapture::~TConsoleCapture() {
  StdOutput().SetSink(std::move(previousSink_));
  StdOutput().ClearFailure();
  ReplaceConsoleState(std::move(previousState_));
}

std::string TConsoleCapture::Take() {
  // Text still buffered has not reached the sink and would be missing from the result.
  StdOutput().Flush();
  return std::exchange(text_, std::string());
}

}  // namespace TestSupport
