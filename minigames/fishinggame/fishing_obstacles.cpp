/*
 * Moves pieces of junk through the water, lets them catch on the hook and draws them. update has
 * two paths: a drifting piece follows a base point with a sway added, then tests its box against
 * the hook's; a snagged one copies the hook's position until shake has counted its timer down. The
 * timer serves both states, so setState fills it on each change. Graphics are held apart from this
 * motion: draw takes them on screen and gives them back off it.
 */
#include "minigames/fishinggame/fishing_obstacles.h"

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::fishinggame::fishing_obstacles {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace anims = drune::anims;

constexpr int32_t kDrift = 25;
// In 24.8 a step of 32 is an eighth of a pixel, so a piece let go 10 px above kFloatTop needs 80
// updates to sink back.
constexpr int32_t kSink = 32;
constexpr int32_t kFloatTop = 270 * 256;
constexpr int32_t kTurnRight = 50 * 256, kTurnLeft = 350 * 256;
constexpr int kTiles = 16;

using general::anim_sprite::entry;
template <uint32_t First>
struct KindFrames {
    static constexpr uint32_t frames[8] = {entry(First, 6),     entry(First + 1, 6), entry(First + 2, 6),
                                           entry(First + 3, 6), entry(First + 4, 6), entry(First + 5, 6),
                                           entry(First + 6, 6), entry(First + 7, 6)};
};
constexpr anims::AnimData kKindAnims[3] = {
    {KindFrames<0>::frames, 8, true},
    {KindFrames<8>::frames, 8, true},
    {KindFrames<16>::frames, 8, true},
};

struct Box {
    int32_t dx, dy, w, h;
};
// Each box is centred on the piece: kind 0 at (100, 200) px covers x 92 to 108 and y 188 to 212.
constexpr Box kBoxes[3] = {{-8, -12, 16, 24}, {-11, -11, 22, 22}, {-12, -8, 24, 16}};

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfxFishingJunk]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

void takeGraphics(FishingObstacle* junk) {
    prop::setTile(junk->sprite, korri::kit::obj_tile_manager::allocObjTiles(kTiles, 2));
    prop::setBank(junk->sprite, gfx::acquireObjPal(usage(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic())));
    junk->hasTiles = 1;
    // New tiles hold no picture yet and the animation may be in mid-frame, so the current frame is
    // copied at once.
    prop::copyFrame(junk->sprite, gfxFishingJunk, prop::graphicFrame(junk->anim));
}

}  // namespace

void initObstacle(Vec2f position, FishingObstacle* junk) {
    *junk = {};
    junk->kind = static_cast<uint8_t>(korri::utils::randomBelow(3));
    junk->sprite = prop::spriteWords(gfxFishingJunk, 2, korri::utils::prngStep() & 1);
    anims::restart(junk->anim, &kKindAnims[junk->kind]);
    // Stored directly, not through setState, so a new piece has timer 0 and can snag at once.
    junk->state = obDrift;
    junk->pos = junk->base = position;
    junk->phase = korri::utils::prngStep();
    junk->drift = {(korri::utils::prngStep() & 1) ? kDrift : -kDrift, 0};
}

void setState(FishingObstacle* junk, uint8_t state) {
    if (state == obDrift) {
        junk->timer = kImmunityFrames;
    } else if (state == obSnagged) {
        drune::audio::playSound(39, 1024, 256, 128);
        junk->timer = 3 + korri::utils::randomBelow(5);
    }
    junk->state = state;
}

drune::types::Body getBody(const FishingObstacle* junk) {
    const Box& b = kBoxes[junk->kind % 3];
    return {junk->pos.x + b.dx * 256, junk->pos.y + b.dy * 256, b.w, b.h};
}

void update(FishingObstacle* junk, int64_t index) {
    anims::update(junk->anim);
    FishingHook& hook = game->hook;
    if (junk->state == obSnagged) {
        // The tugs left are also the gap in pixels: with 5 left the piece hangs 5 px above the
        // hook and drops 1 px with each tug. base follows too, so drifting resumes from here.
        junk->base = {hook.pos.x, hook.pos.y - static_cast<int32_t>(junk->timer) * 256};
        junk->pos = junk->base;
        return;
    }
    junk->base.x += junk->drift.x;
    junk->base.y += junk->drift.y;
    junk->phase += 256;
    // The direction is set, not negated, so a piece still outside the bounds cannot flip back and
    // forth.
    if (junk->base.x > kTurnLeft)
        junk->drift.x = -kDrift;
    else if (junk->base.x < kTurnRight)
        junk->drift.x = kDrift;
    if (junk->base.y < kFloatTop) junk->base.y += kSink;
    // phase grows by 256, so x steps 2 table entries per update and repeats after 256 updates; y
    // steps 4 and repeats after 128. The shifts leave whole pixels.
    junk->pos.x = junk->base.x + ((sin_lut[(junk->phase >> 7) & 511] >> 10) << 8);
    junk->pos.y = junk->base.y + ((sin_lut[(junk->phase >> 6) & 511] >> 11) << 8);
    if (junk->timer > 0) {
        --junk->timer;
        return;
    }
    if (hook.state == hkSnagged || hook.state == hkFinale) return;
    if (prop::overlapsExactly(fishing_hook::getBody(&hook), getBody(junk))) {
        setState(junk, obSnagged);
        fishing_hook::obstacleCollision(&hook, index);
    }
}

bool shake(FishingObstacle* junk) {
    --junk->timer;
    drune::audio::playSound(32, 1024, 192, 128);
    // With timer 3, two tugs return false and the third frees the piece.
    if (junk->timer > 0) return false;
    setState(junk, obDrift);
    drune::audio::playSound(39, 1024, 256, 128);
    return true;
}

void draw(FishingObstacle* junk) {
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t left = (junk->pos.x >> 8) - 16 - cam.x, top = (junk->pos.y >> 8) - 16 - cam.y;
    if (left < -32 || left > 319 || top < -32 || top > 179) {
        destroy(junk);
        return;
    }
    if (!junk->hasTiles)
        takeGraphics(junk);
    else if (anims::frameStarts(junk->anim))
        prop::copyFrame(junk->sprite, gfxFishingJunk, prop::graphicFrame(junk->anim));
    prop::putSprite(junk->sprite, left, top);
}

void destroy(FishingObstacle* junk) {
    if (!junk->hasTiles) return;
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(junk->sprite));
    gfx::releaseObjPal(usage());
    junk->hasTiles = 0;
}

}  // namespace minigames::fishinggame::fishing_obstacles
