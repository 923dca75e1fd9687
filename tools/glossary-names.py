#!/usr/bin/env python3
"""Checks that docs/GLOSSARY.md names every stored name the programs read or write.

Two kinds of name are frozen: the element and attribute names of the file formats, and
the field names of spoolmar-cli's JSON. Both are taken from the sources:

- the formats: every string literal that is a bare name in core/formats/ (the readers,
  the writers and the XML accessors they call), less the few words that are XML's own
  or values rather than names (NOT_NAMES below);
- the JSON: in the commands of tools/cli/ that print JSON, the names given to
  JsonStream::key("..."), set as object["..."], or paired as {"...", value}.

The glossary's table "Stored names" must hold each of them in its first column, in a
row with an English name: a format name in a row about a file, a JSON field in a row
whose second column names spoolmar-cli. Prints what is missing; with --strict fails
(status 1) when anything is, which is how the build's test runs it.

Usage: tools/glossary-names.py [--strict] [SOURCE_ROOT]
"""
import glob
import os
import re
import sys

# Literals of core/formats/ that are not names the files store.
NOT_NAMES = {
    "amp", "lt", "gt", "quot", "apos",          # XML's predefined entities
    "encoding",                                 # the XML declaration's own pseudo-attribute
    "ascii", "cp1252", "latin1", "utf8",        # encodings a declaration may name
    "true", "false",                            # values, not names
}

NAME = r"[A-Za-z_][A-Za-z0-9_]*"
LITERAL = re.compile(r'"(' + NAME + r')"')
JSON_FIELD = [
    re.compile(r'\bkey\("(' + NAME + r')"\)'),
    re.compile(r'\["(' + NAME + r')"\]'),
    re.compile(r'(?<!oneOf\()\{"(' + NAME + r')",\s*[^"\s]'),
]
TICKED = re.compile(r"`([^`]*)`")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text):
    # Block comments keep their line ends, so that line numbers stay true.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def format_names(root):
    names = {}
    for path in sorted(glob.glob(os.path.join(root, "core", "formats", "*.[ch]*"))):
        for number, line in enumerate(without_comments(read(path)).splitlines(), 1):
            if line.lstrip().startswith("#"):
                continue
            for m in LITERAL.finditer(line):
                if m.group(1) not in NOT_NAMES:
                    names.setdefault(m.group(1), f"{os.path.relpath(path, root)}:{number}")
    return names


def json_fields(root):
    fields = {}
    for path in sorted(glob.glob(os.path.join(root, "tools", "cli", "cmd_*.cpp"))):
        text = without_comments(read(path))
        if "Json" not in text:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            for pattern in JSON_FIELD:
                for m in pattern.finditer(line):
                    fields.setdefault(m.group(1), f"{os.path.relpath(path, root)}:{number}")
    return fields


def glossary_rows(root):
    """(names of the first column, second column, English) of each row of "Stored names"."""
    rows = []
    section = False
    for line in read(os.path.join(root, "docs", "GLOSSARY.md")).splitlines():
        if line.startswith("## "):
            section = line.strip() == "## Stored names"
            continue
        if not section or not line.startswith("|") or line.startswith("| ---"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or cells[0] == "Stored name":
            continue
        names = set()
        for span in TICKED.findall(cells[0]):
            names.update(re.findall(NAME, span))
        rows.append((names, cells[1], cells[2]))
    return rows


def main(argv):
    strict = "--strict" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    rows = [r for r in glossary_rows(root) if r[2]]
    in_files = set().union(*(names for names, where, _ in rows if "spoolmar-cli" not in where))
    in_json = set().union(*(names for names, where, _ in rows if "spoolmar-cli" in where))
    missing = []
    formats = format_names(root)
    fields = json_fields(root)
    for name, where in sorted(formats.items()):
        if name not in in_files:
            missing.append(f"{where}: the stored name '{name}' is not in the glossary's stored names")
    for name, where in sorted(fields.items()):
        if name not in in_json:
            missing.append(f"{where}: the JSON field '{name}' is not in the glossary's spoolmar-cli rows")
    for line in missing:
        print(line)
    print(f"{len(formats)} stored names, {len(fields)} JSON fields; {len(missing)} missing from docs/GLOSSARY.md")
    if not formats or not fields:
        # The sources no longer look as this script expects: it would pass on nothing.
        print("no names found: the script no longer reads the sources")
        return 1 if strict else 0
    return 1 if strict and missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
