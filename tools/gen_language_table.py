#!/usr/bin/env python3
"""Turns linecount/languages.toml into the C++ language table of `nolvex -l`.

Run by the build (CMake custom command), or by hand from the repository root:
    python3 tools/gen_language_table.py linecount/languages.toml OUT.inc OUT.txt

OUT.inc holds the table as constexpr data for linecount/Nolvex.Languages.cpp; OUT.txt is
the same table in a plain canonical form that a test compares with the compiled table,
so a generator fault cannot hide. Every rule of linecount/languages.md is checked here:
a malformed entry stops the build with a message naming the language and the field.
"""
import sys
import tomllib

MAX_MARKER = 32  # the classifier's look-ahead (40 bytes, Nolvex.LanguageRules.h) holds it
RAW_KINDS = {"": "rkNone", "cpp": "rkCpp", "hash": "rkHash"}
LIST_FIELDS = ["extensions", "filenames", "interpreters", "aliases", "line_comments",
               "line_start_comments", "column1_comments"]
PAIR_FIELDS = ["block_comments", "column1_block_comments"]
FLAG_FIELDS = ["nested_comments", "line_comment_continues", "comment_at_word_start",
               "case_insensitive"]
STRING_FIELDS = {"open", "close", "escape", "multiline", "raw", "docstring"}
KNOWN = {"name", "strings"} | set(LIST_FIELDS) | set(PAIR_FIELDS) | set(FLAG_FIELDS)


def fail(language, message):
    raise SystemExit(f"languages.toml: {language}: {message}")


def check_marker(language, field, text):
    if not isinstance(text, str) or not text:
        fail(language, f"{field}: a marker is a non-empty string")
    if len(text) > MAX_MARKER:
        fail(language, f"{field}: {text!r} is longer than {MAX_MARKER} bytes")
    if not all(0x21 <= ord(c) <= 0x7E for c in text):
        fail(language, f"{field}: {text!r} must be printable ASCII without spaces")


def load(path):
    with open(path, "rb") as f:
        data = tomllib.load(f)
    if set(data) != {"language"}:
        raise SystemExit("languages.toml: only [[language]] tables belong at the top level")
    languages = []
    for entry in data["language"]:
        name = entry.get("name")
        if not isinstance(name, str) or not name or name != name.strip() or name in ("Other", "Binary"):
            fail(name, "name must be a non-empty trimmed string other than \"Other\" and \"Binary\"")
        for key in entry:
            if key not in KNOWN:
                fail(name, f"unknown field {key!r}")
        lang = {"name": name}
        for field in LIST_FIELDS:
            values = entry.get(field, [])
            if not isinstance(values, list) or not all(isinstance(v, str) and v for v in values):
                fail(name, f"{field} must be a list of non-empty strings")
            if field in ("extensions", "interpreters", "aliases"):
                for v in values:
                    # An alias may be words ("vim script") or hold a slash ("ur/web"): a name is
                    # compared whole, never split or taken as a path. Extensions and interpreters
                    # are parts of a path, so neither may.
                    alias = field == "aliases"
                    spaced = alias and v == v.strip() and "  " not in v
                    if v != v.lower() or v.startswith(".") or ("/" in v and not alias) or (" " in v and not spaced):
                        fail(name, f"{field}: {v!r} must be lower case, without a leading dot, slash or space")
            if field == "filenames":
                for v in values:
                    if "/" in v or "\\" in v:
                        fail(name, f"filenames: {v!r} is a whole name, without a directory")
            if field.endswith("comments"):
                for v in values:
                    check_marker(name, field, v)
            lang[field] = values
        for field in PAIR_FIELDS:
            pairs = entry.get(field, [])
            if not isinstance(pairs, list) or not all(isinstance(p, list) and len(p) == 2 for p in pairs):
                fail(name, f"{field} must be a list of [open, close] pairs")
            for open_, close in pairs:
                check_marker(name, field, open_)
                check_marker(name, field, close)
            lang[field] = [tuple(p) for p in pairs]
        for field in FLAG_FIELDS:
            value = entry.get(field, False)
            if not isinstance(value, bool):
                fail(name, f"{field} must be true or false")
            lang[field] = value
        strings = []
        for form in entry.get("strings", []):
            if not isinstance(form, dict) or not set(form) <= STRING_FIELDS or "open" not in form:
                fail(name, f"strings: each form is {{ open = ..., ... }} with fields {sorted(STRING_FIELDS)}")
            open_ = form["open"]
            close = form.get("close", open_)
            escape = form.get("escape", "")
            raw = form.get("raw", "")
            check_marker(name, "strings.open", open_)
            check_marker(name, "strings.close", close)
            if raw not in RAW_KINDS:
                fail(name, f"strings.raw must be one of {sorted(RAW_KINDS)}")
            if raw == "hash" and (open_ != "r" or close != '"'):
                fail(name, 'strings: raw = "hash" is written open = "r", close = \'"\'')
            if raw == "cpp" and (open_ != 'R"' or close != '"'):
                fail(name, 'strings: raw = "cpp" is written open = \'R"\', close = \'"\'')
            if raw and escape:
                fail(name, "strings: a raw form has no escape")
            if escape and (len(escape) != 1 or not 0x21 <= ord(escape) <= 0x7E):
                fail(name, "strings.escape is one printable ASCII character, or absent")
            multiline = form.get("multiline", False)
            docstring = form.get("docstring", False)
            if not isinstance(multiline, bool) or not isinstance(docstring, bool):
                fail(name, "strings: multiline and docstring are true or false")
            strings.append({"open": open_, "close": close, "escape": escape, "multiline": multiline,
                            "raw": raw, "docstring": docstring})
        lang["strings"] = strings
        languages.append(lang)

    names = [lang["name"] for lang in languages]
    if names != sorted(names, key=lambda n: (n.lower(), n)):
        raise SystemExit("languages.toml: keep the languages sorted by name (case-insensitive)")
    if len({n.lower() for n in names}) != len(names):
        raise SystemExit("languages.toml: two languages share a name")
    # A name wins over an alias wherever a language is named, so an alias equal to another
    # language's name could never be reached.
    lower_names = {n.lower(): n for n in names}
    for lang in languages:
        for v in lang["aliases"]:
            if lower_names.get(v, lang["name"]) != lang["name"]:
                raise SystemExit(f"languages.toml: {lang['name']}: alias {v!r} is the name of {lower_names[v]}")
    for field in ("extensions", "filenames", "interpreters", "aliases"):
        owner = {}
        for lang in languages:
            for v in lang[field]:
                key = v.lower()
                if key in owner:
                    raise SystemExit(f"languages.toml: {field} {v!r} belongs to both {owner[key]} and "
                                     f"{lang['name']}; keep one documented default")
                owner[key] = lang["name"]
    return languages


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) <= 0x7E:
            out.append(ch)
        else:
            out.append("\\x%02x\"\"" % ord(ch))
    return '"' + "".join(out) + '"'


def canon(text):
    """The canonical form the test writes too: printable ASCII as is, others as \\xHH."""
    out = []
    for b in text.encode("utf-8"):
        out.append(chr(b) if 0x21 <= b <= 0x7E and b != 0x5C else "\\x%02x" % b)
    return "".join(out)


def write_inc(languages, path):
    lines = ["// Generated by tools/gen_language_table.py from linecount/languages.toml; do not edit.",
             f"// {len(languages)} languages. Included by linecount/Nolvex.Languages.cpp only.", ""]
    defs = []
    for i, lang in enumerate(languages):
        refs = {}
        for field in LIST_FIELDS:
            values = lang[field]
            if values:
                ident = f"L{i}_{field}"
                lines.append(f"constexpr std::string_view {ident}[] = {{{', '.join(cpp_string(v) for v in values)}}};")
                refs[field] = ident
            else:
                refs[field] = "{}"
        for field in PAIR_FIELDS:
            if lang[field]:
                ident = f"L{i}_{field}"
                items = ", ".join(f"{{{cpp_string(o)}, {cpp_string(c)}}}" for o, c in lang[field])
                lines.append(f"constexpr TCommentPair {ident}[] = {{{items}}};")
                refs[field] = ident
            else:
                refs[field] = "{}"
        if lang["strings"]:
            ident = f"L{i}_strings"
            items = []
            for s in lang["strings"]:
                escape = "'\\\\'" if s["escape"] == "\\" else (f"'{s['escape']}'" if s["escape"] else "'\\0'")
                if s["escape"] == "'":
                    escape = "'\\''"
                items.append(f"{{{cpp_string(s['open'])}, {cpp_string(s['close'])}, {escape}, "
                             f"{str(s['multiline']).lower()}, TRawKind::{RAW_KINDS[s['raw']]}, "
                             f"{str(s['docstring']).lower()}}}")
            lines.append(f"constexpr TStringForm {ident}[] = {{{', '.join(items)}}};")
            refs["strings"] = ident
        else:
            refs["strings"] = "{}"
        flags = ", ".join(str(lang[f]).lower() for f in FLAG_FIELDS)
        defs.append(f"  {{{cpp_string(lang['name'])}, " + ", ".join(refs[f] for f in LIST_FIELDS) + ", " +
                    ", ".join(refs[f] for f in PAIR_FIELDS) + f", {refs['strings']}, {flags}}},")
    lines.append("")
    lines.append(f"constexpr TLanguageDef GeneratedLanguages[{len(languages)}] = {{")
    lines.extend(defs)
    lines.append("};")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_canonical(languages, path):
    out = []
    for lang in languages:
        out.append("language " + canon(lang["name"]))
        for field in LIST_FIELDS:
            out.append(" ".join([field] + [canon(v) for v in lang[field]]))
        for field in PAIR_FIELDS:
            out.append(" ".join([field] + [canon(o) + " " + canon(c) for o, c in lang[field]]))
        for field in FLAG_FIELDS:
            out.append(f"{field} {int(lang[field])}")
        for s in lang["strings"]:
            out.append(f"string {canon(s['open'])} {canon(s['close'])} escape {canon(s['escape']) or '-'} "
                       f"multiline {int(s['multiline'])} raw {s['raw'] or '-'} docstring {int(s['docstring'])}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    languages = load(sys.argv[1])
    write_inc(languages, sys.argv[2])
    write_canonical(languages, sys.argv[3])


if __name__ == "__main__":
    main()
