#!/bin/sh
# Runs a test program on its own virtual X display, large enough for the
# biggest window the runner makes, with SDL on that display.
export SDL_VIDEODRIVER=x11
exec xvfb-run -a -s "-screen 0 2560x1440x24" "$@"
