#!/usr/bin/env bash
# Runs two nolvex binaries over the same argument sets in one small tree and fails when
# their standard output, standard error or exit code differ: the check that a change of
# structure changed no byte. Elapsed times are the only part masked.
# Usage: bash scripts/compare-binaries.sh OLD_NOLVEX NEW_NOLVEX
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_NOLVEX NEW_NOLVEX" >&2
  exit 2
fi
old="$(realpath "$1")"
new="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tree="$work/tree"
mkdir -p "$tree/src/sub" "$tree/src/.hidden" "$tree/build"
printf '/* a */\r\nint a;\r\n\r\n// b\r\nint b; /* c */\r\n' > "$tree/src/a.c"
printf '#!/usr/bin/env python3\n"""doc"""\n\nx = 1  # one\n' > "$tree/src/tool"
printf 'def f():\n    return "#"\n' > "$tree/src/b.py"
printf 'no line end' > "$tree/src/sub/c.txt"
printf 'int h;\n' > "$tree/src/.hidden/h.c"
printf 'int d;\n' > "$tree/src/.dot.c"
printf 'junk\n' > "$tree/build/o.o"
printf 'build/\n*.txt\n' > "$tree/.gitignore"
printf 'src/a.c\r\n\nsrc/b.py\n' > "$tree/list.txt"
printf 'src/a.c\0src/sub/c.txt\0' > "$tree/list0"
printf 'src/a.c\nsrc/missing.c\nsrc\n' > "$tree/badlist.txt"
printf 'src/b.py\n' > "$work/stdin"

# One argument set a line, in shell words.
cases=$(cat <<'EOF'

-h
--help
-?
--help-all
--help-all -s '*'
-V
--version
-V -s
--bogus
-x '*'
-help
--format=xml
--format
--exclude
--color=bad
-h --format=xml
-r=300
-r=abc '*'
-r=-1 '*.c'
-r=300 --files-from=list.txt
-r=300 -h
-s '*'
'*'
'*.c'
-r=0 '*.c'
-r 1 '*'
-r '*'
--recurse-depth=2 '*'
-ifsl -idsl '*.c'
--ignore-file-symlinks --ignore-dir-symlinks -s '*'
-s -s '*.c'
'zzz*'
--format=json 'zzz*'
--format=csv 'zzz*'
-l '*'
-l -s '*'
--languages --format=json '*'
--format=json '*'
--format=json -s -l '*'
--format json -s '*'
--format='"csv"' '*'
--format=csv '*'
--format=csv -s -l '*'
--exclude='*.py' '*'
--exclude='*.py' --exclude='sub/*' -s '*'
--exclude '*.c' --exclude-dir=sub '*'
--exclude-dir='**/sub' '*'
--no-hidden '*'
--gitignore '*'
--gitignore --exclude='*.c' -s '*'
--files-from=list.txt
--files-from=list.txt '*.py'
--files0-from=list0 -s
--files-from=- -s
--files-from=list.txt --files0-from=list0
--files-from=missing.txt
--files-from=badlist.txt
-k --files-from=badlist.txt
-k --format=json --files-from=badlist.txt
--keep-going --format=csv --files-from=badlist.txt '*.c'
--color=always -s '*'
--color=always '*.c'
--color=never '*.c'
--color=always --bogus
--color=always -h
--progress -s '*'
--progress --format=json '*'
-s -- '-odd' '*.py'
"src/*.c"
'"src/*.c"'
src
EOF
)

run() {  # binary, then the words; writes out, err, rc into $work/$4
  local binary="$1" into="$2"
  shift 2
  rm -f "$work/bin/nolvex"
  cp "$binary" "$work/bin/nolvex"
  (cd "$tree" && "$work/bin/nolvex" "$@" < "$work/stdin" > "$into.out" 2> "$into.err"; echo $? > "$into.rc") || true
  sed -i -E 's/^Elapsed time: .*/Elapsed time: */; s/"elapsed_ms":[0-9]+/"elapsed_ms":*/' "$into.out"
}

mkdir -p "$work/bin"
failures=0
count=0
while IFS= read -r line; do
  eval "args=($line)"
  run "$old" "$work/old" "${args[@]}"
  run "$new" "$work/new" "${args[@]}"
  count=$((count + 1))
  for part in out err rc; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      echo "DIFFERENT ($part): nolvex $line"
      diff "$work/old.$part" "$work/new.$part" | head -20 || true
      failures=$((failures + 1))
    fi
  done
done <<< "$cases"
echo "$count argument sets, $failures differences"
[ "$failures" -eq 0 ]
