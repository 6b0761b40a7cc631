// The cut line: a creature sinking into liquid shows only the part of its
// sprite above the surface. While it sinks it uploads its frame every draw
// and clears the frame's pixel rows from the surface row down, so the
// liquid's tiles show through where its body has gone under. The yaomos, the
// frog and the xeno sink this way.
#pragma once

#include <cstdint>

#include "actors/prop.h"

namespace actors::cutline {

// No surface: the whole sprite shows.
inline constexpr int64_t kNone = 999999;

// Clears to colour 0 the rows of the frame in the words' tiles (a 1-D
// mapped 4-bit sprite of the graphic's size) from row `row` of the sprite
// to its bottom; nothing unless `row` lies inside the sprite below its
// first row.
void clearBelow(const prop::SpriteWords& w, uint16_t graphic, int64_t row);

// The draw of a sinking sprite: the frame uploaded afresh, then cut at world
// pixel row `cutLine` for a sprite whose top lies on world row `spriteTop`.
// With no line (kNone) only the usual upload of a frame that has just begun.
void upload(const prop::SpriteWords& w, uint16_t graphic, const drune::anims::AnimState& anim, int64_t spriteTop,
            int64_t cutLine);

}  // namespace actors::cutline
