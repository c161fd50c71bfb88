#!/usr/bin/env bash
# Times `nolvex --rev=HEAD -s` against git's own threaded reader of a revision, `git grep -c
# '' HEAD`, on a repository of the 200 000-file tree of make_corpora.py (made once: git
# init, add, commit; about a minute), in one hyperfine run, and prints the ratio the goal
# names (<= 0.5). Also the same count from the work tree, and the peak resident memory.
# Every command writes into hyperfine's pipe (--output=pipe), as a user's `| sort` sees it.
# Usage: bench/revision.sh [data dir] [build dir]   (needs a release build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$root/bench-data}"
exe="$(cd "${2:-$root/build}" && pwd)/app/nolvex"
command -v hyperfine >/dev/null || {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine
}
repo="$data/tree-rev"
if [ ! -f "$repo/.complete-rev" ]; then
  # The tree alone, as make_corpora.py writes it (not its 1 GiB files).
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import make_corpora as m; m.write_tree(sys.argv[2], 200_000, 9_300)' \
    "$root/bench" "$repo"
  git -C "$repo" init -q
  git -C "$repo" add -A .
  git -C "$repo" -c user.name=bench -c user.email=bench@localhost commit -qm tree
  touch "$repo/.complete-rev"
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$repo"
hyperfine -N --output=pipe --warmup 2 --runs "${RUNS:-5}" --export-json "$out/rev.json" \
  "$exe --rev=HEAD -s *.txt" "git grep -c '' HEAD" "$exe -s *.txt" >/dev/null
python3 - "$out/rev.json" <<'PY'
import json, sys
rev, grep, disk = [r["mean"] for r in json.load(open(sys.argv[1]))["results"]]
print(f"tree-rev: --rev=HEAD -s {rev:.3f}s, git grep -c '' HEAD {grep:.3f}s, ratio {rev/grep:.2f} (goal <= 0.5)")
print(f"tree-rev: the same files from the work tree {disk:.3f}s")
PY
/usr/bin/time -f "peak RSS of --rev=HEAD -s: %M KiB" "$exe" --rev=HEAD -s '*.txt' | cat >"$out/summary"
