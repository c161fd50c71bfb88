#!/usr/bin/env bash
# --rev=HEAD --diff=HEAD~1 against git's minimal diff of the same two commits: a repository
# of the 200 000-file tree of make_corpora.py (made once) whose second commit edits 5 % of
# its files (a line changed, one inserted, one deleted in each). Prints the hyperfine table
# of `nolvex --rev=HEAD --diff=HEAD~1 -s '*.txt'` and `git diff --minimal --numstat HEAD~1
# HEAD`, each writing into hyperfine's pipe, and their ratio.
# Usage: bench/revdiff.sh NOLVEX [WORK_DIR, default a fresh temporary one] [PERCENT, default 5]
set -euo pipefail
nolvex="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="${2:-}"
percent="${3:-5}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
repo="$work/repo"
if [ ! -f "$work/.complete-revdiff" ]; then
  rm -rf "$repo"
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import make_corpora as m; m.write_tree(sys.argv[2], 200_000, 9_300)' \
    "$here" "$repo"
  git -C "$repo" init -q
  git -C "$repo" add -A .
  git -C "$repo" -c user.name=bench -c user.email=bench@localhost commit -qm tree
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import make_corpora as m; m.edit_files(sys.argv[2], float(sys.argv[3]))' \
    "$here" "$repo" "$percent"
  git -C "$repo" add -A .
  git -C "$repo" -c user.name=bench -c user.email=bench@localhost commit -qm edits
  touch "$work/.complete-revdiff"
fi
cd "$repo"
hyperfine -N --output=pipe --warmup 2 --runs "${RUNS:-5}" --export-json "$work/revdiff.json" \
  -n nolvex "$nolvex --rev=HEAD --diff=HEAD~1 -s *.txt" \
  -n git "git diff --minimal --numstat HEAD~1 HEAD"
python3 - "$work/revdiff.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print("nolvex / git = %.3f (goal <= 0.3)" % (r["nolvex"] / r["git"]))
PY
