#!/usr/bin/env python3
"""Reads GitHub Linguist's languages.yml (Debian: ruby-github-linguist), the reference list
of which languages exist, what they are called and which names and programs are theirs.

    python3 tools/linguist_reference.py keys OUT.tsv   # for tests/linecount/test_linguist.cpp
    python3 tools/linguist_reference.py missing        # the languages the table lacks, by type

`keys` writes one line per language and per fact about it, tab-separated:
    NAME  type  programming            (or markup, data, prose)
    NAME  extension  .rb               (lower case: nolvex matches extensions ignoring case)
    NAME  filename  rakefile           (lower case, as nolvex matches whole names)
    NAME  interpreter  ruby
    NAME  alias  rb                    (lower case)
When the package is not installed it writes the single line "absent<TAB>why" instead and
exits 0, so that the build never needs the package; the test then skips (or fails, when
NOLVEX_REQUIRE_LINGUIST=1, as scripts/test.sh sets it).

The file is found by $NOLVEX_LINGUIST_YML, else from the package's file list, else in the
usual gem paths.
"""
import glob
import os
import subprocess
import sys
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def locate():
    path = os.environ.get("NOLVEX_LINGUIST_YML")
    if path:
        return path if os.path.isfile(path) else None
    try:
        files = subprocess.run(["dpkg", "-L", "ruby-github-linguist"], capture_output=True, text=True,
                               check=False).stdout.splitlines()
    except OSError:
        files = []
    found = [f for f in files if f.endswith("/linguist/languages.yml")]
    found += glob.glob("/usr/lib/*/rubygems-integration/*/gems/github-linguist-*/lib/linguist/languages.yml")
    found += glob.glob("/usr/share/rubygems-integration/*/gems/github-linguist-*/lib/linguist/languages.yml")
    return next((f for f in found if os.path.isfile(f)), None)


def load():
    path = locate()
    if path is None:
        return None, "ruby-github-linguist is not installed (apt-get install ruby-github-linguist)"
    try:
        import yaml
    except ImportError:
        return None, "python3-yaml is not installed (apt-get install python3-yaml)"
    with open(path, encoding="utf-8") as f:
        return yaml.safe_load(f), path


def facts(languages):
    for name, entry in sorted(languages.items(), key=lambda item: item[0].lower()):
        yield name, "type", entry.get("type", "")
        for ext in entry.get("extensions", []):
            yield name, "extension", ext.lower()
        for file_name in entry.get("filenames", []):
            yield name, "filename", file_name.lower()
        for program in entry.get("interpreters", []):
            yield name, "interpreter", program
        for alias in entry.get("aliases", []):
            yield name, "alias", alias.lower()


def write_keys(out_path):
    languages, source = load()
    with open(out_path, "w", encoding="utf-8", newline="\n") as out:
        if languages is None:
            out.write(f"absent\t{source}\n")
            return
        # A fact listed twice for one language (".R" and ".r") is one fact here.
        seen = set()
        for fact in facts(languages):
            if fact not in seen and "\t" not in "".join(fact) and "\n" not in "".join(fact):
                seen.add(fact)
                out.write("\t".join(fact) + "\n")


def print_missing():
    languages, source = load()
    if languages is None:
        raise SystemExit(source)
    with open(os.path.join(ROOT, "linecount", "languages.toml"), "rb") as f:
        have = {entry["name"] for entry in tomllib.load(f)["language"]}
    by_type = {}
    for name, entry in languages.items():
        if name not in have:
            by_type.setdefault(entry.get("type", "?"), []).append(name)
    print(f"{source}: {len(languages)} languages, {len(have)} in the table, "
          f"{sum(map(len, by_type.values()))} of Linguist's missing")
    for kind in sorted(by_type):
        print(f"\n{kind} ({len(by_type[kind])}):")
        for name in sorted(by_type[kind], key=str.lower):
            entry = languages[name]
            where = " ".join(entry.get("extensions", []) + entry.get("filenames", []) +
                             ["#!" + p for p in entry.get("interpreters", [])])
            print(f"  {name}: {where}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "keys":
        write_keys(sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "missing":
        print_missing()
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
