#!/bin/sh
# Runs a test program on its own virtual X display, large enough for the
# biggest window the runner makes, with SDL on that display. In sanitizer
# builds leak reports are off here: the display and GL libraries keep (and
# unload) allocations of their own that cannot be told apart from ours.
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
exec xvfb-run -a -s "-screen 0 2560x1440x24" "$@"
