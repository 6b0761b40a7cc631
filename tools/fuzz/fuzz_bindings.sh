#!/usr/bin/env bash
# Fuzzes the key bindings file reader with libFuzzer (clang, ASan, UBSan).
#
#   tools/fuzz/fuzz_bindings.sh [seconds]      default 60
#
# Needs clang and libclang-rt-14-dev (Debian). Builds into build/fuzz/, seeds
# from tests/wendle/corpus/ and keeps what it finds in build/fuzz/corpus/.
# A crash leaves its input as build/fuzz/crash-*; replay it with
#   build/fuzz/bindings_fuzz build/fuzz/crash-<id>
# and add the file to tests/wendle/corpus/ once fixed, so the normal test
# suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"
sources=(
  tools/fuzz/bindings_fuzz.cpp
  korri/inifile.cpp korri/input.cpp korri/input_keynames.cpp korri/platform.cpp
  korri/private/sdl/appcommon.cpp
  wendle/gameinput.cpp wendle/gameinput_file.cpp wendle/gameinput_icons.cpp
  drune/systems/rumbler_players.cpp
)
clang++ -std=c++20 -g -O1 -I. -Iwendle \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "${sources[@]}" -o "$out/bindings_fuzz"
"$out/bindings_fuzz" ${FUZZ_ARGS:-} -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/" \
  "$out/corpus" tests/wendle/corpus
