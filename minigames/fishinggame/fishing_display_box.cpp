/*
 * Moves one sprite between two heights. Show and hide only flip a flag, and each update eases y
 * toward the height that flag picks. Resume takes the graphics again without touching the
 * position, so a suspended box reappears where it stood.
 */
#include "minigames/fishinggame/fishing_display_box.h"

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"

namespace minigames::fishinggame::fishing_display_box {

namespace {
namespace gfx = korri::graphics;
namespace prop = actors::prop;

void take(DisplayBox* box) {
    prop::takeGraphics(box->sprite, gfxFishingDisplayBox, 6);
    box->imagePending = 1;
    box->holding = 1;
}
}  // namespace

void init(DisplayBox* box) {
    *box = {};
    box->sprite = prop::spriteWords(gfxFishingDisplayBox, 2);
    box->x = kX;
    box->y = kHiddenY;
    box->hidden = 1;
    take(box);
}

void show(DisplayBox* box) { box->hidden = 0; }
void hide(DisplayBox* box) { box->hidden = 1; }

void update(DisplayBox* box) { box->y = easeToward(box->y, box->hidden ? kHiddenY : kShownY); }

void draw(DisplayBox* box) {
    if (!box->holding) return;
    // Newly taken tiles don't hold the picture yet, so it is copied once per take, even if the box
    // is still out of view.
    if (box->imagePending) {
        prop::copyFrame(box->sprite, gfxFishingDisplayBox, 0);
        box->imagePending = 0;
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    // With x at 219 * 256 the left edge is 219 - 32 = 187, less the camera.
    const int32_t left = (box->x >> 8) - 32 - cam.x, top = (box->y >> 8) - 32 - cam.y;
    if (left >= -64 && left < 320 && top >= -64 && top < 180) prop::putSprite(box->sprite, left, top);
}

void destroy(DisplayBox* box) {
    if (!box->holding) return;
    prop::giveGraphics(box->sprite, gfxFishingDisplayBox);
    box->holding = 0;
}

void resume(DisplayBox* box) {
    if (!box->holding) take(box);
}

}  // namespace minigames::fishinggame::fishing_display_box
