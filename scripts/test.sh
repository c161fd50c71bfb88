#!/usr/bin/env bash
# Builds and runs every test: the release build, the AddressSanitizer/UBSan build,
# and (where the cross tools can be had) the Windows build under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

run_suite() {  # run_suite <build dir> <cmake args...>
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

echo "== release build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release
echo "== sanitizer build (ASan + UBSan)"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DNOLVEX_SANITIZE=ON -DNOLVEX_BUILD_BENCH=OFF
if [ -f "$root/.ci/windows.sh" ] && [ "${NOLVEX_SKIP_WINDOWS:-0}" != 1 ]; then
  echo "== Windows build under Wine"
  bash "$root/.ci/windows.sh"
fi
echo "== all test suites passed"
