#!/usr/bin/env bash
# Installs what is missing, builds the runner, the game and its music (only
# what a player runs: no tests, benchmarks or fuzz targets), and plays.
set -euo pipefail
cd "$(dirname "$0")/.."
bin/setup.sh
bin/build.sh -DWENDLE_BUILD_MUSIC=ON -DWENDLE_BUILD_TESTS=OFF
cd build/dist
exec ./velmo "$@"
