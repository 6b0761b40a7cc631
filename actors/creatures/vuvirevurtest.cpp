#include "actors/creatures/vuvirevurtest.h"

#include "actors/huntdowngang/gang.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::vuvirevurtest {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;

constexpr int32_t kGravity = 51;
constexpr int32_t kBrake = 51;
constexpr int64_t kHealth = 18;
constexpr int kFaceAlign = 2;  // 4 tiles
constexpr uint16_t kFirstAnim = gfx::animVuviRevurIdle;
constexpr int32_t kAnimCount = gfx::animVuviRevurHurtB - gfx::animVuviRevurIdle + 1;
static_assert(kAnimCount == 14);

// The body sprite's top-left lies 32 px left of the body centre and 42 px
// above it; drawn while the centre is on screen or near it.
constexpr creature::Kind kBody = {
    .graphic = gfx::gfxGangVuviRevur, .spriteOffset = {-32, -42}, .window = {-32, -22, 351, 221}};

VuvirevurTest& of(Actor* a) { return systems::actors::dataOf<VuvirevurTest>(a); }

int64_t playerCentreX() { return creature::centreX(systems::player::state.body); }

const char* getName() { return "VuvirevurTest"; }

void create(Actor* a, uint32_t) {
    VuvirevurTest& t = systems::actors::startData<VuvirevurTest>(a);
    const bool playerRight = a->body.x < playerCentreX();
    a->body = {a->body.x - 9 * 256, a->body.y - 17 * 256, 18, 40};
    a->flags = systems::actors::afShootable | systems::actors::afSlashable;
    t.health = kHealth;
    t.timer = 60 + korri::utils::randomBelow(241);  // a countdown nothing reads
    creature::start(t, kBody, playerRight, kFirstAnim);
    t.face = prop::spriteWords(gfx::gfxGangVuviRevurFace, kBody.priority);
    prop::takeGraphics(t.face, gfx::gfxGangVuviRevurFace, kFaceAlign);
}

void destroy(Actor* a) {
    VuvirevurTest& t = of(a);
    creature::destroyGraphics(a, t, kBody);
    prop::giveGraphics(t.face, gfx::gfxGangVuviRevurFace);
}

void suspend(Actor* a) {
    VuvirevurTest& t = of(a);
    creature::suspendGraphics(a, t, kBody);
    prop::giveGraphics(t.face, gfx::gfxGangVuviRevurFace);
}

void resume(Actor* a) {
    VuvirevurTest& t = of(a);
    creature::resumeGraphics(a, t, kBody);
    prop::takeGraphicsShowing(t.face, gfx::gfxGangVuviRevurFace, kFaceAlign, t.anim);
}

void update(Actor* a) {
    VuvirevurTest& t = of(a);
    // She faces the player: the pictures face left.
    t.words.attr1 = creature::centreX(a->body) < playerCentreX() ? t.words.attr1 | prop::kHFlip
                                                                 : t.words.attr1 & ~prop::kHFlip;
    if (t.state == 0) t.vel.x = creature::approach(t.vel.x, 0, kBrake);
    t.vel.y += kGravity;
    if (world::moveX(a->body, t.vel.x, world::cfSolid) & world::cfSolid) t.vel.x = 0;
    if (world::moveY(a->body, t.vel.y, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay))
        t.vel.y = 0;
    if (prop::animFinished(t.anim))
        prop::startAnim(t.anim, static_cast<uint16_t>(kFirstAnim + korri::utils::randomBelow(kAnimCount)));
    drune::anims::update(t.anim);
}

// The face pictures are her face as it looks over her mirrored body, at the
// gang's offsets for each picture: laid over the body facing left it would
// look the wrong way, so it shows only while she faces right, as it does in
// the lift fight.
void draw(Actor* a) {
    const VuvirevurTest& t = of(a);
    prop::copyFrameWhenStarted(t.face, gfx::gfxGangVuviRevurFace, t.anim);
    creature::drawSprite(a, t, kBody);
    creature::Vec2i at;
    const uint16_t frame = creature::frameOf(t);
    if (!creature::flipped(t) || frame >= 52 || !creature::spriteAt(a, kBody, at)) return;
    const int8_t* offset = huntdowngang::faceOffsets[frame];
    if (offset[0] == -1 && offset[1] == -1) return;
    prop::putSprite(t.face, at.x + offset[0], at.y + offset[1]);
}

uint32_t hit(Actor* a, const systems::actors::HitInfo* info) {
    VuvirevurTest& t = of(a);
    t.health -= info->damage;
    if (t.health > 0) return creature::kHitTaken;
    systems::actors::destroyActor(a);
    return creature::kHitDefeated;
}

}  // namespace

constexpr ActorImpl VuvirevurTestImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

VuvirevurTest& dataOf(Actor* a) { return of(a); }

}  // namespace actors::vuvirevurtest
