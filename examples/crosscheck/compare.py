#!/usr/bin/env python3
"""Assembles a crasm version of an example and compares it with a code file.

   python3 compare.py PROGRAM CODEFILE [NAME ...]

PROGRAM is cmdline, rtclock or hexmon; CODEFILE the code file of the 6800
assembler; each NAME is set to 1 in defs.cr (the /D names of the 6800 run),
the other names crasm's source tests are set to 0. The S-records of crasm
are taken in the order crasm writes them, a new region starting wherever a
record does not continue the one before, so that the ORG regions lie back
to back in source order as in the 6800 code file. The byte at CKSUM is
then set so that all bytes add up to zero, as CHECKSUM does.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

NAMES = {'cmdline': ['HALFDUP'], 'rtclock': ['HZ60'], 'hexmon': ['SWTPC']}


def main():
    prog, codefile, defined = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        for f in os.listdir(here):
            if f.endswith('.cr'):
                shutil.copy(os.path.join(here, f), tmp)
        with open(os.path.join(tmp, 'defs.cr'), 'w') as d:
            for n in NAMES[prog]:
                d.write(f"{n}\t=\t{1 if n in defined else 0}\n")
        run = subprocess.run(['crasm', '-o', prog + '.srec', prog + '.cr'], cwd=tmp,
                             capture_output=True, text=True)
        listing = run.stdout
        if run.returncode != 0 or not os.path.exists(os.path.join(tmp, prog + '.srec')):
            print(listing[-3000:])
            sys.exit('crasm failed')
        records = open(os.path.join(tmp, prog + '.srec')).read().split()
    data, regions, nxt = bytearray(), [], None
    for r in records:
        if not r.startswith('S1'):
            continue
        n = int(r[2:4], 16)
        addr = int(r[4:8], 16)
        payload = bytes.fromhex(r[8:8 + 2 * (n - 3)])
        if addr != nxt:
            regions.append([addr, 0])
        regions[-1][1] += len(payload)
        data += payload
        nxt = addr + len(payload)
    m = re.search(r"\^?([0-9A-F]{4})\s+\S+\s+CKSUM\b", listing)
    if m:
        ck, offset = int(m.group(1), 16), 0
        for start, length in regions:
            if start <= ck < start + length:
                data[offset + ck - start] = 0
                data[offset + ck - start] = -sum(data) & 0xFF
                break
            offset += length
    ours = open(codefile, 'rb').read()
    print(' '.join(f"{s:04X}+{n}" for s, n in regions), f"{len(data)} bytes")
    if bytes(data) == ours:
        print('same bytes:', codefile)
        return
    for i, (a, b) in enumerate(zip(data, ours)):
        if a != b:
            print(f"first difference at offset {i}: crasm {a:02X}, 6800 {b:02X}")
            break
    else:
        print(f"lengths differ: crasm {len(data)}, 6800 {len(ours)}")
    sys.exit(1)


if __name__ == '__main__':
    main()
