// The decorations' fixture hall (the lower hall of the test build's level
// 42, from level point 425): static sprites, the shack sign, the hint ring,
// the arcade cabinet and two spark emitters, placed by the level. What no
// level places the probe makes on Select, as the scripts will: the first
// press shows the hint ring, grows a herb in it and starts a smoke
// spawner beside it; the second collects the herb.
#include "actors/decor/tutorialcircle.h"
#include "actors/emitters/emitters.h"
#include "actors/emitters/magicherb.h"
#include "systems/actors.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

systems::actors::Actor* herb = nullptr;
int presses = 0;

void onSelect() {
    if (++presses == 1) {
        actors::tutorialcircle::isShown = true;
        herb = systems::actors::createImpl(&actors::magic_herb_growing::MagicHerbGrowingImpl,
                                           {544 * 256, 752 * 256}, 0);
        systems::actors::Actor* smoke =
            systems::actors::createImpl(&actors::emitters::SmokeSpawnerImpl, {560 * 256, 688 * 256}, 0);
        smoke->body.w = 32;
        smoke->body.h = 16;
    } else if (presses == 2 && herb && herb->impl) {
        actors::magic_herb_growing::doCollectAnim(herb);
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 42,
    .levelPoint = 425,
    .onSelect = onSelect,
};
