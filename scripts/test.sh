#!/usr/bin/env bash
# Builds and runs every test: the layering and format checks, the release build, the
# AddressSanitizer/UBSan build, the bounded fuzz run, the Windows build under Wine
# (NOLVEX_SKIP_WINDOWS=1 skips it) and the 64-bit ARM Linux build under qemu
# (NOLVEX_SKIP_AARCH64=1 skips it). Every leg and step says how long it took.
# NOLVEX_JOBS sets the parallel jobs of every leg (default: every core).
# Missing Debian packages are installed when run as root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${NOLVEX_JOBS:-$(nproc)}"
export NOLVEX_WIN_JOBS="${NOLVEX_WIN_JOBS:-$jobs}" NOLVEX_ARM64_JOBS="${NOLVEX_ARM64_JOBS:-$jobs}"
leg=test
source "$root/scripts/leg.sh"

need=()
# git: the ignore rules and the line diff are tested against git itself; ruby-github-linguist
# (its languages.yml, read with python3-yaml): the language table is tested against that list.
for pkg in cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
    python3 git clang-format ruby-github-linguist python3-yaml; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ "${#need[@]}" -gt 0 ] && [ "$(id -u)" = 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Here the reference list of languages must be read, not skipped.
export NOLVEX_REQUIRE_LINGUIST=1

check_package() {  # the licence where Debian keeps it
  (cd "$root/build" && cpack -G DEB >/dev/null)
  dpkg-deb -c "$root"/build/nolvex_*.deb | grep -q ' ./usr/share/doc/nolvex/copyright$'
}

run_leg "layering of the includes" bash "$root/scripts/check-layers.sh"
run_leg "format of the sources" bash "$root/scripts/check-format.sh"
run_leg "release build" build_and_test "$root/build" -DCMAKE_BUILD_TYPE=Release
run_leg "Debian package: the licence where Debian keeps it" check_package
run_leg "sanitizer build (ASan + UBSan)" build_and_test "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DNOLVEX_SANITIZE=ON -DNOLVEX_BUILD_BENCH=OFF
run_leg "bounded fuzzing (libFuzzer, ${NOLVEX_FUZZ_SECONDS:-30} s each)" bash "$root/scripts/fuzz.sh" \
  "${NOLVEX_FUZZ_SECONDS:-30}"
if [ "${NOLVEX_SKIP_WINDOWS:-0}" != 1 ]; then
  run_leg "Windows build under Wine" bash "$root/scripts/windows.sh"
fi
if [ "${NOLVEX_SKIP_AARCH64:-0}" != 1 ]; then
  run_leg "64-bit ARM Linux build under qemu" bash "$root/scripts/aarch64.sh"
fi
echo "== all test suites passed ($(($(date +%s) - started)) s)"
