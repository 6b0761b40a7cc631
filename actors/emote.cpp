/*
 * Drives a bubble by one scale value: update raises it to 256, holds it for shownTimer, lowers it
 * to 0 and destroys the actor, while draw turns scale and wobble into an affine matrix. The
 * picture is copied at the first draw, or by resume, which has to fill newly taken tiles. destroy
 * doubles as suspend, since both just give the graphics back.
 */
#include "actors/emote.h"

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/video.h"
#include "systems/world.h"

namespace actors::emote {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;

constexpr uint16_t kGraphic = gfx::gfxEmote;
constexpr int kAlignShift = 2;
constexpr uint8_t kLayer = 200;
constexpr int32_t kScaleStep = 16;
constexpr int32_t kFull = 256;
constexpr uint32_t kAffine = 0x100;

const char* getName() { return "Emote"; }

void create(Actor* actor, uint32_t) {
    Emote& e = actorsys::startData<Emote>(actor);
    actor->layer = kLayer;
    actor->flags = actorsys::afNeverDespawn;
    e.words = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(e.words, kGraphic, kAlignShift);
}

void destroy(Actor* actor) { prop::giveGraphics(emoteOf(actor).words, kGraphic); }

void update(Actor* actor) {
    Emote& e = emoteOf(actor);
    // Half a pixel up an update. Growing takes 16 updates, showing 31 and shrinking 16, so the
    // bubble rises about 31 pixels in all.
    actor->body.y -= 128;
    switch (e.state) {
        case esGrowing:
            e.scale = e.scale2 = std::min(e.scale + kScaleStep, kFull);
            if (e.scale == kFull) e.state = esShown;
            break;
        case esShown:
            if (e.shownTimer < 1)
                e.state = esShrinking;
            else
                --e.shownTimer;
            break;
        default:
            e.scale = e.scale2 = std::max(e.scale - kScaleStep, 0);
            if (e.scale == 0) {
                actorsys::destroyActor(actor);
                return;
            }
            break;
    }
    // The angle follows the global timer, so bubbles tilt together; a full swing takes about 47
    // frames.
    e.wobble = (sin_lut[((systems::world::state.globalTimer * 1400) >> 7) & 511] * 230) >> 12;
}

void draw(Actor* actor) {
    Emote& e = emoteOf(actor);
    // Also keeps the division below from a zero divisor.
    if (e.scale == 0) return;
    if (e.dirty) {
        prop::copyFrame(e.words, kGraphic, 0);
        e.dirty = 0;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(actor->body.x >> 8) - 8 - camera.x;
    const int32_t y = static_cast<int32_t>(actor->body.y >> 8) - 8 - camera.y;
    if (x < -16 || x > 319 || y < -16 || y > 179) return;
    // Checked before objAffAlloc, so no matrix is used up for a sprite that can't be put.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum < 1) return;
    const int64_t m = drune::objs::objAffAlloc();
    // The matrix wants the inverse: scale 128 gives 512, scale 256 gives 256.
    const int32_t inverse = (0x1000000 / e.scale) >> 8;
    korri::video::setToScaleAndRotationRaw(korri::kit::affineMem()[m], inverse, inverse,
                                           static_cast<uint16_t>(-e.wobble));
    prop::SpriteWords w = e.words;
    w.attr0 |= kAffine;
    // The matrix index goes into bits 8-13, which the mask clears.
    w.attr1 = (w.attr1 & 0xC0FF) | static_cast<uint32_t>(m) << 8;
    prop::putSprite(w, x, y);
}

void resume(Actor* actor) {
    Emote& e = emoteOf(actor);
    prop::takeGraphics(e.words, kGraphic, kAlignShift);
    prop::copyFrame(e.words, kGraphic, 0);
}

}  // namespace

constexpr ActorImpl EmoteImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
};

Emote& emoteOf(Actor* actor) { return actorsys::dataOf<Emote>(actor); }

}  // namespace actors::emote
