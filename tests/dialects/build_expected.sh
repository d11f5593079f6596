#!/bin/sh
# Assembles each NAME.gas.s in the given folders (by default every folder
# beside this script) with GNU as for the 68HC11 (whose MC6800 subset has the
# same opcodes) into NAME.expected.s19 beside it. A section named .a_HHHH
# (bytes) or .b_HHHH (no bytes) is placed at address $HHHH; the entry point
# (_start) goes into the S9 record. Warnings are errors: a .gas.s file checks
# its own layout with expressions that divide by zero when it is wrong.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here"/*/
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for folder in "$@"; do
  (
    cd "$folder"
    for src in *.gas.s; do
      [ -e "$src" ] || continue
      name=${src%.gas.s}
      m68hc11-as -m68hc11 --short-branches --fatal-warnings -o "$tmp/$name.o" "$src"
      starts=$(sed -n 's/^[[:space:]]*\.section[[:space:]]*\.\([ab]_[0-9a-fA-F]*\),.*/\1/p' "$src" |
        sort -u | while read -r sec; do printf ' --section-start=.%s=0x%s' "$sec" "${sec#?_}"; done)
      # shellcheck disable=SC2086
      m68hc11-ld -nostdlib --no-warn-rwx-segments --fatal-warnings $starts -o "$tmp/$name.elf" "$tmp/$name.o"
      m68hc11-objcopy -O srec "$tmp/$name.elf" "$name.expected.s19"
      echo "$(pwd)/$name.expected.s19"
    done
  )
done
