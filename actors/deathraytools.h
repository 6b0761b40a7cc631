// Straight laser beams: a horizontal or vertical beam of any length built
// from 32-pixel pieces in the caller's sprite (each piece drawn twice, the
// second half mirrored), clipped to the screen, and an animated flare where
// it ends. The flares are two shared, counted records, one for beams across
// and one for beams up or down: a beam user takes the one it needs in its
// create, updates it once a frame, draws with it, and gives it back in its
// destroy.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"

namespace actors::deathraytools {

using drune::types::Vec2i;

struct BeamImpact {
    uint32_t attr0, attr1, attr2;  // shape, size; first tile, palette bank, priority 1
    drune::anims::AnimState anim;
    uint16_t graphic;
    int64_t users;                 // 0: the slot is free
    bool updated;                  // the animation moved on since the last draw
    bool operator==(const BeamImpact&) const = default;
};

inline constexpr int kImpactSlots = 4;

struct State {
    BeamImpact* deathRayImpactHorizontal = nullptr;
    BeamImpact* deathRayImpactVertical = nullptr;
    BeamImpact slots[kImpactSlots] = {};  // where the records live
    bool operator==(const State&) const = default;
};
extern State state;

// A user of the record the holder names, made with that graphic's tiles and
// palette when the holder is empty.
void init(BeamImpact** holder, uint16_t graphic);
void initDeathRayImpactHorizontal();
void initDeathRayImpactVertical();
// Drops a user; the last frees the record and empties the holder.
void destroy(BeamImpact** holder);
// Advances the record's animation once a frame, however many users call it.
void update(BeamImpact* impact);

// One flare sprite at a screen position through the delayed-draw queue.
void draw(BeamImpact* impact, Vec2i pos, bool hflip, bool vflip);
// The 16 x 64 flare of a beam across, its middle at pos.y (mirrored for a
// beam to the left), and the 64 x 16 flare of a beam up or down, its middle
// at pos.x (mirrored for a beam upwards). Skipped when the queue has no
// room for both halves.
void drawImpactHorizontal(Vec2i pos, bool hflip);
void drawImpactVertical(Vec2i pos, bool vflip);

// One piece of the template at a screen position: across, 32 x 8 at pos
// mirrored and the plain one 8 pixels above; upright, 8 x 32 at pos mirrored
// and the plain one 8 pixels to the left.
void drawBeamSegmentHorizontal(const prop::SpriteWords& tmpl, Vec2i pos);
void drawBeamSegmentVertical(const prop::SpriteWords& tmpl, Vec2i pos);
// A whole beam from its origin (world pixels) over `length` pixels: to the
// left when the template is flipped horizontally (else to the right),
// upwards when it is flipped vertically (else downwards); with its flare at
// the far end when asked.
void drawBeamHorizontal(const prop::SpriteWords& tmpl, Vec2i origin, int32_t length, bool withImpact);
void drawBeamVertical(const prop::SpriteWords& tmpl, Vec2i origin, int32_t length, bool withImpact);

void moduleInit();

}  // namespace actors::deathraytools
