// A checkpoint: a pad on the floor. When the player steps on it, it lights
// up, makes its level point the save point, saves the game and counts
// towards the checkpoint statistic and achievement. One whose level point is
// already the save point starts lit.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "systems/actors.h"

namespace actors::checkpoint {

using systems::actors::Actor;

extern const systems::actors::ActorImpl CheckpointImpl;

// The checkpoint indexes the save records (bits of checkpointsActivated).
inline constexpr uint64_t kRecordedIndexes = 38;

// Animations: unlit, lighting up (once), lit.
enum CheckpointAnim : uint16_t { caUnlit = 634, caLighting = 635, caLit = 636 };

// A checkpoint's own fields.
struct Checkpoint {
    static constexpr const systems::actors::ActorImpl* kind = &CheckpointImpl;

    drune::types::Vec2f velocity{};    // not used
    prop::SpriteWords sprite{};
    prop::AnimState anim{};
    uint8_t active = 0;
    uint32_t levelPoint = 0;           // becomes the save point
    void (*callback)() = nullptr;      // the entity's procedure
    uint64_t index = 0;                // bit of checkpointsActivated
    uint16_t graphic = korri::graphics::gfxCheckpoint;
};

// Lights it and saves: the lighting animation, sound 36, the entity's
// procedure, the index's bit, the saving toast, the save point, the save,
// and in the main campaign the statistic and the achievement.
void activate(Actor* checkpoint);
bool isActive(Actor* checkpoint);

// ---- the pad, shared with the two-player checkpoints

// The body: 14 x 5 pixels, 7 left of and 11 below the entity's point.
void placePadBody(Actor* actor);
// The graphic's tiles (aligned to their count) and palette, and the
// animation's current frame copied.
void takePadGraphics(prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& a);
// One 32 x 32 sprite standing on the body's bottom, centred on it.
void drawPad(const Actor* actor, const prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& a);

}  // namespace actors::checkpoint
