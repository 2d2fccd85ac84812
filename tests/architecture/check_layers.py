#!/usr/bin/env python3
"""Checks how the folders of src/ may include each other.

A unit is NAME.h with NAME.cpp beside it. The check fails when
  - units include each other in a circle (two units that include each other included),
  - a folder includes a folder it must not (each folder lists the folders it may use),
  - more than a few files include the frame's header (its own source and its creators).

  check_layers.py SRC_DIR
"""
import os
import re
import sys

# The folders each folder may include, besides itself.
ALLOWED = {
    "common": set(),
    "engine": {"common"},
    "status": {"engine", "common"},
    "picture": {"common"},
    "output": {"engine", "common"},
    "cli": {"engine", "picture", "output", "status", "common"},
    "ui": {"engine", "picture", "output", "status", "common"},
    "app": {"ui", "engine", "picture", "output", "status", "common"},
}
FRAME_HEADER = "ui/krevo_frame.h"
MOST_FRAME_INCLUDERS = 3

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def read_includes(src):
    """{file relative to src: [included paths relative to src]}"""
    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src)
            with open(path, encoding="utf-8") as f:
                files[relative] = INCLUDE.findall(f.read())
    return files


def unit_of(path):
    return os.path.splitext(path)[0]


def find_circles(graph):
    """Strongly connected components of more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, circles = {}, {}, set(), [], []
    counter = [0]
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in graph:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    circles.append(sorted(component))
    return circles


def main():
    src = sys.argv[1]
    files = read_includes(src)
    problems = []

    graph = {}
    for path, includes in files.items():
        unit = unit_of(path)
        targets = graph.setdefault(unit, set())
        for included in includes:
            if included in files and unit_of(included) != unit:
                targets.add(unit_of(included))
    for circle in find_circles(graph):
        problems.append("units include each other in a circle: " + " -> ".join(circle))

    for path, includes in sorted(files.items()):
        folder = path.split(os.sep)[0]
        allowed = ALLOWED.get(folder)
        if allowed is None:
            problems.append(f"{path}: the folder {folder}/ has no rule")
            continue
        for included in includes:
            if included not in files:
                continue
            target = included.split("/")[0]
            if target != folder and target not in allowed:
                problems.append(f"{path} includes {included}: {folder}/ may not use {target}/")

    includers = sorted(p for p, inc in files.items() if FRAME_HEADER in inc)
    if len(includers) > MOST_FRAME_INCLUDERS:
        problems.append(f"{len(includers)} files include {FRAME_HEADER} (at most {MOST_FRAME_INCLUDERS}): "
                        + ", ".join(includers))

    for problem in problems:
        print(problem)
    print(f"{len(files)} files in {len(graph)} units read; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
