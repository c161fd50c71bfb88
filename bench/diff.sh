#!/usr/bin/env bash
# The directory form of --diff against git's minimal diff of the same two directories: the
# 200 000-file tree of make_corpora.py and a copy with 5 % of its files edited (a line
# changed, one inserted, one deleted in each), both read from the page cache. Prints the
# hyperfine table of `nolvex '*' -s --diff=OLD` and `git diff --no-index --minimal --numstat`
# (each run in the new tree), and their ratio.
# Usage: bench/diff.sh NOLVEX [WORK_DIR, default a fresh temporary one] [PERCENT, default 5]
set -euo pipefail
nolvex="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="${2:-}"
percent="${3:-5}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
python3 - "$here" "$work" "$percent" <<'PY'
import os, shutil, sys
sys.path.insert(0, sys.argv[1])
import make_corpora
work, percent = sys.argv[2], float(sys.argv[3])
old, new = os.path.join(work, "old"), os.path.join(work, "new")
make_corpora.write_tree(old, 200_000, 9_300)
if not os.path.exists(os.path.join(new, ".complete")):
    shutil.rmtree(new, ignore_errors=True)
    shutil.copytree(old, new)
    make_corpora.edit_files(new, percent)
PY
cd "$work/new"
hyperfine --output=pipe --warmup 2 --runs "${RUNS:-10}" --export-json "$work/diff.json" \
  -n nolvex "'$nolvex' '*.txt' -s --diff=../old" \
  -n git "git diff --no-index --minimal --numstat ../old . || true"
python3 - "$work/diff.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print("nolvex / git = %.3f" % (r["nolvex"] / r["git"]))
PY
