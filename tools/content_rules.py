"""Turns linecount/content_rules.toml into the matcher tables of detection by content.

Imported by tools/gen_language_table.py, which knows the languages; run alone with
--self-test it checks its own rejections and matches (ctest runs that).

Each pattern is parsed by Python's own regular-expression parser, checked against the
allowed subset, and compiled to a DFA over byte classes (subset construction, with ^ $ \\b
\\B resolved from the previous byte and the next one), so that the runtime reads each byte
of a candidate line once and never backtracks. The generator also picks the literal every
match holds and the two bytes of it that the runtime's prefilter looks for.
"""
import os
import re
import sys
import tomllib

try:
    from re import _constants as C
    from re import _parser as P
except ImportError:  # before Python 3.11
    import sre_constants as C
    import sre_parse as P

HEAD_SIZE = 16384
MAX_DFA_STATES = 4000
MAX_NFA_NODES = 20000
ROW_FIELDS = {"extensions", "filenames", "language", "any", "all", "none"}
SPACE = frozenset(b" \t\v\f")
DIGIT = frozenset(range(0x30, 0x3A))
WORD = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_")
ALL = frozenset(range(256))
LINE_ENDS = frozenset(b"\r\n")
BIGRAMS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "content_rules_bigrams.txt")

class RuleError(Exception):
    pass


def fold_set(chars):
    out = set(chars)
    for c in chars:
        if 0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A:
            out.add(c ^ 0x20)
    return frozenset(out)


def category_set(cat):
    table = {C.CATEGORY_SPACE: SPACE, C.CATEGORY_NOT_SPACE: ALL - SPACE, C.CATEGORY_DIGIT: DIGIT,
             C.CATEGORY_NOT_DIGIT: ALL - DIGIT, C.CATEGORY_WORD: WORD, C.CATEGORY_NOT_WORD: ALL - WORD}
    if cat not in table:
        raise RuleError(f"unsupported class {cat}")
    return table[cat]


def literal_bytes(code):
    if code < 0x80:
        return bytes([code])
    return chr(code).encode("utf-8")


def class_set(items, fold):
    chars = set()
    negate = False
    for op, av in items:
        if op is C.NEGATE:
            negate = True
        elif op is C.LITERAL:
            if av >= 0x80:
                raise RuleError("a class holds ASCII characters only")
            chars.add(av)
        elif op is C.RANGE:
            lo, hi = av
            if hi >= 0x80:
                raise RuleError("a class holds ASCII characters only")
            chars.update(range(lo, hi + 1))
        elif op is C.CATEGORY:
            chars.update(category_set(av))
        else:
            raise RuleError(f"unsupported class item {op}")
    result = fold_set(chars) if fold else frozenset(chars)
    return (ALL - result) if negate else result


# The NFA: nodes are ("set", bytes, next), ("eps", [nexts]), ("assert", kind, next), ("accept",).
class Nfa:
    def __init__(self):
        self.nodes = []

    def add(self, node):
        if len(self.nodes) >= MAX_NFA_NODES:
            raise RuleError("the pattern is too large")
        self.nodes.append(node)
        return len(self.nodes) - 1

    def patch(self, index, node):
        self.nodes[index] = node


def build(nfa, items, fold, nxt):
    """Nodes matching the sequence items, then going to nxt; returns the entry node."""
    for op, av in reversed(list(items)):
        nxt = build_one(nfa, op, av, fold, nxt)
    return nxt


def build_one(nfa, op, av, fold, nxt):
    if op is C.LITERAL:
        data = literal_bytes(av)
        for i, b in enumerate(reversed(data)):
            chars = fold_set({b}) if fold and len(data) == 1 else frozenset({b})
            nxt = nfa.add(("set", chars, nxt))
        return nxt
    if op is C.NOT_LITERAL:
        if av >= 0x80:
            raise RuleError("a class holds ASCII characters only")
        chars = fold_set({av}) if fold else frozenset({av})
        return nfa.add(("set", ALL - chars - LINE_ENDS, nxt))
    if op is C.ANY:
        return nfa.add(("set", ALL - LINE_ENDS, nxt))
    if op is C.IN:
        return nfa.add(("set", class_set(av, fold) - LINE_ENDS, nxt))
    if op is C.AT:
        kinds = {C.AT_BEGINNING: "^", C.AT_END: "$", C.AT_BOUNDARY: "b", C.AT_NON_BOUNDARY: "B"}
        if av not in kinds:
            raise RuleError(f"unsupported anchor {av}")
        return nfa.add(("assert", kinds[av], nxt))
    if op is C.SUBPATTERN:
        group, add_flags, del_flags, sub = av
        if add_flags or del_flags:
            raise RuleError("flags are allowed only as (?i) at the very start")
        return build(nfa, sub, fold, nxt)
    if op is C.BRANCH:
        _, alternatives = av
        return nfa.add(("eps", [build(nfa, alt, fold, nxt) for alt in alternatives]))
    if op is C.MAX_REPEAT:
        lo, hi, sub = av
        if hi is C.MAXREPEAT:
            # sub{lo,}: lo copies, then a loop.
            loop = nfa.add(("eps", []))
            body = build(nfa, sub, fold, loop)
            nfa.patch(loop, ("eps", [body, nxt]))
            nxt = loop
        else:
            for _ in range(hi - lo):
                nxt = nfa.add(("eps", [build(nfa, sub, fold, nxt), nxt]))
        for _ in range(lo):
            nxt = build(nfa, sub, fold, nxt)
        return nxt
    names = {C.MIN_REPEAT: "a lazy repeat", C.GROUPREF: "a back-reference", C.ASSERT: "a look-around",
             C.ASSERT_NOT: "a look-around", C.GROUPREF_EXISTS: "a conditional"}
    raise RuleError(f"{names.get(op, op)} is not allowed")


def starts_anchored(items):
    """Whether every match of the sequence starts with ^."""
    for op, av in items:
        if op is C.AT:
            return av == C.AT_BEGINNING
        if op is C.SUBPATTERN:
            return starts_anchored(av[3])
        if op is C.BRANCH:
            return all(starts_anchored(alt) for alt in av[1])
        return False
    return False


MAX_ALTERNATIVES = 16


def pure_literal(items):
    """The bytes of a sequence of literal characters only, else None."""
    if not all(op is C.LITERAL for op, _ in items):
        return None
    return b"".join(literal_bytes(av) for _, av in items)


def literal_choices(op, av, fold):
    """The strings one item matches when it is a literal, a small class or an alternation of
    literals, else None."""
    if op is C.LITERAL:
        return [literal_bytes(av)]
    if op is C.IN:
        chars = class_set(av, False)
        if len(chars) <= MAX_ALTERNATIVES and all(c < 0x80 for c in chars):
            if fold:
                chars = {c | 0x20 if 0x41 <= c <= 0x5A else c for c in chars}
            return [bytes([c]) for c in sorted(chars)]
        return None
    if op is C.SUBPATTERN and not av[1] and not av[2]:
        return sequence_choices(list(av[3]), fold)
    if op is C.BRANCH:
        alts = [sequence_choices(list(alt), fold) for alt in av[1]]
        if any(a is None for a in alts) or sum(len(a) for a in alts) > MAX_ALTERNATIVES:
            return None
        return [x for a in alts for x in a]
    return None


def sequence_choices(items, fold):
    """The strings a sequence matches when each of its items has literal_choices."""
    out = [b""]
    for op, av in items:
        if op is C.AT:
            return None
        choices = literal_choices(op, av, fold)
        if choices is None or len(out) * len(choices) > MAX_ALTERNATIVES:
            return None
        out = [o + c for o in out for c in choices]
    return out


def is_blank_repeat(op, av):
    """Whether the item is a repeat of white space only (\\s*, [ \\t]+)."""
    if op is not C.MAX_REPEAT or len(av[2]) != 1:
        return False
    sub_op, sub_av = av[2][0]
    if sub_op is C.IN:
        return class_set(sub_av, False) <= SPACE
    return sub_op is C.LITERAL and sub_av in SPACE


def required_literals(items, fold):
    """Sets of literal strings such that every match of the sequence contains one string of
    each set: runs of literals, small classes and alternations of literals. Each set comes
    with whether its strings stand at a line's start or after white space there (^\\s*x)."""
    runs = []
    current = [b""]
    current_at_start = False
    at_start = False  # only ^ and white space so far

    def close():
        nonlocal current
        if current != [b""]:
            runs.append((current, current_at_start))
        current = [b""]

    for index, (op, av) in enumerate(items):
        if op is C.AT:
            at_start = index == 0 and av == C.AT_BEGINNING
            continue  # zero width: the run goes on
        choices = literal_choices(op, av, fold)
        if choices is not None and len(current) * len(choices) <= MAX_ALTERNATIVES:
            if current == [b""]:
                current_at_start = at_start
            current = [c + x for c in current for x in choices]
            at_start = False
            continue
        close()
        if choices is not None:
            current, current_at_start = choices, False
        elif op is C.SUBPATTERN and not av[1] and not av[2]:
            runs.extend((r, False) for r, _ in required_literals(av[3], fold))
        elif op is C.MAX_REPEAT and av[0] >= 1:
            runs.extend((r, False) for r, _ in required_literals(av[2], fold))
        at_start = at_start and is_blank_repeat(op, av)
    close()
    return runs


def load_frequencies():
    unigrams, bigrams = {}, {}
    with open(BIGRAMS_FILE, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            words = line.split()
            if words and words[0] == "unigram":
                for w in words[1:]:
                    k, v = w.split(":")
                    unigrams[int(k, 16)] = float(v)
                continue
            for w in words:
                k, v = w.split(":")
                bigrams[(int(k[:2], 16), int(k[2:], 16))] = float(v)
    return unigrams, bigrams


UNIGRAMS, BIGRAMS = load_frequencies()


def cases(c, fold):
    if fold and (0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A):
        return (c | 0x20, c & ~0x20)
    return (c,)


def estimate(window, fold):
    """How often (per million bytes of source text) the bytes of window (two to four)
    stand together: bigram counts, a longer run estimated from its bigrams."""
    def bigram(a, b):
        return sum(BIGRAMS.get((x, y), 2.0) for x in cases(a, fold) for y in cases(b, fold))
    n = bigram(window[0], window[1])
    for k in range(1, len(window) - 1):
        middle = sum(UNIGRAMS.get(x, 0.5) for x in cases(window[k], fold))
        n *= bigram(window[k], window[k + 1]) / max(middle, 1.0)
    return n


LINE_START_BEFORE = b"\n\r \t\v\f"


def window_cost(literal, fold, at_line_start, at):
    """How often the prefilter's window at offset at of literal is met: its three bytes
    (two in a two-byte literal) and the byte before them, a byte of the literal when at > 0,
    else white space or a line end (at_line_start) or any byte."""
    if at > 0:
        return estimate(literal[at - 1:at + 3], fold)
    if at_line_start:
        return sum(estimate(bytes([c]) + literal[:3], False) for c in LINE_START_BEFORE)
    return estimate(literal[:3], fold)


def pick_window(literal, fold, at_line_start=False):
    """The offset of the window of literal that the prefilter looks for: the rarest."""
    if len(literal) < 4:
        return 0
    return min(range(len(literal) - 2), key=lambda i: (window_cost(literal, fold, at_line_start, i), i))


def literal_cost(literal, fold, at_line_start=False):
    return window_cost(literal, fold, at_line_start, pick_window(literal, fold, at_line_start))


class Pattern:
    def __init__(self, text):
        self.text = text
        fold = text.startswith("(?i)")
        body = text[4:] if fold else text
        if re.match(r"\(\?[a-zA-Z]", body):
            raise RuleError("flags are allowed only as (?i) at the very start")
        for m in re.finditer(r"\\(.)", body.replace("\\\\", "")):
            ch = m.group(1)
            if ch.isdigit():
                raise RuleError("a back-reference is not allowed")
            if ch.isalnum() and ch not in "tsSdDwWbB":
                raise RuleError(f"the escape \\{ch} is not allowed (only \\t \\s \\S \\d \\D \\w \\W \\b \\B "
                                "and escaped punctuation)")
        try:
            parsed = P.parse(body, re.ASCII)
        except re.error as e:
            raise RuleError(f"not a regular expression: {e}")
        if parsed.state.groupdict:
            raise RuleError("named groups are not allowed")
        self.fold = fold
        self.anchored = starts_anchored(list(parsed))
        nfa = Nfa()
        accept = nfa.add(("accept",))
        self.start = build(nfa, list(parsed), fold, accept)
        self.nfa = nfa
        # Of the sets whose strings all have two bytes, the one whose most common string is
        # rarest; the runtime looks for any string of it.
        sets = [(sorted(set(s)), start) for s, start in required_literals(list(parsed), fold)
                if all(len(x) >= 2 for x in s)]
        self.literals = []
        self.at_line_start = False
        if sets:
            # The set whose strings the prefilter expects to meet least often in all; at a
            # line's start (after white space) a window is met a tenth as often.
            def cost(entry):
                s, start = entry
                return sum(literal_cost(x, fold, start) for x in s) * (0.1 if start else 1.0), len(s)
            self.literals, self.at_line_start = min(sets, key=cost)
        if not self.anchored and not self.literals:
            raise RuleError("a pattern starts with ^ or holds a literal of two bytes or more that every match "
                            "contains")
        self.pairs = [pick_window(x, fold, self.at_line_start) for x in self.literals]
        self.compile()

    def closure(self, states, prev_word, at_start, next_byte):
        """The states reachable without reading, the next byte (None: the line end) known."""
        nodes = self.nfa.nodes
        next_word = next_byte is not None and next_byte in WORD
        seen = set()
        stack = list(states)
        while stack:
            s = stack.pop()
            if s in seen:
                continue
            seen.add(s)
            node = nodes[s]
            if node[0] == "eps":
                stack.extend(node[1])
            elif node[0] == "assert":
                kind = node[1]
                holds = {"^": at_start, "$": next_byte is None, "b": prev_word != next_word,
                         "B": prev_word == next_word}[kind]
                if holds:
                    stack.append(node[2])
        return seen

    def compile(self):
        nodes = self.nfa.nodes
        # Byte classes: bytes that every set and word-ness treat alike.
        signature = {}
        sets = [n[1] for n in nodes if n[0] == "set"]
        for b in range(256):
            key = (b in WORD,) + tuple(b in s for s in sets)
            signature.setdefault(key, []).append(b)
        groups = sorted(signature.values())
        self.class_of = [0] * 256
        for i, group in enumerate(groups):
            for b in group:
                self.class_of[b] = i
        reps = [g[0] for g in groups]
        # DFA states: 0 dead, 1 matched (both stay), 2 the line's start.
        index = {}
        order = []

        def state(key):
            if key not in index:
                if len(order) >= MAX_DFA_STATES:
                    raise RuleError("the pattern's matcher grows too large")
                index[key] = len(order) + 2
                order.append(key)
            return index[key]

        start = state((frozenset([self.start]), False, True))
        assert start == 2
        self.next = []
        self.eol = []
        i = 0
        while i < len(order):
            raw, prev_word, at_start = order[i]
            i += 1
            here = set(raw) if self.anchored else set(raw) | {self.start}
            row = []
            for rep in reps:
                reach = self.closure(here, prev_word, at_start, rep)
                if any(nodes[s][0] == "accept" for s in reach):
                    row.append(1)
                    continue
                moved = frozenset(nodes[s][2] for s in reach if nodes[s][0] == "set" and rep in nodes[s][1])
                if not moved and self.anchored:
                    row.append(0)
                    continue
                row.append(state((moved, rep in WORD, False)))
            self.next.append(row)
            end = self.closure(here, prev_word, at_start, None)
            self.eol.append(any(nodes[s][0] == "accept" for s in end))
        self.classes = len(reps)

    def matches(self, line):
        """Runs the DFA over one line, as the runtime does."""
        s = 2
        for b in line:
            s = self.next[s - 2][self.class_of[b]]
            if s < 2:
                return s == 1
        return self.eol[s - 2]

    def key(self):
        return self.text


def load(path, languages):
    """The rows of content_rules.toml, checked against the languages (dicts with "name")."""
    with open(path, "rb") as f:
        data = tomllib.load(f)
    if set(data) - {"rule"}:
        raise SystemExit("content_rules.toml: only [[rule]] tables belong at the top level")
    names = {lang["name"] for lang in languages}
    rows = []
    cache = {}
    for number, entry in enumerate(data.get("rule", []), 1):
        where = f"content_rules.toml: rule {number}"
        if isinstance(entry.get("language"), str):
            where += f" ({entry['language']})"
        for key in entry:
            if key not in ROW_FIELDS:
                raise SystemExit(f"{where}: unknown field {key!r}")
        language = entry.get("language")
        if language not in names:
            raise SystemExit(f"{where}: language {language!r} is not a name of languages.toml")
        has_ext, has_names = "extensions" in entry, "filenames" in entry
        if has_ext == has_names:
            raise SystemExit(f"{where}: give either extensions or filenames")
        keys = entry.get("extensions", entry.get("filenames"))
        if not isinstance(keys, list) or not keys or not all(isinstance(k, str) and k for k in keys):
            raise SystemExit(f"{where}: extensions or filenames is a list of non-empty strings")
        for k in keys:
            if has_ext and (k != k.lower() or k.startswith(".") or "/" in k or " " in k):
                raise SystemExit(f"{where}: extension {k!r} must be lower case, without a leading dot, slash or space")
            if has_names and ("/" in k or "\\" in k):
                raise SystemExit(f"{where}: file name {k!r} is a whole name, without a directory")
        row = {"language": language, "keys": [("e" if has_ext else "f", k if has_ext else k.lower()) for k in keys]}
        for field in ("any", "all", "none"):
            texts = entry.get(field, [])
            if not isinstance(texts, list) or not all(isinstance(t, str) and t for t in texts):
                raise SystemExit(f"{where}: {field} is a list of non-empty patterns")
            patterns = []
            for text in texts:
                if text not in cache:
                    try:
                        cache[text] = Pattern(text)
                    except RuleError as e:
                        raise SystemExit(f"{where}: {field}: {text!r}: {e}")
                patterns.append(cache[text])
            row[field] = patterns
        rows.append(row)
    return rows


def rule_sets(rows):
    """Each key with its rows in the file's order: [(kind, key, [rows])], sorted by key."""
    sets = {}
    for row in rows:
        for key in row["keys"]:
            sets.setdefault(key, []).append(row)
    return sorted(sets.items())


def cpp_bytes(data):
    out = []
    for b in data:
        ch = chr(b)
        if ch in '"\\' or not 0x20 <= b <= 0x7E or ch == "?":
            out.append("\\%03o" % b)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def write_inc(rows, languages, path):
    ids = {lang["name"]: i for i, lang in enumerate(languages)}
    lines = ["// Generated by tools/gen_language_table.py from linecount/content_rules.toml; do not edit.",
             "// Included by linecount/Nolvex.ContentRules.cpp only.", "",
             "// How often each byte stands in source text, per million (at least 1): the runtime",
             "// deals the prefilter's windows to buckets so that they admit rare bytes.",
             "constexpr float ContentByteWeights[256] = {" +
             ", ".join(f"{max(UNIGRAMS.get(b, 1.0), 1.0):.1f}f" for b in range(256)) + "};", ""]
    patterns = []
    pattern_index = {}
    for row in rows:
        for field in ("any", "all", "none"):
            for p in row[field]:
                if p.key() not in pattern_index:
                    pattern_index[p.key()] = len(patterns)
                    patterns.append(p)
    for i, p in enumerate(patterns):
        lines.append(f"// {p.text}")
        lines.append(f"constexpr std::uint8_t P{i}_classes[256] = {{{', '.join(map(str, p.class_of))}}};")
        flat = [str(v) for row in p.next for v in row]
        lines.append(f"constexpr std::uint16_t P{i}_next[] = {{{', '.join(flat)}}};")
        lines.append(f"constexpr bool P{i}_eol[] = {{{', '.join('true' if e else 'false' for e in p.eol)}}};")
        if p.literals:
            start = str(p.at_line_start).lower()
            items = [f"{{std::string_view({cpp_bytes(x)}, {len(x)}), {at}, {start}}}" for x, at in zip(p.literals, p.pairs)]
            lines.append(f"constexpr TContentLiteral P{i}_literals[] = {{{', '.join(items)}}};")
    lines.append("")
    if patterns:
        lines.append("constexpr TContentPattern GeneratedPatterns[] = {")
        for i, p in enumerate(patterns):
            lines.append(f"  {{P{i}_classes, P{i}_next, P{i}_eol, {p.classes}, {str(p.anchored).lower()}, "
                         f"{str(p.fold).lower()}, {f'P{i}_literals' if p.literals else '{}'}}},")
        lines.append("};")
    else:
        lines.append("constexpr std::span<const TContentPattern> GeneratedPatterns;")
    sets = rule_sets(rows)
    set_defs = []
    for n, ((kind, key), set_rows) in enumerate(sets):
        local = []
        for row in set_rows:
            for field in ("any", "all", "none"):
                for p in row[field]:
                    if pattern_index[p.key()] not in local:
                        local.append(pattern_index[p.key()])
        # A key whose rows have no pattern (an explicit default alone) gets an empty span.
        if local:
            lines.append(f"constexpr std::uint16_t S{n}_patterns[] = {{{', '.join(map(str, local))}}};")
        row_defs = []
        for r, row in enumerate(set_rows):
            refs = []
            for field in ("any", "all", "none"):
                items = [str(local.index(pattern_index[p.key()])) for p in row[field]]
                if items:
                    lines.append(f"constexpr std::uint16_t S{n}_R{r}_{field}[] = {{{', '.join(items)}}};")
                    refs.append(f"S{n}_R{r}_{field}")
                else:
                    refs.append("{}")
            row_defs.append(f"{{{ids[row['language']]}, {', '.join(refs)}}}")
        lines.append(f"constexpr TContentRow S{n}_rows[] = {{{', '.join(row_defs)}}};")
        set_defs.append(f"  {{{cpp_bytes(key.encode('utf-8'))}, {str(kind == 'f').lower()}, {f'S{n}_patterns' if local else '{}'}, S{n}_rows}},")
    if sets:
        lines.append("")
        lines.append("constexpr TContentRuleSet GeneratedRuleSets[] = {")
        lines.extend(set_defs)
        lines.append("};")
    else:
        lines.append("constexpr std::span<const TContentRuleSet> GeneratedRuleSets;")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


SELF_TEST_MATCHES = [
    # pattern, line, matches
    (r"^\s*#\s*import\b", b"  #  import <x.h>", True),
    (r"^\s*#\s*import\b", b"#imported", False),
    (r"^\s*#\s*import\b", b"x #import", False),
    (r"\bstd::", b"  return std::move(x);", True),
    (r"\bstd::", b"  return xstd::move(x);", False),
    (r"(?i)^end\s+program\b", b"END PROGRAM", True),
    (r"^end\s+program\b", b"END PROGRAM", False),
    (r"^\s*(class|struct)\s+\w+\s*:\s*public\b", b"class A : public B {", True),
    (r"^\s*(class|struct)\s+\w+\s*:\s*public\b", b"class A : private B {", False),
    (r"x\Bab", b"xab", True),
    (r"x\Bab", b"x ab", False),
    (r"^:-\s*module\(", b":- module(foo, []).", True),
    (r"end;$", b"end;", True),
    (r"end;$", b"end; x", False),
    (r"[^a-z]{2}ab", b"12ab", True),
    (r"[^a-z]{2}ab", b"1aab", False),
    (r"a.{2,3}zz", b"a12zz", True),
    (r"a.{2,3}zz", b"a1234zz", False),
]

SELF_TEST_REJECTS = [
    (r"(a)\1x", "back-reference"),
    (r"(?=ab)ab", "look-around"),
    (r"ab*?c", "lazy"),
    (r"a(?i)bc", "flags"),
    (r"(?i:ab)", "flags"),
    (r"\Aab", "escape"),
    (r"[a-z]+", "literal of two bytes"),
    (r"(ab|c)", "literal of two bytes"),
    (r"ab[", "not a regular expression"),
]

SELF_TEST_BAD_ROWS = [
    ('extensions = ["h"]\nlanguage = "Cpp"', "not a name"),
    ('extensions = ["h"]\nlanguage = "C++"\nanys = ["^x"]', "unknown field"),
    ('language = "C++"\nany = ["^x"]', "either extensions or filenames"),
    ('extensions = [".H"]\nlanguage = "C++"', "lower case"),
    ('extensions = ["h"]\nlanguage = "C++"\nnone = ["[a-z]x"]', "none: '[a-z]x'"),
    ('filenames = ["a/b"]\nlanguage = "C++"', "whole name"),
]


def self_test():
    failures = []
    for text, line, want in SELF_TEST_MATCHES:
        got = Pattern(text).matches(line)
        if got != want:
            failures.append(f"{text!r} on {line!r}: {got}, wanted {want}")
    for text, reason in SELF_TEST_REJECTS:
        try:
            Pattern(text)
            failures.append(f"{text!r} was accepted")
        except RuleError as e:
            if reason not in str(e):
                failures.append(f"{text!r}: {e} does not say {reason!r}")
    for text, start in [(r"^\s*@(end|class)\b", True), (r"^end\b", True), (r"^\s*#\s*import", False),
                        (r"\bstd::", False), (r"^[ \t]+abc", True), (r"^\w+:-", False)]:
        if Pattern(text).at_line_start != start:
            failures.append(f"{text!r} is {'' if start else 'not '}at the line's start")
    for text, literals in [(r"^\s*#\s*import\b", [b"import"]), (r"^\s*@(end|class)\b", [b"@class", b"@end"]),
                           (r"\bstd::\w", [b"std::"]), (r"(?i)^\s*[ab]cd", [b"acd", b"bcd"])]:
        if Pattern(text).literals != literals:
            failures.append(f"the literals of {text!r} are {Pattern(text).literals}, not {literals}")
    import tempfile
    languages = [{"name": "C", "extensions": ["h"], "filenames": []}, {"name": "C++", "extensions": [], "filenames": []}]
    for row, reason in SELF_TEST_BAD_ROWS:
        with tempfile.NamedTemporaryFile("w", suffix=".toml", delete=False) as f:
            f.write("[[rule]]\n" + row + "\n")
        try:
            load(f.name, languages)
            failures.append(f"the row {row!r} was accepted")
        except SystemExit as e:
            if "rule 1" not in str(e) or reason not in str(e):
                failures.append(f"the row {row!r}: {e} does not name the row or say {reason!r}")
        finally:
            os.unlink(f.name)
    if failures:
        raise SystemExit("\n".join(failures))
    print("content rules: the self-test passed")


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        self_test()
    else:
        raise SystemExit(__doc__)
