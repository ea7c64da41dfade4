#!/usr/bin/env python3
"""Fails when the link graph CMake writes (cmake --graphviz=FILE) has a cycle between our libraries.

Usage: check-lib-cycles.py FILE.dot
Static libraries that need each other link only by luck of order; every cycle found is printed as
"a -> b -> ... -> a" and the exit status is 1.
"""
import re
import sys

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read(path):
    names, edges = {}, {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            match = NODE.match(line)
            if match:
                names[match.group(1)] = match.group(2)
                edges.setdefault(match.group(1), [])
                continue
            match = EDGE.match(line)
            if match:
                edges.setdefault(match.group(1), []).append(match.group(2))
    return names, edges


def cycles(edges):
    """Strongly connected components of more than one node (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for root in sorted(edges):
        if root in index:
            continue
        work = [(root, iter(edges.get(root, [])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(edges.get(child, []))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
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
                    found.append(component)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    names, edges = read(sys.argv[1])
    found = cycles(edges)
    for component in found:
        labels = sorted(names.get(node, node) for node in component)
        print('library cycle: ' + ' <-> '.join(labels))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
