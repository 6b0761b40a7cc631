// The zoo's bawas (the bawa and the alpha bawa, alike but for their colours
// and species): hover at their home height drifting from wall to wall with
// a flapping bob; a player passing below is spotted, and the bawa drops,
// lies dazed under stars, then flaps back up. The drop hurts nobody.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/dazefx.h"

namespace actors::zoo_bawa {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooBawaImpl;
extern const ActorImpl ZooBawaAlphaImpl;

// States 3, 5 and 9 follow a rider, which only a rideable bawa would have.
enum ZooBawaState : uint8_t {
    zbHover = 0,
    zbSpotted = 1,
    zbDrop = 2,
    zbCarry = 3,   // falling with its rider
    zbDazed = 4,
    zbSquashed = 5,  // dazed, sat on
    zbRise = 6,
    zbBuck = 9,    // a rider just landed on it
};

inline constexpr int kBawaSpecies = 1;
inline constexpr int kAlphaSpecies = 4;
inline constexpr uint32_t kFlags = 0x100800;
inline constexpr uint32_t kAlphaFlags = 0x100900;
inline constexpr int64_t kSpotTime = 13;
inline constexpr int64_t kDazeTime = 132;

struct ZooBawaData : creature::Creature {
    int32_t homeY = 0;  // pixels: the body centre's height it hovers at
    systems::dazefx::DazeStar* daze = nullptr;
    int64_t rideTop = 0;  // pixels, the ride box's top as the last update began
    int64_t landings = 0;  // riders landed on it since it last hovered
    uint8_t riders = 0;    // bit p: player p rode it last frame
};

ZooBawaData& dataOf(Actor* bawa);
// The graphic frame it shows: the animation's, or the graphic's last one
// where the animation steps past the end of a shorter graphic (the alpha's
// squashed pictures).
uint16_t shownFrame(Actor* bawa);

}  // namespace actors::zoo_bawa
