/*
 * Runs the gang's three thrown weapons as actors: an axe that falls in an arc, a boomerang that is
 * pulled back to a home point and a knife that flies level. A throw creates the actor, whose
 * create step centres the body and takes its graphics, and then sets velocity and mirroring. From
 * there each update moves the weapon and tests it against the player. Drawing, suspending,
 * resuming and destroying are shared and find the weapon's kind by its `impl` pointer. While a
 * boomerang is out, its thrower keeps moving its home, until it is caught or orphaned.
 */
#include "actors/huntdowngang_projectiles.h"

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/player.h"

namespace actors::huntdowngang_projectiles {

// Pictures 0-16 follow the head round; the rest stay put.
const int8_t frameOffsets[32][2] = {
    {-4, 0}, {-4, 0}, {-2, 3}, {-1, 3}, {0, 4},  {0, 4},   {2, 2},  {2, 1},   {2, 1}, {4, 0}, {4, 0},
    {2, -2}, {3, -2}, {0, -4}, {0, -4}, {-3, -2}, {-4, -1}, {0, 0},  {0, 0},   {0, 0}, {0, 0}, {0, 0},
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 0},   {0, 0},  {0, 0},   {0, 0}, {0, 0},
};

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace player = systems::player;
using drune::types::Body;
using prop::SpriteWords;
using systems::actors::ActorRef;
using systems::actors::HitInfo;

constexpr uint8_t kLayer = 102;
constexpr uint32_t kMovedWithLift = 0x8;  // keeps its height on the rising lift
constexpr uint32_t kShootable = systems::actors::afShootable;
constexpr uint32_t kSlashable = systems::actors::afSlashable;
constexpr uint32_t kNeverDespawn = systems::actors::afNeverDespawn;
// About 0.2 px per frame added to the fall each frame.
constexpr int32_t kAxeGravity = 51;
// Together with the pull this limits the speed: 6/256 is lost per frame and 25 gained, which
// balance at a little over 4 px per frame.
constexpr int32_t kBoomerangDrag = 250;  // of 256, once it steers
constexpr int32_t kBoomerangPull = 25;
constexpr int64_t kFlyOffBelow = 200;    // orphaned frames to live left when it gives up coming back
constexpr int32_t kKnifeReach = 320;
constexpr uint32_t kShotBounces = 4, kHitTaken = 0;

// What each weapon looks like and where it is drawn and culled.
struct Look {
    uint16_t graphic, anim;
    int32_t w, h;         // body, pixels
    int alignShift;       // of its tiles
    uint32_t flags;
    int32_t spriteX, spriteY;  // the sprite's top-left, back from the body's centre
    int32_t left, right;       // drawn while the centre is at left <= x < right on screen
    int32_t top, bottom;       // and top <= y <= bottom
};
// The axe has neither the lift flag nor the one against despawning, unlike the other two.
constexpr Look kAxe = {gfx::gfxGangAxe, gfx::animGangAxe, 18, 18, 4, kShootable, 16, 16, -16, 336, -16, 195};
// Neither shootable nor slashable.
constexpr Look kBoomerang = {gfx::gfxGangBoomerang, gfx::animGangBoomerang, 8, 8, 2, kMovedWithLift | kNeverDespawn,
                             7, 7, -9, 327, -9, 186};
constexpr Look kKnife = {gfx::gfxGangKnife, gfx::animGangKnife, 12, 4, 3,
                         kShootable | kMovedWithLift | kSlashable | kNeverDespawn, 16, 8, -16, 336, -8, 187};

// The fields every weapon starts with.
struct Thrown {
    int32_t velX = 0;  // 24.8 per frame
    int32_t velY = 0;
    SpriteWords words{};
    anims::AnimState anim{};
    // Set between take() and give(), so that graphics are given back once per taking.
    bool held = false;  // tiles and palette
};

struct Axe : Thrown {
    static constexpr const ActorImpl* kind = &VuviRevurAxeImpl;
    // Counted from the throw. Neither a shot nor touching the player ends the axe sooner in its
    // own steps.
    int64_t framesToLive = 240;
};

struct Boomerang : Thrown {
    static constexpr const ActorImpl* kind = &RarevuBoomerangImpl;
    Vec2f home{};
    // At the thrower's 768 per frame (3 px) this is 135 px of level flight before it begins to
    // steer.
    int64_t straightFrames = 45;
    int64_t framesToLive = 300;  // counted once orphaned
    bool orphaned = false;
    // Stays empty if no thrower was named; such a boomerang is orphaned only by orphanBoomerang().
    ActorRef thrower;
};

struct Knife : Thrown {
    static constexpr const ActorImpl* kind = &RivezeKnifeImpl;
};

// Whatever is neither axe nor boomerang counts as a knife, here and in thrown(). A fourth weapon
// needs a case in both, or its data would be read as a Knife.
const Look& lookOf(const Actor* a) {
    return a->impl == &VuviRevurAxeImpl ? kAxe : a->impl == &RarevuBoomerangImpl ? kBoomerang : kKnife;
}

Thrown& thrown(Actor* a) {
    if (a->impl == &VuviRevurAxeImpl) return systems::actors::dataOf<Axe>(a);
    if (a->impl == &RarevuBoomerangImpl) return systems::actors::dataOf<Boomerang>(a);
    return systems::actors::dataOf<Knife>(a);
}

// Gives 0 for 0, so a boomerang level with its home gets no pull on that axis.
int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
bool mirrored(const Thrown& t) { return t.words.attr1 & prop::kHFlip; }
Vec2f centreFixed(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

void take(Thrown& t, const Look& look) {
    prop::takeGraphics(t.words, look.graphic, look.alignShift);
    t.held = true;
}

void give(Thrown& t, const Look& look) {
    // A weapon that is suspended and then destroyed comes through here twice; the second call must
    // not give back what it no longer holds.
    if (!t.held) return;
    prop::giveGraphics(t.words, look.graphic);
    t.held = false;
}

template <class T>
T& start(Actor* a, const Look& look) {
    T& t = systems::actors::startData<T>(a);
    // The spawn position is the weapon's centre while the body holds its top-left corner, so half
    // the size comes off: 4 px each way for the 8 x 8 boomerang.
    a->body.x -= look.w / 2 * 256;
    a->body.y -= look.h / 2 * 256;
    a->body.w = look.w;
    a->body.h = look.h;
    a->layer = kLayer;
    a->flags = look.flags;
    // Built before take(), which passes these words on to have the graphics taken for them.
    t.words = prop::spriteWords(look.graphic, 1);
    prop::startAnim(t.anim, look.anim);
    take(t, look);
    return t;
}

// The player is hurt by a weapon whose hit box it touches.
bool contact(Actor* a, const Body& box) {
    // Returns true only when a hit was dealt. The knife breaks on that; the axe and the boomerang
    // ignore it and fly on.
    if (!player::isAffectable() || systems::cutscene::scriptInProgress()) return false;
    if (!prop::overlaps(box, player::state.body)) return false;
    player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
    return true;
}

void move(Actor* a, const Thrown& t) {
    a->body.x += t.velX;
    a->body.y += t.velY;
}

// ---- the procedures the three share

void destroy(Actor* a) { give(thrown(a), lookOf(a)); }
void suspend(Actor* a) { give(thrown(a), lookOf(a)); }

void resume(Actor* a) {
    Thrown& t = thrown(a);
    take(t, lookOf(a));
    // draw() copies a picture only when its frame starts, so after taking graphics again the
    // current one has to be copied here, or the sprite would lack it until the next frame.
    prop::copyFrame(t.words, lookOf(a).graphic, prop::graphicFrame(t.anim));
}

void draw(Actor* a) {
    Thrown& t = thrown(a);
    const Look& look = lookOf(a);
    // Done before the screen test, so that a frame starting off screen is already in place when
    // the weapon comes into view.
    prop::copyFrameWhenStarted(t.words, look.graphic, t.anim);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t cx = (a->body.x >> 8) + a->body.w / 2 - cam.x, cy = (a->body.y >> 8) + a->body.h / 2 - cam.y;
    // The right limit is exclusive and the bottom one inclusive: a boomerang is skipped at x 327
    // but still drawn at y 186.
    if (cx < look.left || cx >= look.right || cy < look.top || cy > look.bottom) return;
    prop::putSprite(t.words, cx - look.spriteX, cy - look.spriteY);
}

// ---- the axe

const char* axeName() { return "VuviRevurAxe"; }
void createAxe(Actor* a, uint32_t) { start<Axe>(a, kAxe); }

void updateAxe(Actor* a) {
    Axe& x = systems::actors::dataOf<Axe>(a);
    x.velY += kAxeGravity;
    move(a, x);
    // The mask keeps the index within the 32 rows of the table.
    const int8_t* d = frameOffsets[prop::graphicFrame(x.anim) & 31];
    // A copy is shifted, so the hit box follows the axe's head while flight and drawing keep to
    // the body. Picture 0 moves it 4 px left, or 4 px right when mirrored.
    Body box = a->body;
    box.x += (mirrored(x) ? -d[0] : d[0]) * 256;
    box.y += d[1] * 256;
    contact(a, box);
    if (--x.framesToLive <= 0) {
        systems::actors::destroyActor(a);
        // Leaves at once, as the animation below belongs to the actor just destroyed.
        return;
    }
    anims::update(x.anim);
}

uint32_t hitAxe(Actor*, const HitInfo*) { return kShotBounces; }

// ---- the boomerang

const char* boomerangName() { return "RarevuBoomerang"; }

void createBoomerang(Actor* a, uint32_t) {
    Boomerang& b = start<Boomerang>(a, kBoomerang);
    // Read after start() has centred the body. It serves until the thrower sets a home of its own.
    b.home = {a->body.x, a->body.y};
}

void steer(const Actor* a, Boomerang& b) {
    // Drag comes before the pull. On the first steered frame 768 becomes 768 * 250 / 256 = 750,
    // and a home behind it takes off another 25, leaving 725.
    b.velX = (b.velX * kBoomerangDrag) >> 8;
    b.velY = (b.velY * kBoomerangDrag) >> 8;
    // Mirrored means thrown to the right, so a mirrored boomerang is on its way back when it moves
    // left.
    const bool headingBack = (b.velX < 0 && mirrored(b)) || (b.velX > 0 && !mirrored(b));
    if (b.orphaned && b.velX != 0 && headingBack && b.framesToLive < kFlyOffBelow) {
        // Nobody to come back to: it flies on the way it goes.
        b.velX += kBoomerangPull * sign(b.velX);
        b.velY += kBoomerangPull * sign(b.velY);
    } else {
        // The pull has the same strength at any distance, so a boomerang that is not caught
        // overshoots its home and swings around it. The subtraction is widened to 64 bits so it
        // cannot overflow.
        b.velX += kBoomerangPull * sign(int64_t{b.home.x} - a->body.x);
        b.velY += kBoomerangPull * sign(int64_t{b.home.y} - a->body.y);
    }
}

void updateBoomerang(Actor* a) {
    Boomerang& b = systems::actors::dataOf<Boomerang>(a);
    // An empty reference means no thrower was ever set; a set one that no longer resolves means
    // the thrower is gone. Without the first test a boomerang with no thrower would be orphaned on
    // its first frame.
    if (!b.orphaned && b.thrower != ActorRef() && !b.thrower.get()) b.orphaned = true;
    if (b.straightFrames > 0) --b.straightFrames;
    else steer(a, b);
    move(a, b);
    contact(a, a->body);
    anims::update(b.anim);
    // The countdown stands still while there is a thrower, so until then the boomerang lasts as
    // long as it takes to be caught.
    if (b.orphaned && --b.framesToLive <= 0) {
        systems::debris::createSmallPuff(centreFixed(a));
        systems::actors::destroyActor(a);
    }
}

uint32_t hitBoomerang(Actor*, const HitInfo*) { return kHitTaken; }

// ---- the knife

const char* knifeName() { return "RivezeKnife"; }
void createKnife(Actor* a, uint32_t) { start<Knife>(a, kKnife); }

void updateKnife(Actor* a) {
    Knife& k = systems::actors::dataOf<Knife>(a);
    anims::update(k.anim);
    move(a, k);
    // Distance of the knife's centre from the view's left edge, in pixels. It may go 320 px to
    // either side of that edge, so to the left it flies on well out of view.
    const int32_t fromLeftEdge = (a->body.x >> 8) + a->body.w / 2 - drune::systems::camera::cameraOffset.x;
    if (fromLeftEdge > kKnifeReach || fromLeftEdge < -kKnifeReach) {
        // Returns before the contact test, which must not run on a destroyed actor.
        die(a);
        return;
    }
    if (contact(a, a->body)) die(a);
}

// Any hit breaks the knife, whatever dealt it; the axe and the boomerang carry on after one.
uint32_t hitKnife(Actor* a, const HitInfo*) {
    die(a);
    return kHitTaken;
}

template <class T>
Actor* throwAs(const ActorImpl* kind, Vec2f position, Vec2f velocity) {
    Actor* a = systems::actors::createImpl(kind, position, 0);
    // Passed on to the caller, so throwing can return null and the result has to be tested before
    // use.
    if (!a) return nullptr;
    T& t = systems::actors::dataOf<T>(a);
    t.velX = velocity.x;
    t.velY = velocity.y;
    // The pictures face left unless flipped. A horizontal speed of 0 counts as leftward.
    if (velocity.x > 0) t.words.attr1 |= prop::kHFlip;
    else t.words.attr1 &= ~prop::kHFlip;
    return a;
}

}  // namespace

constexpr ActorImpl VuviRevurAxeImpl = {
    .getName = axeName,
    .create = createAxe,
    .destroy = destroy,
    .update = updateAxe,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hitAxe,
};

constexpr ActorImpl RarevuBoomerangImpl = {
    .getName = boomerangName,
    .create = createBoomerang,
    .destroy = destroy,
    .update = updateBoomerang,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hitBoomerang,
};

constexpr ActorImpl RivezeKnifeImpl = {
    .getName = knifeName,
    .create = createKnife,
    .destroy = destroy,
    .update = updateKnife,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hitKnife,
};

Actor* throwAxe(Vec2f position, Vec2f velocity) { return throwAs<Axe>(&VuviRevurAxeImpl, position, velocity); }
Actor* throwBoomerang(Vec2f position, Vec2f velocity) {
    return throwAs<Boomerang>(&RarevuBoomerangImpl, position, velocity);
}
Actor* throwKnife(Vec2f position, Vec2f velocity) { return throwAs<Knife>(&RivezeKnifeImpl, position, velocity); }

void die(Actor* a) {
    if (a->impl == &RivezeKnifeImpl) {
        const Vec2f c = centreFixed(a);
        for (int i = 0; i < 3; ++i) {
            // Three sparks, each moving -2 to 2 px sideways and 0 to 2 px upward per frame, in
            // whole pixels. They start from the knife's centre, so they are made before it is
            // destroyed.
            const int32_t vx = korri::utils::randomBelow(5) - 2;
            const int32_t vy = korri::utils::randomBelow(3) - 2;
            systems::debris::createSparkDebris(c, {vx * 256, vy * 256});
        }
    }
    systems::actors::destroyActor(a);
}

// This and the two setters below read the actor's data as a Boomerang, so they must be given
// nothing else.
void setBoomerangThrower(Actor* boomerang, Actor* thrower) {
    systems::actors::dataOf<Boomerang>(boomerang).thrower = ActorRef(thrower);
}
void setBoomerangHome(Actor* boomerang, Vec2f home) { systems::actors::dataOf<Boomerang>(boomerang).home = home; }
void orphanBoomerang(Actor* boomerang) { systems::actors::dataOf<Boomerang>(boomerang).orphaned = true; }

// Fields a weapon does not have stay at zero: a knife shows 0 frames to live although it has no
// countdown.
View view(Actor* a) {
    const Thrown& t = thrown(a);
    View v{.velX = t.velX,
           .velY = t.velY,
           .framesToLive = 0,
           .straightFrames = 0,
           .orphaned = false,
           .home = {},
           .words = t.words};
    if (a->impl == &VuviRevurAxeImpl) v.framesToLive = systems::actors::dataOf<Axe>(a).framesToLive;
    if (a->impl == &RarevuBoomerangImpl) {
        const Boomerang& b = systems::actors::dataOf<Boomerang>(a);
        v.framesToLive = b.framesToLive;
        v.straightFrames = b.straightFrames;
        v.orphaned = b.orphaned;
        v.home = b.home;
    }
    return v;
}

}  // namespace actors::huntdowngang_projectiles
