// The Zootel (level 53, from the lobby) or, built with ZOO_AQUARIUM, its
// aquarium (level 54, in from the Zootel), with every species captured and
// every fish kind caught. In the Zootel the probe does what the zoo's
// trigger scripts will: it sends the keeper to the door to the zoo and,
// floor by floor, to the exhibit the player is taken to; it takes the
// player up to the bawas' floor (under the bawa), then to the water
// exhibit's floor, onto the flower and under the moss bats. Built with
// ZOO_WALKERS it takes him instead to the walkers' exhibits: the ensis
// pair, the yaomos, the chiggies, the robots and the frog's marsh. Built
// with ZOO_MACHINES it takes him to the robots' room (the scan bot sees him
// there), beside the buried snapper's exhibit (the storyboard's keys walk
// him up to it) and into the top exhibit, where the xeno wanders on its
// floor.
#include <cstdio>
#include <cstdlib>

#include "actors/npcs/zookeeper.h"
#include "actors/zootel/zoo_mossbat.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/level_probe.h"

namespace {

namespace player = systems::player;
namespace zk = actors::npcs::zookeeper;
using systems::actors::Actor;

#ifdef ZOO_AQUARIUM
constexpr int kLevel = 54, kArrival = 613;
#else
constexpr int kLevel = 53, kArrival = 572;
#endif

int sinceOpen = 0;

#ifndef ZOO_AQUARIUM
int32_t px(int32_t pixels) { return pixels * 256; }

void putPlayer(int32_t centreX, int32_t bottom) {
    player::State& p = player::state;
    p.body.x = px(centreX) - p.body.w * 128;
    p.body.y = px(bottom - p.body.h);
    p.oldPos = {p.body.x, p.body.y};
    p.vel = p.knockbackVel = {};
    player::resetCamera();
}
#endif

// With the storyboard's dump switch on, the keeper's place and the moss
// bats' each 10 frames.
void traceKeeper() {
    static const bool tracing = std::getenv("ZOO_STORYBOARD_DUMP") != nullptr;
    if (!tracing || sinceOpen % 10 != 0) return;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::ZookeeperImpl)
            std::fprintf(stderr, "frame %d: keeper at %d,%d, target %u%s\n", sinceOpen, (a->body.x >> 8) + 16,
                         (a->body.y >> 8) + 40, zk::state.currentZooKeeperPosition, zk::atTarget(a) ? ", there" : "");
        else if (a->impl == &actors::zoo_mossbat::ZooMossbatImpl)
            std::fprintf(stderr, "frame %d: moss bat at %d,%d, state %u\n", sinceOpen, a->body.x >> 8, a->body.y >> 8,
                         actors::zoo_mossbat::dataOf(a).state);
}

void everyFrame() {
    ++sinceOpen;
    player::state.invincibilityLock = 1;
#if defined(ZOO_MACHINES)
    switch (sinceOpen) {
        case 30: putPlayer(1440, 656); break;   // the robots' room, in the scan bot's sight
        case 300: putPlayer(1012, 1168); break;  // beside the snapper's exhibit, out of its reach
        case 560: putPlayer(1040, 144); break;  // the top exhibit, on its floor's solid end
        default: break;
    }
#elif defined(ZOO_WALKERS)
    switch (sinceOpen) {
        case 30: putPlayer(1416, 1680); break;   // between the ensis and the alpha ensis
        case 200: putPlayer(1008, 1680); break;  // before the yaomos
        case 420: putPlayer(1256, 656); break;   // beside the chiggies
        case 600: putPlayer(1420, 656); break;   // the robots' room
        case 780: putPlayer(968, 656); break;    // on the frog's bank
        default: break;
    }
#elif !defined(ZOO_AQUARIUM)
    switch (sinceOpen) {
        case 40: zk::setZooKeeperTarget(1); break;       // the player stands by the door to the zoo
        case 200: putPlayer(1040, 1680); zk::setZooKeeperTarget(3); break;   // the bawas' floor
        case 260: putPlayer(1120, 1680); break;          // under the bawa
        case 480: putPlayer(1060, 1168); zk::setZooKeeperTarget(6); break;  // the water exhibit
        case 580: putPlayer(844, 1168); zk::setZooKeeperTarget(5); break;   // on the flower
        case 700: putPlayer(1400, 1168); zk::setZooKeeperTarget(7); break;  // under the moss bats
        default: break;
    }
#endif
    traceKeeper();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kLevel,
    .levelPoint = kArrival,
    .beforeLevel =
        [] {
            savedata::sav.capturedSpecies = (1u << 19) - 1;
            savedata::sav.fishKindsCaught = (1u << 12) - 1;
            zk::state = {};
        },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kLevel) return;
            everyFrame();
        },
};
