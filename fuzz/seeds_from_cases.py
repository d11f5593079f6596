#!/usr/bin/env python3
"""Builds fuzz seeds from the end-to-end case files and the example.

Each seed is one options byte, the main source, and when the case has a
second source file, a NUL byte and that file's text (it becomes inc.asm, so
the seed's INCLUDE lines are pointed at it).
Usage: seeds_from_cases.py CASES-DIR EXAMPLES-DIR OUT-DIR
"""
import hashlib
import os
import re
import sys


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n in "rnt\\":
                out += {"r": b"\r", "n": b"\n", "t": b"\t", "\\": b"\\"}[n]
                i += 2
                continue
            if n == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
        out += c.encode("latin-1")
        i += 1
    return bytes(out)


def case_files(path):
    files, name, escaped, lines = [], None, False, []
    for line in open(path, encoding="latin-1").read().split("\n"):
        if line.startswith("=== "):
            if name is not None:
                files.append((name, unescape("\n".join(lines)) if escaped
                              else "".join(l + "\n" for l in lines).encode("latin-1")))
            name = None
            words = line.split()
            if len(words) >= 3 and words[1] == "file":
                name, escaped, lines = words[2], "escaped" in words[3:], []
            continue
        if name is not None:
            lines.append(line)
    if name is not None:
        files.append((name, unescape("\n".join(lines)) if escaped
                      else "".join(l + "\n" for l in lines).encode("latin-1")))
    return [(n, b) for n, b in files if not n.endswith(".cfg")]


def seed(flags, main, inc, others):
    for other in others:
        main = main.replace(other.encode(), b"inc.asm")
    data = bytes([flags]) + main.replace(b"\0", b"")
    if inc is not None:
        data += b"\0" + inc
    return data


def main():
    cases, examples, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    seeds = []
    for i, name in enumerate(sorted(os.listdir(cases))):
        files = case_files(os.path.join(cases, name))
        if not files:
            continue
        main_src = files[0][1]
        inc = files[1][1] if len(files) > 1 else None
        others = [n for n, _ in files[1:]]
        flags = [0x13, 0x10, 0x27, 0x1b][i % 4]
        seeds.append(seed(flags, main_src, inc, others))
    asm = open(os.path.join(examples, "hexmon.asm"), "rb").read()
    inc = open(os.path.join(examples, "hexmon.inc"), "rb").read()
    seeds.append(seed(0x03, asm, inc, ["hexmon.inc"]))
    seeds.append(seed(0x0b, asm, inc, ["hexmon.inc"]))
    for s in seeds:
        with open(os.path.join(out, "seed-" + hashlib.sha1(s).hexdigest()[:16]), "wb") as f:
            f.write(s)
    print(len(seeds), "seeds")


if __name__ == "__main__":
    main()
