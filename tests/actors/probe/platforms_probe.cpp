// The carrying platforms' fixture level (the test build's level 29). The
// level's scene is a cell's, which opens neither the moving platform system nor
// the elevator system; the probe opens both before the level (as global
// systems, so the change of scene keeps them), as the scenes of the platform
// levels do in their show. Select stands in for the fight that sends the
// lift up: it moves the lift's top to y 104, under the hall's ceiling.
#include "actors/elevators.h"
#include "actors/liftplatform.h"
#include "actors/movingplatform.h"
#include "drune/systems.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr int32_t kLiftTargetTop = 104;  // pixels
}

const probe::Fixture probe::fixture = {
    .level = 29,
    .beforeLevel =
        [] {
            openMovingPlatformSys();
            actors::movingplatform::state.movingPlatformSys->flags |= drune::systems::sfGlobal;
            openElevatorSys();
            actors::elevators::state.elevatorSys->flags |= drune::systems::sfGlobal;
        },
    .onSelect =
        [] {
            for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                if (a->impl == &actors::liftplatform::LiftPlatformImpl) actors::liftplatform::moveToTarget(a, kLiftTargetTop * 256);
        },
};
