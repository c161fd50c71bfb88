#!/usr/bin/env bash
# Runs one nolvex binary under a sweep of address-space limits (ulimit -v, KiB) and
# descriptor limits (ulimit -n) on generated trees, one line per run: the limit, the exit
# code, the arguments, the files counted and the first bytes of what went to stderr (or an
# error line of stdout). A run should print the unlimited run's count with exit 0, or one
# error line with exit 1; 134 or any other signal is a fault.
# Usage: bash scripts/resource-sweep.sh NOLVEX   (VLIMITS="..." and NLIMITS="..." override the steps)
set -uo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 NOLVEX" >&2
  exit 2
fi
nolvex="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# 50 000 files in 500 directories (threads and memory), and 9 841 directories of a tree of
# depth 8 with 3 subdirectories and 4 files each (descriptors), some with a .gitignore.
python3 - "$work" <<'EOF'
import os, sys
root = sys.argv[1]
for d in range(500):
    os.makedirs(f"{root}/wide/d{d:03}")
    for f in range(100):
        with open(f"{root}/wide/d{d:03}/f{f:03}.txt", "w") as out:
            out.write("a\nb\n\nc\n" * (f % 5))
with open(f"{root}/wide/.gitignore", "w") as out:
    out.write("*7.txt\n")
def fill(d, depth):
    os.makedirs(d, exist_ok=True)
    for f in range(4):
        with open(f"{d}/f{f}.txt", "w") as out:
            out.write("x\n")
    if depth % 3 == 1:
        with open(f"{d}/.gitignore", "w") as out:
            out.write("f3.txt\n")
    if depth < 8:
        for c in range(3):
            fill(f"{d}/c{c}", depth + 1)
fill(f"{root}/deep", 0)
with open(f"{root}/list.txt", "w") as out:
    for d in range(500):
        for f in range(100):
            out.write(f"{root}/wide/d{d:03}/f{f:03}.txt\n")
EOF

run() {  # ulimit-letter limit directory arguments...
  local kind=$1 limit=$2 dir=$3
  shift 3
  (cd "$dir" && sh -c "ulimit -$kind $limit; exec \"\$0\" \"\$@\"" "$nolvex" "$@" >"$work/out" 2>"$work/err")
  local rc=$?
  local files
  files=$(grep -m1 -o 'Processed files: [0-9 ]*\|"files":[0-9]*' "$work/out" | tail -1)
  local said
  said=$( (cat "$work/err"; grep -v '^{"type":"\(begin\|summary\)' "$work/out" | grep -i 'error') | head -c 120 | tr '\n' '|')
  printf '%s=%-8s rc=%-3s %-32s %-26s %s\n' "$kind" "$limit" "$rc" "$*" "$files" "$said"
}

for limit in ${VLIMITS:-10000 20000 50000 100000 150000 200000 250000 300000 400000 500000 600000 800000 1000000 1200000}; do
  run v "$limit" "$work/wide" -s '*'
  run v "$limit" "$work/wide" -l -s '*'
  run v "$limit" "$work/wide" --gitignore -s '*'
  run v "$limit" "$work/wide" --exclude='*7.txt' -s '*'
  run v "$limit" "$work/wide" --format=json -s '*'
  run v "$limit" "$work/wide" --files-from="$work/list.txt" -s
done
for limit in ${NLIMITS:-4 5 6 8 10 12 16 20 24 32 64}; do
  run n "$limit" "$work/deep" -s '*'
  run n "$limit" "$work/deep" --gitignore -s '*'
  run n "$limit" "$work/deep" -l -s '*'
  run n "$limit" "$work/deep" --format=json -s '*'
done
