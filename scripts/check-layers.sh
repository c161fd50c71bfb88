#!/usr/bin/env bash
# Fails when an #include "folder/..." crosses the layering of the modules:
#   app -> console -> cmdline -> util -> platform      app -> filesearch -> util
#   app -> linecount -> util                            (each arrow also reaches what is below)
# Every folder may include platform/Platform.h, the interface; platform/posix/ and
# platform/win32/ are included only from their own folder (and from the Windows-only tests
# of the Win32 body, whose file names say win32). Nothing includes app/ but app/, the
# tests and the benchmarks. Usage: bash scripts/check-layers.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

allowed() {  # the folders a file of folder $1 may include from
  case "$1" in
    app) echo "app console cmdline filesearch linecount util platform" ;;
    console) echo "console cmdline util platform" ;;
    cmdline) echo "cmdline util platform" ;;
    filesearch) echo "filesearch util platform" ;;
    linecount) echo "linecount util platform" ;;
    gitrepo) echo "gitrepo util platform" ;;
    util) echo "util platform" ;;
    platform) echo "platform" ;;
    *) echo "app console cmdline filesearch linecount gitrepo util platform tests" ;;  # tests, bench, tools
  esac
}

failures=0
while IFS= read -r file; do
  folder="${file%%/*}"
  while IFS=: read -r line target; do
    target="${target#*\"}"
    target="${target%%\"*}"
    to="${target%%/*}"
    [ "$to" != "$target" ] || continue  # a header next to the file, or a system one
    bad=""
    case " $(allowed "$folder") " in *" $to "*) ;; *) bad="$folder may not include $to/" ;; esac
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
done < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.inc' | grep -v '^build')

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) cross the layering" >&2
  exit 1
fi
echo "check-layers: every include follows the layering"
