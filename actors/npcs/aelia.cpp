/*
 * Moves the ghost babies and gathers them around Aelia. A baby either follows the player or glides
 * to a target point; both ways feed a nudge into the same damped movement. Aelia hands out her
 * spots in order of arrival and keeps a reference to each baby placed, so that destroying her can
 * release them. Babies the save marks as delivered are made again along with her and go through
 * the same placing step as newly brought ones.
 */
#include "actors/npcs/aelia.h"

#include "actors/npcs/storynpc.h"

#include <algorithm>
#include <cstdlib>

#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/player.h"
#include "wendle/savedata.h"
#include "drune/utils.h"

namespace actors::npcs {

AeliaState aeliaState;

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2f;

// Between 30 and 60 pixels from the player a baby gets no nudge, which keeps it from switching
// between pull and push at a single distance.
constexpr int32_t kPull = 60 * 60, kPush = 30 * 30;  // squared pixels
constexpr int32_t kDamping = 250;                      // of 256, each frame
constexpr int32_t kMaxVx = 512, kMaxVy = 1024;         // 24.8 per frame
constexpr int32_t kSiblingReach = 12 * 256;
constexpr int kFirstDeliveredBit = 5;                  // of croxcoFlags: babies 0-3 delivered

constexpr Vec2f kSpots[kBabySpots] = {{-30 * 256, -30 * 256}, {30 * 256, -30 * 256}, {30 * 256, 28 * 256},
                                      {-30 * 256, 28 * 256}};

constexpr NpcKind kBaby = {.impl = &AeliaBabyImpl, .name = "AeliaBaby", .graphic = gfx::gfxNpcAeliaBaby,
                           .anim = gfx::animNpcAeliaBaby, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                           .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0, .layer = 160};
constexpr NpcKind kAelia = {.impl = &AeliaImpl, .name = "Aelia", .graphic = gfx::gfxNpcAelia,
                            .anim = gfx::animNpcAelia, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                            .spriteX = -16, .spriteY = -32, .arrowX = 12, .arrowY = -24,
                            .script = [](const Npc&) -> Starter { return starters::runTalkToAelia; }};

using B = NpcProcs<AeliaBabyFields, kBaby>;
using A = NpcProcs<AeliaFields, kAelia>;


// Half the size in 1/256 pixel: a 32-pixel side adds 32 * 128 = 4096, or 16 pixels.
Vec2f centreOf(const drune::types::Body& b) { return {b.x + b.w * 128, b.y + b.h * 128}; }
Vec2f centreOf(const Actor* a) { return centreOf(a->body); }

// The damped speed with a nudge, kept under the caps, and the move (no
// collision: ghosts float through walls).
void glide(Actor* a, AeliaBabyFields& b, int32_t ax, int32_t ay) {
    // Damping comes first, then the nudge, then the cap: a speed of 256 with a nudge of 10 becomes
    // 250 + 10 = 260.
    b.vx = std::clamp(((b.vx * kDamping) >> 8) + ax, -kMaxVx, kMaxVx);
    b.vy = std::clamp(((b.vy * kDamping) >> 8) + ay, -kMaxVy, kMaxVy);
    a->body.x += b.vx;
    a->body.y += b.vy;
}

void follow(Actor* a, AeliaBabyFields& b) {
    const Vec2f p = centreOf(systems::player::state.body), c = centreOf(a);
    const int64_t dx = (c.x - p.x) >> 8, dy = (c.y - p.y) >> 8;
    const int64_t d2 = dx * dx + dy * dy;
    // The distance in whole pixels serves directly as a nudge in 1/256 pixel per frame. With the
    // player 80 pixels to the right, 6400 is over kPull and vx gains 80; at 20 pixels, 400 is
    // under kPush and vx loses 20.
    const int32_t ex = (p.x - c.x) / 256, ey = (p.y - c.y) / 256;
    const int sign = d2 > kPull ? 1 : d2 < kPush ? -1 : 0;
    glide(a, b, sign * ex, sign * ey);
    // A speed of exactly 0 changes nothing, so the baby keeps its last facing.
    if (b.vx > 0) b.obj.attr1 |= prop::kHFlip;
    if (b.vx < 0) b.obj.attr1 &= ~prop::kHFlip;
    // Siblings close by push each other apart; the other feels it next update.
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == a || o->impl != &AeliaBabyImpl) continue;
        const int32_t ox = o->body.x - a->body.x, oy = o->body.y - a->body.y;
        if (std::abs(ox) > kSiblingReach || std::abs(oy) > kSiblingReach) continue;
        // A sibling 8 pixels to the right gives 2048 * 4 >> 8 = 32: it gains 32 to the right and
        // this baby 32 to the left. Two at the very same point get no push. The sibling's state
        // isn't asked, so a deposited one is pushed too.
        const int32_t kx = (ox * 4) >> 8, ky = (oy * 4) >> 8;
        AeliaBabyFields& other = B::of(o);
        other.vx += kx;
        other.vy += ky;
        b.vx -= kx;
        b.vy -= ky;
    }
}

void babyCreate(Actor* a, uint32_t param) {
    AeliaBabyFields& b = systems::actors::startData<AeliaBabyFields>(a);
    // Saved before createNpc applies the template's body offset, so the target is the point the
    // baby was created at.
    const Vec2f at = {a->body.x, a->body.y};
    createNpc(a, b, kBaby, param);
    a->flags = systems::actors::afNotObstacle;
    b.target = at;
    // Babies made one after another float out of step.
    b.anim.frame = 2 * drune::utils::nextNoise8();
    b.anim.timer = drune::anims::duration(drune::anims::currentEntry(b.anim)) + 1;
}

void babyUpdate(Actor* a) {
    AeliaBabyFields& b = B::of(a);
    // Set by aeliaDestroy. The baby destroys itself in its own update and must return at once, as
    // its data is no longer its own.
    if (b.released) {
        systems::actors::destroyActor(a);
        return;
    }
    drune::anims::update(b.anim);
    if (b.state == bsFollowing) {
        follow(a, b);
    } else if (b.state == bsDeposited) {
        const Vec2f c = centreOf(a);
        // Unlike following, this has no band without a nudge: 40 pixels off gives 40, and the pull
        // weakens as the spot gets near.
        glide(a, b, (b.target.x - c.x) / 256, (b.target.y - c.y) / 256);
    }
}

// The template's picture without an arrow: a baby is never talked to.
void babyDraw(Actor* a) {
    AeliaBabyFields& b = B::of(a);
    const prop::Vec2i s = prop::screenOf(a);
    if (!prop::offScreen(s.x, s.y, 32, 32)) copyCurrentFrame(b, kBaby.graphic);
    putNpcSprite(b, kBaby.graphic, s.x, s.y);
}

void babyDestroy(Actor* a) { giveNpcGraphics(B::of(a), kBaby.graphic); }

// Records a baby in her next spot and sends it there; a fifth has no spot.
bool take(Actor* aelia, Actor* baby) {
    AeliaFields& m = A::of(aelia);
    if (m.babyCount >= kBabySpots) {
        if (!aeliaState.fifthBabyLogged) korri::logf("Aelia: every spot is taken; a fifth baby is left as it is");
        aeliaState.fifthBabyLogged = true;
        return false;
    }
    // The spot depends on how many babies are already placed, not on which baby this is.
    const Vec2f c = centreOf(aelia), spot = kSpots[m.babyCount];
    aelia::deposit(baby, {c.x + spot.x, c.y + spot.y});
    m.babies[m.babyCount++] = systems::actors::ActorRef(baby);
    return true;
}

void aeliaCreate(Actor* a, uint32_t param) {
    AeliaFields& m = systems::actors::startData<AeliaFields>(a);
    createNpc(a, m, kAelia, param);
    // Bits 5 to 8 stand for babies 0 to 3. With only bits 5 and 7 set, two babies are made and
    // take spots 0 and 1. Her own data and body must be ready first, because the spots are counted
    // in the one and measured from the other.
    for (int i = 0; i < kBabySpots; ++i)
        if (savedata::sav.croxcoFlags >> (kFirstDeliveredBit + i) & 1) aelia::spawnBaby(a);
}

// Nothing at all (no arrow either) while her sprite is off the screen.
void aeliaDraw(Actor* a) {
    drawWhileShown(a, A::of(a), kAelia, kAelia.graphic);
}

void aeliaDestroy(Actor* a) {
    AeliaFields& m = A::of(a);
    destroyNpc(a, m, kAelia);
    // Only babies recorded by take are released; one still following the player isn't in the list.
    // The reference gives null for a baby that is already gone.
    for (int64_t i = 0; i < m.babyCount; ++i)
        if (Actor* baby = m.babies[i].get()) B::of(baby).released = true;
}

void moduleInit() { aeliaState = {}; }

}  // namespace

constexpr ActorImpl AeliaBabyImpl = {
    .getName = B::getName,
    .create = babyCreate,
    .destroy = babyDestroy,
    .update = babyUpdate,
    .draw = babyDraw,
    .suspend = B::suspend,
    .resume = B::resume,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl AeliaImpl = {
    .getName = A::getName,
    .create = aeliaCreate,
    .destroy = aeliaDestroy,
    .update = A::update,
    .draw = aeliaDraw,
    .suspend = A::suspend,
    .resume = A::resume,
    .interact = A::interact,
    .canSpawn = prop::canSpawnByGuard,
};

namespace aelia {

// An offset from Aelia's centre in 1/256 pixel; the index isn't checked and must be 0 to
// kBabySpots - 1.
Vec2f babySpot(int index) { return kSpots[index]; }
AeliaFields& fieldsOf(Actor* aelia) { return A::of(aelia); }
AeliaBabyFields& babyOf(Actor* baby) { return B::of(baby); }

// Taking a baby changes its state to deposited, so calling this again doesn't place it twice. One
// that finds no spot goes on following.
void receiveBabies(Actor* aelia) {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o))
        if (o->impl == &AeliaBabyImpl && B::of(o).state == bsFollowing) take(aelia, o);
}

void spawnBaby(Actor* aelia) {
    // The baby starts at her centre and glides out to its spot. If no actor could be made, nothing
    // is recorded.
    if (Actor* baby = systems::actors::createImpl(&AeliaBabyImpl, centreOf(aelia), 0)) take(aelia, baby);
}

void startFollowing(Actor* baby) {
    baby->flags |= systems::actors::afNeverDespawn;
    B::of(baby).state = bsFollowing;
}

// The point is a world position in 1/256 pixel, not an offset from Aelia. The baby isn't moved
// here; its updates carry it there.
void deposit(Actor* baby, Vec2f point) {
    baby->flags |= systems::actors::afNeverDespawn;
    B::of(baby).state = bsDeposited;
    B::of(baby).target = point;
}

}  // namespace aelia

WENDLE_MODULE(575, actors_npcs_aelia, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_aelia, aeliaState)

}  // namespace actors::npcs
