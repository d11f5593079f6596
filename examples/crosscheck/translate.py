#!/usr/bin/env python3
"""Respells an example program in crasm's language, one file at a time.

Used once to make the .cr files of this folder, which were then read and
corrected by hand; kept so that a changed example can be respelled again.
   python3 translate.py ../cmdline.asm > cmdline.cr
PROC-local names become PROCNAME_NAME, aliases their full mnemonics,
SECTION/ENDS dummy sections, CHECKSUM a zero byte labelled CKSUM (the
compare script puts the sum there), and ERROR lines comments, since crasm
has no relational operators.
"""
import re
import sys

ALIAS = {'CPA': 'CMPA', 'CPB': 'CMPB', 'LDA': 'LDAA', 'LDB': 'LDAB', 'ORA': 'ORAA',
         'ORB': 'ORAB', 'PHA': 'PSHA', 'PHB': 'PSHB', 'PLA': 'PULA', 'PLB': 'PULB',
         'STA': 'STAA', 'STB': 'STAB', 'XORA': 'EORA', 'XORB': 'EORB'}
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def split(line):
    """label, operation, operand, comment of one statement line."""
    m = re.match(r"^([^\s;:]*):?\s*", line)
    label = m.group(1)
    rest = line[m.end():]
    op, _, rest = rest.partition('\t') if '\t' in rest else rest.partition(' ')
    op = op.strip()
    rest = rest.strip()
    # the operand ends at a ';' outside quotes
    q, i = None, 0
    while i < len(rest):
        c = rest[i]
        if q:
            if c == q:
                q = None
        elif c in "'\"":
            q = c
        elif c == ';':
            break
        i += 1
    return label, op, rest[:i].strip(), rest[i:].strip()


def items(operand):
    """The comma-separated items of a data list (commas in quotes kept)."""
    out, cur, q = [], '', None
    for c in operand:
        if q:
            cur += c
            if c == q:
                q = None
        elif c in "'\"":
            q = c
            cur += c
        elif c == ',':
            out.append(cur.strip())
            cur = ''
        else:
            cur += c
    out.append(cur.strip())
    return out


def main(path):
    lines = open(path).read().split('\n')
    # first pass: the names each PROC defines locally
    locals_of, proc, procs = {}, None, []
    for ln in lines:
        if not ln or ln[0] in '*;':
            continue
        label, op, operand, _ = split(ln)
        if op.upper() == 'PROC':
            proc = label
            procs.append(label)
            locals_of[label] = set()
        elif op.upper() == 'ENDP':
            proc = None
        elif proc and label and not re.match(r"^[^\s;]+:", ln) and (
                op not in ('=', 'EQU')):
            locals_of[proc].add(label.upper())
    out, proc = [], None

    def ren(expr):
        if not proc:
            return expr
        def sub(m):
            n = m.group(0)
            return proc + '_' + n if n.upper() in locals_of[proc] else n
        parts = re.split(r"('(?:[^']|'')*'|\"[^\"]*\")", expr)
        return ''.join(p if p[:1] in "'\"" else NAME.sub(sub, p) for p in parts)

    for ln in lines:
        if not ln or ln[0] in '*;':
            out.append(';' + ln[1:] if ln else '')
            continue
        label, op, operand, comment = split(ln)
        opu = op.upper()
        c = ('\t' + comment) if comment else ''
        lab = ren(label) if label else ''
        operand = ren(operand)
        if opu == 'PROC':
            proc = label
            out.append(label + '\t=\t*' + c)
            continue
        if opu == 'ENDP':
            proc = None
            out.append(';\tendp' + c)
            continue
        if op == '==':
            op, opu = '=', '='
        opu = ALIAS.get(opu, opu)
        if opu in ('EQU', '='):
            out.append(f"{lab}\t=\t{operand}{c}")
        elif opu == 'ORG':
            out.append(f"\t* = {operand}{c}")
        elif opu == 'SECTION':
            out.append(f"\t* = {operand}\n\tdummy{c}")
        elif opu == 'ENDS':
            out.append(f"\tcode{c}")
        elif opu == 'CHECKSUM':
            out.append(f"CKSUM\tdb\t0{c}")
        elif opu in ('ERROR', 'END'):
            out.append(f";\t{op}\t{operand}{c}")
        elif opu in ('IF', 'IFDEF'):
            out.append(f"\tif\t{operand}{c}")
        elif opu == 'IFNDEF':
            out.append(f"\tif\t{operand}\n\telse{c}")
        elif opu == 'ELSE':
            out.append(f"\telse{c}")
        elif opu == 'ENDIF':
            out.append(f"\tendc{c}")
        elif opu == 'DEFINE':
            out.append(f"{operand}\t=\t1{c}")
        elif opu == 'INCLUDE':
            out.append(f"\tinclude {operand.replace('.', '_')}.cr{c}")
        elif opu == 'DB':
            first = True
            for it in items(operand):
                m = re.match(r"^(.*)\[(.*)\]$", it)
                rep = m.group(2) if m else None
                val = m.group(1) if m else it
                s = lab if first else ''
                first = False
                if val[:1] in "'\"" and len(val) > 3:
                    text = val[1:-1].replace(val[0] * 2, val[0]).replace('"', '\\"')
                    if rep:
                        out.append(f"{s}\tasc\t\"{text * int(eval(rep.replace('/', '//'), {'LINMAX': 64}))}\"")
                    else:
                        out.append(f"{s}\tasc\t\"{text}\"")
                elif rep:
                    out.append(f"{s}\tds\t{rep},{val}")
                else:
                    out.append(f"{s}\tdb\t{val}")
            if comment:
                out[-1] += c
        elif opu == 'DW':
            out.append(f"{lab}\tdw\t{operand}{c}")
        elif opu == 'DS':
            out.append(f"{lab}\tds\t{operand}{c}")
        elif op == '':
            out.append(lab + '\t=\t*' + c)
        else:
            o = operand
            if o.upper() == 'X':
                o = '0,X'
            out.append(f"{lab}\t{opu.lower()}\t{o}{c}".rstrip())
    print('\n'.join(out).rstrip('\n'))


if __name__ == '__main__':
    main(sys.argv[1])
