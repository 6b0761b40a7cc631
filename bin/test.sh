#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# headless. Extra arguments go to ctest (for example: -L unit).
set -euo pipefail
cd "$(dirname "$0")/.."
bin/setup.sh
# WENDLE_WERROR=ON (as CI sets it) makes every compiler warning an error.
bin/build.sh -DWENDLE_BUILD_TESTS=ON ${WENDLE_WERROR:+-DWENDLE_WERROR=$WENDLE_WERROR}
# Headless SDL for every test; tests that need another driver set it themselves.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 300 "$@"
