#!/usr/bin/env bash
# Times nolvex -s against wc -l and rg -c '' on the corpora of make_corpora.py, side by
# side in one hyperfine run per corpus, and prints the ratios the performance goals name.
# The -l rows run on the corpora of languages.sh, with cloc (Debian's package) as the peer.
# Usage: bench/compare.sh [data dir]   (needs a release build in build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$root/bench-data}"
exe="$root/build/app/nolvex"
for tool in hyperfine rg; do
  if ! command -v "$tool" >/dev/null; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine ripgrep
    break
  fi
done
[ -x "$exe" ] || { cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; cmake --build "$root/build" --target nolvex; }
python3 "$root/bench/make_corpora.py" "$data" >/dev/null
bash "$root/bench/languages.sh" "$data"
command -v cloc >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cloc; }
out="$(mktemp -d)"
cpu0="taskset -c 0"

run() {  # run <name> <commands...>: one hyperfine run, results in $out/<name>.json
  local name="$1"; shift
  hyperfine -N --warmup 2 --runs "${RUNS:-5}" --export-json "$out/$name.json" "$@" >/dev/null
}

cd "$data"
for f in big-lf.txt big-crlf.txt; do
  run "$f" "$cpu0 $exe -s -r=0 $f" "$cpu0 wc -l $f" "$exe -s -r=0 $f" "wc -l $f"
done
cd "$data/tree"
# The last two go through a pipe (hyperfine itself sends output to /dev/null), -s and not.
run tree "$cpu0 $exe -s *.txt" "$cpu0 rg -c '' -j1" "$exe -s *.txt" "rg -c ''" \
  "bash -c \"$exe -s '*.txt' | cat >/dev/null\"" "bash -c \"$exe '*.txt' | cat >/dev/null\"" \
  "bash -c \"$exe --format=json '*.txt' | cat >/dev/null\""
cd "$data/tree-real"
run tree-real "$exe -l -s '*'" "$exe -s '*'" "$cpu0 $exe -l -s '*'" "$cpu0 $exe -s '*'"
RUNS=1 run tree-real-cloc "cloc --quiet ." "$cpu0 cloc --quiet ."
cd "$data"
run big-c "$cpu0 $exe -l -s -r=0 big-headers.c" "$cpu0 $exe -s -r=0 big-headers.c"

# Choosing the files: git's ignore rules against the plain run on the same tree, and a
# subtree left out (1 of 21 top directories) against the whole.
cd "$data/tree-git"
run selection "$cpu0 $exe -s *.txt" "$cpu0 $exe -s --gitignore *.txt" "$exe -s *.txt" "$exe -s --gitignore *.txt" \
  "$exe -s --exclude-dir=d00 *.txt"

python3 - "$out" "$data" <<'PY'
import json, sys, os
out = sys.argv[1]
def means(name):
    with open(os.path.join(out, name + ".json")) as f:
        return [r["mean"] for r in json.load(f)["results"]]
for f in ("big-lf.txt", "big-crlf.txt"):
    n1, w1, n, w = means(f)
    print(f"{f}: nolvex 1 CPU {n1:.3f}s, wc -l 1 CPU {w1:.3f}s, ratio {n1/w1:.2f} (goal <= 1.25)")
    print(f"{f}: nolvex all CPUs {n:.3f}s, wc -l {w:.3f}s, ratio {n/w:.2f} (goal <= 0.6)")
n1, r1, n, r, piped, full, json_lines = means("tree")
print(f"tree: nolvex 1 CPU {n1:.3f}s, rg -j1 {r1:.3f}s, ratio {n1/r1:.2f} (goal <= 0.6)")
print(f"tree: nolvex all CPUs {n:.3f}s, rg {r:.3f}s, ratio {n/r:.2f} (goal <= 0.3)")
print(f"tree: nolvex to a pipe without -s {full:.3f}s, with -s {piped:.3f}s, ratio {full/piped:.2f} (goal <= 1.3)")
print(f"tree: nolvex --format=json to a pipe {json_lines:.3f}s, text {full:.3f}s, ratio {json_lines/full:.2f} (goal <= 1.2)")
p1, g1, p, g, x = means("selection")
print(f"tree-git: --gitignore 1 CPU {g1:.3f}s, plain {p1:.3f}s, ratio {g1/p1:.2f} (goal <= 1.15)")
print(f"tree-git: --gitignore all CPUs {g:.3f}s, plain {p:.3f}s, ratio {g/p:.2f} (goal <= 1.15)")
print(f"tree-git: --exclude-dir=d00 {x:.3f}s, plain {p:.3f}s, ratio {x/p:.2f} (goal < 1)")
l, s, l1, s1 = means("tree-real")
c, c1 = means("tree-real-cloc")
print(f"tree-real: -l -s {l:.3f}s, -s {s:.3f}s, ratio {l/s:.2f} (goal <= 1.5); cloc {c:.3f}s ({c/l:.0f} x -l -s)")
print(f"tree-real, 1 CPU: -l -s {l1:.3f}s, -s {s1:.3f}s, ratio {l1/s1:.2f} (goal <= 2.5); cloc {c1:.3f}s ({c1/l1:.0f} x)")
l1, s1 = means("big-c")
size = os.path.getsize(os.path.join(sys.argv[2], "big-headers.c"))
print(f"big-headers.c (1 GiB of C), 1 CPU: -l -s {l1:.3f}s = {size/l1/1e9:.2f} GB/s (goal >= 1), -s {s1:.3f}s")
PY
for f in big-lf.txt; do
  /usr/bin/time -f "peak RSS counting $f: %M KiB" "$exe" -s -r=0 "$data/$f" >/dev/null
done
/usr/bin/time -f "peak RSS classifying big-headers.c: %M KiB" "$exe" -l -s -r=0 "$data/big-headers.c" >/dev/null
(cd "$data/tree" && /usr/bin/time -f "peak RSS counting the tree: %M KiB" "$exe" -s '*.txt' >/dev/null)
rm -rf "$out"
