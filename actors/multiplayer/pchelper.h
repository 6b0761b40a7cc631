// The help point: a small terminal in two-player levels. A player who walks
// up to it sees the talk arrow; using it opens the help popup on the page
// that explains the weapon that player holds now (the power-up taken last).
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::multiplayer::pchelper {

using systems::actors::Actor;

extern const systems::actors::ActorImpl PcHelperImpl;

// Help pages: what the page explains.
enum HelpPage : uint8_t {
    hpPowerShot = 0,
    hpWarpBolt = 1,
    hpShrinkRay = 2,
    hpLaserBlade = 3,
    hpDrill = 4,
    hpNoUpgrade = 5,
};

struct PcHelper {
    static constexpr const systems::actors::ActorImpl* kind = &PcHelperImpl;
    prop::SpriteWords sprite{};
    prop::AnimState anim{};
};

// The page for a player's weapon now (the single player: the power shot's).
uint8_t pageFor(const mplayer::MPlayer& p);
uint8_t pageForPlayer(int player);

}  // namespace actors::multiplayer::pchelper
