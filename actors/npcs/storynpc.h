// Small pieces the story-driven characters share on top of the template
// (actors/npcs/npc.h): the mirror bit of their sprite words, and the draw of
// a character that shows nothing at all, not even its talk arrow, while its
// sprite lies off the screen.
#pragma once

#include "actors/npcs/npc.h"
#include "korri/graphics/gfxdata.h"

namespace actors::npcs {

inline bool mirrored(const Npc& n) { return (n.obj.attr1 & prop::kHFlip) != 0; }
inline void setMirrored(Npc& n, bool flip) {
    n.obj.attr1 = flip ? (n.obj.attr1 | prop::kHFlip) : (n.obj.attr1 & ~prop::kHFlip);
}

// The template's draw, skipped whole while the sprite is off the screen.
inline void drawWhileShown(Actor* a, Npc& n, const NpcKind& k, uint16_t graphic) {
    const prop::Vec2i s = prop::screenOf(a);
    const korri::graphics::GfxData& g = korri::graphics::staticGfxData[graphic];
    if (prop::offScreen(s.x + k.spriteX, s.y + k.spriteY, g.width, g.height)) return;
    drawNpc(a, n, k, graphic);
}

}  // namespace actors::npcs
