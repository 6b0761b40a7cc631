// The carrying platforms' fixture level (the test build's level 29). The
// level's scene is a cell's, which opens neither the moving platform system nor
// the elevator system; the probe opens both before the level (as global
// systems, so the change of scene keeps them), as the scenes of the platform
// levels do in their show.
#include "actors/elevators.h"
#include "actors/movingplatform.h"
#include "drune/systems.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 29,
    .beforeLevel =
        [] {
            openMovingPlatformSys();
            actors::movingplatform::state.movingPlatformSys->flags |= drune::systems::sfGlobal;
            openElevatorSys();
            actors::elevators::state.elevatorSys->flags |= drune::systems::sfGlobal;
        },
};
