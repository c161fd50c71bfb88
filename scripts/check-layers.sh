#!/usr/bin/env bash
# Fails when an #include "folder/..." crosses the layering that cmake/layers.txt gives (the
# build reads the same table), and when it finds no file to check. Beyond the table:
# platform/posix/ and platform/win32/ are included only from their own folder (and from the
# Windows-only tests of the Win32 body, whose file names say win32); nothing includes app/
# but app/, the tests and the benchmarks; tests/, bench/ and tools/ reach every folder.
# Lists the files as scripts/sources.sh does (through git, or without it).
# Usage: bash scripts/check-layers.sh [repository root]
set -euo pipefail
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:-$scripts/..}"
cd "$root"

declare -A allowed  # folder -> the folders its files may include from
folders=()
while IFS= read -r row; do
  case "$row" in '#'* | '') continue ;; esac
  folder="${row%%:*}"
  [ "$folder" != "$row" ] || { echo "check-layers: cmake/layers.txt: not \"folder: folders...\": $row" >&2; exit 1; }
  folders+=("$folder")
  allowed[$folder]="${row#*:} platform"
done <cmake/layers.txt
[ ${#folders[@]} -gt 0 ] || { echo "check-layers: cmake/layers.txt lists no folder" >&2; exit 1; }
source "$scripts/sources.sh"
for folder in "${source_folders[@]}"; do allowed[$folder]="${folders[*]} tests"; done

failures=0
checked=0
while IFS= read -r file; do
  folder="${file%%/*}"
  checked=$((checked + 1))
  while IFS=: read -r line target; do
    target="${target#*\"}"
    target="${target%%\"*}"
    to="${target%%/*}"
    [ "$to" != "$target" ] || continue  # a header next to the file, or a system one
    bad=""
    case " ${allowed[$folder]:-${allowed[tests]}} " in *" $to "*) ;; *) bad="$folder may not include $to/" ;; esac
    case "$target" in
      platform/posix/* | platform/win32/*)
        body="${target%/*}"
        case "$file" in
          "$body"/*) ;;
          tests/*win32* | tests/*Win32*) [ "$body" = platform/win32 ] || bad="only $body/ includes it" ;;
          *) bad="only $body/ includes it" ;;
        esac
        ;;
      platform/*) [ "$target" = platform/Platform.h ] || [ "$folder" = platform ] || bad="the platform interface is platform/Platform.h" ;;
      app/*) [ "$folder" = app ] || [ "$folder" = bench ] || [ "$folder" = tests ] || bad="nothing includes app/" ;;
    esac
    if [ -n "$bad" ]; then
      echo "$file:$line: #include \"$target\": $bad"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(list_sources '*.h' '*.hpp' '*.cpp' '*.inc' | sort)

if [ "$checked" -eq 0 ]; then
  echo "check-layers: no file to check under $root" >&2
  exit 1
fi
if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) cross the layering" >&2
  exit 1
fi
echo "check-layers: the includes of $checked files follow the layering"
