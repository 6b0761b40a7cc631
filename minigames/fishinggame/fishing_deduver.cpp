/*
 * Runs the angler as a state machine. setState starts a state's animation and entry effects,
 * update moves him and advances the animation, and draw turns position, flip and frame into a
 * figure and, in some states, a separate rod end. update itself passes from cast to wait, from
 * catch to idle and from the fall to the water; other changes come through setState. The hook's
 * position in the shared game record decides which way he faces in the tug of war and the fall.
 * Graphics must be held while drawing: init and resume take them, destroy gives them back and
 * leaves his state as it was.
 */
#include "minigames/fishinggame/fishing_deduver.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/general/anim_sprite.h"
#include "savedata.h"
#include "systems/playerpalettes.h"

namespace minigames::fishinggame::fishing_deduver {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace anims = drune::anims;
namespace camera = drune::systems::camera;

using general::anim_sprite::entry;
constexpr uint32_t kIdle[] = {entry(8, 4), entry(9, 4), entry(10, 4), entry(11, 4), entry(12, 4), entry(13, 4), entry(14, 4)};
constexpr uint32_t kCast[] = {entry(0, 2), entry(1, 2), entry(2, 2), entry(3, 2), entry(4, 2), entry(5, 2), entry(6, 2), entry(7, 2)};
constexpr uint32_t kWait[] = {entry(15, 3), entry(16, 3), entry(17, 3), entry(18, 3)};
constexpr uint32_t kFinale[] = {entry(19, 2), entry(20, 2)};
constexpr uint32_t kFall[] = {entry(23, 1), entry(24, 1)};
constexpr uint32_t kInWater[] = {entry(25, 6), entry(26, 6), entry(27, 6), entry(28, 6)};
// The cast's frames in reverse, so draw can pick the rod end for both states from the frame number
// alone.
constexpr uint32_t kCatch[] = {entry(7, 2), entry(6, 2), entry(5, 2), entry(4, 2), entry(3, 2), entry(2, 2), entry(1, 2), entry(0, 2)};
constexpr anims::AnimData kIdleAnim = {kIdle, 7, true};
constexpr anims::AnimData kCastAnim = {kCast, 8, false};
constexpr anims::AnimData kWaitAnim = {kWait, 4, true};
constexpr anims::AnimData kFinaleAnim = {kFinale, 2, true};
constexpr anims::AnimData kFallAnim = {kFall, 2, true};
constexpr anims::AnimData kInWaterAnim = {kInWater, 4, true};
constexpr anims::AnimData kCatchAnim = {kCatch, 8, false};

// Where the rod end's sprite lies against the figure's top-left in cast and
// catch frames 2..7.
constexpr drune::types::Vec2i extraOffsets[6] = {{25, -16}, {32, -16}, {32, -16}, {-16, 13}, {-16, 29}, {-16, 16}};
constexpr uint16_t kWaitRodEnd = 6;  // the rod end's frame while waiting
constexpr uint16_t kCloseInStep = 2;

bool flipped(const FishingDeduver* d) { return d->sprite.attr1 & prop::kHFlip; }
// Both sprites get the same flip, so the rod end stays matched to the figure.
void setFlip(FishingDeduver* d, bool on) {
    for (SpriteWords* w : {&d->sprite, &d->extraSprite}) w->attr1 = (w->attr1 & ~prop::kHFlip) | (on ? prop::kHFlip : 0);
}
// Compared in whole pixels and only in the tug of war: 29 px apart is close, 30 is not.
bool closeIn(const FishingDeduver* d) {
    return d->state == mwFinale && std::abs((d->pos.x >> 8) - (game->hook.pos.x >> 8)) < kCloseIn;
}
bool castOrCatch(const FishingDeduver* d) { return d->state == mwCast || d->state == mwCatch; }

void takeGraphics(FishingDeduver* d) {
    prop::takeGraphics(d->sprite, gfxFishingAngler, 6);
    prop::takeGraphics(d->extraSprite, gfxFishingRodEnd, 2);
    // Both share palette id 0's bank: the colours chosen in the save (an
    // index outside the table reads the first).
    const uint16_t* colours = systems::playerpalettes::playerColours(savedata::sav.playerPalette);
    // This has to follow the takeGraphics calls above, since the bank number is read from the
    // sprite.
    std::copy_n(colours, 16, korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase +
                                 prop::bankOf(d->sprite) * 16);
    // No frame number equals -1, so the next draw copies its frames into the newly taken tiles.
    d->shownFrame = d->shownExtra = -1;
}

void start(FishingDeduver* d, const anims::AnimData& a) { anims::restart(d->anim, &a); }

}  // namespace

void quarterTurnMatrix(int64_t spin, bool mirrored, int32_t (&m)[4]) {
    // A full turn is 512 table steps, so a quarter turn is 128. Spin 1 gives -128 & 511 = 384,
    // where the sine is -1 and the cosine 0, and the matrix becomes {0, 256, -256, 0} in 8.8.
    const uint32_t index = static_cast<uint32_t>((-spin * 0x4000) >> 7) & 511;
    const int32_t s = sin_lut[index] >> 4, c = sin_lut[(index + 128) & 511] >> 4;
    m[0] = c;
    m[1] = -s;
    m[2] = s;
    m[3] = c;
    if (mirrored) {
        m[0] = -m[0];
        m[1] = -m[1];
    }
}

void init(FishingDeduver* d, Vec2f position) {
    *d = {};
    // home.y is kept as the floor that the hops of the tug of war land on.
    d->pos = d->home = position;
    d->sprite = prop::spriteWords(gfxFishingAngler, 2);
    d->extraSprite = prop::spriteWords(gfxFishingRodEnd, 2);
    takeGraphics(d);
    setState(d, mwIdle);
}

void setState(FishingDeduver* d, uint8_t state) {
    d->state = state;
    switch (state) {
        case mwIdle: start(d, kIdleAnim); break;
        case mwCast: start(d, kCastAnim); break;
        case mwWait: start(d, kWaitAnim); break;
        case mwFinale:
            start(d, kFinaleAnim);
            // Speed left from an earlier state would otherwise carry into the first hop.
            d->vel = {};
            break;
        case mwPulledIn:
            d->spin = 0;
            start(d, kFallAnim);
            // Starts upward at 2 px a frame. With update adding 51 each time he rises for ten
            // updates, about 9 px, and then falls. vel.x is left as it stands.
            d->vel.y = -512;
            drune::audio::playSound(46, 1024, 256, 128);
            break;
        case mwInWater:
            fishing_fx::createBigSplash({d->pos.x, d->pos.y + 16 * 256}, 2);
            start(d, kInWaterAnim);
            camera::bounceAmount = {0, -2};
            camera::bounceFrame = 0;
            drune::audio::playSound(57, 1024, 256, 128);
            drune::systems::rumbler::setRumble(game->sceneRumble, 256, 12, 30, 0);
            break;
        case mwCatch: start(d, kCatchAnim); break;
        default: break;
    }
}

// Endings are tested before the animation advances, so a state entered here already advances its
// new animation in the same call.
void update(FishingDeduver* d) {
    const int32_t hookX = game->hook.pos.x;
    switch (d->state) {
        case mwCast:
            if (anims::ended(d->anim)) setState(d, mwWait);
            break;
        case mwCatch:
            if (anims::ended(d->anim)) setState(d, mwIdle);
            break;
        case mwFinale:
            d->vel.y += 102;
            // vel.y goes on growing while he stands; the min holds him at home.y until finaleHop
            // sets a new speed.
            d->pos.y = std::min(d->pos.y + d->vel.y, d->home.y);
            setFlip(d, d->pos.x < hookX);
            anims::update(d->anim);
            // Leaves here because the flip and the animation step are done; falling through would
            // advance the animation twice.
            return;
        case mwPulledIn: {
            // Slows the sideways speed by 12 a frame; the min and max stop it at zero, so 7
            // becomes 0 and not -5.
            d->vel.x = d->vel.x < 0 ? std::min(d->vel.x + 12, 0) : std::max(d->vel.x - 12, 0);
            d->pos.x += d->vel.x;
            d->vel.y += 51;
            if (d->pos.y + d->vel.y > kInWaterY * 256) {
                // Clamped before the state changes, because setState places the splash 16 px below
                // pos.y, here at 226.
                d->pos.y = kInWaterY * 256;
                setState(d, mwInWater);
            } else {
                d->pos.y += d->vel.y;
            }
            // The state is tested again since he may have just entered the water. Adding 3 is a
            // step of -1 modulo 4, so unflipped he goes 0, 3, 2, 1 and flipped 0, 1, 2, 3.
            if (d->state == mwPulledIn && anims::ended(d->anim)) d->spin = (d->spin + (flipped(d) ? 1 : 3)) & 3;
            break;
        }
        default: break;
    }
    setFlip(d, (d->state == mwFinale || d->state == mwPulledIn) && d->pos.x < hookX);
    anims::update(d->anim);
}

void finaleHop(FishingDeduver* d) {
    // The next updates move him by -154, -52, 50 and 152, so he peaks at 206/256 px and is back on
    // home.y at the fifth. Resetting pos.y keeps quick tugs from stacking their heights.
    d->vel.y = -256;
    d->pos.y = d->home.y;
}

uint16_t shownFrame(const FishingDeduver* d) {
    const uint16_t f = prop::graphicFrame(d->anim);
    // The tug's frames 19 and 20 become 21 and 22, so the animation keeps its place when the
    // distance crosses the limit.
    return closeIn(d) ? static_cast<uint16_t>(f + kCloseInStep) : f;
}

// draw drops the flip for the close-in frames, so this has to leave them out too.
bool facingRight(const FishingDeduver* d) { return flipped(d) && !closeIn(d); }

drune::types::Vec2i screenTopLeft(const FishingDeduver* d) {
    // The figure is 64 px wide: 44 from one side is 20 from the other, so pos.x stays on the same
    // point of the body when it is mirrored. The states below use the middle, 32.
    int32_t ox = flipped(d) ? -20 : -44, oy = -32;
    if (castOrCatch(d)) oy = -29;
    if (d->state == mwFinale || d->state == mwPulledIn || d->state == mwInWater) ox = -32;
    const auto& cam = camera::cameraOffset;
    return {(d->pos.x >> 8) + ox - cam.x, (d->pos.y >> 8) + oy - cam.y};
}

void draw(FishingDeduver* d) {
    const drune::types::Vec2i at = screenTopLeft(d);
    const uint16_t frame = shownFrame(d);
    if (frame != d->shownFrame) {
        prop::copyFrame(d->sprite, gfxFishingAngler, frame);
        d->shownFrame = static_cast<int16_t>(frame);
    }
    // The close-in frames face the water whatever side the hook is on.
    SpriteWords words = d->sprite;
    if (closeIn(d)) words.attr1 &= ~prop::kHFlip;
    if (at.x >= -64 && at.x < 320 && at.y >= -64 && at.y < 180) {
        // With no affine slot free he is still drawn, but upright.
        if (d->state == mwPulledIn && drune::objs::objAffCount < drune::objs::kFreeAffines) {
            int32_t m[4];
            quarterTurnMatrix(d->spin, flipped(d), m);
            prop::putAffineSprite(words, at.x, at.y, m);
        } else {
            prop::putSprite(words, at.x, at.y);
        }
    }
    int16_t extra = -1;
    drune::types::Vec2i e{};
    // Frames 2..7 map to rod ends 0..5: frame 4 takes rod end 2, at (32, -16) from the figure.
    // Frames 0 and 1 show none.
    if (castOrCatch(d) && frame >= 2 && frame <= 7) {
        extra = static_cast<int16_t>(frame - 2);
        e = {at.x + extraOffsets[extra].x, at.y + extraOffsets[extra].y};
    } else if (d->state == mwWait) {
        extra = kWaitRodEnd;
        // Beside the figure: past its 64 px when flipped, otherwise 16 px to its left.
        e = {flipped(d) ? at.x + 64 : at.x - 16, at.y + 20};
    }
    if (extra < 0) return;
    if (extra != d->shownExtra) {
        prop::copyFrame(d->extraSprite, gfxFishingRodEnd, static_cast<uint16_t>(extra));
        d->shownExtra = extra;
    }
    prop::putSprite(d->extraSprite, e.x, e.y);
}

void destroy(FishingDeduver* d) {
    prop::giveGraphics(d->sprite, gfxFishingAngler);
    prop::giveGraphics(d->extraSprite, gfxFishingRodEnd);
}

void resume(FishingDeduver* d) { takeGraphics(d); }

}  // namespace minigames::fishinggame::fishing_deduver
