#!/usr/bin/env bash
# Times nolvex -s against wc -l and rg -c '' on the corpora of make_corpora.py, side by
# side in one hyperfine run per corpus, and prints the ratios the performance goals name.
# The -l rows run on the corpora of languages.sh, with cloc (Debian's package) as the peer.
# Then a table of the scale rows, one run each, with the peak resident memory: the tree
# against the bare open-read-close loop (bench_floor) plus the walk, the 1 000 000-file tree
# (MILLION=1 builds it: about 4 GB of inodes; delete bench-data/million afterwards), 20
# masks over it, and cold rows, the page cache dropped before each run (only as root;
# skipped with a note otherwise). REAL_SRC names the real-source tree of the cold rows
# (tree-real of languages.sh by default).
# Every timed command, nolvex's and each peer's, writes into a pipe, as a user's `| sort`
# sees it: /dev/null flatters a peer. grep notices it and stops at the first match, and
# rg, which writes once per file, reads the same files but its writes cost nothing there
# (on the tree it takes less than half as long as through a pipe). The hyperfine rows go
# through run (--output=pipe), the one-run rows through piped, and both refuse a command
# whose output would go to /dev/null; the script checks its own lines for one first.
# Usage: [MILLION=1] [REAL_SRC=dir] bench/compare.sh [data dir]   (needs a release build in build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$root/bench-data}"
exe="$root/build/app/nolvex"
exec 3>&2    # the guards' messages, even where a command's own errors are discarded
refused=86   # the exit status of a refused command, which no "|| true" may swallow

# A redirection of standard output to /dev/null, and the one allowed: a drain after a pipe.
to_null_re='(^|[^0-9])(1?>>?|&>>?|>\|)[[:space:]]*/dev/null'
drain_re='\|[[:space:]]*cat[[:space:]]*>[[:space:]]*/dev/null'
# A word that runs nolvex or a peer.
runs_re='(^|[^[:alnum:]_./-])(rg|wc|cloc|git|ugrep|nolvex)([^[:alnum:]_./-]|$)|\$exe|\$\{exe\}'
to_null() {  # to_null <text>: true when the text sends standard output to /dev/null
  sed -E "s#$drain_re##g" <<<"$1" | grep -Eq "$to_null_re"
}
piped() {  # piped <command...>: runs the command, refusing unless its output is a pipe
  local self=$BASHPID  # this shell's, not the substitution's below
  if [ ! -p /dev/stdout ]; then
    echo "compare.sh: refusing '$*': its output goes to $(readlink "/proc/$self/fd/1"), not a pipe" >&3
    exit "$refused"
  fi
  "$@"
}
self_check() {  # refuses a line of this script that runs nolvex or a peer into /dev/null
  local n=0 bad=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    [[ $line =~ ^[[:space:]]*# ]] && continue
    if grep -Eq "$runs_re" <<<"$line" && to_null "$line"; then
      echo "compare.sh:$n: output to /dev/null, not through a pipe: $line" >&3; bad=1
    fi
    if [[ $line =~ ^[[:space:]]*hyperfine[[:space:]] ]] &&
      [[ $line != *--output=pipe* || $line =~ --output=[^p]|--show-output ]]; then
      echo "compare.sh:$n: hyperfine not sending output through a pipe: $line" >&3; bad=1
    fi
  done <"${BASH_SOURCE[0]}"
  return "$bad"
}
self_check
have() { command -v "$1" >/dev/null; }

for tool in hyperfine rg; do
  if ! have "$tool"; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine ripgrep
    break
  fi
done
[ -x "$exe" ] && [ -x "$root/build/bench/bench_floor" ] || {
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" --target nolvex bench_floor
}
python3 "$root/bench/make_corpora.py" "$data" ${MILLION:+--million} >/dev/null
bash "$root/bench/languages.sh" "$data"
have cloc || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cloc; }
out="$(mktemp -d)"
cpu0="taskset -c 0"

run() {  # run <name> <commands...>: one hyperfine run, results in $out/<name>.json
  local name="$1" command; shift
  for command in "$@"; do
    if to_null "$command"; then
      echo "compare.sh: refusing '$command': its output goes to /dev/null, not through a pipe" >&3
      exit "$refused"
    fi
  done
  hyperfine -N --output=pipe --warmup 2 --runs "${RUNS:-5}" --export-json "$out/$name.json" "$@" >/dev/null
}

cd "$data"
for f in big-lf.txt big-crlf.txt; do
  run "$f" "$cpu0 $exe -s -r=0 $f" "$cpu0 wc -l $f" "$exe -s -r=0 $f" "wc -l $f"
done
cd "$data/tree"
# The pipe rows compare with the all-CPU -s row: every row writes into hyperfine's pipe.
run tree "$cpu0 $exe -s *.txt" "$cpu0 rg -c '' -j1" "$exe -s *.txt" "rg -c ''" \
  "$exe *.txt" "$exe --format=json *.txt"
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
n1, r1, n, r, full, json_lines = means("tree")
piped = n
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
  piped /usr/bin/time -f "peak RSS counting $f: %M KiB" "$exe" -s -r=0 "$data/$f" | cat >/dev/null
done
piped /usr/bin/time -f "peak RSS classifying big-headers.c: %M KiB" "$exe" -l -s -r=0 "$data/big-headers.c" | cat >/dev/null
(cd "$data/tree" && piped /usr/bin/time -f "peak RSS counting the tree: %M KiB" "$exe" -s '*.txt' | cat >/dev/null)
# Every one of the 1 000 ignore files is needed at once here: the compiled patterns' size.
patterns="$(cat "$data"/tree-ignores/t*/s*/.gitignore | wc -c)"
(cd "$data/tree-ignores" && piped /usr/bin/time -f "peak RSS with $((patterns / 1000000)) MB of ignore patterns: %M KiB (goal: a small multiple)" \
  "$exe" -s --gitignore '*.txt' | cat >/dev/null)

# ---- Scale rows: one run each; seconds and peak RSS from /usr/bin/time ----------------
drained() {  # drained <dir> <command...>: runs it in dir through a pipe, its errors discarded
  local rc=0
  (cd "$1" && piped "${@:2}" 2>/dev/null | cat >/dev/null) || rc=$?
  [ "$rc" -ne "$refused" ] || exit "$refused"
}
timed() {  # timed <key> <dir> <command...>: "<seconds> <KiB>" into $out/<key>.m
  local key="$1" dir="$2"; shift 2
  drained "$dir" /usr/bin/time -o "$out/$key.m" -f "%e %M" "$@"
}
measure() {  # measure <key> <dir> <command...>: warm, after one untimed run
  drained "${@:2}"
  timed "$@"
}
cold() {  # cold <key> <dir> <command...>: after dropping the page cache
  sync
  echo 3 >/proc/sys/vm/drop_caches
  timed "$@"
}
measure tree "$data/tree" "$exe" -s '*.txt'
measure tree1 "$data/tree" $cpu0 "$exe" -s '*.txt'
measure rg "$data/tree" rg -c '' -uuu
measure rg1 "$data/tree" $cpu0 rg -c '' -uuu -j1
measure walk "$data/tree" "$exe" -s '*.none-of-them'
"$root/build/bench/bench_floor" "$data/tree" 12 | awk '{print $3, 0}' >"$out/floor.m"
"$root/build/bench/bench_floor" "$data/tree" 15 own | awk '{print $3, 0}' >"$out/floor-own.m"
# 1 000 reports summed: the -l -s json report of the real-source tree (or of the tree), as
# one job per repository writes it, a thousand times.
mkdir -p "$out/reports"
report_src="${REAL_SRC:-$data/tree-real}"
[ -d "$report_src" ] || report_src="$data/tree"
(cd "$report_src" && "$exe" -l -s --format=json '*') >"$out/reports/0.json" || true
for i in $(seq 999); do cp "$out/reports/0.json" "$out/reports/$i.json"; done
measure sum1000 "$out/reports" sh -c '"$0" --sum-reports -l *.json' "$exe"
notes=()
if [ -f "$data/million/.complete" ]; then
  measure million "$data/million" "$exe" -s '*'
  masks=(); for i in $(seq 20); do masks+=('*'); done
  measure million20 "$data/million" "$exe" -s "${masks[@]}"
else
  notes+=("1 000 000-file rows skipped: run with MILLION=1 to build the tree")
fi
real="${REAL_SRC:-$data/tree-real}"
if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then
  cold coldtree "$data/tree" "$exe" -s '*.txt'
  cold coldrg "$data/tree" rg -c '' -uuu
  if [ -d "$real" ]; then
    cold coldreal "$real" "$exe" -s '*'
    cold coldrealrg "$real" rg -c '' -uuu
  fi
else
  notes+=("cold rows skipped: dropping the page cache needs root")
fi
python3 - "$out" "$real" "${notes[@]}" <<'PY'
import os, sys
out, real, notes = sys.argv[1], sys.argv[2], sys.argv[3:]
def m(key):
    try:
        t, kib = open(os.path.join(out, key + ".m")).read().split()[-2:]
        return float(t), int(kib)
    except (OSError, ValueError):
        return None
rows = []  # case, seconds, RSS MiB, against, ratio, goal
def row(case, key, against=None, peer=None, goal=None, rss_goal=None, time_goal=None):
    r = m(key)
    if r is None:
        return
    t, kib = r
    p = peer() if callable(peer) else (m(peer)[0] if peer and m(peer) else None)
    ratio = f"{t / p:.2f}" if p else ""
    g = " ".join(x for x in (f"ratio <= {goal}" if goal else "", f"RSS <= {rss_goal}" if rss_goal else "",
                             f"time <= {time_goal}" if time_goal else "") if x)
    rows.append((case, f"{t:.2f} s", f"{kib / 1024:.1f} MiB", against or "", ratio, g))
floor = lambda: (m("floor")[0] + m("walk")[0]) if m("floor") and m("walk") else None
row("tree, all CPUs", "tree", "rg -c '' -uuu", "rg", "0.2", "24 MiB")
row("tree, all CPUs", "tree", "bare loop + walk", floor, "1.5")
row("tree, 1 CPU", "tree1", "rg -j1", "rg1", "0.5")
row("1 000 000 files", "million", "the tree run", "tree", "5.5", "80 MiB")
row("1 000 000 files x 20 masks", "million20", "", None, None, "400 MB")
row("1 000 reports summed (--sum-reports)", "sum1000", time_goal="1 s")
row("tree, cold", "coldtree", "rg cold", "coldrg", "0.6")
row("real source (" + real + "), cold", "coldreal", "rg cold", "coldrealrg", "0.5")
f = m("floor")
widths = [max(len(str(r[i])) for r in rows + [("case", "time", "peak RSS", "against", "ratio", "goal")]) for i in range(6)]
line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
print(line(("case", "time", "peak RSS", "against", "ratio", "goal")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
if f and m("walk"):
    print(f"bare loop {f[0]:.3f} s (bench_floor, 12 threads), walk {m('walk')[0]:.3f} s (nolvex, no file matching)")
    if m("floor-own"):
        print(f"bare loop with a copy of the credentials per thread, as nolvex's workers: {m('floor-own')[0]:.3f} s (15 threads)")
for n in notes:
    print("note: " + n)
PY
rm -rf "$out"
