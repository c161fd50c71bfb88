#!/usr/bin/env bash
# The line diff of two big files against git's minimal diff: for each kind of pair (5 % and
# half of the lines changed, unrelated files, a file against itself reversed) of MB
# megabytes each, the time and peak resident memory of bench_linediff --files and of
# `git diff --no-index --minimal --numstat` (given up after LIMIT seconds), and their
# added + modified / removed + modified against git's insertions / deletions. Both write
# into a pipe (ours a command substitution, git's through cat), as a user's `| sort` sees it.
# Usage: bench/linediff.sh BUILD_DIR [MB, default 100] [LIMIT, default 120]
set -euo pipefail
bench="$(cd "$1" && pwd)/bench/bench_linediff"
mb="${2:-100}"
limit="${3:-120}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-9s %-34s %-34s %s\n' kind "ours (s, MiB, ins/del)" "git --minimal (s, MiB, ins/del)" approximate
for kind in changed5 half unrelated reversed; do
  "$bench" --write-pair "$mb" "$kind" "$work/old" "$work/new"
  ours="$(/usr/bin/time -f '%e %M' "$bench" --files "$work/old" "$work/new" 2>"$work/time")"
  read -r seconds kib < <(tail -n 1 "$work/time")
  read -r _ same _ modified _ added _ removed _ approximate _ <<<"$ours"
  ourCell="$seconds s $((kib / 1024)) MiB $((added + modified))/$((removed + modified))"
  if /usr/bin/time -f '%e %M' -o "$work/gittime" timeout "$limit" \
      git -c diff.algorithm=myers diff --no-index --minimal --numstat "$work/old" "$work/new" | cat >"$work/numstat" ||
      [ -s "$work/numstat" ]; then
    read -r gseconds gkib < <(tail -n 1 "$work/gittime")
    read -r ins del _ <"$work/numstat"
    gitCell="$gseconds s $((gkib / 1024)) MiB $ins/$del"
  else
    gitCell="over $limit s"
  fi
  printf '%-9s %-34s %-34s %s\n' "$kind" "$ourCell" "$gitCell" "$approximate"
done
