#!/usr/bin/env python3
"""Finds include circles between units of the source tree.

A unit is NAME.h with NAME.cpp beside it. Unit A uses unit B when a file of A includes
B's header ("folder/name.h", from src/). A circle is a group of units that reach each
other through such uses; two units that include each other are the smallest. Prints each
circle with the includes that close it and exits 1 when there is one.

    scripts/include_cycles.py [FOLDER...]    (default: src; folders under src/ narrow it)
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def units(folders):
    """Maps each unit (its path from src/ without extension) to the units it includes."""
    uses = {}
    for top, _, names in os.walk(ROOT):
        for name in names:
            stem, extension = os.path.splitext(name)
            if extension not in (".h", ".cpp"):
                continue
            path = os.path.join(top, name)
            unit = os.path.relpath(os.path.join(top, stem), ROOT)
            with open(path, encoding="utf-8") as source:
                included = INCLUDE.findall(source.read())
            targets = uses.setdefault(unit, {})
            for header in included:
                if os.path.isfile(os.path.join(ROOT, header)):
                    target = os.path.splitext(os.path.normpath(header))[0]
                    if target != unit:
                        targets.setdefault(target, []).append(os.path.relpath(path, ROOT))
    return {unit: targets for unit, targets in uses.items() if any(unit.startswith(f) for f in folders)}


def circles(uses):
    """The strongly connected groups of more than one unit (Tarjan's algorithm)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for target in uses.get(unit, {}):
            if target not in uses:
                continue
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for unit in sorted(uses):
        if unit not in index:
            visit(unit)
    return groups


def main():
    folders = [os.path.relpath(os.path.abspath(f), ROOT) if os.path.exists(f) else f for f in sys.argv[1:]]
    folders = [("" if f == "." else f.rstrip("/") + "/") for f in folders] or [""]
    uses = units(folders)
    found = circles(uses)
    for group in found:
        print("include circle of %d units:" % len(group))
        for unit in group:
            for target in sorted(set(uses[unit]) & set(group)):
                print("  %s -> %s (%s)" % (unit, target, ", ".join(sorted(set(uses[unit][target])))))
    print("%d units checked, %d include circles" % (len(uses), len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
