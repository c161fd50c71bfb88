#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (ASan + UBSan) in build-fuzz and runs each one
# for the given seconds (default 30) on a copy of its seed corpus; fails on any finding.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOLVEX_SANITIZE=ON -DNOLVEX_FUZZ=ON -DNOLVEX_FUZZ_SECONDS="$seconds" -DNOLVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz
