#include "actors/multiplayer/mplayer_links.h"

#include "korri/modules.h"

namespace actors::multiplayer::mplayer::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

namespace {
int slot(const MPlayer& p) { return static_cast<int>(p.id & 1); }
}  // namespace

void hurtMid(MPlayer& p, systems::actors::Actor*, uint8_t kind) {
    ++calls.hurts[slot(p)];
    calls.lastHurtKind[slot(p)] = kind;
}

void die(MPlayer& p, uint8_t deathKind, systems::actors::Actor*) {
    if (p.mode == systems::player::pmDead) return;
    p.mode = systems::player::pmDead;
    p.deathKind = deathKind;
    p.ride = {};
    ++calls.deaths[slot(p)];
}


void teleport(MPlayer& p, Vec2f destination) {
    ++calls.teleports[slot(p)];
    calls.lastTeleport[slot(p)] = destination;
}
void playEnterDoor(MPlayer& p, int64_t) { ++calls.enterDoorAnims[slot(p)]; }

void saveMAltarData() { ++calls.altarSaves; }
void saveMAltarDataAllItems() { ++calls.altarSavesAllItems; }

void moduleInit() { calls = {}; }
WENDLE_MODULE(562, actors_multiplayer_mplayer_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_mplayer_links_standin, calls)

}  // namespace actors::multiplayer::mplayer::links
