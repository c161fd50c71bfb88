#!/usr/bin/env bash
# Instructions per 64 bytes of text for the kernel bodies of the 64-bit ARM build, counted
# under qemu-user (no ARM hardware needed, and no timing): with -singlestep qemu translates
# one instruction per block and -d exec logs every block it runs. Two runs that differ
# only in the number of scans of the same text differ by scanning alone.
# Needs the cross build of scripts/aarch64.sh. Usage: bash bench/insn_count.sh [build dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-arm64}"
size=16384

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
probe="$work/kernel_insn_probe"
aarch64-linux-gnu-g++ -std=c++20 -O3 -DNDEBUG -Wall -Wextra -Wpedantic -Werror -static -I"$root" "$root/bench/kernel_insn_probe.cpp" \
  "$build/linecount/liblinecount.a" -o "$probe"

executed() {  # executed <probe arguments...>: instructions the probe runs
  mkfifo "$work/log"
  grep -c '^Trace' <"$work/log" >"$work/count" &
  qemu-aarch64-static -singlestep -d exec,nochain -D "$work/log" "$probe" "$@" >/dev/null
  wait
  rm "$work/log"
  cat "$work/count"
}

printf '%-9s %-6s %s\n' kernel text "instructions per 64 bytes"
for kernel in portable neon; do
  for text in lf crlf utf16; do
    once=$(executed "$kernel" "$text" "$size" 1)
    thrice=$(executed "$kernel" "$text" "$size" 3)
    printf '%-9s %-6s %s\n' "$kernel" "$text" "$(awk -v d=$((thrice - once)) -v n=$((2 * size / 64)) 'BEGIN { printf "%.1f", d / n }')"
  done
done
