// The temple hazards' fixture level (the test build's level 43). Before the
// level opens the three bells' quests are done, so that the temple song
// rings them (and a bullet on Big Dong starts no grumble); the level's scene
// opens the bells, the probe opens the totem puzzle as the puzzle rooms do
// (set A only, target code 0) but with no puzzle number, so that solving it
// starts no trial's completion (those are the story's own storyboard).
#include "savedata.h"
#include "systems/totummy.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 43,
    .beforeLevel =
        [] {
            for (unsigned quest : {64u, 65u, 66u}) savedata::setBit(savedata::sav.questDone, quest);
        },
    .afterFrame =
        [] {
            if (systems::totummy::state.totummySys) return;
            openTotummySys(43);
            systems::totummy::setTotummyPuzzleNumber(0);
            systems::totummy::setPuzzleSolution(true, false, 0, 0);
        },
};
