#!/usr/bin/env python3
"""Lists the #include arrows inside core/ that step back up the intended order of layers.

The layers, lowest first: support, draw, records, the model (containers, ship, shipment),
calc, validity, io and formats (today both in files/), settings, plan, report. A file may
include from its own layer and those below it; an include of a higher layer is an arrow
back up. Prints each such include, then one line per pair of folders, then the counts.
Exit status 0 either way: this measures, it does not judge (the build will, once the
layers are libraries of their own).

Usage: tools/include-layers.py [--quiet] [SOURCE_ROOT]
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
    ["calc"],
    ["validity"],
    ["files"],
    ["settings"],
    ["plan"],
    ["report"],
]
RANK = {folder: i for i, group in enumerate(LAYERS) for folder in group}
INCLUDE = re.compile(r'^\s*#\s*include\s+"core/([^/"]+)/([^"]+)"')


def main(argv):
    quiet = "--quiet" in argv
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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
