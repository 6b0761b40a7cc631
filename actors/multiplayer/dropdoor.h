// The drop door: a trapdoor of two-player levels that both players must
// stand on together. One player alone only makes it wobble; with both on it
// it swings open (their input held), drops them through, stays open a while
// (input back 20 frames after it opened fully) and closes again. Closed, it
// is a platform that players and other actors stand on.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/systems/rumbler.h"
#include "systems/actors.h"

namespace actors::multiplayer::dropdoor {

using systems::actors::Actor;

extern const systems::actors::ActorImpl DropdoorImpl;

enum DropdoorState : uint8_t { dsClosed = 0, dsOpening = 1, dsOpen = 2, dsClosing = 3 };

inline constexpr int64_t kOpenFrames = 100;
inline constexpr int64_t kInputBackAt = 80;  // the open timer's value when input comes back

struct Dropdoor {
    static constexpr const systems::actors::ActorImpl* kind = &DropdoorImpl;
    // A ride's velocity, the first two words of every rideable kind's fields
    // (the players and the camera read its vertical speed): the door never moves.
    drune::types::Vec2i still{};
    prop::SpriteWords sprite{};  // both halves' words; the right one is drawn flipped
    prop::AnimState anim{};
    uint8_t state = dsClosed;
    int64_t playersStanding = 0;
    int64_t openTimer = 0;
};

struct State {
    drune::systems::rumbler::Rumble* rumbleDropdoor = nullptr;  // shared by every drop door
    bool operator==(const State&) const = default;
};
extern State state;

// The players (0..2) whose ride the door is (the single player: 0 or 1).
int64_t countPlayersStanding(const Actor* door);

void moduleInit();

}  // namespace actors::multiplayer::dropdoor
