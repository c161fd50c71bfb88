#!/usr/bin/env bash
# Fails when a C++ source or header differs from what clang-format makes of it with the
# tree's .clang-format, naming each such file, and when it finds no file to check. The
# generated tables (*.inc) keep their generator's form. Lists the files as
# scripts/sources.sh does. Usage: bash scripts/check-format.sh [repository root];
# env CLANG_FORMAT (default clang-format).
set -euo pipefail
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:-$scripts/..}"
cd "$root"
source "$scripts/sources.sh"
clang_format="${CLANG_FORMAT:-clang-format}"
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format is not installed" >&2; exit 1; }
[ -f .clang-format ] || { echo "check-format: no .clang-format in $root" >&2; exit 1; }

checked=0
failures=0
while IFS= read -r file; do
  checked=$((checked + 1))
  if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file: not formatted (clang-format -i $file)"
    failures=$((failures + 1))
  fi
done < <(list_sources '*.h' '*.hpp' '*.cpp' | sort)

if [ "$checked" -eq 0 ]; then
  echo "check-format: no file to check under $root" >&2
  exit 1
fi
if [ "$failures" -gt 0 ]; then
  echo "check-format: $failures of $checked files are not formatted" >&2
  exit 1
fi
echo "check-format: $checked files are formatted"
