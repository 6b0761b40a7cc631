// The temple puzzle's fixture level (the test build's level 42): the
// level's own scene opens the totem puzzle, and the door's spawn hook
// registers the solution. The probe then takes the puzzle's number away, so
// that solving it starts no trial's completion (the story's own storyboard
// shows that): the door opens by its codes alone.
#include "systems/totummy.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 42,
    .afterFrame =
        [] {
            static bool done = false;
            if (done || !systems::totummy::state.totummySys) return;
            done = true;
            systems::totummy::setTotummyPuzzleNumber(0);
        },
};
