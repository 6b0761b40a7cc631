#!/usr/bin/env bash
# Runs one fuzz target (libFuzzer, clang, ASan, UBSan) for a while.
#
#   tools/fuzz/fuzz.sh <bindings|options|save_image> [seconds]      default 60
#
# bindings: the key bindings file; options: "options.ini" over a valid
# options record; save_image: "wendle.sav" through start-up, loading and a
# save. Builds them with the test build's configuration into build/fuzz/,
# seeds from tools/fuzz/make_seeds.py (for bindings, tests/wendle/corpus/),
# and keeps what it finds in build/fuzz/corpus/<target>/. A crash leaves its
# input as build/fuzz/crash-*; replay it with
#   build/fuzz/<target>_fuzz build/fuzz/crash-<id>
# The tests run every target once over each of its seeds (run_seeds.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:?usage: tools/fuzz/fuzz.sh <bindings|options|save_image> [seconds]}_fuzz
seconds=${2:-60}
out=build/fuzz
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja
fi
cmake --build build --target fuzz_targets
python3 tools/fuzz/make_seeds.py "$out/seeds"
mkdir -p "$out/corpus/$target"
# Inputs reach past the save image's read limit (64 KiB).
"$out/$target" ${FUZZ_ARGS:-} -max_total_time="$seconds" -max_len=66000 -artifact_prefix="$out/" \
  "$out/corpus/$target" "$out/seeds/$target"
