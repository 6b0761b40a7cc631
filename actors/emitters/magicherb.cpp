/*
 * Plays the herb's growth and sway, then its collection as a 13-step change of an affine matrix.
 * doCollectAnim loads collectCountdown; from then on update leaves the animation alone and calls
 * squeeze, which sets the matrix that draw reads and at the end destroys the actor. Tiles and
 * palette are held between create or resume and destroy or suspend; draw copies the frame each
 * time it shows, so resume needs no copy.
 */
#include "actors/emitters/magicherb.h"

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "systems/spawners.h"

namespace actors::magic_herb_growing {

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxMagicHerb;  // 16 x 16: 0-1 swaying, 2-14 growing
constexpr uint16_t kGrowing = gfx::animMagicHerbGrowing, kSwaying = gfx::animPkHerb;
constexpr uint8_t kSqueezeFrames = 13;

struct MagicHerbGrowing {
    static constexpr const ActorImpl* kind = &MagicHerbGrowingImpl;

    prop::SpriteWords sprite{};
    Vec2i drawOffset{-8, -8};  // the double-size box
    int32_t pa = 256, pb = 0, pc = 0, pd = 256;
    prop::AnimState anim{};
    uint8_t collectCountdown = 0;
};

MagicHerbGrowing& herbData(Actor* a) { return dataOf<MagicHerbGrowing>(a); }

const char* getName() { return "MagicHerbGrowing"; }

void create(Actor* actor, uint32_t) {
    MagicHerbGrowing& h = systems::actors::startData<MagicHerbGrowing>(actor);
    actor->body.w = actor->body.h = 16;
    actor->body.x -= 8 * 256;
    h.sprite = prop::spriteWords(kGraphic, 2);
    prop::startAnim(h.anim, kGrowing);
    prop::takeGraphics(h.sprite, kGraphic, 2);
}

void give(Actor* actor) { prop::giveGraphics(herbData(actor).sprite, kGraphic); }

// Wide and flat, then narrow and tall: a step of the squeeze.
void squeeze(Actor* actor, MagicHerbGrowing& h) {
    // k stays 0 for counts 13 to 7, then climbs to 6 at count 1. pa goes from 384 to 256 + 8192 =
    // 8448 and pd from 224 down to 32. The matrix maps screen to picture, so this makes the herb
    // ever narrower and taller.
    const int k = h.collectCountdown < 7 ? 7 - h.collectCountdown : 0;
    h.pa = 256 + (256 << k) / 2;
    h.pb = h.pc = 0;
    h.pd = 256 - (k + 1) * 32;
    if (--h.collectCountdown > 0) return;
    // Done before the destroy, while the record can still be found from the actor.
    if (systems::spawners::Spawner* record = prop::spawnerOf(actor)) record->disabledCount = 1;
    systems::actors::destroyActor(actor);
}

void update(Actor* actor) {
    MagicHerbGrowing& h = herbData(actor);
    if (h.collectCountdown > 0) {
        squeeze(actor, h);
        return;
    }
    drune::anims::update(h.anim);
    if (prop::animFinished(h.anim)) drune::anims::change(h.anim, zudoAnimData[kSwaying]);
}

void draw(Actor* actor) {
    MagicHerbGrowing& h = herbData(actor);
    const Vec2i at = prop::screenOf(actor);
    const int32_t x = at.x + h.drawOffset.x, y = at.y + h.drawOffset.y;
    if (x < -16 || x > 319 || y < -16 || y > 179) return;
    prop::copyFrame(h.sprite, kGraphic, prop::graphicFrame(h.anim));
    // A copy, so that the affine flag does not stay in the stored words.
    prop::SpriteWords w = h.sprite;
    w.attr0 |= prop::kAffineDoubleSize;
    const int32_t m[4] = {h.pa, h.pb, h.pc, h.pd};
    prop::putAffineSprite(w, x, y, m);
}

void resume(Actor* actor) { prop::takeGraphics(herbData(actor).sprite, kGraphic, 2); }

}  // namespace

constexpr ActorImpl MagicHerbGrowingImpl = {
    .getName = getName,
    .create = create,
    .destroy = give,
    .update = update,
    .draw = draw,
    .suspend = give,
    .resume = resume,
};

void doCollectAnim(Actor* herb) {
    MagicHerbGrowing& h = herbData(herb);
    // Sprite colours follow 256 others in colorBuf, 16 to a bank: bank 3 is 304 to 319. Other
    // sprites on the same bank turn white too.
    korri::utils::memset16(korri::kit::pal_manager::colorBuf + 256 + 16 * prop::bankOf(h.sprite), 0x7FFF, 16);
    h.collectCountdown = kSqueezeFrames;
    h.sprite.attr2 = (h.sprite.attr2 & ~prop::kPriorityMask) | prop::priorityBits(1);
}

Herb herbOf(Actor* herb) {
    const MagicHerbGrowing& h = herbData(herb);
    return {prop::animId(h.anim), h.anim.frame, h.collectCountdown, h.pa, h.pb, h.pc, h.pd};
}

}  // namespace actors::magic_herb_growing
