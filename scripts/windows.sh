#!/usr/bin/env bash
# The Windows leg: cross-builds every target with MinGW-w64 and runs the tests under Wine,
# headless. Usage: bash scripts/windows.sh [build dir, default build-win]; env NOLVEX_WIN_JOBS.
# Installs what it needs with apt-get when it is missing (root, as on CI).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-win}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs="${NOLVEX_WIN_JOBS:-$(nproc)}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

leg=windows
source "$root/scripts/leg.sh"

step "installing the cross compiler and Wine"
install_missing g++-mingw-w64-x86-64-posix wine64

# Wine lives inside the build directory; nothing is written to HOME. Mono, Gecko, the menu
# builder and the debugger are kept out: they cost seconds and write noise.
mkdir -p "$build"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

step "preparing the Wine prefix"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i </dev/null >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
  "$wineserver" -w
fi
# A persistent server, and its services started on /dev/null: a service that inherited a
# test's pipes would keep ctest waiting for their end long after the test has finished.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true   # fails harmlessly when one already runs
"$wine" wineboot </dev/null >/dev/null 2>&1
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT

build_and_test "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release

step ""
echo "windows: total $(($(date +%s) - started)) s"
