#!/usr/bin/env python3
"""Lists the #include arrows inside core/ that step back up the order of layers.

The layers, lowest first: support, draw, records, the model (containers, ship, shipment),
validity, calc, io, formats, settings, plan, report; core/CMakeLists.txt builds one
library per layer in the same order. A file may include from its own layer and those below it; an
include of a higher layer is an arrow back up. Prints each such include, then one line
per pair of folders, then the counts.

Without --strict the exit status is 0 either way: it measures. With --strict it fails
(status 1) on any arrow back up or any folder that is in no layer, which is how the
build's test runs it.

Usage: tools/include-layers.py [--quiet] [--strict] [SOURCE_ROOT]
"""
import os
import re
import sys
from collections import defaultdict

LAYERS = [
    ["support"],
    ["draw"],
    ["records"],
    ["containers", "ship", "shipment"],
    ["validity"],
    ["calc"],
    ["io"],
    ["formats"],
    ["settings"],
    ["plan"],
    ["report"],
]
RANK = {folder: i for i, group in enumerate(LAYERS) for folder in group}
INCLUDE = re.compile(r'^\s*#\s*include\s+"core/([^/"]+)/([^"]+)"')


def main(argv):
    quiet = "--quiet" in argv
    strict = "--strict" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    core = os.path.join(root, "core")
    lines = []
    pairs = defaultdict(int)
    unknown = set()
    for folder in sorted(os.listdir(core)):
        path = os.path.join(core, folder)
        if not os.path.isdir(path):
            continue
        if folder not in RANK:
            unknown.add(folder)
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = m.group(1)
                        if target not in RANK:
                            unknown.add(target)
                            continue
                        if RANK[target] > RANK[folder]:
                            rel = os.path.relpath(file, root)
                            lines.append(f"{rel}:{number}: {folder} -> {target} (core/{target}/{m.group(2)})")
                            pairs[(folder, target)] += 1
    if not quiet:
        for line in lines:
            print(line)
        print()
        for (a, b), n in sorted(pairs.items(), key=lambda p: (RANK[p[0][0]], RANK[p[0][1]], p[0])):
            print(f"{a} -> {b}: {n}")
        print()
    if unknown:
        print("folders in no layer: " + ", ".join(sorted(unknown)))
    print(f"arrows back up: {len(pairs)} pairs of folders, {len(lines)} includes")
    if strict and (lines or unknown):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
