// Inside the giant worm: fleshy gates bar the way, and a shot at any uvula
// (an eyeball swinging on its stalk from the ceiling, watching the player)
// opens every gate of the level for three seconds; a gate that shuts again
// crushes whatever stands in it. The level-wide system `davoInnardSys` keeps
// the one gate picture all gates show, the gate timer and the uvulas' sprite
// records (five at most alive at once); the gates ("DavoGate") and the
// uvulas ("DavoUvula") are the spawned kinds.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/world.h"

namespace actors::wurminnards {

using drune::anims::AnimState;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DavoGateImpl;
extern const ActorImpl DavoUvulaImpl;

inline constexpr int kUvulaSlots = 5;
inline constexpr int64_t kOpenFrames = 180;  // a uvula shot opens the gates this long

// The sprites of one live uvula: stalk, eyeball and pupil.
struct UvulaSlot {
    bool used = false;
    prop::SpriteWords stalk{}, eyeball{}, pupil{};
    AnimState stalkAnim{}, eyeballAnim{}, pupilAnim{};
    bool held = false;  // tiles and palette
    bool operator==(const UvulaSlot&) const = default;
};

// Zeroed by the engine when the system opens: the one gate picture every
// gate shows, and the time the gates stay open.
struct DavoInnardSys : drune::systems::System {
    uint32_t gateAttr0, gateAttr1, gateAttr2;
    AnimState gateAnim;
    int64_t gateTimer;  // frames the gates stay open
    bool held;          // the gate's tiles and palette
};

struct DavoGate {
    static constexpr const ActorImpl* kind = &DavoGateImpl;
    bool open = false;
};

struct DavoUvula {
    static constexpr const ActorImpl* kind = &DavoUvulaImpl;
    Vec2f anchor{};      // the ceiling point it hangs from, 24.8
    bool hit = false;
    uint16_t hitTimer = 0;
    Vec2f look{};        // the pupil's offset, 24.8
    Vec2f lookTarget{};
    int32_t stalkAngle = 0;   // 16-bit angle the stalk is drawn at
    int32_t swingVel = 0;
    int32_t swingAngle = 0;
    int8_t slot = -1;
};

// The system and the records of the live uvulas (kept while it is open).
struct State {
    DavoInnardSys* davoInnardSys = nullptr;
    UvulaSlot uvulas[kUvulaSlots]{};
    bool toldFull = false;  // the log heard of a uvula refused for want of a slot
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// The first free uvula record, marked used; none when all five are taken
// or the system is not open.
UvulaSlot* allocUvulaExtra();
void freeUvulaExtra(UvulaSlot* slot);
// The gate's cell rectangle: 64 x 32 px about its body's centre.
systems::world::PixelRect getRect(const Actor* gate);
// The gate timer (0 with the system closed).
int64_t gateTimer();

void open();
void close();

}  // namespace actors::wurminnards
