/*
 * Runs a floor pad that becomes the save point when the player touches it. create unpacks the
 * spawn parameter into the actor's data and starts lit or unlit; update watches for the player and
 * hands over to activate, whose active flag keeps it from running again. Graphics are held from
 * create or resume until suspend or destroy. The pad functions at the end take sprite words and an
 * animation instead of a Checkpoint, so other actors can share them.
 */
#include "actors/checkpoint.h"

#include <bit>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "savedata.h"
#include "systems/player.h"
#include "toasts.h"

namespace actors::checkpoint {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;

constexpr int32_t kActivateSound = 36;
constexpr uint16_t kToastFrames = 100;
constexpr int32_t kPictureSize = 32;

using Callback = void (*)();

Checkpoint& of(Actor* a) { return actorsys::dataOf<Checkpoint>(a); }

// Tiles aligned to their own count.
int alignShiftOf(uint16_t graphic) {
    // Rounds the tile count up to a power of two: 16 tiles give bit_width(15) = 4, 17 give 5. One
    // tile or none gives 0.
    const int tiles = gfx::staticGfxData[graphic].frameSize / 8;
    return tiles > 1 ? std::bit_width(static_cast<unsigned>(tiles - 1)) : 0;
}

const char* getName() { return "Checkpoint"; }

void create(Actor* actor, uint32_t param) {
    Checkpoint& c = actorsys::startData<Checkpoint>(actor);
    placePadBody(actor);
    actor->flags = 0;
    c.graphic = static_cast<uint16_t>(gfx::gfxCheckpoint + (savedata::sav.modeFlags & 1));
    // Bit 0 goes to the sprite words, bits 2 to 17 are the level point and 18 to 30 the index:
    // 786452 is point 5, index 3.
    c.levelPoint = param >> 2 & 0xFFFF;
    c.index = param >> 18 & 0x1FFF;
    c.callback = prop::entityProc<Callback>(actor);
    c.active = c.levelPoint == savedata::getSavePoint();
    prop::startAnim(c.anim, c.active ? caLit : caUnlit);
    c.sprite = prop::spriteWords(c.graphic, 2, param & 1);
    takePadGraphics(c.sprite, c.graphic, c.anim);  // drawn before its first tick
}

void destroy(Actor* actor) {
    Checkpoint& c = of(actor);
    prop::giveGraphics(c.sprite, c.graphic);
}

void update(Actor* actor) {
    Checkpoint& c = of(actor);
    if (!c.active && prop::overlaps(systems::player::state.body, actor->body)) activate(actor);
    if (c.active && prop::animId(c.anim) == caLighting && prop::animFinished(c.anim)) prop::startAnim(c.anim, caLit);
    drune::anims::update(c.anim);
}

void draw(Actor* actor) {
    Checkpoint& c = of(actor);
    drawPad(actor, c.sprite, c.graphic, c.anim);
}

void suspend(Actor* actor) { destroy(actor); }

void resume(Actor* actor) {
    Checkpoint& c = of(actor);
    takePadGraphics(c.sprite, c.graphic, c.anim);
}

}  // namespace

constexpr actorsys::ActorImpl CheckpointImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void activate(Actor* actor) {
    Checkpoint& c = of(actor);
    prop::startAnim(c.anim, caLighting);
    c.active = 1;
    drune::audio::playSound(kActivateSound);
    if (c.callback) c.callback();
    uint64_t& activated = savedata::sav.checkpointsActivated;
    // An index of 38 or more still saves but sets no bit; the field can reach 8191, far past a
    // 64-bit shift.
    if (c.index < kRecordedIndexes) activated |= uint64_t{1} << c.index;
    toasts::showSavingToast(kToastFrames);
    systems::player::setSavePoint(static_cast<int32_t>(c.levelPoint));
    // Comes after the procedure, the bit and the save point, so the written save includes them.
    savedata::save();
    if (savedata::isMainCampaign()) {
        const int n = std::popcount(activated);
        if (n >= static_cast<int>(kRecordedIndexes)) korri::platform::setAchievement("ACH_MISC_CHECKPOINTS");
        korri::platform::setIntStat("STA_CHECKPOINTS", n);
    }
}

bool isActive(Actor* actor) { return of(actor).active != 0; }

void placePadBody(Actor* actor) {
    actor->body.x -= 7 * 256;
    actor->body.y += 11 * 256;
    actor->body.w = 14;
    actor->body.h = 5;
}

void takePadGraphics(prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& a) {
    prop::takeGraphics(w, graphic, alignShiftOf(graphic));
    prop::copyFrame(w, graphic, prop::graphicFrame(a));
}

void drawPad(const Actor* actor, const prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& a) {
    const auto& camera = drune::systems::camera::cameraOffset;
    // w * 128 is half the width in 24.8. For an entity at x 100 the body starts at 93, its centre
    // is 100 and the sprite starts at 84.
    const int32_t x = ((actor->body.x + actor->body.w * 128) >> 8) - camera.x - kPictureSize / 2;
    const int32_t y = ((actor->body.y + actor->body.h * 256) >> 8) - camera.y - kPictureSize;
    // Stays ahead of the screen test so a frame that starts out of view is copied too.
    prop::copyFrameWhenStarted(w, graphic, a);
    if (prop::offScreen(x, y, kPictureSize, kPictureSize)) return;
    prop::putSprite(w, x, y);
}

}  // namespace actors::checkpoint
