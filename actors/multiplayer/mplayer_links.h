// What the two players need of the two-player parts built around them: the
// damage and death steps, the charge shot, the altars, the rides and the doors' movement.
//
// Stand-ins until those parts land: each does the least that keeps the
// players whole and counts what it was asked, for tests. A death still
// leaves the player dead (mode 2, no ride) so that what reads it sees it.
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer::links {

// ---- damage and death
void hurtMid(MPlayer& p, systems::actors::Actor* source, uint8_t kind);
void die(MPlayer& p, uint8_t deathKind, systems::actors::Actor* source);

// ---- movement states
void teleport(MPlayer& p, Vec2f destination);
void playEnterDoor(MPlayer& p, int64_t targetHeight);

// ---- altars: their state goes with a checkpoint
void saveMAltarData();
void saveMAltarDataAllItems();

namespace standin {
struct Calls {
    int hurts[kPlayers] = {};
    uint8_t lastHurtKind[kPlayers] = {};
    int deaths[kPlayers] = {};
    int teleports[kPlayers] = {};
    Vec2f lastTeleport[kPlayers] = {};
    int enterDoorAnims[kPlayers] = {};
    int altarSaves = 0;
    int altarSavesAllItems = 0;
    bool operator==(const Calls&) const = default;
};
extern Calls calls;
}  // namespace standin

void moduleInit();

}  // namespace actors::multiplayer::mplayer::links
