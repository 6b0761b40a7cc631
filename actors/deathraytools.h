// The beam pieces the laser weapons share: a beam drawn as 32-pixel segments
// from an emitter's face and the impact where it ends. Kept here as a plain
// beam until the bosses' laser tools take over: the impact graphics are
// counted by their users but not drawn.
#pragma once

#include <cstdint>

#include "actors/prop.h"

namespace actors::deathraytools {

// A user of the shared impact graphics (horizontal or vertical beams) and
// its release; counted so the last release frees them.
void initDeathRayImpactHorizontal();
void initDeathRayImpactVertical();
void releaseDeathRayImpact();
// One frame of the shared impact animation.
void update();

// Segments of the beam template `words` (32 x 8 horizontal, 8 x 32
// vertical) laid from the face point (screen pixels) over `length` pixels,
// towards the left or upwards when `flipped`. The last segment is pulled back
// so that the beam ends at its length instead of passing into the wall.
// `lit` is the lethal look (the same segments here).
void drawBeamHorizontal(const prop::SpriteWords& words, int32_t faceX, int32_t faceY, int32_t length, bool flipped,
                        bool lit);
void drawBeamVertical(const prop::SpriteWords& words, int32_t faceX, int32_t faceY, int32_t length, bool flipped,
                      bool lit);

// What tests read.
int64_t impactUsers();

}  // namespace actors::deathraytools
