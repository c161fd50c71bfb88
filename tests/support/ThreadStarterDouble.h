// tests/support/ThreadStarterDouble.h: a thread starter that fails from its k-th start on,
// as a process limit (ulimit -u) or an address-space limit makes thread starts fail, and
// installs itself for the life of the object. Starts before that go to the OS's starter.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/Platform.h"

namespace TestSupport {

class TFailingThreadStarter final : public Platform::TThreadStarter {
public:
  // Starts 0..failAt-1 succeed, failAt and every later one fail; installed at once.
  explicit TFailingThreadStarter(std::size_t failAt);
  ~TFailingThreadStarter() override;
  TFailingThreadStarter(const TFailingThreadStarter&) = delete;
  TFailingThreadStarter& operator=(const TFailingThreadStarter&) = delete;

  std::unique_ptr<Platform::TThread> Start(std::function<void()> body) override;
  // Starts asked for so far, failed ones included.
  std::size_t Attempts() const { return attempts_.load(); }
  // Threads actually started.
  std::size_t Started() const { return started_.load(); }

private:
  std::size_t failAt_;
  std::atomic<std::size_t> attempts_{0};
  std::atomic<std::size_t> started_{0};
  Platform::TThreadStarter* previous_;
};

}  // namespace TestSupport
