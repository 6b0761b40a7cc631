/*
 * Keeps a lamp in step with its switch group: update compares the group's switch with the stored
 * lit flag, and a difference starts the on or off animation, after which the glow moves toward its
 * new size step by step. A hit only turns the switch on; the lamp itself changes at its next
 * update, just as it does for a switch thrown elsewhere. Graphics are taken in create and resume
 * and given back in suspend and destroy.
 */
#include "actors/xenolight.h"

#include "actors/prop.h"
#include "actors/switches/groups.h"
#include "drune/anims.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"

namespace actors::xenolight {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxXenoLight;
constexpr int32_t kSfxSwitchOn = 159;
constexpr int kAlignShift = 3;  // 8 tiles, aligned to 8

struct XenoLight {
    static constexpr const ActorImpl* kind = &XenoLightImpl;

    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    uint8_t group = 0;
    bool lit = false;
    bool shootableWhenUnlit = false;
    int32_t glow = 0;
    int32_t glowSize = 0;
};

XenoLight& of(Actor* a) { return systems::actors::dataOf<XenoLight>(a); }

void setShootable(Actor* actor, bool on) {
    if (on)
        actor->flags |= systems::actors::afShootable;
    else
        actor->flags &= ~systems::actors::afShootable;
}

const char* getName() { return "XenoLight"; }

void create(Actor* actor, uint32_t param) {
    XenoLight& l = systems::actors::startData<XenoLight>(actor);
    // Positions are in 256ths of a pixel, sizes in whole pixels; moving back by half of 16 x 32
    // centres the box on the spawn point.
    actor->body.x -= 8 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = 16;
    actor->body.h = 32;
    actor->flags = 0;
    l.group = static_cast<uint8_t>(actors::switches::ofParam(param));
    // The ten bits hold half the size, so 128 there gives a glow size of 256.
    l.glowSize = static_cast<int32_t>(param >> 16 & 0x3FF) * 2;
    l.shootableWhenUnlit = (param & kShootableBit) != 0;
    l.words = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(l.words, kGraphic, kAlignShift);
    l.lit = systems::world::switchIsOn(l.group);
    // A light whose switch is already on starts lit at full glow, so update finds no difference
    // and plays neither the sound nor the on animation.
    if (l.lit) {
        prop::startAnim(l.anim, gfx::animXenoLightLit);
        l.glow = l.glowSize;
    } else {
        prop::startAnim(l.anim, gfx::animXenoLightUnlit);
        setShootable(actor, l.shootableWhenUnlit);
    }
}

void destroy(Actor* actor) { prop::giveGraphics(of(actor).words, kGraphic); }

void update(Actor* actor) {
    XenoLight& l = of(actor);
    bool switchedOff = false;
    if (systems::world::switchIsOn(l.group) != l.lit) {
        l.lit = !l.lit;
        if (l.lit) {
            prop::startAnim(l.anim, gfx::animXenoLightOn);
            setShootable(actor, false);
            drune::audio::playSound(kSfxSwitchOn, 1024, 256, 128);
        } else {
            prop::startAnim(l.anim, gfx::animXenoLightOff);
            setShootable(actor, l.shootableWhenUnlit);
            switchedOff = true;
        }
    }
    // Skipped in the step that starts the off animation; otherwise a finished on or off animation
    // gives way to its steady one.
    if (!switchedOff && prop::animFinished(l.anim) && l.anim.timer < 1) {
        const uint16_t id = prop::animId(l.anim);
        if (id == gfx::animXenoLightOff) prop::startAnim(l.anim, gfx::animXenoLightUnlit);
        if (id == gfx::animXenoLightOn) prop::startAnim(l.anim, gfx::animXenoLightLit);
    }
    l.glow = systems::visuals::stepToward(l.glow, l.lit ? l.glowSize : 0, kGlowStep);
    drune::anims::update(l.anim);
}

void draw(Actor* actor) {
    XenoLight& l = of(actor);
    prop::copyFrameWhenStarted(l.words, kGraphic, l.anim);
    const prop::Vec2i s = prop::screenOf(actor);
    const int32_t cx = s.x + 8, cy = s.y + 16;
    // The circle is tested apart from the sprite, with a margin of about 64 pixels round the
    // screen, because its light can still show when the 16 x 32 lamp is outside.
    if (l.glow > 0 && cx >= -63 && cx <= 383 && cy >= -63 && cy <= 243)
        systems::visuals::vis_xenolith::xenolith_drawIllumination({cx, cy}, {l.glow, l.glow});
    if (s.x >= -16 && s.x <= 319 && s.y >= -32 && s.y <= 179) prop::putSprite(l.words, s.x, s.y);
}

void suspend(Actor* actor) { prop::giveGraphics(of(actor).words, kGraphic); }

void resume(Actor* actor) {
    XenoLight& l = of(actor);
    prop::takeGraphicsShowing(l.words, kGraphic, kAlignShift, l.anim);
}

uint32_t hit(Actor* actor, const HitInfo*) {
    systems::world::setSwitch(of(actor).group, true);
    return 0;
}

}  // namespace

constexpr ActorImpl XenoLightImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

bool isXenoLight(const Actor* actor) { return actor->impl == &XenoLightImpl; }
// These four read the actor's data as a XenoLight, so the caller must know, from isXenoLight for
// instance, that it has one.
bool isLit(Actor* light) { return of(light).lit; }
int32_t glow(Actor* light) { return of(light).glow; }
int32_t glowSize(Actor* light) { return of(light).glowSize; }
uint16_t look(Actor* light) { return prop::animId(of(light).anim); }

}  // namespace actors::xenolight
