#!/usr/bin/env python3
"""Fails when a lambda made inside a co_await expression captures anything but `this` or
references. GCC 12 miscompiles such a closure temporary: it moves from the wrong address and
destroys the captures twice (a shared_ptr, Ref or string capture is freed twice). Name the wait
first (`const engine::WaitUntil wait([p] {...}); co_await wait;`)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
safe = re.compile(r"^\s*(this|&\s*\w*|\*this)?\s*(,\s*(this|&\s*\w+)\s*)*$")
faults = []
for folder in ("app", "engine", "libs", "sdk", "tools"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        # Comments may name co_await; blank them, keeping the line breaks for the line numbers.
        text = re.sub(r"//[^\n]*|/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)),
                      path.read_text(errors="ignore"), flags=re.S)
        for match in re.finditer(r"co_await\b([^;]*?)\[([^\]\[]*)\]\s*(\(|\{|mutable)", text, re.S):
            captures = match.group(2)
            if not safe.match(captures):
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{path.relative_to(root)}:{line}: lambda capturing [{captures}] inside co_await")
for fault in faults:
    print(fault)
if faults:
    print(__doc__.strip())
    sys.exit(1)
