#!/usr/bin/env bash
# The cost of detection by content: nolvex -l -s over the real-source tree (7318 .h files
# there, decided by the .h rules) with and without the content rules. The rules are a
# build option for benchmarks only: -DNOLVEX_CONTENT_RULES=OFF builds the same binary
# with no rules (every .h is then C, its owner), in build-norules/. The two binaries are
# timed in alternating rounds (the machine may be shared), on all CPUs and on one, and
# hyperfine reports user CPU time beside the wall time. Output goes through a pipe.
# Usage: bash bench/content_rules.sh [tree] [rounds]   (needs a release build in build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tree="${1:-$root/bench-data/tree-real}"
rounds="${2:-3}"
with="$root/build/app/nolvex"
without="$root/build-norules/app/nolvex"
cmake -S "$root" -B "$root/build-norules" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOLVEX_CONTENT_RULES=OFF \
  -DNOLVEX_BUILD_TESTS=OFF -DNOLVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-norules" -j6 --target nolvex >/dev/null
cd "$tree"
for cpus in all one; do
  pin=()
  [[ $cpus == one ]] && pin=(taskset -c "$(($(nproc) - 1))")
  for ((round = 1; round <= rounds; ++round)); do
    echo "== $cpus CPU(s), round $round"
    hyperfine -N --output=pipe -w 3 -r 20 "${pin[*]} $without -l -s '*' -r" "${pin[*]} $with -l -s '*' -r" |
      grep -E 'Time|User|faster'
  done
done
