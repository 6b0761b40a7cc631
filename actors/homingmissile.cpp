/*
 * Flies a missile by its heading: update turns the angle towards the player, derives the step from
 * it, moves the body and then tests the map and the player, either of which can end the flight
 * through the grenade's blast. fire creates the actor first and then sets heading, delay and turn
 * rate over the defaults. Draw shows the turned missile when it is near the screen and hands the
 * pointer sprite to edgepointer either way. The graphics of both sprites are taken and given back
 * together, with held recording which state they are in.
 */
#include "actors/homingmissile.h"

#include "actors/edgepointer.h"
#include "actors/grenade.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::homingmissile {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
using prop::SpriteWords;

constexpr uint16_t kMissileGraphic = gfx::gfxHomingMissile;
constexpr uint16_t kPointerGraphic = gfx::gfxWarningSign;
constexpr uint8_t kLayer = 200;
constexpr int32_t kSize = 10;
constexpr uint32_t kAffine = 0x100;

struct HomingMissile {
    static constexpr const ActorImpl* kind = &HomingMissileImpl;

    int32_t velX = 0;  // the last step, 24.8
    int32_t velY = 0;
    SpriteWords missile{};
    SpriteWords pointer{};
    anims::AnimState anim{};
    anims::AnimState pointerAnim{};
    uint16_t turnRate = kTurnRate;
    uint16_t angle = 0;
    bool inWall = true;  // has not yet been out of the solid cells it started in
    bool held = false;   // tiles and palettes
    bool fresh = false;  // the current frames are still to be copied
    int64_t delay = 0;
};

HomingMissile& data(Actor* a) { return systems::actors::dataOf<HomingMissile>(a); }

drune::types::Vec2i centre(const Actor* a) { return {(a->body.x >> 8) + kSize / 2, (a->body.y >> 8) + kSize / 2}; }

void take(HomingMissile& m) {
    prop::takeGraphics(m.missile, kMissileGraphic, 4);
    prop::takeGraphics(m.pointer, kPointerGraphic, 4);
    // Newly taken tiles hold no picture yet, so fresh makes the next draw copy both frames even in
    // the middle of an animation step.
    m.held = m.fresh = true;
}

void give(HomingMissile& m) {
    // Lets destroy follow suspend without giving the graphics back twice.
    if (!m.held) return;
    prop::giveGraphics(m.missile, kMissileGraphic);
    prop::giveGraphics(m.pointer, kPointerGraphic);
    m.held = false;
}

const char* getName() { return "HomingMissile"; }

void create(Actor* a, uint32_t) {
    HomingMissile& m = systems::actors::startData<HomingMissile>(a);
    a->body.w = a->body.h = kSize;
    a->layer = kLayer;
    m.missile = prop::spriteWords(kMissileGraphic, 2);
    m.missile.attr0 |= kAffine;
    m.pointer = prop::spriteWords(kPointerGraphic, 1);
    m.pointer.attr0 |= kAffine;
    prop::startAnim(m.anim, gfx::animHomingMissile);
    prop::startAnim(m.pointerAnim, gfx::animWarningSignPointer);
    take(m);
}

void destroy(Actor* a) { give(data(a)); }

void update(Actor* a) {
    HomingMissile& m = data(a);
    // Draw counts the same delay down, so with one update and one draw a frame a delay of 60 lasts
    // 30 frames.
    if (m.delay > 0) {
        --m.delay;
        return;
    }
    const drune::types::Vec2i to = systems::player::bodyCenter(systems::player::state.body);
    const drune::types::Vec2i from = centre(a);
    const auto target = static_cast<uint16_t>(ArcTan2(static_cast<int16_t>(to.x - from.x), static_cast<int16_t>(to.y - from.y)));
    m.angle = turnTowards(m.angle, target, m.turnRate);
    // The sine table's 1.0 is 4096; shifted by 4 it is 256, one pixel in 24.8, and doubled it is
    // two. Heading 0 gives velX 512 and velY 0.
    m.velX = 2 * (korri::kit::lu_cos(m.angle) >> 4);
    m.velY = 2 * (korri::kit::lu_sin(m.angle) >> 4);
    a->body.x += m.velX;
    a->body.y += m.velY;
    if (systems::world::collide(a->body) & systems::world::cfSolid) {
        // A solid cell counts only after the missile has once been clear of them, which lets it
        // leave the wall it started in. The player test below applies even before that.
        if (!m.inWall) {
            explode(a);
            // The blast removes the actor, so nothing may touch it or its data afterwards.
            return;
        }
    } else {
        m.inWall = false;
    }
    if (prop::overlaps(a->body, systems::player::state.body)) {
        explode(a);
        return;
    }
    anims::update(m.anim);
    anims::update(m.pointerAnim);
}

void draw(Actor* a) {
    HomingMissile& m = data(a);
    if (m.delay > 0) {
        --m.delay;
        return;
    }
    if (m.fresh || anims::frameStarts(m.anim)) prop::copyFrame(m.missile, kMissileGraphic, prop::graphicFrame(m.anim));
    if (m.fresh || anims::frameStarts(m.pointerAnim))
        prop::copyFrame(m.pointer, kPointerGraphic, prop::graphicFrame(m.pointerAnim));
    m.fresh = false;
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const drune::types::Vec2i c = centre(a);
    const int32_t cx = c.x - cam.x, cy = c.y - cam.y;
    // The sprite is drawn from 16 pixels left of and above its centre, so the limits let the
    // centre lie 16 pixels outside a 320 by 180 screen. With no free matrix the missile is left
    // out, but its pointer is still handed on.
    if (cx >= -16 && cx <= 335 && cy >= -16 && cy <= 195 && drune::objs::objAffCount < drune::objs::kFreeAffines) {
        const int64_t mi = drune::objs::objAffAlloc();
        OBJ_AFFINE& aff = korri::kit::affineMem()[mi];
        const auto back = static_cast<uint16_t>(-m.angle);  // the picture turned back onto the heading
        aff.pa = aff.pd = korri::kit::lu_cos(back) >> 4;
        aff.pb = -(korri::kit::lu_sin(back) >> 4);
        aff.pc = korri::kit::lu_sin(back) >> 4;
        SpriteWords w = m.missile;
        w.attr1 = (w.attr1 & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(mi) << ATTR1_MATRIX_SHIFT;
        prop::putSprite(w, cx - 16, cy - 16);
    }
    edgepointer::draw(m.pointer, cx, cy);
}

void suspend(Actor* a) { give(data(a)); }
void resume(Actor* a) { take(data(a)); }

}  // namespace

constexpr ActorImpl HomingMissileImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

uint16_t turnTowards(uint16_t angle, uint16_t target, uint16_t rate) {
    const auto d = static_cast<uint16_t>(target - angle);
    // Tests -rate <= d <= rate in one comparison, wrapping past 0. From 0xFFF0 to 0x0010 with rate
    // 325, d is 32 and 357 <= 650, so the target is taken exactly and the heading does not swing
    // around it.
    if (static_cast<uint16_t>(d + rate) <= 2 * rate) return target;
    // The sign of the 16-bit difference picks the shorter way round: from 0 towards 0xC000 it
    // turns by -rate. A target exactly opposite also counts as negative.
    return static_cast<uint16_t>(angle + (static_cast<int16_t>(d) < 0 ? -rate : rate));
}

Actor* fire(Vec2f position, uint16_t angle, int64_t delay, uint16_t turnRate) {
    Actor* a = systems::actors::createImpl(&HomingMissileImpl, position, 0);
    if (!a) return nullptr;
    HomingMissile& m = data(a);
    m.angle = angle;
    m.delay = delay;
    m.turnRate = turnRate;
    return a;
}

void explode(Actor* missile) { grenade::blast(missile); }

View view(Actor* a) {
    const HomingMissile& m = data(a);
    return {m.angle, m.delay, m.inWall, m.velX, m.velY};
}

}  // namespace actors::homingmissile
