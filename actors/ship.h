// The player's ship, parked where the player left it. Walking up to it shows
// the talk arrow; the interact key starts the boarding script: the player
// runs to the door and climbs in, a jingle plays, the canopy lifts, the ship
// dips and bounces, raises dust, lifts off with rumble and the screen fades
// to the world map. A ship whose save point lies in another level is a
// blinking ghost whose interaction only reminds the player where it is.
//
// The ship is eight sprites of one palette placed from one base point; the
// pose (the graphic frame of the ship's current animation entry) chooses
// each part's frame. There is at most one ship (curShip).
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/lib/lcoro.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::ship {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ShipImpl;

inline constexpr int kParts = 8;
inline constexpr uint8_t kHidden = 255;
inline constexpr int kPoses = 12;

// One sprite part: its place from the base point (set each update), its
// tiles while it holds them, the graphic frame it shows, and its words.
struct PartState {
    int32_t x = 0;  // pixels from the base point
    int32_t y = 0;
    int16_t tile = -1;
    uint8_t frame = kHidden;
    uint8_t dirty = 0;  // copy the frame's tiles at the next draw
    uint32_t attr0 = 0;
    uint32_t attr1 = 0;
    uint32_t attr2 = 0;
    uint32_t unused = 0;
    bool operator==(const PartState&) const = default;
};

struct State {
    systems::actors::ActorRef curShip = {};
    drune::types::Vec2i shipPos = {};  // the base point, world pixels
    PartState states[kParts] = {};
    int32_t bank = 0;                  // the sprite palette bank of palette 62 while held
    bool tileShortageLogged = false;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& shipPos = state.shipPos;
inline constexpr auto& states = state.states;

struct Ship {
    static constexpr const ActorImpl* kind = &ShipImpl;
    uint32_t reserved = 0;
    bool interactable = true;
    bool lost = false;
    int64_t loadStep = 0;       // body parts allocated so far (0..5)
    int64_t bounceIndex = -1;   // -1: no bounce
    int64_t takeoffIndex = -1;  // -1: no take-off
    drune::anims::AnimState anim = {};
    systems::levels::DestinationProc entityProc = nullptr;
};

// The pose table: the frame of each part per pose (kHidden: not shown).
extern const uint8_t data[kPoses][kParts];
// Bounce y offsets and take-off (x, y) offsets, pixels.
extern const int32_t bounceOffsets[20];
extern const drune::types::Vec2i takeoffOffsets[23];

// The live ship, or nil.
Actor* curShip();
Ship& shipOf(Actor* actor);

// The scripts (also started by scene glue).
void PlayerEnterShip(drune::lib::lcoro::Coro&);
void PlayerLostShip(drune::lib::lcoro::Coro&);

void moduleInit();

}  // namespace actors::ship
