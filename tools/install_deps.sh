#!/usr/bin/env bash
# Installs the Debian packages that are missing for one purpose:
#   tools/install_deps.sh build [TOOL...]   cmake, g++ and make
#   tools/install_deps.sh test  [TOOL...]   that, and what the tests use:
#       googletest, GNU as for the 68HC11 (the opcode cross-check),
#       crasm (the judge of the crasm syntax), srecord (srec_cat,
#       srec_info), groff (the man page check) and vim (which reads the GNU
#       form of the diagnostics)
# Each further TOOL is a command installed from the package of the same
# name when it is not on the PATH (CI adds clang-format this way).
#
# Each tool or file is checked first and only what is missing is installed;
# when nothing is, nothing is printed. Runs apt-get as root, or through sudo
# for another user, and fetches the package lists first when there are none.
set -euo pipefail

if [ $# -lt 1 ] || { [ "$1" != build ] && [ "$1" != test ]; }; then
  echo "usage: $0 build|test [TOOL...]" >&2
  exit 2
fi
purpose=$1
shift

need=()
# Adds PACKAGE when any of the commands after it is not on the PATH.
want() {
  local package=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      need+=("$package")
      return 0
    fi
  done
}

want cmake cmake
want g++ g++
want make make
if [ "$purpose" = test ]; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(googletest libgtest-dev)
  want binutils-m68hc1x m68hc11-as m68hc11-objcopy
  want crasm crasm
  want srecord srec_cat srec_info
  want groff groff
  want vim vim
fi
for tool in "$@"; do
  want "$tool" "$tool"
done

[ ${#need[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "$0: apt-get is not here; install these Debian packages, or their" \
    "equivalents: ${need[*]}" >&2
  exit 1
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "$0: installing ${need[*]} needs root, and sudo is not here" >&2
    exit 1
  fi
  as_root=(sudo)
fi
apt_get() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }

echo "Installing ${need[*]}"
updated=no
# A fresh image has no package lists at all.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  apt_get update
  updated=yes
fi
# Old lists may name versions the mirror no longer has: fetch them anew and
# try once more.
if ! apt_get install --no-install-recommends "${need[@]}"; then
  [ "$updated" = no ] || exit 1
  apt_get update
  apt_get install --no-install-recommends "${need[@]}"
fi
