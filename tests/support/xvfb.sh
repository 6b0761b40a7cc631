#!/bin/sh
# Runs a test program on its own virtual X display, large enough for the
# biggest window the runner makes, with SDL on that display. In sanitizer
# builds leak reports are off here: the display and GL libraries keep (and
# unload) allocations of their own that cannot be told apart from ours.
# The server does not reset when its last client leaves: a test that closes
# its window and opens another would otherwise find the display refusing it
# for as long as the reset takes (longer on a busy machine).
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
exec xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" "$@"
