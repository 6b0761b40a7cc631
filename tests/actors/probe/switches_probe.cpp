// The switches' fixture level (the test build's level 54). Before the level
// opens the probe loads save file 0, so that a run of the game finds what an
// earlier run saved there; Select saves the file, as the game does at its
// save points. Once the level is open the probe writes the switch groups
// that are on to the log, once.
#include "korri/platform.h"
#include "savedata.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
bool toldGroups = false;
}

const probe::Fixture probe::fixture = {
    .level = 54,
    .beforeLevel =
        [] {
            savedata::check();
            savedata::activeSavFileIndex = 0;
            savedata::load();
        },
    .onSelect = [] { savedata::save(); },
    .afterFrame =
        [] {
            if (toldGroups || !systems::world::state.worldSys || !systems::spawners::spawnerSys) return;
            toldGroups = true;
            korri::logf("Switch groups on when the level opened: %08x", systems::world::state.switchCurr);
        },
};
