// bench/bench_text.h: the generated text that the kernel benchmarks and the instruction
// probe scan, so that their numbers are about the same input.
#pragma once
#include <cstddef>
#include <random>
#include <string>

namespace NolvexBench {

enum class TContent { cLf, cCrLf, cUtf16 };

// Lines of 0 to 80 printable characters, one in eight blank, with the given line end
// (UTF-16 LE without a mark for cUtf16); at least size bytes, the same for every call.
inline std::string MakeText(TContent content, std::size_t size) {
  const bool wide = content == TContent::cUtf16;
  std::mt19937 rng(1234);
  std::string text;
  text.reserve(size + 200);
  auto put = [&](char c) {
    text += c;
    if (wide) text += '\0';
  };
  while (text.size() < size) {
    const std::size_t length = rng() % 8 == 0 ? 0 : rng() % 81;
    for (std::size_t i = 0; i < length; ++i) put(static_cast<char>(' ' + rng() % 95));
    if (content == TContent::cCrLf) put('\r');
    put('\n');
  }
  return text;
}

}  // namespace NolvexBench
