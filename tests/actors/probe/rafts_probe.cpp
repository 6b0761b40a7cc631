// The lower hall of the water's fixture level (the test build's level 53,
// from point 574): a piranha in a small pool west of the player, the raft
// at the west end of a long pool between raft walls, splash triggers on its
// surface (the probe opens their system as a level's show would) and a
// crate beyond it.
#include "actors/splash.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 53,
    .levelPoint = 574,
    .afterFrame =
        [] {
            if (!actors::splash::state.splashSys) openSplashSys();
        },
};
