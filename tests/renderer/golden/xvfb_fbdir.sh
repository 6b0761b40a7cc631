#!/bin/sh
# Runs a test program on its own virtual X display whose screen is also
# written to a file (XWD format) in a fresh folder named by WENDLE_XVFB_FBDIR.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export WENDLE_XVFB_FBDIR="$dir"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
xvfb-run -a -s "-screen 0 800x600x24 -fbdir $dir" "$@"
