// Rudodir dropped by parachute in the outpost's garden, as a script drops
// him: the canopy appears above and ahead of the player a second after the
// arrival and comes down on the ground.
#include "actors/npcs/rudodir.h"
#include "savedata.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kGardenShipPoint = 341;
constexpr int kDropFrame = 60;

void dropOnce() {
    static int frame = 0;
    if (++frame != kDropFrame) return;
    const auto& body = systems::player::state.body;
    systems::actors::createImpl(&actors::npcs::RudodirParachuteImpl, {body.x + 70 * 256, body.y - 120 * 256}, 1);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 34,
    .levelPoint = kGardenShipPoint,
    .beforeLevel = [] { savedata::sav.outpostStage = 12; },
    .afterFrame = dropOnce,
};
