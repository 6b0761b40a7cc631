// A sprite of one graphic that shows an engine animation: its tiles take
// the animation's frame whenever an entry begins (or has just been started
// over), then it is drawn where asked.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/onegraphic.h"

namespace minigames::general::anim_sprite {

constexpr uint32_t entry(uint32_t frame, uint32_t duration) { return frame | duration << 16; }

inline uint32_t shownFrame(const drune::anims::AnimState& a) {
    return drune::anims::frameNumber(drune::anims::currentEntry(a));
}

// The entry began with this update, or the animation was just started over.
inline bool entryJustShown(const drune::anims::AnimState& a) {
    return a.timer >= drune::anims::duration(drune::anims::currentEntry(a));
}

inline void drawAt(drune::systems::onegraphic::Sprite* sprite, const drune::anims::AnimState& a, int32_t x, int32_t y) {
    if (!a.anim) return;
    if (entryJustShown(a)) drune::systems::onegraphic::setFrame(sprite, shownFrame(a));
    sprite->x = x;
    sprite->y = y;
    drune::systems::onegraphic::draw(sprite);
}

}  // namespace minigames::general::anim_sprite
