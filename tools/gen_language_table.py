#!/usr/bin/env python3
"""Turns linecount/languages.toml into the C++ language table of `nolvex -l`.

Run by the build (CMake custom command), or by hand from the repository root:
    python3 tools/gen_language_table.py linecount/languages.toml OUT.inc OUT.txt \
        [linecount/content_rules.toml RULES.inc]

OUT.inc holds the table as constexpr data for linecount/Nolvex.Languages.cpp; OUT.txt is
the same table in a plain canonical form that a test compares with the compiled table,
so a generator fault cannot hide. RULES.inc holds the compiled content rules
(tools/content_rules.py). Every rule of linecount/languages.md is checked here:
a malformed entry stops the build with a message naming the language and the field.
"""
import os
import sys
import tomllib
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_rules  # noqa: E402

MAX_MARKER = 32  # the classifier's look-ahead (40 bytes, Nolvex.LanguageRules.h) holds it
RAW_KINDS = {"": "rkNone", "cpp": "rkCpp", "hash": "rkHash", "lua": "rkLua", "swift": "rkSwift",
             "quotes": "rkQuotes"}
INDENTS = {"": "hiNone", "tabs": "hiTabs", "blanks": "hiBlanks"}
LIST_FIELDS = ["extensions", "filenames", "interpreters", "aliases", "line_comments",
               "line_start_comments", "column1_comments"]
PAIR_FIELDS = ["block_comments", "column1_block_comments"]
# Pairs that nest whatever nested_comments says (D's /+ +/ beside its /* */); the table
# holds them after the block_comments, each pair with its own nesting.
NESTED_PAIRS = "nested_block_comments"
FLAG_FIELDS = ["nested_comments", "line_comment_continues", "comment_at_word_start",
               "case_insensitive"]
STRING_FIELDS = {"open", "close", "escape", "multiline", "raw", "docstring", "char", "interpolation"}
HEREDOC_FIELDS = {"open", "space", "indent"}
# Fields that came after the first schema; written after the flags, in this order.
MARKER_LIST_FIELDS = ["end_markers", "long_bracket_comments", "indicator_comments", "indented_comments",
                      "indented_comment_markup"]
LATE_FLAG_FIELDS = ["recipe_lines"]
# Parts in other languages (languages.md, "Languages inside languages").
EMBEDDED_FIELDS = {"open", "close", "language", "tag", "frontmatter", "lines", "prefix", "indent", "hidden_by",
                   "types"}
PART_KINDS = ("tag", "frontmatter", "lines", "prefix")
HIDERS = ("strings", "block_comments")
# Path rules: the last components of a path ("dir/*.json"), matched ignoring case, "*" any run.
PATHS = "paths"
KNOWN = ({PATHS} | {"name", "strings", "code_escape", "heredocs", NESTED_PAIRS, "indicator_column", "directive_suffix",
          "embedded", "markup", "fences", "prose", "code_chars", "starts_in_comment"} | set(LIST_FIELDS) | set(PAIR_FIELDS) | set(FLAG_FIELDS) |
         set(MARKER_LIST_FIELDS) | set(LATE_FLAG_FIELDS))


def fail(language, message):
    raise SystemExit(f"languages.toml: {language}: {message}")


def printable(c):
    """Printable ASCII but the space, or a character past ASCII that is neither a space, a
    control, a format character nor unassigned (APL's U+235D)."""
    if ord(c) < 0x80:
        return 0x21 <= ord(c) <= 0x7E
    return unicodedata.category(c)[0] not in "ZC"


def check_marker(language, field, text, space=False):
    if not isinstance(text, str) or not text:
        fail(language, f"{field}: a marker is a non-empty string")
    if len(text.encode("utf-8")) > MAX_MARKER:
        fail(language, f"{field}: {text!r} is longer than {MAX_MARKER} bytes (UTF-8)")
    # A comment marker may hold a space after its first byte ("@ " that begins a section):
    # the scan stops at a marker's first byte, and white space is no stop.
    if not all(printable(c) or (space and c == " " and i > 0) for i, c in enumerate(text)):
        fail(language, f"{field}: {text!r} must be printable characters without spaces"
                       + (" (a space may follow the first)" if space else ""))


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
                    check_marker(name, field, v, space=True)
            lang[field] = values
        for field in PAIR_FIELDS + [NESTED_PAIRS]:
            pairs = entry.get(field, [])
            if not isinstance(pairs, list) or not all(isinstance(p, list) and len(p) == 2 for p in pairs):
                fail(name, f"{field} must be a list of [open, close] pairs")
            for open_, close in pairs:
                check_marker(name, field, open_, space=True)
                check_marker(name, field, close, space=True)
            lang[field] = [tuple(p) for p in pairs]
        for field in FLAG_FIELDS:
            value = entry.get(field, False)
            if not isinstance(value, bool):
                fail(name, f"{field} must be true or false")
            lang[field] = value
        lang["block_comments"] = ([(o, c, lang["nested_comments"]) for o, c in lang["block_comments"]] +
                                  [(o, c, True) for o, c in lang.pop(NESTED_PAIRS)])
        lang["column1_block_comments"] = [(o, c, False) for o, c in lang["column1_block_comments"]]
        nesting = {}
        for o, c, n in lang["block_comments"]:
            if nesting.setdefault(o, n) != n:
                fail(name, f"block comments that open with {o!r} are one comment: they nest alike")
        for field in LATE_FLAG_FIELDS:
            value = entry.get(field, False)
            if not isinstance(value, bool):
                fail(name, f"{field} must be true or false")
            lang[field] = value
        for field in MARKER_LIST_FIELDS:
            values = entry.get(field, [])
            if not isinstance(values, list):
                fail(name, f"{field} must be a list of markers")
            for v in values:
                check_marker(name, field, v)
                if field == "long_bracket_comments" and "[" in v:
                    fail(name, f"{field}: {v!r}: the long bracket follows the marker")
            lang[field] = values
        column = entry.get("indicator_column", 0)
        if not isinstance(column, int) or isinstance(column, bool) or not 0 <= column <= MAX_MARKER:
            fail(name, f"indicator_column is a column from 1 to {MAX_MARKER}, or absent")
        if bool(column) != bool(lang["indicator_comments"]):
            fail(name, "indicator_column and indicator_comments come together")
        lang["indicator_column"] = column
        suffix = entry.get("directive_suffix", "")
        if suffix:
            check_marker(name, "directive_suffix", suffix)
        if (suffix or lang["indented_comment_markup"]) and not lang["indented_comments"]:
            fail(name, "directive_suffix and indented_comment_markup belong to indented_comments")
        lang["directive_suffix"] = suffix
        paths = entry.get(PATHS, [])
        if not isinstance(paths, list) or not all(isinstance(v, str) and v for v in paths):
            fail(name, f"{PATHS} must be a list of non-empty strings")
        for v in paths:
            parts = v.split("/")
            if len(parts) < 2 or not all(parts) or "\\" in v or any(c in v for c in "?[]"):
                fail(name, f"{PATHS}: {v!r} is two or more components joined by '/', with '*' the only wildcard")
        lang[PATHS] = paths
        code_escape = entry.get("code_escape", "")
        if code_escape and (not isinstance(code_escape, str) or len(code_escape) != 1 or
                            not 0x21 <= ord(code_escape) <= 0x7E):
            fail(name, "code_escape is one printable ASCII character, or absent")
        lang["code_escape"] = code_escape
        code_chars = entry.get("code_chars", "")
        if not isinstance(code_chars, str) or not all(0x21 <= ord(c) <= 0x7E for c in code_chars) or \
                len(set(code_chars)) != len(code_chars):
            fail(name, "code_chars is a string of distinct printable ASCII characters, or absent")
        lang["code_chars"] = code_chars
        starts = entry.get("starts_in_comment", False)
        if not isinstance(starts, bool):
            fail(name, "starts_in_comment must be true or false")
        if starts and not lang["block_comments"]:
            fail(name, "starts_in_comment needs a block_comments pair to start in")
        lang["starts_in_comment"] = starts
        heredocs = []
        for form in entry.get("heredocs", []):
            if not isinstance(form, dict) or not set(form) <= HEREDOC_FIELDS or "open" not in form:
                fail(name, f"heredocs: each form is {{ open = ..., ... }} with fields {sorted(HEREDOC_FIELDS)}")
            check_marker(name, "heredocs.open", form["open"])
            if not form["open"].startswith("<"):
                fail(name, "heredocs.open starts with '<'")
            space = form.get("space", False)
            indent = form.get("indent", "")
            if not isinstance(space, bool):
                fail(name, "heredocs.space is true or false")
            if indent not in INDENTS:
                fail(name, f"heredocs.indent must be one of {sorted(INDENTS)}")
            heredocs.append({"open": form["open"], "space": space, "indent": indent})
        lang["heredocs"] = heredocs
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
            if raw == "swift" and (open_ != "#" or close != '"'):
                fail(name, 'strings: raw = "swift" is written open = "#", close = \'"\'')
            if raw == "quotes" and (open_ != '"""' or close != '"""'):
                fail(name, 'strings: raw = "quotes" is written open = \'"""\', close = \'"""\'')
            if raw == "lua" and (open_ != "[" or close != "]"):
                fail(name, 'strings: raw = "lua" is written open = "[", close = "]"')
            if raw and escape:
                fail(name, "strings: a raw form has no escape")
            if escape and (len(escape) != 1 or not 0x21 <= ord(escape) <= 0x7E):
                fail(name, "strings.escape is one printable ASCII character, or absent")
            multiline = form.get("multiline", False)
            docstring = form.get("docstring", False)
            char = form.get("char", False)
            if not all(isinstance(v, bool) for v in (multiline, docstring, char)):
                fail(name, "strings: multiline, docstring and char are true or false")
            if char and (raw or multiline or docstring or len(open_.encode("utf-8")) != 1 or close != open_):
                fail(name, "strings: a char form is one ASCII quote, one-line, neither raw nor a docstring")
            interpolation = form.get("interpolation", "")
            if interpolation:
                check_marker(name, "strings.interpolation", interpolation)
                if not interpolation.endswith("{") or raw or docstring or close.startswith(interpolation[0]):
                    fail(name, "strings.interpolation ends in '{', starts unlike the close, and belongs to "
                               "a plain string form")
            strings.append({"open": open_, "close": close, "escape": escape, "multiline": multiline,
                            "raw": raw, "docstring": docstring, "char": char, "interpolation": interpolation})
        lang["strings"] = strings
        load_embedded(name, entry, lang)
        # Code characters are told apart at the classifier's stops; these forms take code
        # bytes at stops of their own.
        if lang["code_chars"] and (code_escape or heredocs or lang["recipe_lines"] or
                                   any(s["docstring"] for s in strings)):
            fail(name, "code_chars does not go with code_escape, heredocs, recipe_lines or docstrings")
        languages.append(lang)

    names = [lang["name"] for lang in languages]
    check_embedded_names(languages, set(names))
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


def load_embedded(name, entry, lang):
    parts = []
    for part in entry.get("embedded", []):
        if not isinstance(part, dict) or not set(part) <= EMBEDDED_FIELDS:
            fail(name, f"embedded: each part is {{ open = ..., close = ..., ... }} with fields {sorted(EMBEDDED_FIELDS)}")
        kinds = [part.get(k, False) for k in PART_KINDS]
        if not all(isinstance(k, bool) for k in kinds) or sum(kinds) > 1:
            fail(name, f"embedded: {', '.join(PART_KINDS)} are true or false, at most one of them")
        tag, frontmatter, lines, prefix = kinds
        if prefix == ("close" in part):
            fail(name, "embedded: every part but a prefix has a close")
        indent = part.get("indent", 0)
        if not isinstance(indent, int) or isinstance(indent, bool) or not 0 <= indent <= 16 or (indent and not prefix):
            fail(name, "embedded.indent is a count of spaces from 1 to 16, for a prefix part")
        if bool(indent) == ("open" in part):
            fail(name, "embedded: a part has an open, or (a prefix) an indent, not both")
        if indent:
            part = dict(part, open=" " * indent)
        else:
            check_marker(name, "embedded.open", part["open"])
        if not prefix:
            check_marker(name, "embedded.close", part["close"])
        language = part.get("language", "")
        if not isinstance(language, str) or (not language and not tag):
            fail(name, "embedded.language names a language; only a tag may leave it out")
        hidden = part.get("hidden_by", [])
        if not isinstance(hidden, list) or not set(hidden) <= set(HIDERS) or (hidden and any(kinds)):
            fail(name, f"embedded.hidden_by is a list of {list(HIDERS)}, for a part of none of the kinds {PART_KINDS}")
        types = part.get("types", [])
        if not isinstance(types, list) or not all(isinstance(t, list) and len(t) == 2 and all(
                isinstance(v, str) and v for v in t) and t[0] == t[0].lower() for t in types) or (types and not tag):
            fail(name, "embedded.types is a list of [lower-case type, language] pairs, for a tag")
        if tag and not part["open"].startswith("<"):
            fail(name, "embedded: a tag opens with '<'")
        parts.append({"open": part["open"], "close": part.get("close", ""), "language": language, "tag": tag,
                      "frontmatter": frontmatter, "lines": lines, "prefix": prefix, "indent": indent,
                      "strings": "strings" in hidden,
                      "block_comments": "block_comments" in hidden, "types": [tuple(t) for t in types]})
    lang["embedded"] = parts
    markup = entry.get("markup", "")
    if not isinstance(markup, str) or markup == name:
        fail(name, "markup names another language")
    lang["markup"] = markup
    fences = entry.get("fences", [])
    if not isinstance(fences, list):
        fail(name, "fences must be a list of markers")
    for fence in fences:
        check_marker(name, "fences", fence)
        if len(fence) < 2 or len(set(fence)) != 1 or fence[0].isalnum():
            fail(name, f"fences: {fence!r} is a run of one punctuation character, at least two")
    lang["fences"] = fences
    prose = entry.get("prose", False)
    if not isinstance(prose, bool) or (prose and not parts):
        fail(name, "prose is true or false; a prose text has parts")
    lang["prose"] = prose


def check_embedded_names(languages, names):
    by_name = {lang["name"]: lang for lang in languages}
    for lang in languages:
        for part in lang["embedded"]:
            for target in [part["language"]] + [t[1] for t in part["types"]]:
                if target and target not in names:
                    fail(lang["name"], f"embedded: {target!r} is no language of the table")
        markup = lang["markup"]
        if markup and (markup not in names or by_name[markup]["markup"]):
            fail(lang["name"], f"markup: {markup!r} is no language of the table, or has a markup of its own")


def cpp_string(text):
    """A C++ literal of text's UTF-8 bytes: the classifier compares markers byte by byte."""
    out = []
    for b in text.encode("utf-8"):
        ch = chr(b)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= b <= 0x7E:
            out.append(ch)
        else:
            out.append("\\x%02x\"\"" % b)
    return '"' + "".join(out) + '"'


def cpp_char(ch):
    if not ch:
        return "'\\0'"
    return "'\\" + ch + "'" if ch in "'\\" else f"'{ch}'"


def canon(text):
    """The canonical form the test writes too: printable ASCII as is, others as \\xHH."""
    out = []
    for b in text.encode("utf-8"):
        out.append(chr(b) if 0x21 <= b <= 0x7E and b != 0x5C else "\\x%02x" % b)
    return "".join(out)


def cpp_array(lines, ident, ctype, items):
    """Appends `constexpr ctype ident[] = {items};` and returns ident; "{}" for no items."""
    if not items:
        return "{}"
    lines.append(f"constexpr {ctype} {ident}[] = {{{', '.join(items)}}};")
    return ident


def cpp_string_form(s):
    return (f"{{{cpp_string(s['open'])}, {cpp_string(s['close'])}, {cpp_char(s['escape'])}, "
            f"{str(s['multiline']).lower()}, TRawKind::{RAW_KINDS[s['raw']]}, "
            f"{str(s['docstring']).lower()}, {str(s['char']).lower()}, {cpp_string(s['interpolation'])}}}")


def write_inc(languages, path):
    lines = ["// Generated by tools/gen_language_table.py from linecount/languages.toml; do not edit.",
             f"// {len(languages)} languages. Included by linecount/Nolvex.Languages.cpp only.", ""]
    defs = []
    for i, lang in enumerate(languages):
        refs = {}
        for field in LIST_FIELDS + MARKER_LIST_FIELDS:
            refs[field] = cpp_array(lines, f"L{i}_{field}", "std::string_view", [cpp_string(v) for v in lang[field]])
        for field in PAIR_FIELDS:
            refs[field] = cpp_array(lines, f"L{i}_{field}", "TCommentPair",
                                    [f"{{{cpp_string(o)}, {cpp_string(c)}, {str(n).lower()}}}" for o, c, n in lang[field]])
        refs["strings"] = cpp_array(lines, f"L{i}_strings", "TStringForm", [cpp_string_form(s) for s in lang["strings"]])
        refs["heredocs"] = cpp_array(
            lines, f"L{i}_heredocs", "THeredocForm",
            [f"{{{cpp_string(h['open'])}, {str(h['space']).lower()}, THeredocIndent::{INDENTS[h['indent']]}}}"
             for h in lang["heredocs"]])
        types = []
        for j, part in enumerate(lang["embedded"]):
            types.append(cpp_array(lines, f"L{i}_types{j}", "TAttributeType",
                                   [f"{{{cpp_string(v)}, {cpp_string(t)}}}" for v, t in part["types"]]))
        refs["embedded"] = cpp_array(
            lines, f"L{i}_embedded", "TEmbeddedPart",
            [f"{{{cpp_string(p['open'])}, {cpp_string(p['close'])}, {cpp_string(p['language'])}, "
             f"{str(p['tag']).lower()}, {str(p['frontmatter']).lower()}, {str(p['lines']).lower()}, "
             f"{str(p['prefix']).lower()}, {str(p['strings']).lower()}, "
             f"{str(p['block_comments']).lower()}, {types[j]}, {p['indent']}}}" for j, p in enumerate(lang["embedded"])])
        refs["fences"] = cpp_array(lines, f"L{i}_fences", "std::string_view", [cpp_string(v) for v in lang["fences"]])
        flags = ", ".join(str(lang[f]).lower() for f in FLAG_FIELDS)
        late = ", ".join([cpp_char(lang["code_escape"])] + [str(lang[f]).lower() for f in LATE_FLAG_FIELDS] +
                         [refs[f] for f in MARKER_LIST_FIELDS] +
                         [refs["heredocs"], str(lang["indicator_column"]), cpp_string(lang["directive_suffix"]),
                          refs["embedded"], cpp_string(lang["markup"]), refs["fences"], str(lang["prose"]).lower()] +
                         [cpp_array(lines, f"L{i}_paths", "std::string_view", [cpp_string(v) for v in lang[PATHS]])] +
                         [cpp_string(lang["code_chars"]), str(lang["starts_in_comment"]).lower()])
        defs.append(f"  {{{cpp_string(lang['name'])}, " + ", ".join(refs[f] for f in LIST_FIELDS) + ", " +
                    ", ".join(refs[f] for f in PAIR_FIELDS) + f", {refs['strings']}, {flags}, {late}}},")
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
            out.append(" ".join([field] + [f"{canon(o)} {canon(c)} {int(n)}" for o, c, n in lang[field]]))
        for field in FLAG_FIELDS:
            out.append(f"{field} {int(lang[field])}")
        out.append(f"code_escape {canon(lang['code_escape']) or '-'}")
        for field in LATE_FLAG_FIELDS:
            out.append(f"{field} {int(lang[field])}")
        for field in MARKER_LIST_FIELDS:
            out.append(" ".join([field] + [canon(v) for v in lang[field]]))
        out.append(f"indicator_column {lang['indicator_column']}")
        out.append(f"directive_suffix {canon(lang['directive_suffix']) or '-'}")
        out.append(" ".join([PATHS] + [canon(v) for v in lang[PATHS]]))
        out.append(f"code_chars {canon(lang['code_chars']) or '-'}")
        out.append(f"starts_in_comment {int(lang['starts_in_comment'])}")
        for h in lang["heredocs"]:
            out.append(f"heredoc {canon(h['open'])} space {int(h['space'])} indent {h['indent'] or '-'}")
        for s in lang["strings"]:
            out.append(f"string {canon(s['open'])} {canon(s['close'])} escape {canon(s['escape']) or '-'} "
                       f"multiline {int(s['multiline'])} raw {s['raw'] or '-'} docstring {int(s['docstring'])} "
                       f"char {int(s['char'])} interpolation {canon(s['interpolation']) or '-'}")
        for p in lang["embedded"]:
            out.append(f"embedded {canon(p['open'])} {canon(p['close']) or '-'} language {canon(p['language']) or '-'} "
                       f"tag {int(p['tag'])} frontmatter {int(p['frontmatter'])} lines {int(p['lines'])} "
                       f"prefix {int(p['prefix'])} hidden_by_strings "
                       f"{int(p['strings'])} hidden_by_block_comments {int(p['block_comments'])}" +
                       "".join(f" type {canon(v)} {canon(t)}" for v, t in p["types"]) + f" indent {p['indent']}")
        out.append(f"markup {canon(lang['markup']) or '-'}")
        out.append(" ".join(["fences"] + [canon(v) for v in lang["fences"]]))
        out.append(f"prose {int(lang['prose'])}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) not in (4, 6):
        raise SystemExit(__doc__)
    languages = load(sys.argv[1])
    if len(sys.argv) == 6:
        # "-": no rules (a build for benchmarks that times detection by content).
        rules = [] if sys.argv[4] == "-" else content_rules.load(sys.argv[4], languages)
        content_rules.write_inc(rules, languages, sys.argv[5])
    write_inc(languages, sys.argv[2])
    write_canonical(languages, sys.argv[3])


if __name__ == "__main__":
    main()
