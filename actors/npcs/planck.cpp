/*
 * Moves and draws a character in two forms, standing and injured, which share one set of fields
 * and one draw routine. The standing form only steps its animation, while the injured one also
 * falls, slides and lands. Both take graphics and body from the template but replace its update
 * and draw, so neither claims a player or shows the talk arrow. Other code reaches the fields of
 * either form through planckOf.
 */
#include "actors/npcs/planck.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/dustfx.h"
#include "systems/sprite_glitcher.h"
#include "systems/world.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr uint32_t kAffineDouble = 0x300;   // attr0 bits 8-9: affine, double size
constexpr int32_t kMaxFall = 2048;          // 24.8 per frame
constexpr int32_t kSlideFriction = 4;       // 24.8 per frame, each frame
constexpr drune::audio::Sfx kThud = 82;

// Chosen at create, so the 0 in kInjured's anim is not used.
uint16_t injuredAnim(const Npc& n) { return n.variant == 1 ? gfx::animNpcPlanckRolling : gfx::animNpcPlanckLying; }

constexpr NpcKind kPlanck = {.impl = &PlanckImpl, .name = "Planck", .graphic = gfx::gfxNpcPlanck,
                             .anim = gfx::animNpcPlanck, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
                             .talkers = Talkers::singlePlayerOnly};
constexpr NpcKind kInjured = {.impl = &PlanckInjuredImpl, .name = "PlanckInjured",
                              .graphic = gfx::gfxNpcPlanckInjured, .anim = 0, .bodyW = 64, .bodyH = 32,
                              .bodyX = -32, .bodyY = -16, .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
                              .talkers = Talkers::singlePlayerOnly, .chooseAnim = injuredAnim};

template <const NpcKind& K>
struct PlanckOf : PlanckFields {
    static constexpr const ActorImpl* kind = K.impl;
};
using Standing = NpcProcs<PlanckOf<kPlanck>, kPlanck>;
using Injured = NpcProcs<PlanckOf<kInjured>, kInjured>;

// How each form sits about its body's centre: the culling window of the
// centre, and the sprite's top-left from it (regular, and double size).
struct Placement {
    int32_t left, right, top, bottom;
    prop::Vec2i sprite, doubled;
};
// The doubled offset lies 16 and 32 pixels further left and up, which keeps a 32 by 64 picture
// centred when its box doubles. The injured form shifts by 32 and 16 for the same reason.
constexpr Placement kStandingPlace = {-16, 335, -28, 215, {-16, -36}, {-32, -68}};
constexpr Placement kInjuredPlace = {-32, 351, -18, 193, {-32, -14}, {-64, -30}};

void drawPuppet(Actor* a, PlanckFields& p, const NpcKind& k, const Placement& at, bool glitchable) {
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8) - camera.x;
    const int32_t cy = static_cast<int32_t>((a->body.y + a->body.h * 128) >> 8) - camera.y;
    // Tested before the copy, so a sprite out of view costs no frame copy. The limits are
    // inclusive: standing, a centre at 335 is drawn and one at 336 is not.
    if (cx < at.left || cx > at.right || cy < at.top || cy > at.bottom || !p.hasTiles) return;
    copyCurrentFrame(p, k.graphic);
    // Both bits must be set; with just one the sprite goes the regular way. The affine way returns
    // early and so gets no glitch.
    if ((p.obj.attr0 & kAffineDouble) == kAffineDouble) {
        prop::putAffineSprite(p.obj, cx + at.doubled.x, cy + at.doubled.y, p.affine);
        return;
    }
    if (prop::putSprite(p.obj, cx + at.sprite.x, cy + at.sprite.y) && glitchable && p.glitch)
        systems::sprite_glitcher::applyGlitchEffect(drune::objs::objNum);
}

void standingUpdate(Actor* a) { drune::anims::update(Standing::of(a).anim); }
void standingDraw(Actor* a) { drawPuppet(a, Standing::of(a), kPlanck, kStandingPlace, true); }

// Thrown, he falls under his gravity, lands with a thud and slides to a stop.
void injuredUpdate(Actor* a) {
    PlanckFields& p = Injured::of(a);
    // Friction pulls towards zero and the clamp stops it from reversing the slide: 10 goes to 6,
    // 2, then 0.
    p.vx = p.vx > 0 ? std::max(0, p.vx - kSlideFriction) : std::min(0, p.vx + kSlideFriction);
    // Only the downward speed is capped, at 8 pixels a frame; an upward throw is not limited here.
    p.vy = std::min(p.vy + p.gravity, kMaxFall);
    if (systems::world::moveX(a->body, p.vx, 1) & 1) p.vx = 0;
    // Clearing vy on contact keeps gravity from building up speed while he rests.
    if (systems::world::moveY(a->body, p.vy, 3) & 3) {
        p.vy = 0;
        // Switching to the landed animation makes this test fail on later contacts, so thud and
        // dust come once per fall. Contact in the lying or rolling animation stays silent.
        if (prop::animId(p.anim) == gfx::animNpcPlanckFalling) {
            prop::startAnim(p.anim, gfx::animNpcPlanckLanded);
            drune::audio::playSound(kThud, 1024, 256, 128);
            systems::dustfx::create({static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2),
                                     static_cast<int32_t>((a->body.y >> 8) + a->body.h / 2)},
                                    1);
        }
    }
    drune::anims::update(p.anim);
}

void injuredDraw(Actor* a) { drawPuppet(a, Injured::of(a), kInjured, kInjuredPlace, false); }

// Fills the interact slot of both tables, so talking to him starts no script from here.
void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl PlanckImpl = {
    .getName = Standing::getName,
    .create = Standing::create,
    .destroy = Standing::destroy,
    .update = standingUpdate,
    .draw = standingDraw,
    .suspend = Standing::suspend,
    .resume = Standing::resume,
    .interact = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl PlanckInjuredImpl = {
    .getName = Injured::getName,
    .create = Injured::create,
    .destroy = Injured::destroy,
    .update = injuredUpdate,
    .draw = injuredDraw,
    .suspend = Injured::suspend,
    .resume = Injured::resume,
    .interact = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

// Whatever is not the standing form is taken for the injured one, so the caller must pass one of
// these two kinds.
PlanckFields& planckOf(Actor* planck) {
    if (planck->impl == &PlanckImpl) return Standing::of(planck);
    return Injured::of(planck);
}

}  // namespace actors::npcs
