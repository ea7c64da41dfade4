#!/usr/bin/env python3
"""The largest translation units of a build by the peak memory of their compile.

Configure a build folder with /usr/bin/time as the compiler launcher, so every compile appends
"<KB> KB <seconds> s <command>" to one log, build it, then read the log:

    cmake --preset test -DCMAKE_CXX_COMPILER_LAUNCHER="/usr/bin/time;-a;-o;/tmp/tu.log;-f;%M KB %e s %C"
    cmake --build --preset test -j 8
    scripts/tu-memory.py /tmp/tu.log 20

The latest compile of each source counts (a file built twice shows its last figures).
"""
import re
import sys


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[3] if len(sys.argv) > 3 else ""
    last = {}
    with open(sys.argv[1]) as log:
        for line in log:
            m = re.match(r"(\d+) KB ([\d.]+) s (.*)", line.strip())
            if not m:
                continue
            source = re.search(r" -c (\S+)", m.group(3))
            if source:
                name = source.group(1)
                last[name[len(root):] if root and name.startswith(root) else name] = (int(m.group(1)), float(m.group(2)))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    print(f"{len(last)} translation units; over 1 GB: {sum(1 for kb, _ in last.values() if kb > 1024 * 1024)}")
    for name, (kb, seconds) in sorted(last.items(), key=lambda item: -item[1][0])[:count]:
        print(f"{kb / 1024 / 1024:5.2f} GB {seconds:6.1f} s  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
