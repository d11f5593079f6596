#!/usr/bin/env python3
"""Speed comparison of the MC6800 assembler `6800` with two other assemblers.

Generates one large program (labels, equates, all MC6800 addressing modes,
forward and backward references, comments, include files, conditional blocks,
data tables with strings) in three syntaxes: ours, crasm's, and GNU as for the
68HC11 (m68hc11-as, whose 6800 subset has the same opcodes).  Each tool
assembles its version R times, the tools taking turns; the script prints the
median wall time, lines per second and peak memory of each, the ratios between
them, and checks that all three produce the same code bytes.

    python3 bench/bench.py [--lines N] [--runs R] [--exe PATH] [--keep DIR] [--scale]

See bench/README.md for what the figures mean.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Code regions: every region starts at REGION_BASE; a new one begins before
# the address would pass REGION_LIMIT.  The regions overlap in the address
# space, so each tool's output is compared region by region.
REGION_BASE = 0x1000
REGION_LIMIT = 0xF000
ZERO_PAGE = 64          # Z0..Z63: page-zero equates at $10..$4F (direct mode)
FORWARD_REACH = 300     # JSR to the F label this many blocks further on
PART_FILES = 4          # include files holding the blocks
LINES_PER_BLOCK = 33    # lines one block takes in our syntax (checked below)


# ---------------------------------------------------------------------------
# The program, as a list of abstract statements rendered by three syntaxes.
#
# Each statement is a tuple (kind, ...):
#   ("comment", text)            full-line comment
#   ("equ", name, value, alt)    equate to a number; alt: ours uses "="
#   ("ins", label, mnemonic, operand, comment)
#       operand: None, ("imm", expr), ("dir", expr), ("ext", expr),
#                ("idx", offset), ("rel", expr)
#   ("db", label, text, bytes)   a string followed by byte values
#   ("dw", label, exprs)         words; the first expression may be "*"
#   ("if", expr) ("else",) ("endif",)
#   ("org",)                     start a new code region at REGION_BASE
#   ("include", name)
#   ("end",)
# An expression is a list of terms joined by one operator kind, so that the
# differing operator precedences of the three tools never matter:
#   (op, a, b) with op in "+", "&" and a, b names or ints; or a name; or an int.
# ---------------------------------------------------------------------------

def block(k, nblocks):
    """Statements of block k and the number of code bytes they emit."""
    e_val = 0x2000 + ((k * 7) & 0x3FFF)
    g_val = 0x4000 + (k & 0x7FFF)
    z1 = f"Z{k % ZERO_PAGE}"
    z2 = f"Z{(k * 5 + 3) % ZERO_PAGE}"
    back = f"L{k - 1}" if k > 0 else f"L{k}"
    far = f"FINISH_{k + FORWARD_REACH}" if k + FORWARD_REACH < nblocks else f"FINISH_{k}"
    text = f"Block {k} text"
    s = []
    size = 0

    def ins(label, mnem, operand=None, comment=None, nbytes=1):
        nonlocal size
        s.append(("ins", label, mnem, operand, comment))
        size += nbytes

    s.append(("comment", f"block {k}: every addressing mode, forward and backward references"))
    s.append(("equ", f"E{k}", e_val, False))
    ins(f"L{k}", "LDAA", ("imm", k & 255), "8-bit immediate", 2)
    ins(None, "LDAB", ("imm", ("&", f"E{k}", 0xFF)), None, 2)
    ins(None, "STAA", ("dir", z1), "direct", 2)
    ins(None, "LDAA", ("dir", z2), None, 2)
    ins(None, "LDX", ("imm", f"TEXT{k}"), "16-bit immediate, forward", 3)
    ins(None, "LDAA", ("idx", 3), "indexed", 2)
    ins(None, "STAA", ("idx", 0), None, 2)
    ins(None, "CPX", ("imm", f"E{k}"), None, 3)
    ins(None, "LDAA", ("ext", f"E{k}"), "extended", 3)
    ins(None, "ADDA", ("ext", ("+", f"E{k}", 1)), None, 3)
    ins(None, "INX", None, "inherent", 1)
    ins(None, "DEX")
    ins(None, "ASLA")
    ins(None, "TAB")
    ins(None, "BNE", ("rel", f"L{k}"), "backward branch", 2)
    ins(None, "BEQ", ("rel", f"FINISH_{k}"), "forward branch", 2)
    ins(None, "BSR", ("rel", f"FINISH_{k}"), None, 2)
    ins(None, "JSR", ("ext", back), "backward, extended", 3)
    ins(None, "JSR", ("ext", far), "far forward", 3)
    ins(None, "STX", ("ext", f"G{k}"), "forward equate", 3)
    ins(None, "LDS", ("imm", ("+", f"G{k}", 2)), None, 3)
    # Conditional block: E{k} odd assembles the IF branch, even the ELSE one.
    taken = 2 if e_val & 1 else 3
    s.append(("if", ("&", f"E{k}", 1)))
    s.append(("ins", None, "ADDA", ("imm", 1), None))
    s.append(("else",))
    s.append(("ins", None, "SUBA", ("imm", 2), None))
    s.append(("ins", None, "NOP", None, "only in the ELSE branch"))
    s.append(("endif",))
    size += taken
    ins(f"FINISH_{k}", "RTS", None, None, 1)
    s.append(("db", f"TEXT{k}", text, [0, k & 255]))
    size += len(text) + 2
    s.append(("dw", None, ["*", f"L{k}", f"FINISH_{k}", f"E{k}"]))
    size += 8
    s.append(("equ", f"G{k}", g_val, True))
    return s, size


# The "wide" shape is the program large real sources look like: about 45,000
# symbols in 200,000 lines, half of the bytes in comments, a quarter of the
# lines in IF blocks that are skipped.
WIDE_EXTRA_EQUATES = 10
WIDE_COMMENT_LINES = 4
WIDE_SKIPPED_LINES = 15
SHAPES = {
    # shape: (block function, lines per block, symbols per block)
    "standard": (None, LINES_PER_BLOCK, 5),
    "wide": (None, LINES_PER_BLOCK + WIDE_EXTRA_EQUATES + WIDE_COMMENT_LINES
             + WIDE_SKIPPED_LINES + 2, 5 + WIDE_EXTRA_EQUATES),
}
SHAPE = "standard"


def wide_block(k, nblocks):
    """A standard block with more equates, long comment lines and a skipped
    IF block; the same code bytes."""
    s, size = block(k, nblocks)
    extra = []
    for i in range(WIDE_EXTRA_EQUATES):
        extra.append(("equ", f"W{k}_{i}", (k * 13 + i * 7) & 0x7FFF, False))
    words = (f"block {k} keeps its notes here, as real sources do: what the routine does, "
             f"which registers it uses and what it leaves behind for the caller, line ")
    for i in range(WIDE_COMMENT_LINES):
        extra.append(("comment", words + str(i)))
    extra.append(("if", 0))
    for i in range(WIDE_SKIPPED_LINES):
        if i % 3 == 0:
            extra.append(("ins", None, "LDAA", ("ext", f"W{k}_{i % WIDE_EXTRA_EQUATES}"),
                          "never assembled"))
        elif i % 3 == 1:
            extra.append(("ins", None, "STAA", ("dir", f"Z{(k + i) % ZERO_PAGE}"), None))
        else:
            extra.append(("ins", None, "JSR", ("ext", f"L{k}"), "a call that is skipped"))
    extra.append(("endif",))
    return s[:1] + extra + s[1:], size


def block_of_shape(k, nblocks):
    return wide_block(k, nblocks) if SHAPE == "wide" else block(k, nblocks)


def lines_per_block():
    return SHAPES[SHAPE][1]


def symbols_of(nblocks):
    return nblocks * SHAPES[SHAPE][2] + ZERO_PAGE


def program(nblocks):
    """Returns {file name: statements}, the main file first, and the region sizes."""
    files = {}
    defs = [("comment", "page-zero variables, reached by direct addressing")]
    for i in range(ZERO_PAGE):
        defs.append(("equ", f"Z{i}", 0x10 + i, False))
    files["defs.inc"] = defs
    parts = [f"part{i}.inc" for i in range(PART_FILES)]
    regions = []
    addr = None
    k = 0
    for p, name in enumerate(parts):
        body = [("comment", f"include file {p + 1} of {PART_FILES}")]
        end = nblocks * (p + 1) // PART_FILES
        while k < end:
            stmts, size = block_of_shape(k, nblocks)
            if addr is None or addr + size > REGION_LIMIT:
                body.append(("org",))
                regions.append(0)
                addr = REGION_BASE
            body.extend(stmts)
            addr += size
            regions[-1] += size
            k += 1
        files[name] = body
    main = [("comment", "generated benchmark program"), ("include", "defs.inc")]
    main += [("include", n) for n in parts]
    main.append(("end",))
    return {"big": main, **files}, regions


# --- rendering -------------------------------------------------------------

def expr_text(e, hexfmt):
    if isinstance(e, int):
        return hexfmt(e) if e > 9 else str(e)
    if isinstance(e, str):
        return e
    op, a, b = e
    return f"{expr_text(a, hexfmt)}{op}{expr_text(b, hexfmt)}"


class Ours:
    """This assembler's syntax; the peers below change only what differs."""
    name = "6800"
    ext = ".asm"
    main = "big.asm"
    hexfmt = staticmethod(lambda v: f"${v:X}")
    comment_mark = "*"
    label_mark = ""                 # after a label
    words = {"if": "IF", "else": "ELSE", "endif": "ENDIF", "dw": "DW", "end": "END"}
    index_register = "X"

    def file_name(self, base):
        return base if "." in base else base + self.ext

    def prologue(self):
        return []

    def label(self, name):
        return name + self.label_mark if name else ""

    def mnemonic(self, mnem):
        return mnem

    def equ(self, name, value, redefinable):
        return f"{name}\t{'=' if redefinable else 'EQU'}\t{self.hexfmt(value)}"

    def db(self, label, text, rest):
        return f"{self.label(label)}\tDB\t'{text}'," + ",".join(str(v) for v in rest)

    def dw_item(self, e):
        return expr_text(e, self.hexfmt)

    def org(self):
        return f"\tORG\t{self.hexfmt(REGION_BASE)}"

    def include(self, name):
        return f"\tINCLUDE\t{name}"

    def line(self, st):
        kind = st[0]
        if kind == "comment":
            return f"{self.comment_mark} {st[1]}"
        if kind == "equ":
            return self.equ(st[1], st[2], st[3])
        if kind == "ins":
            _, label, mnem, opnd, comment = st
            text = f"{self.label(label)}\t{self.mnemonic(mnem)}"
            if opnd:
                text += "\t" + self.operand(opnd)
            if comment:
                text += f"\t\t; {comment}"
            return text
        if kind == "db":
            return self.db(st[1], st[2], st[3])
        if kind == "dw":
            return f"{self.label(st[1])}\t{self.words['dw']}\t" + ",".join(map(self.dw_item, st[2]))
        if kind == "if":
            return f"\t{self.words['if']}\t{expr_text(st[1], self.hexfmt)}"
        if kind in ("else", "endif"):
            return "\t" + self.words[kind]
        if kind == "org":
            return self.org()
        if kind == "include":
            return self.include(st[1])
        if kind == "end":
            return "\t" + self.words["end"] if self.words["end"] else None
        raise ValueError(kind)

    def operand(self, opnd):
        mode, e = opnd
        t = expr_text(e, self.hexfmt)
        if mode == "imm":
            return "#" + t
        if mode == "idx":
            return f"{t},{self.index_register}"
        return t            # direct, extended and relative: the value decides


class Crasm(Ours):
    name = "crasm"
    comment_mark = ";"
    words = {"if": "if", "else": "else", "endif": "endc", "dw": "dw", "end": None}

    def prologue(self):
        return ["\tcpu\t6800", f"\t*=\t{self.hexfmt(REGION_BASE)}", "\tcode"]

    def equ(self, name, value, redefinable):
        return f"{name}\t{'=' if redefinable else 'equ'}\t{self.hexfmt(value)}"

    def db(self, label, text, rest):
        return f"{self.label(label)}\tasc\t\"{text}\"\n\tdb\t" + ",".join(str(v) for v in rest)

    def org(self):
        return f"\t*=\t{self.hexfmt(REGION_BASE)}"

    def include(self, name):
        return f"\tinclude\t{name}"


class Gas(Ours):
    name = "m68hc11-as"
    ext = ".s"
    main = "big.s"
    hexfmt = staticmethod(lambda v: f"0x{v:X}")
    label_mark = ":"
    words = {"if": ".if", "else": ".else", "endif": ".endif", "dw": ".word", "end": None}
    index_register = "x"

    def __init__(self):
        self.region = -1

    def mnemonic(self, mnem):
        return mnem.lower()

    def equ(self, name, value, redefinable):
        return f"{name} = {self.hexfmt(value)}"

    def db(self, label, text, rest):
        return f"{self.label(label)}\t.ascii\t\"{text}\"\n\t.byte\t" + ",".join(str(v) for v in rest)

    def dw_item(self, e):
        return "." if e == "*" else expr_text(e, self.hexfmt)

    def org(self):
        # A section per region; the link script puts each at REGION_BASE.
        self.region += 1
        return f"\t.section\t.r{self.region},\"ax\",@progbits"

    def include(self, name):
        return f"\t.include\t\"{name}\""

    def operand(self, opnd):
        if opnd[0] == "dir":
            # Forced direct: as would not choose it by itself.
            return "*" + expr_text(opnd[1], self.hexfmt)
        return super().operand(opnd)


class Motorola(Ours):
    """The classic syntax: FCC for the text, the rest as ours."""
    name = "6800 --syntax=motorola"

    def db(self, label, text, rest):
        return f"{self.label(label)}\tFCC\t/{text}/\n\tFCB\t" + ",".join(str(v) for v in rest)


class Tasm(Ours):
    """TASM: dot directives, '#' preprocessor lines, words high byte first."""
    name = "6800 --syntax=tasm"
    comment_mark = ";"
    words = {"if": "#if", "else": "#else", "endif": "#endif", "dw": ".word", "end": ".end"}

    def prologue(self):
        return ["\t.msfirst"]

    def equ(self, name, value, redefinable):
        return f"{name}\t.equ\t{self.hexfmt(value)}"

    def db(self, label, text, rest):
        return f"{self.label(label)}\t.byte\t\"{text}\"," + ",".join(str(v) for v in rest)

    def org(self):
        return f"\t.org\t{self.hexfmt(REGION_BASE)}"

    def include(self, name):
        return f"#include\t\"{name}\""

    def line(self, st):
        # The preprocessor's lines begin in column 1.
        if st[0] == "if":
            return f"#if\t{expr_text(st[1], self.hexfmt)}"
        if st[0] in ("else", "endif"):
            return self.words[st[0]]
        return super().line(st)


class As02(Ours):
    """as02: small letters, its optimisations off so the bytes are ours."""
    name = "6800 --syntax=as02"
    comment_mark = ";"
    words = {"if": "if", "else": "else", "endif": "endif", "dw": "dw", "end": None}
    index_register = "x"

    def prologue(self):
        return ["\tnoopt"]

    def mnemonic(self, mnem):
        return mnem.lower()

    def equ(self, name, value, redefinable):
        return f"{name}\t{'=' if redefinable else 'equ'}\t{self.hexfmt(value)}"

    def db(self, label, text, rest):
        return f"{self.label(label)}\tdb\t\"{text}\"," + ",".join(str(v) for v in rest)

    def org(self):
        return f"\torg\t{self.hexfmt(REGION_BASE)}"

    def include(self, name):
        return f"\tinclude\t\"{name}\""


# Our assembler on the program written in each of its other syntaxes.
DIALECTS = (("motorola", Motorola()), ("crasm", None), ("tasm", Tasm()), ("as02", As02()))


def write_sources(directory, files, syntax, prefix=""):
    """Writes one syntax's files; returns their paths, the main file first."""
    paths = []
    for base, stmts in files.items():
        fname = syntax.file_name(base)
        path = os.path.join(directory, prefix + fname)
        lines = syntax.prologue() if base == "big" else []
        lines += [t for t in map(syntax.line, stmts) if t is not None]
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
        paths.append(path)
    return paths


def count_lines(paths):
    return sum(sum(1 for _ in open(p)) for p in paths)


# --- running and timing ----------------------------------------------------

# The peak memory of a child must not be measured from this script: a child
# forked from Python starts its life with the interpreter's resident pages
# and the kernel carries that high-water mark over exec into ru_maxrss.  A
# small runner, forked from which a tool starts with a few hundred KiB, runs
# the tool, waits for it with wait4 and prints wall time, ru_maxrss (KiB)
# and the exit status.
RUNNER_SOURCE = r"""
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = fork();
    if (pid < 0) { std::perror("fork"); return 2; }
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) { std::perror("wait4"); return 2; }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double secs = (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.6f %ld %d\n", secs, usage.ru_maxrss, code);
    return 0;
}
"""
RUNNER = None   # path of the compiled runner, set by main()


def run(argv, cwd):
    """Runs argv through the runner; returns (seconds, peak RSS in KiB, exit code, stderr)."""
    r = subprocess.run([RUNNER] + argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.exit(f"runner failed on {argv[0]}: {r.stderr.decode(errors='replace')}")
    secs, rss, code = r.stdout.split()
    return float(secs), int(rss), int(code), r.stderr.decode(errors="replace")


def must_run(argv, cwd, ok=(0,)):
    r = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode not in ok:
        sys.stderr.write(r.stdout.decode(errors="replace")[-4000:])
        sys.exit(f"{' '.join(argv)}: exit code {r.returncode}")
    return r.stdout.decode(errors="replace")


def time_tools(tools, runs, cwd):
    """tools: [(label, argv, accepted exit codes)]. Runs them in turn, runs times."""
    results = {label: [] for label, _, _ in tools}
    for _ in range(runs):
        for label, argv, ok in tools:
            secs, rss, rc, err = run(argv, cwd)
            if rc not in ok:
                sys.stderr.write(err[-4000:])
                sys.exit(f"{label}: exit code {rc}")
            results[label].append((secs, rss))
    return results


# --- code comparison -------------------------------------------------------

def srecord_regions(path):
    """Reads S1/S2/S3 records into [(address, bytes)], one entry per run of
    consecutive addresses, in file order."""
    regions = []
    for line in open(path):
        line = line.strip()
        if not line or line[0] != "S" or line[1] not in "123":
            continue
        alen = {"1": 2, "2": 3, "3": 4}[line[1]]
        raw = bytes.fromhex(line[2:])
        addr = int.from_bytes(raw[1:1 + alen], "big")
        data = raw[1 + alen:-1]
        if regions and regions[-1][0] + len(regions[-1][1]) == addr:
            regions[-1][1].extend(data)
        else:
            regions.append((addr, bytearray(data)))
    return [(a, bytes(d)) for a, d in regions]


def gas_regions(cwd, nregions):
    """Links big.o with every .rN section at REGION_BASE and extracts them."""
    script = "SECTIONS {\n" + "".join(
        f"  .r{i} 0x{REGION_BASE:X} : {{ *(.r{i}) }}\n" for i in range(nregions)) + "}\n"
    with open(os.path.join(cwd, "regions.ld"), "w") as out:
        out.write(script)
    must_run(["m68hc11-ld", "--no-check-sections", "-T", "regions.ld", "-o", "big.elf", "big.o"], cwd)
    regions = []
    for i in range(nregions):
        must_run(["m68hc11-objcopy", "-O", "binary", "-j", f".r{i}", "big.elf", f"r{i}.bin"], cwd)
        with open(os.path.join(cwd, f"r{i}.bin"), "rb") as f:
            regions.append((REGION_BASE, f.read()))
    return regions


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def compare(ours, regions, expected_sizes, label):
    """ours: our .bin bytes; regions: another tool's [(address, bytes)]."""
    sizes = [len(d) for _, d in regions]
    problems = []
    if sizes != expected_sizes:
        problems.append(f"region sizes {sizes[:6]}... differ from the expected {expected_sizes[:6]}...")
    bad_base = [hex(a) for a, _ in regions if a != REGION_BASE]
    if bad_base:
        problems.append(f"regions start at {bad_base[:4]} instead of {REGION_BASE:#x}")
    theirs = b"".join(d for _, d in regions)
    if theirs != ours:
        pos = first_difference(ours, theirs)
        region, off = 0, pos
        while region < len(expected_sizes) and off >= expected_sizes[region]:
            off -= expected_sizes[region]
            region += 1
        problems.append(
            f"first difference at byte {pos} (region {region}, address {REGION_BASE + off:#06x}): "
            f"ours {ours[pos:pos + 8].hex()} {label} {theirs[pos:pos + 8].hex()} "
            f"(lengths {len(ours)} and {len(theirs)})")
    if problems:
        print(f"code check {label}: MISMATCH")
        for p in problems:
            print("   ", p)
        return False
    print(f"code check {label}: OK ({len(regions)} regions, {len(ours)} bytes identical)")
    return True


# --- main ------------------------------------------------------------------

def median_row(label, samples, lines):
    secs = statistics.median(s for s, _ in samples)
    rss = max(r for _, r in samples)
    return label, secs, lines / secs, rss


def print_table(rows):
    print(f"{'tool':<27}{'median s':>10}{'lines/s':>14}{'peak RSS MiB':>14}")
    for label, secs, lps, rss in rows:
        print(f"{label:<27}{secs:>10.3f}{lps:>14,.0f}{rss / 1024:>14.1f}")


def build_helpers(here, tmp):
    """Compiles linecount and the runner into tmp; returns the linecount path."""
    global RUNNER
    exe = os.path.join(tmp, "linecount")
    must_run(["c++", "-O2", "-o", exe, os.path.join(here, "linecount.cpp")], tmp)
    src = os.path.join(tmp, "runner.cpp")
    with open(src, "w") as out:
        out.write(RUNNER_SOURCE)
    RUNNER = os.path.join(tmp, "runner")
    must_run(["c++", "-O2", "-o", RUNNER, src], tmp)
    return exe


def scale(exe, runs):
    """Our assembler at three sizes: time and peak memory, and the memory that
    each symbol beyond the smallest program adds."""
    print("\nscale: our assembler at three sizes (.B, no listing)")
    print(f"{'lines':>10}{'symbols':>10}{'median s':>10}{'lines/s':>14}{'peak RSS MiB':>14}"
          f"{'B/extra symbol':>16}")
    first = None
    for n in (100_000, 200_000, 400_000):
        with tempfile.TemporaryDirectory() as d:
            nblocks = max(1, n // lines_per_block())
            files, _ = program(nblocks)
            lines = count_lines(write_sources(d, files, Ours()))
            res = time_tools([("ours", [exe, ".B", "big"], (0,))], runs, d)["ours"]
            _, secs, lps, rss = median_row("ours", res, lines)
            symbols = symbols_of(nblocks)
            per = ""
            if first is None:
                first = (symbols, rss)
            else:
                per = f"{(rss - first[1]) * 1024 / (symbols - first[0]):.0f}"
            print(f"{lines:>10}{symbols:>10}{secs:>10.3f}{lps:>14,.0f}{rss / 1024:>14.1f}{per:>16}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lines", type=int, default=200_000, help="program size in lines (ours)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per tool")
    parser.add_argument("--exe", default=os.path.join(here, "..", "build-release", "6800"),
                        help="our assembler")
    parser.add_argument("--keep", metavar="DIR", help="keep the generated sources in DIR")
    parser.add_argument("--scale", action="store_true",
                        help="also run ours at 100k, 200k and 400k lines")
    parser.add_argument("--shape", choices=sorted(SHAPES), default="standard",
                        help="wide: 45,000 symbols in 200,000 lines, half of the bytes comment, "
                             "a quarter of the lines in skipped IF blocks")
    args = parser.parse_args()
    global SHAPE
    SHAPE = args.shape
    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        sys.exit(f"{exe}: no such program (build it, or name it with --exe)")
    for tool in ("crasm", "m68hc11-as", "m68hc11-ld", "m68hc11-objcopy", "c++"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} not found (packages crasm, binutils-m68hc1x, g++)")

    nblocks = max(1, args.lines // lines_per_block())
    files, region_sizes = program(nblocks)
    tmp = tempfile.mkdtemp(prefix="bench6800-")
    try:
        work = os.path.abspath(args.keep) if args.keep else tmp
        dirs = {n: os.path.join(work, n)
                for n in ("ours", "crasm", "gas") + tuple(d for d, _ in DIALECTS if d != "crasm")}
        for d in dirs.values():
            os.makedirs(d, exist_ok=True)
        ours_paths = write_sources(dirs["ours"], files, Ours())
        crasm_paths = write_sources(dirs["crasm"], files, Crasm())
        gas_paths = write_sources(dirs["gas"], files, Gas())
        for d, syntax in DIALECTS:
            if syntax:
                write_sources(dirs[d], files, syntax)
        lines = count_lines(ours_paths)
        symbols = symbols_of(nblocks)
        if abs(lines - nblocks * lines_per_block()) > nblocks:
            print(f"note: {lines} lines for {nblocks} blocks; the lines per block are off")
        print(f"program: {lines:,} lines (ours; crasm {count_lines(crasm_paths):,}, "
              f"as {count_lines(gas_paths):,}), {symbols:,} labels and equates, "
              f"{len(files) - 1} include files, {len(region_sizes)} code regions, "
              f"{sum(region_sizes):,} code bytes")
        linecount = build_helpers(here, tmp)

        tools = [
            ("6800 .B", [exe, ".B", "big"], dirs["ours"], (0,)),
            ("6800 .B /L /X", [exe, ".B", "/L", "/X", "big"], dirs["ours"], (0,)),
            ("crasm", ["crasm", "-l", "-x", "-o", "big.s19", "big.asm"], dirs["crasm"], (0,)),
            ("m68hc11-as", ["m68hc11-as", "-m68hc11", "--short-branches", "-o", "big.o", "big.s"],
             dirs["gas"], (0,)),
            ("linecount", [linecount] + [os.path.basename(p) for p in ours_paths], dirs["ours"], (0,)),
        ] + [(f"6800 .B --syntax={d}", [exe, ".B", f"--syntax={d}", "big.asm"], dirs[d], (0,))
             for d, _ in DIALECTS]
        results = {label: [] for label, _, _, _ in tools}
        for _ in range(args.runs):
            for label, argv, cwd, ok in tools:
                secs, rss, rc, err = run(argv, cwd)
                if rc not in ok:
                    sys.stderr.write(err[-4000:])
                    sys.exit(f"{label}: exit code {rc} in {cwd}")
                results[label].append((secs, rss))

        print(f"\n{args.runs} runs each, tools in turn; lines/s counts the {lines:,} lines of our version")
        rows = [median_row(label, results[label], lines) for label, _, _, _ in tools]
        print_table(rows)
        med = {r[0]: r[1] for r in rows}
        print(f"\ncrasm / ours       {med['crasm'] / med['6800 .B']:8.2f}")
        print(f"as / ours          {med['m68hc11-as'] / med['6800 .B']:8.2f}")
        print(f"ours / linecount   {med['6800 .B'] / med['linecount']:8.2f}")
        print(f"ours /L /X / ours  {med['6800 .B /L /X'] / med['6800 .B']:8.2f}")
        for d, _ in DIALECTS:
            print(f"{d + ' / native':<19}{med[f'6800 .B --syntax={d}'] / med['6800 .B']:8.2f}")

        print()
        with open(os.path.join(dirs["ours"], "big.bin"), "rb") as f:
            ours = f.read()
        ok = len(ours) == sum(region_sizes)
        if ok:
            print(f"code check 6800: OK (big.bin has the {len(ours)} bytes the program emits)")
        else:
            print(f"code check 6800: MISMATCH: big.bin has {len(ours)} bytes, "
                  f"the program {sum(region_sizes)}")
        ok &= compare(ours, srecord_regions(os.path.join(dirs["crasm"], "big.s19")),
                      region_sizes, "crasm")
        ok &= compare(ours, gas_regions(dirs["gas"], len(region_sizes)), region_sizes, "m68hc11-as")
        for d, _ in DIALECTS:
            with open(os.path.join(dirs[d], "big.bin"), "rb") as f:
                same = f.read() == ours
            print(f"code check 6800 --syntax={d}: {'OK (the same code file)' if same else 'MISMATCH'}")
            ok &= same
        if args.scale:
            scale(exe, args.runs)
        if not ok:
            sys.exit(1)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
        if args.keep:
            print(f"sources kept in {os.path.abspath(args.keep)}")


if __name__ == "__main__":
    main()
