#!/bin/sh
# Runs a test program on its own virtual X display, large enough for the
# biggest window the runner makes, with SDL on that display.
# The server does not reset when its last client leaves: a test that closes
# its window and opens another would otherwise find the display refusing it
# for as long as the reset takes (longer on a busy machine).
#
# Sanitizer builds keep leak reports on. The display, GL and bus libraries
# keep allocations of their own; lsan-display.supp beside this script names
# those libraries. The GL driver is unloaded with the last window, and what it
# left behind would then carry no library name at all: in a sanitizer build
# the driver is loaded once more for the test program (after the sanitizer
# runtime, which must come first), so it stays until the program ends.
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-display.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
asan=$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ { print $3 }')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
if [ -n "$asan" ] && [ -n "$driver" ]; then
    set -- env LD_PRELOAD="$asan $driver${LD_PRELOAD:+ $LD_PRELOAD}" "$@"
fi
exec xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" "$@"
