#!/usr/bin/env bash
# The 64-bit ARM Linux leg: cross-builds every target with Debian's aarch64-linux-gnu
# toolchain, runs the tests under qemu-user and builds the arm64 Debian package.
# Usage: bash scripts/aarch64.sh [build dir, default build-arm64]; env NOLVEX_ARM64_JOBS.
# Installs what it needs with apt-get when it is missing (root, as on CI).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-arm64}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
jobs="${NOLVEX_ARM64_JOBS:-$(nproc)}"

leg=aarch64
source "$root/scripts/leg.sh"

step "installing the cross compiler and qemu-user"
# googletest: its sources, built by the cross compiler (tests/CMakeLists.txt).
install_missing g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static googletest

build_and_test "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release

step "packaging"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb="$(ls "$build"/nolvex_*_arm64.deb)"
arch="$(dpkg-deb -f "$deb" Architecture)"
[ "$arch" = arm64 ] || { echo "aarch64: $deb has Architecture $arch"; exit 1; }
# The stated libc dependency must cover every symbol version the executable asks for.
stated="$(dpkg-deb -f "$deb" Depends | sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p')"
needed="$(aarch64-linux-gnu-objdump -T "$build/app/nolvex" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)"
if [ -z "$stated" ] || [ "$(printf '%s\n%s\n' "$needed" "$stated" | sort -V | tail -1)" != "$stated" ]; then
  echo "aarch64: the package states libc6 (>= ${stated:-?}), the executable needs GLIBC_$needed"
  exit 1
fi
if aarch64-linux-gnu-objdump -p "$build/app/nolvex" | grep NEEDED | grep -v -E 'libc\.so|libm\.so|ld-linux'; then
  echo "aarch64: the executable needs a library the package does not depend on"
  exit 1
fi
echo "aarch64: $(basename "$deb"): Architecture $arch, Depends $(dpkg-deb -f "$deb" Depends)"

step ""
echo "aarch64: total $(($(date +%s) - started)) s"
