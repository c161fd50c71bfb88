// Benchmarks of the language classifier: generated C and Python text (about 1 MiB, in
// cache) classified with each skip-scan kernel, and plain text as "Other" (the skip scan
// alone). Reports bytes per second. Detection by name and by first line, per file: its cost
// must not grow with the table. Detection by content: the .h rules over the 16 KiB head of
// a C header in which none of them matches (the whole head is scanned), per kernel.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "linecount/Nolvex.ContentRules.h"
#include "linecount/Nolvex.LanguageTally.h"
#include "linecount/Nolvex.Languages.h"

namespace {

using namespace Nolvex;

// Code lines of 0 to 80 characters with a string now and then, a block comment every
// 16 lines, a line comment every 8 and a blank line every 10.
std::string MakeSource(bool python) {
  std::mt19937 rng(99);
  std::string text;
  while (text.size() < (std::size_t{1} << 20)) {
    const unsigned kind = rng() % 80;
    if (kind % 10 == 0) {
      text += "\n";
    } else if (kind % 16 == 1) {
      text += python ? "\"\"\"A docstring that says what\n    the function does.\"\"\"\n"
                     : "/* A block comment that says what\n * the function does. */\n";
    } else if (kind % 8 == 2) {
      text += python ? "    # a line comment about the next lines\n" : "    // a line comment about the next lines\n";
    } else {
      const std::size_t length = rng() % 81;
      text += "    ";
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + rng() % 26 + (i % 7 == 6 ? -65 : 0));
      if (kind % 5 == 3) text += " = \"a string with // inside\";";
      text += "\n";
    }
  }
  return text;
}

void Classify(benchmark::State& state, const char* language, bool python) {
  const auto kernel = static_cast<TLineKernel>(state.range(0));
  if (!IsLineKernelAvailable(kernel)) {
    state.SkipWithError("kernel not available on this CPU");
    return;
  }
  const std::string text = std::string(language) == "Other" ? std::string(1 << 20, 'x') + "\n" : MakeSource(python);
  const std::optional<TLanguageId> id =
      std::string(language) == "Other" ? std::optional<TLanguageId>(OtherLanguage) : FindLanguage(language);
  for (auto _ : state) {
    TLanguageTally tally(id, kernel);
    tally.Feed({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    benchmark::DoNotOptimize(tally.Finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ClassifyC(benchmark::State& state) { Classify(state, "C", false); }
void BM_ClassifyPython(benchmark::State& state) { Classify(state, "Python", true); }
void BM_ClassifyOther(benchmark::State& state) { Classify(state, "Other", false); }

// Names as a source tree has them: known extensions, a longest-extension case, whole names,
// and names of no language (each of their extensions is looked up and missed).
void BM_DetectByName(benchmark::State& state) {
  static constexpr const char* Names[] = {"src/linecount/Nolvex.Languages.cpp",
                                          "include/sys/types.h",
                                          "lib/os.py",
                                          "web/app.d.ts",
                                          "CMakeLists.txt",
                                          "Makefile",
                                          "README",
                                          "LICENSE",
                                          "docs/guide.md",
                                          "data/archive.tar.gz",
                                          "img/logo.png",
                                          "a.b.c.d.unknown"};
  for (auto _ : state)
    for (const char* name : Names) benchmark::DoNotOptimize(LanguageByFileName(name));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(Names)));
}

void BM_DetectByFirstLine(benchmark::State& state) {
  static constexpr const char* Lines[] = {"#!/bin/sh",           "#!/usr/bin/env python3",  "# -*- mode: ruby -*-",
                                          "// vim: set ft=cpp:", "plain text with no mark", "#!/usr/bin/unknown"};
  for (auto _ : state)
    for (const char* line : Lines) benchmark::DoNotOptimize(LanguageByFirstLine(line));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(Lines)));
}

void BM_DetectByContent(benchmark::State& state) {
  const auto kernel = static_cast<TLineKernel>(state.range(0));
  const TContentRuleSet* rules = ContentRulesOfExtension("h");
  if (!IsLineKernelAvailable(kernel) || rules == nullptr) {
    state.SkipWithError(rules == nullptr ? "built without content rules" : "kernel not available on this CPU");
    return;
  }
  // A C header: include lines, a guard, prototypes and comments (MakeSource's C text).
  std::string head = "#ifndef GUARD_H\n#define GUARD_H\n#include <stdio.h>\n#include <string.h>\n";
  head += MakeSource(false);
  head.resize(ContentHeadSize);
  for (auto _ : state) benchmark::DoNotOptimize(LanguageByContent(*rules, head, kernel));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * head.size()));
}

// 0 portable, 1 SSE2, 2 AVX2 (TLineKernel).
BENCHMARK(BM_ClassifyC)->DenseRange(0, 2);
BENCHMARK(BM_ClassifyPython)->DenseRange(0, 2);
BENCHMARK(BM_ClassifyOther)->DenseRange(0, 2);
BENCHMARK(BM_DetectByName);
BENCHMARK(BM_DetectByFirstLine);
BENCHMARK(BM_DetectByContent)->Arg(0)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
