// The speaker wood: a wooden loudspeaker of the music plain. Landed on hard
// (any firm landing when it is stomp-sensitive) or shot, it blasts: the song
// ducks under a jingle, the pad rumbles, the screen shakes, sleeping toots of
// its colour wake and every toot is called to walk to it. One second passes
// before it can blast again. A dance speaker also starts the toots' dance
// when no script runs.
//
// Spawn parameter: bits 10-12 the toot colour it wakes, bit 13
// stomp-sensitive, bit 14 starts the dance.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::speakerwood {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SpeakerWoodImpl;

inline constexpr uint32_t kStompBit = 1u << 13;
inline constexpr uint32_t kDanceBit = 1u << 14;
constexpr uint32_t speakerParam(uint32_t colour, bool stomp = false, bool dance = false) {
    return (colour & 7) << 10 | (stomp ? kStompBit : 0u) | (dance ? kDanceBit : 0u);
}

void blast(Actor* speaker);

// Frames until it can blast again (0: ready).
int64_t cooldownOf(Actor* speaker);

}  // namespace actors::speakerwood
