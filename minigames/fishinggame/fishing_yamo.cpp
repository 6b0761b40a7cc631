/*
 * Plays a looping fourteen-entry animation on one sprite that stands at a world position. update
 * advances the animation; draw copies tiles only when the frame differs from the one they hold,
 * then subtracts the camera offset and puts the sprite. The graphics taken by init or resume are
 * given back by destroy, so these calls have to stay paired.
 */
#include "minigames/fishinggame/fishing_yamo.h"

#include "drune/systems/camera.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::fishinggame::fishing_yamo {

namespace {

namespace prop = actors::prop;
namespace anims = drune::anims;

using general::anim_sprite::entry;
constexpr uint32_t kPlaying[] = {entry(0, 12), entry(1, 4),  entry(2, 4),  entry(3, 4),  entry(4, 6),
                                 entry(5, 4),  entry(6, 7),  entry(7, 4),  entry(8, 4),  entry(9, 4),
                                 entry(10, 4), entry(11, 4), entry(12, 4), entry(13, 4)};
constexpr anims::AnimData kPlayingAnim = {kPlaying, 14, true};

void take(FishingYamo* y) {
    prop::takeGraphics(y->sprite, gfxFishingYamo, 6);
    // No unsigned 16-bit frame equals -1, so the first draw after a take copies the tiles afresh.
    y->shownFrame = -1;
}

}  // namespace

void init(FishingYamo* y, Vec2f position) {
    *y = {};
    y->pos = position;
    y->sprite = prop::spriteWords(gfxFishingYamo, 2);
    anims::restart(y->anim, &kPlayingAnim);
    take(y);
}

void update(FishingYamo* y) { anims::update(y->anim); }

void draw(FishingYamo* y) {
    const uint16_t frame = prop::graphicFrame(y->anim);
    if (frame != y->shownFrame) {
        prop::copyFrame(y->sprite, gfxFishingYamo, frame);
        y->shownFrame = static_cast<int16_t>(frame);
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t left = (y->pos.x >> 8) - cam.x, top = (y->pos.y >> 8) - cam.y;
    // The 64 px margin keeps the sprite drawn while its top-left corner is already past the left
    // or top edge.
    if (left >= -64 && left < 320 && top >= -64 && top < 180) prop::putSprite(y->sprite, left, top);
}

void destroy(FishingYamo* y) { prop::giveGraphics(y->sprite, gfxFishingYamo); }

// Position and animation are kept, so she carries on from the entry she had reached.
void resume(FishingYamo* y) { take(y); }

}  // namespace minigames::fishinggame::fishing_yamo
