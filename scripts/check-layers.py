#!/usr/bin/env python3
"""Fails when an #include runs upward through the floors in layers.txt, or across features outside interfaces/.

Usage: check-layers.py [--root DIR] [--table FILE]
Prints one line per offending include, "path:line: what is wrong", and exits 1 when there is any.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


class Table:
    def __init__(self, path):
        self.rank = {}        # top folder -> floor rank (higher is further up)
        self.floor_name = {}  # top folder -> floor name
        self.features = set()
        self.standalone = {}  # folder -> folders it may include
        rows = []
        with open(path, encoding='utf-8') as f:
            for number, raw in enumerate(f, 1):
                line = raw.split('#', 1)[0].split()
                if not line:
                    continue
                if line[0] == 'standalone':
                    if len(line) < 2:
                        raise SystemExit(f'{path}:{number}: a standalone row names its folder')
                    self.standalone[line[1]] = set(line[1:])
                    continue
                if len(line) < 3 or line[1] not in ('top', 'single', 'features'):
                    raise SystemExit(f'{path}:{number}: expected "floor kind folders..."')
                rows.append((line[0], line[1], line[2:]))
        for index, (name, kind, folders) in enumerate(rows):
            for folder in folders:
                if folder in self.rank:
                    raise SystemExit(f'{path}: folder {folder} is on two floors')
                self.rank[folder] = len(rows) - index
                self.floor_name[folder] = name
                if kind == 'features':
                    self.features.add(folder)
        self.top = {folder for name, kind, folders in rows if kind == 'top' for folder in folders}


def is_test_code(path):
    parts = path.split('/')
    base = parts[-1]
    return base.endswith('_test.cpp') or 'testing' in parts[:-1] or 'Test' in base


def check_include(table, path, target):
    """The reason `path` may not include `target`, or None."""
    src_top = path.split('/', 1)[0]
    dst_parts = target.split('/')
    dst_top = dst_parts[0]
    if dst_top == src_top and src_top not in table.features:
        return None
    if src_top in table.standalone:
        if dst_top not in table.standalone[src_top]:
            return f'{src_top}/ includes only {", ".join(sorted(table.standalone[src_top]))}'
        return None
    if dst_top in table.standalone:
        if is_test_code(path) or src_top in table.top or table.floor_name.get(src_top) == 'app':
            return None
        return f'only the composition root and test code include {dst_top}/'
    if src_top not in table.rank or dst_top not in table.rank:
        return None
    if table.rank[dst_top] > table.rank[src_top]:
        return (f'upward include: {src_top}/ is on floor "{table.floor_name[src_top]}", '
                f'{dst_top}/ on floor "{table.floor_name[dst_top]}" above it')
    if src_top in table.features and dst_top in table.features and src_top != dst_top:
        if len(dst_parts) < 3 or dst_parts[1] != 'interfaces':
            return f'across features: {src_top}/ reaches {dst_top}/ only through {dst_top}/interfaces/'
    return None


def walk(root, table):
    folders = set(table.rank) | set(table.standalone)
    for top in sorted(folders):
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for directory, subdirs, files in os.walk(base):
            subdirs[:] = sorted(d for d in subdirs if not d.startswith('.'))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    yield full, os.path.relpath(full, root).replace(os.sep, '/')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--table', default=os.path.join(here, 'layers.txt'))
    args = parser.parse_args()
    table = Table(args.table)
    problems = 0
    for full, path in walk(args.root, table):
        with open(full, encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if '/' not in target or not os.path.exists(os.path.join(args.root, target)):
                    continue  # a system header or one beside the file: no floor to cross
                reason = check_include(table, path, target)
                if reason:
                    print(f'{path}:{number}: "{target}": {reason}')
                    problems += 1
    if problems:
        print(f'check-layers: {problems} include(s) break the floors in {os.path.relpath(args.table, args.root)}',
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
