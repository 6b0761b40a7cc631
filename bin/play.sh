#!/usr/bin/env bash
# Installs what is missing, builds the runner, the game and its music, and plays.
set -euo pipefail
cd "$(dirname "$0")/.."
bin/setup.sh
bin/build.sh -DWENDLE_BUILD_MUSIC=ON
cd build/dist
exec ./velmo "$@"
