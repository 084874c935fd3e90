#!/usr/bin/env python3
"""Fails when headers under app/, engine/, libs/ or sdk/ include each other in a circle. Such a
header compiles only in some include orders (#pragma once hides the second visit, so one side
sees the other's names undeclared). Break it as the hub does: the header forward-declares what it
holds by pointer or Ref and includes the other header only in its .cpp."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
headers = {}
for folder in ("app", "engine", "libs", "sdk"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix in (".h", ".inl"):
            headers[path.relative_to(root).as_posix()] = path


def includes_of(name):
    text = re.sub(r"//[^\n]*|/\*.*?\*/", "", headers[name].read_text(errors="ignore"), flags=re.S)
    found = []
    for target in include.findall(text):
        # Root-relative as the tree writes them; else beside the including header.
        beside = (pathlib.PurePosixPath(name).parent / target).as_posix()
        for candidate in (target, beside):
            if candidate in headers:
                found.append(candidate)
                break
    return found


graph = {name: includes_of(name) for name in headers}

# Depth-first search; a grey header met again closes a circle, reported once per circle.
WHITE, GREY, BLACK = 0, 1, 2
colour = dict.fromkeys(graph, WHITE)
circles = set()
for start in graph:
    if colour[start] != WHITE:
        continue
    colour[start] = GREY
    path = [start]
    stack = [iter(graph[start])]
    while stack:
        step = next(stack[-1], None)
        if step is None:
            colour[path.pop()] = BLACK
            stack.pop()
        elif colour[step] == GREY:
            circle = path[path.index(step):]
            turn = circle.index(min(circle))
            circles.add(tuple(circle[turn:] + circle[:turn]))
        elif colour[step] == WHITE:
            colour[step] = GREY
            path.append(step)
            stack.append(iter(graph[step]))

for circle in sorted(circles):
    print(" -> ".join(circle + (circle[0],)))
if circles:
    print(__doc__.strip())
    sys.exit(1)
