#!/usr/bin/env python3
"""Prints the partition-id lines that split the scalable network over
PROCESSES processes. The network is cut into the subtrees under the nodes of
level LEVEL (0, the default: whole trees under the top-level nodes; 1: the
subtrees under their children, so that the links from a top-level node to
its children and between those siblings cross processes), and subtree u of
the n there are goes to process u * PROCESSES // n; a node above that level
goes with its first subtree, an entity with its service node.

    parsim_partitions.py PROCESSES [roots fanout depth entitiesPerLeaf [level]]
"""
import sys


def partition_lines(processes, roots=10, fanout=10, depth=3, entities_per_leaf=2, level=0):
    units = roots * fanout ** level

    def process_of(node_in_level, node_level):
        # the first subtree at the cut level under (or above) the node
        first_unit = node_in_level * fanout ** (level - node_level) if node_level <= level else \
            node_in_level // fanout ** (node_level - level)
        return first_unit * processes // units

    def ranges(count, node_level, offset):
        lines = []
        start = 0
        while start < count:
            p = process_of(start, node_level)
            end = start
            while end + 1 < count and process_of(end + 1, node_level) == p:
                end += 1
            lines.append((offset + start, offset + end, p))
            start = end + 1
        return lines

    lines = []
    level_start = 0
    for node_level in range(depth + 1):
        count = roots * fanout ** node_level
        lines += [f"**.cse[{a}..{b}].partition-id = {p}" for a, b, p in ranges(count, node_level, level_start)]
        level_start += count
    leaves = roots * fanout ** depth
    for a, b, p in ranges(leaves, depth, 0):
        lines.append(f"**.ae[{a * entities_per_leaf}..{(b + 1) * entities_per_leaf - 1}].partition-id = {p}")
    return lines


if __name__ == "__main__":
    args = [int(a) for a in sys.argv[1:]]
    if not args:
        sys.exit(__doc__)
    print("\n".join(partition_lines(*args)))
