#!/usr/bin/env bash
# Builds and runs every test: the layering check of the includes, the release build, the
# AddressSanitizer/UBSan build, the bounded fuzz run, the Windows build under Wine
# (NOLVEX_SKIP_WINDOWS=1 skips it) and the 64-bit ARM Linux build under qemu
# (NOLVEX_SKIP_AARCH64=1 skips it).
# Missing Debian packages are installed when run as root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

need=()
# git: the ignore rules and the line diff are tested against git itself.
for pkg in cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
    python3 git; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ "${#need[@]}" -gt 0 ] && [ "$(id -u)" = 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

run_suite() {  # run_suite <build dir> <cmake args...>
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

echo "== layering of the includes"
bash "$root/scripts/check-layers.sh"
echo "== release build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release
echo "== Debian package: the licence where Debian keeps it"
(cd "$root/build" && cpack -G DEB >/dev/null)
dpkg-deb -c "$root"/build/nolvex_*.deb | grep -q ' ./usr/share/doc/nolvex/copyright$'
echo "== sanitizer build (ASan + UBSan)"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DNOLVEX_SANITIZE=ON -DNOLVEX_BUILD_BENCH=OFF
echo "== bounded fuzzing (libFuzzer, ${NOLVEX_FUZZ_SECONDS:-30} s each)"
bash "$root/scripts/fuzz.sh" "${NOLVEX_FUZZ_SECONDS:-30}"
if [ "${NOLVEX_SKIP_WINDOWS:-0}" != 1 ]; then
  echo "== Windows build under Wine"
  bash "$root/scripts/windows.sh"
fi
if [ "${NOLVEX_SKIP_AARCH64:-0}" != 1 ]; then
  echo "== 64-bit ARM Linux build under qemu"
  bash "$root/scripts/aarch64.sh"
fi
echo "== all test suites passed"
