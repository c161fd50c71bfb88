#!/usr/bin/env bash
# Cold runs in alternating pairs: the page cache is dropped before every run, and the two
# commands take turns, so that what else loads the machine (other builds writing to the
# same disk) falls on both alike. Each run's output goes through a pipe, as a user's
# `| sort` sees it (a peer that sees /dev/null reads less). Prints one line per run: the
# label, seconds, the disk's reads completed and merged during the run (the DISK line of
# /proc/diskstats) and the load average; then the medians. The disk's counters count every
# process's reads, so a busy neighbour shows there too: compare them over several pairs.
# Needs root.
# Usage: bench/cold_pairs.sh PAIRS DIR A-command -- B-command   (run in DIR; DISK=vda)
set -euo pipefail
pairs="${1:-}" dir="${2:-}"
[ $# -ge 2 ] && shift 2
a=() b=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do a+=("$1"); shift; done
[ $# -gt 0 ] && shift
b=("$@")
disk="${DISK:-vda}"
if [ -z "$pairs" ] || [ ${#a[@]} -eq 0 ] || [ ${#b[@]} -eq 0 ]; then echo "usage: $0 PAIRS DIR A... -- B..." >&2; exit 2; fi
if [ ! -w /proc/sys/vm/drop_caches ]; then echo "$0: dropping the page cache needs root" >&2; exit 2; fi
reads() { awk -v d="$disk" '$3 == d {print $4, $5}' /proc/diskstats; }
one() {  # one <label> <command...>
  local label="$1"; shift
  sync
  echo 3 >/proc/sys/vm/drop_caches
  local r0 m0 r1 m1 t0 t1 rc=0
  read -r r0 m0 < <(reads)
  t0=$(date +%s.%N)
  (cd "$dir" && "$@" 2>/dev/null | cat >/dev/null) || rc=$?
  t1=$(date +%s.%N)
  read -r r1 m1 < <(reads)
  printf '%s %.3f reads %d merged %d load %s%s\n' "$label" "$(echo "$t1 - $t0" | bc)" $((r1 - r0)) $((m1 - m0)) \
    "$(cut -d' ' -f1 /proc/loadavg)" "$([ "$rc" -eq 0 ] || echo " exit $rc")"
}
log=$(mktemp)
for i in $(seq "$pairs"); do
  if [ $((i % 2)) -eq 1 ]; then one A "${a[@]}"; one B "${b[@]}"; else one B "${b[@]}"; one A "${a[@]}"; fi
done | tee "$log"
for k in A B; do
  med() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
  printf '%s median %s s, median reads %s\n' "$k" "$(awk -v k="$k" '$1 == k {print $2}' "$log" | med)" \
    "$(awk -v k="$k" '$1 == k {print $4}' "$log" | med)"
done
rm -f "$log"
