/*
 * Shows a standing, animated sprite until shatter turns its record into a flight that update steps
 * and draw renders through a rotation matrix. The shattered flag picks the path in both: before it
 * is set the actor only animates, afterwards update turns it, moves it and counts down to its
 * destruction. Update leaves the matrix in the record and draw copies it to affine memory. shatter
 * changes an existing record, so create must have run first.
 */
#include "actors/croxcocoreshard.h"

#include <algorithm>

#include "actors/corefragment.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace actors::croxcocoreshard {

namespace {

namespace actorsys = systems::actors;
namespace camera = drune::systems::camera;
namespace gfx = korri::graphics;

constexpr uint16_t kGraphic = gfx::gfxCoreShard;
constexpr int kAlignShift = 5;
constexpr uint32_t kAffineDouble = 0x300;
constexpr int64_t kRestAngle = -16384;  // a quarter turn back
constexpr int32_t kBounceSpeed = 307;
constexpr drune::audio::Sfx kBounceSound = 40;
constexpr uint8_t kLife = 150;
// A countdown value, not an age: counting from 150, it is met 30 frames after the burst.
constexpr uint8_t kComesForward = 120;

const char* getName() { return "CroxcoCoreShard"; }

void create(Actor* actor, uint32_t) {
    CroxcoCoreShard& s = actorsys::startData<CroxcoCoreShard>(actor);
    actor->flags = 0;
    // The spawn point is the middle of the base: a point at pixel (100, 200) puts the body's
    // corner at (84, 136).
    actor->body.x -= 16 * 256;
    actor->body.y -= 64 * 256;
    actor->body.w = 32;
    actor->body.h = 64;
    s.words = prop::spriteWords(kGraphic, 3);
    prop::startAnim(s.anim, 0);
    prop::takeGraphics(s.words, kGraphic, kAlignShift);
}

void destroy(Actor* actor) { prop::giveGraphics(shardOf(actor).words, kGraphic); }

void update(Actor* actor) {
    CroxcoCoreShard& s = shardOf(actor);
    if (!s.shattered) {
        drune::anims::update(s.anim);
        return;
    }
    // Spin loses a 64th per frame, rounded down: 7827 becomes 7704, taking the angle from 458752
    // to 451048. The clamps keep a step from passing the rest angle.
    s.spin = s.spin * 63 / 64;
    s.angle = s.angle > kRestAngle ? std::max(s.angle - s.spin, kRestAngle) : std::min(s.angle + s.spin, kRestAngle);
    corefragment::rotation(static_cast<uint16_t>(s.angle), s.matrix);
    s.vy += 51;
    systems::world::moveX(actor->body, s.vx, 1);
    if (systems::world::moveY(actor->body, s.vy, 3) & 3) {
        // A bounce keeps its full speed and gains a pixel per frame sideways. At rest, gravity
        // brings vy only to 51 before the next contact, so it is zeroed again without sound or
        // push.
        if (s.vy > kBounceSpeed) {
            s.vy = -s.vy;
            s.vx += 256;
            drune::audio::playSound(kBounceSound);
        } else {
            s.vy = 0;
        }
    }
    --s.countdown;
    if (s.countdown == kComesForward) s.words.attr2 = (s.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(2);
    if (s.countdown == 0) {
        actorsys::destroyActor(actor);
        return;
    }
    drune::anims::update(s.anim);
}

void draw(Actor* actor) {
    CroxcoCoreShard& s = shardOf(actor);
    const drune::types::Vec2i at = prop::screenOf(actor);
    const int32_t x = at.x + s.drawOffset.x;
    const int32_t y = at.y + s.drawOffset.y;
    if (x < -32 || x > 319 || y < -64 || y > 179) return;
    prop::copyFrame(s.words, kGraphic, prop::graphicFrame(s.anim));
    if (!s.shattered) {
        prop::putSprite(s.words, x, y);
        return;
    }
    // Without a free matrix or sprite the shard is skipped for this frame, before a matrix is
    // taken.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum < 1) return;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    a.pa = s.matrix[0];
    a.pb = s.matrix[1];
    a.pc = s.matrix[2];
    a.pd = s.matrix[3];
    prop::SpriteWords w = s.words;
    w.attr0 |= kAffineDouble;
    w.attr1 = (w.attr1 & 0xC0FF) | static_cast<uint32_t>(m) << 8;
    prop::putSprite(w, x, y);
}

// Suspending runs destroy, which gives the graphics back, so they must be taken again here.
void resume(Actor* actor) { prop::takeGraphics(shardOf(actor).words, kGraphic, kAlignShift); }

}  // namespace

constexpr ActorImpl CroxcoCoreShardImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
};

CroxcoCoreShard& shardOf(Actor* actor) { return actorsys::dataOf<CroxcoCoreShard>(actor); }

void shatter(Actor* shard) {
    CroxcoCoreShard& s = shardOf(shard);
    camera::shakeAmount = 768;
    camera::shakeDecay = 64;
    camera::shakeTarget = 0;
    // Pauses only if no freeze is running; a longer one keeps its time.
    if (camera::freezeTimer < 1) drune::systems::pause();
    camera::freezeTimer = std::max<int64_t>(camera::freezeTimer, 10);
    camera::bgFlash(0x63DF, 2, 6, 8);
    // Taken before the height shrinks, so chips start 56 to 60 pixels below the top.
    const int32_t cx = static_cast<int32_t>((shard->body.x >> 8) + shard->body.w / 2);
    const int32_t cy = static_cast<int32_t>((shard->body.y >> 8) + shard->body.h / 2);
    prop::startAnim(s.anim, 0);
    shard->flags &= ~systems::actors::afShootable;
    s.shattered = 1;
    s.angle = 0x70000;
    s.spin = 7827;
    // The double-size box is 64 by 128, so this offset keeps the upright sprite's centre.
    s.drawOffset = {-16, -32};
    shard->body.h -= 30;
    s.countdown = kLife;
    s.matrix[0] = s.matrix[3] = 256;
    s.matrix[1] = s.matrix[2] = 0;
    s.vx = 256;
    s.vy = -1331;
    struct Chip {
        int32_t dx, dy, vx, vy;
    };
    constexpr Chip kChips[6] = {{-8, 24, -645, -768}, {-6, 24, -512, -1126}, {-4, 28, -460, -1024},
                                {-4, 24, -332, -1280}, {0, 28, 204, -1024},  {2, 24, 394, -768}};
    for (const Chip& c : kChips)
        systems::debris::createCoreShardDebris({(cx + c.dx) * 256, (cy + c.dy) * 256}, {c.vx, c.vy});
}

}  // namespace actors::croxcocoreshard
