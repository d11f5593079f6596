#!/usr/bin/env python3
"""Speed benchmark: generates a large MC6800 source (labels, equates, forward
and backward references, branches, comments, include files), assembles it
with build/6800 and prints lines per second and peak memory.

    python3 bench/bench.py [--blocks N] [--runs R] [--exe PATH]
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

BLOCK = """\
L{k}\tLDAA\t#{lo}\t\t; load a constant
\tSTAA\t$80
\tLDX\t#F{k}+1\t\t; forward reference
\tBNE\tL{k}\t\t; backward branch
\tJSR\tF{k}
E{k}\tEQU\t{k3}
\tADDA\t#E{k}&$FF
\tBEQ\tF{k}\t\t; forward branch
\tDB\t1,2,3,'ab'
* a comment line between the blocks
F{k}\tRTS
"""


def generate(directory, blocks, files):
    per_file = blocks // files
    names = []
    k = 0
    for f in range(files):
        name = f"part{f}.inc"
        names.append(name)
        with open(os.path.join(directory, name), "w") as out:
            for b in range(per_file):
                if b % 1000 == 0:
                    out.write("\tORG\t$1000\n")
                out.write(BLOCK.format(k=k, lo=k & 255, k3=(k * 3) & 0xFFFF))
                k += 1
    with open(os.path.join(directory, "big.asm"), "w") as out:
        out.write("* generated benchmark source\n")
        for name in names:
            out.write(f"\tINCLUDE\t{name}\n")
        out.write("\tEND\n")
    lines = sum(1 for n in names + ["big.asm"] for _ in open(os.path.join(directory, n)))
    return lines, k


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--blocks", type=int, default=24000)
    parser.add_argument("--files", type=int, default=4)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--exe", default=os.path.join(here, "..", "build", "6800"))
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    with tempfile.TemporaryDirectory() as d:
        lines, blocks = generate(d, args.blocks, args.files)
        print(f"source: {lines} lines, {blocks * 3} labels and equates, {args.files} include files")
        best = None
        for _ in range(args.runs):
            start = time.perf_counter()
            r = subprocess.run([exe, ".B", "big"], cwd=d, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
            elapsed = time.perf_counter() - start
            if r.returncode != 0:
                sys.stderr.write(r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace"))
                sys.exit(f"the assembler failed with exit code {r.returncode}")
            best = elapsed if best is None else min(best, elapsed)
        peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        print(f"best of {args.runs}: {best:.3f} s, {lines / best:,.0f} lines per second")
        print(f"peak memory: {peak_kb / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
