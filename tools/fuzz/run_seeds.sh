#!/usr/bin/env bash
# Runs every fuzz target once over each of its seeds (make_seeds.py), without
# fuzzing: a seed that makes a target fail its checks, crash or leak fails.
#
#   tools/fuzz/run_seeds.sh <folder of the built targets>
set -euo pipefail
built=${1:?usage: tools/fuzz/run_seeds.sh <folder of the built targets>}
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
python3 "$(dirname "$0")/make_seeds.py" "$seeds"
for target in bindings_fuzz options_fuzz save_image_fuzz; do
  inputs=("$seeds/$target"/*)
  echo "$target: ${#inputs[@]} seeds"
  "$built/$target" -artifact_prefix="$seeds/" "${inputs[@]}"
done
