#!/usr/bin/env bash
# Runs a cross-built test program under Wine for CTest and gtest's discovery.
# A Wine start that fails (seen once on CI: exit 1, not one byte written) is retried;
# a test program that runs always writes its gtest header first, so a real failure,
# which prints, is never retried. WINEPREFIX comes from the environment.
set -u
wine=/usr/lib/wine/wine64
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
# Keep the caller's overrides; the debugger must never wait on a crash.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d"
for attempt in 1 2 3; do
  if [ "$attempt" -eq 1 ]; then
    WINEDEBUG=-all "$wine" "$@" >"$out"
  else
    # The retries keep Wine's own error channel, so that a log shows why a start failed.
    WINEDEBUG=err+all,fixme-all "$wine" "$@" >"$out"
  fi
  rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ]; then
    cat "$out"
    exit "$rc"
  fi
  echo "wine-run: '$*' exited $rc before writing anything (attempt $attempt)" >&2
  sleep 1
done
exit "$rc"
