#!/usr/bin/env python3
"""Splits a callgrind profile (valgrind --tool=callgrind) for the benchmark figures.

  callgrind-split.py objects A.out [B.out FRAMES]
      instructions (Ir) each ELF object executed itself: of A, or (B - A) / FRAMES,
      the steady state per frame of two runs of different lengths.
  callgrind-split.py news A.out B.out FRAMES
      calls of operator new (every form), (B - A) / FRAMES, by the ELF object of
      the function that called it (libstdc++ when its string or container code did).
  callgrind-split.py calls-into FILE [PREFIX]
      instructions spent in calls from other code into functions whose names start
      with PREFIX (default "simhost::"), beside the total: the host's share of a
      benchmark that links the host and a module's code into one program.
"""
import collections
import os
import re
import sys

NAMED = re.compile(r'(c?ob|c?fn|c?fl|c?fi|c?fe)=\((\d+)\)\s*(.*)')


def parse(path):
    """Yields (kind, value) records: ('self', ob, fn, cost), ('call', ob, fn, callee, cost, count)."""
    names = {}
    ob = fn = cfn = None
    calls = None
    with open(path) as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            m = NAMED.match(line)
            if m:
                kind, ident, name = m.groups()
                key = (kind.lstrip('c'), ident)
                if name:
                    names[key] = name
                value = names.get(key, '?')
                if kind == 'ob':
                    ob = value
                elif kind == 'fn':
                    fn = value
                elif kind == 'cfn':
                    cfn = value
                continue
            if line.startswith('calls='):
                calls = int(line.split('=')[1].split()[0])
                continue
            if line[0].isdigit() or line[0] in '+-*':
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if calls is not None:
                    yield ('call', ob, fn, cfn, cost, calls)
                    calls = None
                else:
                    yield ('self', ob, fn, cost)


def objects(path):
    totals = collections.Counter()
    for record in parse(path):
        if record[0] == 'self':
            totals[os.path.basename(record[1] or '?')] += record[3]
    return totals


def news(path):
    counts = collections.Counter()
    for record in parse(path):
        if record[0] == 'call' and re.match(r'operator new(\[\])?\(unsigned long', record[3] or ''):
            counts[os.path.basename(record[1] or '?')] += record[5]
    return counts


def per_frame(a, b, frames, unit):
    diff = {k: b.get(k, 0) - a.get(k, 0) for k in set(a) | set(b)}
    total = sum(diff.values())
    for name, value in sorted(diff.items(), key=lambda kv: -kv[1]):
        if value:
            print(f"{value / frames:14,.2f}  {name}")
    print(f"{total / frames:14,.2f}  {unit} per frame, in all")


def main(argv):
    if len(argv) >= 2 and argv[0] == 'objects':
        if len(argv) == 2:
            for name, value in objects(argv[1]).most_common():
                print(f"{value:16,d}  {name}")
            return 0
        per_frame(objects(argv[1]), objects(argv[2]), float(argv[3]), 'instructions')
        return 0
    if len(argv) == 4 and argv[0] == 'news':
        per_frame(news(argv[1]), news(argv[2]), float(argv[3]), 'allocations')
        return 0
    if len(argv) in (2, 3) and argv[0] == 'calls-into':
        prefix = argv[2] if len(argv) == 3 else 'simhost::'
        inside = total = 0
        for record in parse(argv[1]):
            if record[0] == 'self':
                total += record[3]
            elif (record[3] or '').startswith(prefix) and not (record[2] or '').startswith(prefix):
                inside += record[4]
        print(f"total {total:,}  in {prefix}* {inside:,}  the rest {total - inside:,}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
