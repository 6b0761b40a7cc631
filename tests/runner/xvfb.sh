#!/bin/sh
# Runs a test program on its own virtual X display, large enough for the
# biggest window the runner makes.
exec xvfb-run -a -s "-screen 0 2560x1440x24" "$@"
