// The angler on the pier: his rod held up while idle, the cast, the wait
// with the rod low over the water, the hops of the tug of war (facing the
// hook, with the close-in frames when the fish is near), the fall into the
// water and the catch. He wears the colours chosen in the save.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_deduver {

// Closer than this to the hook (px, across) he pulls with the close-in frames.
inline constexpr int32_t kCloseIn = 30;
// He stops falling here (px) and is in the water.
inline constexpr int32_t kInWaterY = 210;

// At `position` (24.8), idle.
void init(FishingDeduver* d, Vec2f position);
// The state stored, then its entry actions.
void setState(FishingDeduver* d, uint8_t state);
void update(FishingDeduver* d);
void draw(FishingDeduver* d);
// A tug in the tug of war: a little hop from his spot.
void finaleHop(FishingDeduver* d);
// The graphic frame he shows now (the close-in frames included).
uint16_t shownFrame(const FishingDeduver* d);
// Facing right (toward the land); the sprite is mirrored.
bool facingRight(const FishingDeduver* d);
// The sprite's top-left on screen.
drune::types::Vec2i screenTopLeft(const FishingDeduver* d);
// The affine matrix (8.8) of a figure turned by -spin quarter turns,
// mirrored first when it faces the other way.
void quarterTurnMatrix(int64_t spin, bool mirrored, int32_t (&m)[4]);
void destroy(FishingDeduver* d);
inline void suspend(FishingDeduver* d) { destroy(d); }
void resume(FishingDeduver* d);

}  // namespace minigames::fishinggame::fishing_deduver
