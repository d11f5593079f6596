#!/usr/bin/env bash
# Builds an optimised assembler with profile-guided optimisation (GCC).
# Usage: tools/pgo_build.sh [BUILD_DIR]      (default: build-pgo)
#
# Three steps in one build directory: an instrumented build, a training run
# that assembles the example programs (every variant, with and without
# /L /X) in a scratch copy, and the final build that uses the profile. The
# final build is an ordinary Release build otherwise; the tests are not
# built. On the benchmark program it runs about a tenth faster than a plain
# Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-pgo}
mkdir -p "$build"
build=$(cd "$build" && pwd)
profile="$build/profile"
jobs=$(nproc 2>/dev/null || echo 2)

configure() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMC6800_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$1" >/dev/null
  cmake --build "$build" -j"$jobs" --target 6800 >/dev/null
}

rm -rf "$profile"
configure "-fprofile-generate -fprofile-update=single -fprofile-dir=$profile"

train=$(mktemp -d)
trap 'rm -rf "$train"' EXIT
cp "$root"/examples/*.asm "$root"/examples/*.inc "$train"
(
  cd "$train"
  for options in "" "/L /X"; do
    for program in hexmon "/DSWTPC hexmon" cmdline "/DHALFDUP cmdline" rtclock "/DHZ60 rtclock"; do
      # shellcheck disable=SC2086  # the options are separate words
      "$build/6800" .B $options $program >/dev/null 2>&1
    done
  done
)

configure "-fprofile-use -fprofile-dir=$profile -fprofile-partial-training -Wno-missing-profile"
echo "built $build/6800 with the profile of the example programs"
