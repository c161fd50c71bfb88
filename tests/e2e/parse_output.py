#!/usr/bin/env python3
"""Reads nolvex's json or csv output from a file with a strict parser and prints one line
per record for the end-to-end tests, or fails (exit 1, a message on stderr).

  json: TYPE NAME_HEX KEY=VALUE...   NAME_HEX: the exact bytes, from "name_bytes" if present;
        "path" (from "path_bytes" if present) as path=PATH_HEX among the KEY=VALUEs
  csv:  row NAME_HEX FIELD,FIELD... PATH_HEX  (the header row too; bytes kept through latin-1;
        the last field is the path)

Usage: parse_output.py json|csv FILE
"""
import base64
import csv
import io
import json
import sys


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def reject_constant(name):
    fail("not JSON: " + name)


def exact_text(record, key, number):
    """The exact bytes of a text field: from KEY_bytes when present, checked against KEY."""
    text = record.get(key)
    if key + "_bytes" in record:
        exact = base64.b64decode(record[key + "_bytes"], validate=True)
        if "\ufffd" not in text:
            fail("line %d: %s_bytes without U+FFFD in the %s" % (number, key, key))
        if exact.decode("utf-8", "replace") != text:
            fail("line %d: %s is not the replaced form of %s_bytes" % (number, key, key))
        return exact
    return text.encode("utf-8") if isinstance(text, str) else b""


def parse_json(data):
    if data and not data.endswith(b"\n"):
        fail("the last object has no line end")
    for number, raw in enumerate(data.split(b"\n")[:-1], 1):
        try:
            text = raw.decode("utf-8")  # strict: JSON text is UTF-8
            record = json.loads(text, parse_constant=reject_constant)
        except (UnicodeDecodeError, ValueError) as error:
            fail("line %d: %s: %r" % (number, error, raw))
        if not isinstance(record, dict) or not isinstance(record.get("type"), str):
            fail("line %d: no object with a type: %r" % (number, raw))
        exact = exact_text(record, "name", number)
        fields = []
        if "path" in record:
            fields.append("path=" + exact_text(record, "path", number).hex())
        for key, value in record.items():
            if key in ("type", "name", "name_bytes", "path", "path_bytes"):
                continue
            if key in ("kind", "message", "language"):
                if not isinstance(value, str):
                    fail("line %d: %s is no string" % (number, key))
                continue
            if type(value) is not int:
                fail("line %d: %s is no integer: %r" % (number, key, value))
            fields.append("%s=%d" % (key, value))
        print(record["type"], exact.hex(), " ".join(fields))


def parse_csv(data):
    text = data.decode("latin-1")
    if text and not text.endswith("\r\n"):
        fail("the last record does not end in CR LF")
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    for row in rows:
        print("row", row[0].encode("latin-1").hex(), ",".join(row[1:-1]), row[-1].encode("latin-1").hex())


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("json", "csv"):
        fail(__doc__)
    with open(sys.argv[2], "rb") as source:
        data = source.read()
    (parse_json if sys.argv[1] == "json" else parse_csv)(data)


main()
