#!/usr/bin/env bash
# The corpora of the -l rows of compare.sh, made once in the data dir:
#   tree-real/       real sources: the system headers and Python's standard library
#   big-headers.c    1 GiB of C: the system headers, concatenated again and again
# Usage: bench/languages.sh DATA_DIR
set -euo pipefail
mkdir -p "$1"
data="$(cd "$1" && pwd)"
command -v cpio >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cpio; }
if [ ! -d "$data/tree-real" ]; then
  rm -rf "$data/tree-real.tmp"  # left by an interrupted run: copying into it would nest the copy
  mkdir -p "$data/tree-real.tmp"
  cp -R /usr/include "$data/tree-real.tmp/include"
  # Sources only: no compiled caches, no third-party packages, no static libraries.
  mkdir -p "$data/tree-real.tmp/python"
  (cd /usr/lib/python3.11 && find . -name __pycache__ -prune -o -name site-packages -prune -o -name dist-packages \
    -prune -o -name "config-*" \
    -prune -o -type f -print | cpio -pdm --quiet "$data/tree-real.tmp/python")
  mv "$data/tree-real.tmp" "$data/tree-real"
fi
if [ ! -f "$data/big-headers.c" ]; then
  python3 - "$data/big-headers.c" <<'PY'
import os, sys
size = 1 << 30
headers = []
for base, dirs, files in os.walk("/usr/include"):
    dirs.sort()
    headers += [os.path.join(base, f) for f in sorted(files) if f.endswith(".h")]
with open(sys.argv[1] + ".tmp", "wb") as out:
    written = 0
    while written < size:
        for path in headers:
            if os.path.islink(path):
                continue
            with open(path, "rb") as f:
                data = f.read(size - written)
            out.write(data)
            written += len(data)
            if written >= size:
                break
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
PY
fi
