#!/usr/bin/env bash
# Fuzzes the whole assembler for a given time.
# Usage: fuzz/run.sh SECONDS [JOBS]
# Builds the libFuzzer target with clang in build-fuzz/, starts from the
# checked-in corpus (fuzz/corpus) and keeps what it finds in build-fuzz/corpus;
# crashes, leaks and hangs land in build-fuzz/findings. Put a finding's input
# into fuzz/corpus once its cause is fixed, so the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [JOBS]}
jobs=${2:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMC6800_FUZZ=ON -DMC6800_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_assembler 6800 >/dev/null

mkdir -p build-fuzz/corpus build-fuzz/findings build-fuzz/originals
# The programs of the shared corpus as originally written, when it is
# there, seed the classic syntax (option byte: .B, outputs, classic); they
# are not kept in the project.
for source in ../shared/corpus/*/orig/*.[aA][sS][mM]; do
  [ -f "$source" ] || continue
  seed=build-fuzz/originals/$(basename "$source").seed
  { printf '\xd0'; head -c 4000 "$source"; } > "$seed"
done
# The dialect programs seed the other syntaxes (option byte: .B and a
# syntax byte: 0 crasm, 1 tasm, 2 as02).
for dir in tests/dialects/*/; do
  syntax=$(basename "$dir")
  case $syntax in crasm) byte='\x00' ;; tasm) byte='\x01' ;; as02) byte='\x02' ;; *) continue ;; esac
  for source in "$dir"*.asm; do
    [ -f "$source" ] || continue
    seed=build-fuzz/originals/$syntax-$(basename "$source").seed
    { printf "\x30$byte"; head -c 4000 "$source"; } > "$seed"
  done
done
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd build-fuzz
# An input of a few kilobytes can give tens of thousands of diagnostics, each
# of which reads the message file twice; under the sanitizers that takes
# seconds, so the time limit per input is generous.
./fuzz_assembler "$PWD/corpus" "$PWD/../fuzz/corpus" "$PWD/originals" -dict="$PWD/../fuzz/6800.dict" \
  -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$PWD/findings/" -jobs="$jobs" -workers="$jobs" -print_final_stats=1
