/*
 * Moves a small floating platform through its resting, ridden, loose and wrecked states and takes
 * its riders along. Each update settles the speed by state, adds the floor's push, moves the body,
 * reads the ground to set tilt and speed for the next update, and carries the riders last.
 * Positions and speeds are 24.8 fixed point, while sizes and surface heights are whole pixels. A
 * ride begins with setLeafRidden, and the carried players are those whose ride field points at the
 * actor.
 */
#include "actors/leaf.h"

#include <algorithm>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/audio.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player/motion.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::leaf {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace mp = systems::multiplayer;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::player::approach;

constexpr uint16_t kGraphic = gfx::gfxLeaf;
constexpr uint32_t kLeafFlags = systems::actors::afRideable | systems::actors::afTakesLandingSpeed;
constexpr uint8_t kLayer = 110;
constexpr int32_t kWidth = 20, kHeight = 6;

// Frames of the graphic: resting or loose by the drawn pose (-3..5), ridden
// by it, and the wreck.
constexpr int kRestingFrame = 3, kRiddenFrame = 12, kWreckFrame = 18;

constexpr int32_t kGravity = 32;
constexpr int32_t kTopSpeed = 576;     // ridden, along its direction
constexpr int32_t kFastest = 1280;     // with the conveyors' push
constexpr int64_t kJumpWindow = 5;     // frames since it last had ground under it
constexpr uint8_t kWreckWithRider = 140;

enum Sfx : uint16_t { sfxJump = 102, sfxWreck = 101 };

struct Leaf {
    static constexpr const ActorImpl* kind = &LeafImpl;

    Vec2f outVel = {};  // half the move of the last two updates; the second word is the ride's vertical speed
    uint8_t state = lsResting;
    int8_t tilt = 0;       // target pose
    int8_t drawnTilt = 0;  // pose drawn
    uint8_t tiltDelay = 0;
    int8_t dir = 1;        // 1 right, -1 left
    uint8_t wreckTimer = 0;
    uint8_t airTime = 0;   // frames since ground was within 12 pixels below
    uint8_t sparkDelay = 0;
    uint16_t bobPhase = 0;  // 0x10000 a turn
    Vec2f startPos = {};    // before this update's move
    Vec2f lastStartPos = {};
    Vec2f vel = {};
    prop::SpriteWords words = {};  // 64 x 32, priority 2
    int64_t rideTop = 0;  // pixels, the riding surface at the start of the update
    int32_t bob = 0;      // 24.8, the surface's and the sprite's offset
    // Still used after the ride ends, because a wreck goes on easing this player's camera back.
    // The partner is found as rider ^ 1, so it must be 0 or 1.
    int64_t rider = 0;
    uint64_t rideTime = 0;  // globalTimer when boarded or last turned
    uint8_t waitForPartner = 0;
    bool holdsGraphics = false;
};

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

int64_t surfaceOf(const Actor* a, const Leaf& l) { return (a->body.y >> 8) + 1 + (l.bob >> 8); }

void takeResources(Leaf& l) {
    prop::takeGraphics(l.words, kGraphic, 5);
    l.holdsGraphics = true;
}

// The flag makes a second call do nothing, so a leaf destroyed after suspend doesn't give its
// graphics back twice.
void giveResources(Leaf& l) {
    if (!l.holdsGraphics) return;
    prop::giveGraphics(l.words, kGraphic);
    l.holdsGraphics = false;
}

// The players this leaf carries now.
template <class F>
void forEachRider(const Actor* leaf, F f) {
    for (int i = 0; i < mp::mplayerCount(); ++i)
        if (mp::mplayerFields(i).ride.get() == leaf) f(i);
}

const char* getName() { return "Leaf"; }

// The spawn point is the middle of the leaf, so the corner goes half of 20 by 6 pixels left and
// up. Bit 0 of param set means left.
void create(Actor* actor, uint32_t param) {
    Leaf& l = systems::actors::startData<Leaf>(actor);
    actor->flags = kLeafFlags;
    actor->layer = kLayer;
    l.rideTop = actor->body.y >> 8;
    actor->body.x -= 10 * 256;
    actor->body.y -= 3 * 256;
    actor->body.w = kWidth;
    actor->body.h = kHeight;
    l.startPos = l.lastStartPos = {actor->body.x, actor->body.y};
    l.dir = (param & 1) ? -1 : 1;
    l.words = prop::spriteWords(kGraphic, 2);
    takeResources(l);
}

void destroy(Actor* actor) {
    Leaf& l = dataOf<Leaf>(actor);
    giveResources(l);
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        const bool itsRide = p.ride.get() == actor;
        // Besides current riders, this catches the last rider of a ridden or wrecked leaf, whose
        // camera shift may not have eased back to zero yet.
        if (!itsRide && !(l.rider == i && (l.state == lsRidden || l.state == lsWrecked))) continue;
        p.camDisplacement = {};
        if (itsRide) p.ride = {};
    }
}

// Moves the players it carries with it; those who bump into the world step
// off.
void carryRiders(Actor* actor, Leaf& l) {
    forEachRider(actor, [&](int i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        const Body& b = actor->body;
        const int32_t riderCentre = p.body.x + p.body.w * 128;
        // Draws the rider towards the middle of the leaf by at most one pixel an update. The
        // middle is that of the start position, as the leaf's own move is added separately below.
        const int32_t pull = std::clamp(((l.startPos.x >> 8) + b.w / 2) * 256 - riderCentre, -256, 256);
        // rideTop was taken before the bob changed, so the rise holds both the leaf's move and its
        // bobbing.
        const int32_t rise = static_cast<int32_t>((surfaceOf(actor, l) - l.rideTop) * 256);
        const int32_t riderY = p.body.y;
        const world::CellFlags prx =
            world::moveX(p.body, ((b.x >> 8) - (l.startPos.x >> 8)) * 256 + pull, world::cfSolid);
        const world::CellFlags pry = world::moveY(p.body, rise, world::cfSolid | world::cfOneWay);
        p.camDisplacement.x = approach(p.camDisplacement.x, ((l.outVel.x * 8) >> 8) * 256, 512);
        if (prx & world::cfSolid) {
            mp::mplayerEndRidingOnLeaf(i);
            l.state = lsLoose;
            return;
        }
        // The part of the move that the world blocked. A rise of -768 stopped after -256 leaves
        // 512, and the leaf is put back down by that much so it stays under a rider held by a
        // ceiling.
        const int32_t behind = p.body.y - (riderY + rise);
        if (!(pry & (world::cfSolid | world::cfOneWay))) {
            actor->body.y += behind;
        } else if (rise < 0) {
            l.vel.y >>= 1;
            actor->body.y += behind;
        } else {
            // Going down, the rider has met a floor of its own, so it stays there and the leaf
            // goes on without it.
            mp::mplayerEndRidingOnLeaf(i);
            l.state = lsLoose;
        }
        p.vel = l.outVel;
    });
}

void update(Actor* actor) {
    Leaf& l = dataOf<Leaf>(actor);
    Body& b = actor->body;
    const int64_t timer = world::state.globalTimer;
    l.rideTop = surfaceOf(actor, l);
    // The phase's top nine bits index the sine table, and the phase wraps by itself at 16 bits.
    // Subtracting 1280 puts the middle of the swing five pixels higher.
    l.bob = 2 * (sin_lut[l.bobPhase >> 7] >> 4) - 1280;
    const uint8_t a0 = l.airTime;

    bool jump = false;
    switch (l.state) {
        case lsRidden: {
            l.bobPhase = static_cast<uint16_t>(l.bobPhase + 2500);
            if ((l.dir == 1 && l.vel.x < 0) || (l.dir == -1 && l.vel.x > 0)) {
                l.dir = static_cast<int8_t>(-l.dir);
                l.rideTime = static_cast<uint64_t>(timer);
            } else {
                // Excess speed left by a conveyor is cut here before the new push is added: going
                // right at 700, the min gives 576.
                l.vel.x = l.dir == 1 ? std::min(l.vel.x + 8, kTopSpeed) : std::max(l.vel.x - 8, -kTopSpeed);
            }
            jump = systems::playerinput::kHit(gameinput::gkJump, static_cast<int>(l.rider)) && a0 < kJumpWindow;
            l.vel.y += kGravity;
            if (l.waitForPartner) {
                if (!getOtherRiddenLeaf(actor)) {
                    // Clearing the speed after gravity holds the leaf in place until the partner
                    // rides a leaf too.
                    l.vel = {};
                    jump = false;
                } else {
                    l.waitForPartner = 0;
                }
            }
            break;
        }
        case lsResting:
            l.vel.x = approach(l.vel.x, 0, 8);
            l.bobPhase = static_cast<uint16_t>(l.bobPhase + 1500);
            break;
        case lsLoose:
            l.vel.x = approach(l.vel.x, 0, 8);
            l.vel.y += kGravity;
            l.bobPhase = static_cast<uint16_t>(l.bobPhase + 1500);
            break;
        default:  // wrecked
            l.vel.x = approach(l.vel.x, 0, 16);
            // A wreck without riders starts with the timer at 0, so the first decrement wraps to
            // 255 and it lasts 256 updates, against 140 with a rider.
            if (--l.wreckTimer == 0) return systems::actors::destroyActor(actor);
            if (l.wreckTimer < 50) {
                if (l.wreckTimer & 2)
                    actor->flags &= ~systems::actors::afNoDraw;
                else
                    actor->flags |= systems::actors::afNoDraw;
            }
            l.vel.y += kGravity;
            {
                Vec2f& shift = mp::mplayerFields(static_cast<int>(l.rider)).camDisplacement;
                shift = {approach(shift.x, 0, 1024), approach(shift.y, 0, 1024)};
            }
            break;
    }

    // A copy is moved, so looking 12 pixels down leaves the leaf where it is. The count stops at
    // 255, since wrapping to 0 would pass for ground and allow a jump in mid-air.
    Body probe = b;
    const bool ground = world::moveY(probe, 12 * 256, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay);
    l.airTime = ground ? 0 : static_cast<uint8_t>(std::min(l.airTime + 1, 255));

    l.lastStartPos = l.startPos;
    l.startPos = {b.x, b.y};

    const int64_t cx = (b.x >> 8) + b.w / 2;
    const int64_t bottom = (b.y >> 8) + b.h;
    // Starts 4 pixels above the bottom edge and falls back to the cell below. With the bottom at
    // 96, row 5 is tried first, then row 6, whose top the leaf rests on.
    const int64_t row = (bottom - 4) >> 4;
    auto floorAt = [row](int64_t x) {
        world::CellFlags f = world::flagsAt(x >> 4, row);
        if (!(f & world::cfSolid)) f = world::flagsAt(x >> 4, row + 1);
        return f;
    };
    const world::CellFlags fL = floorAt(cx - 3), fR = floorAt(cx + 3);
    const world::ConveyorPush push = world::getConveyorVel(fL, fR);
    const int32_t cvx = push.push, cvy = push.kind;

    if (world::state.conveyorMode == 1 && cvx != 0) {
        if (l.sparkDelay == 0) {
            l.sparkDelay = 2;
            const int32_t s = sign(cvx);
            const int32_t vx = -s * (korri::utils::randomBelow(513) + 512);
            const int32_t vy = korri::utils::randomBelow(513) - 768;
            systems::debris::createSparkDebris({static_cast<int32_t>((cx - s * 10) * 256), static_cast<int32_t>(bottom * 256)},
                                               {vx, vy});
        } else {
            --l.sparkDelay;
        }
    }

    // A conveyor brakes twice as hard as it drives: a push of 2 changes the speed by 8 when it
    // agrees with the motion and by 16 when it opposes it.
    const int32_t a = (l.vel.x != 0 && cvx != 0 && sign(l.vel.x) != sign(cvx)) ? 8 : 4;
    l.vel.x = std::clamp(l.vel.x + a * cvx, -kFastest, kFastest);
    l.vel.y += cvy * 16;

    const world::CellFlags rx = world::moveX(b, l.vel.x, world::cfSolid);
    const world::CellFlags ry = world::moveY(b, l.vel.y, world::cfSolid | world::cfOneWay);

    if (rx & world::cfSolid) {
        // Bounces back with about nine tenths of the speed, 576 becoming -518. Bounce and sound
        // repeat for a leaf that is already a wreck.
        l.vel.x = (l.vel.x * -230) >> 8;
        if (l.state != lsWrecked) {
            actor->flags &= ~systems::actors::afRideable;
            l.state = lsWrecked;
        }
        drune::audio::playSound(sfxWreck, 1024, 192, 128);
        forEachRider(actor, [&](int i) {
            l.wreckTimer = kWreckWithRider;
            l.vel.y = std::min(l.vel.y, 0);
            mp::mplayerEndRidingOnLeaf(i);
        });
        return;
    }

    const world::CellFlags g = world::collideY(b, 256);
    if ((g & (world::cfSolid | world::cfOneWay)) && l.vel.y >= 0) {
        l.airTime = 0;
        // Heading downhill, the leaf keeps a downward speed so that it follows the slope: moving
        // right at tilt 2 gives 512. Uphill the product is negative and becomes 0. The tilt is
        // still the last update's.
        l.vel.y = (ry & world::cfSlope) ? std::max(sign(l.vel.x) * l.tilt * 256, 0) : 0;
    }
    // The body has already moved, so this extra push counts from the next update.
    if (g & world::cfConveyorDouble) l.vel.x += a * cvx * 4;
    if ((g & world::cfConveyorMud) && std::abs(cvx * l.vel.x) > 63 && (timer & 3) == 0) {
        const int32_t k = korri::utils::randomBelow(9) - 4;
        const Vec2f at = {static_cast<int32_t>((cx + k) * 256), static_cast<int32_t>((bottom + l.tilt * k) * 256)};
        const int32_t vx = l.vel.x - 256 + korri::utils::randomBelow(513);
        if ((timer & 4) == 0)
            systems::debris::createTinyMudParticle(at, {vx, korri::utils::randomBelow(513) - 1024});
        else
            systems::debris::createMudParticle(at, {vx, korri::utils::randomBelow(513) - 768});
    }
    l.outVel = {(b.x - l.lastStartPos.x) >> 1, (b.y - l.lastStartPos.y) >> 1};
    const int32_t ox = l.outVel.x, oy = l.outVel.y;
    if (jump) {
        // Half of the recent upward speed, up to 256, is added to the jump: oy of -400 gives
        // -1096, while a fall adds nothing. The negative result also keeps the downhill press
        // below from applying.
        l.vel.y = std::clamp((oy * 128) >> 8, -256, 0) - 896;
        drune::audio::playSound(sfxJump, 1450, 256, 128);
    }

    if (l.airTime < kJumpWindow) {
        const int32_t t = static_cast<int32_t>(aiutils::getTilt(fL, fR));
        l.tilt = static_cast<int8_t>(t);
        if (t * l.vel.x > 0 && l.vel.y >= 0) l.vel.y += 256;
        // Steady contact gains speed downhill bit by bit. A landing after five or more updates in
        // the air turns the fall into sliding speed instead: tilt 2 with vel.y at 512 adds 128.
        if (a0 < kJumpWindow)
            l.vel.x += t * 4;
        else
            l.vel.x += (t * l.vel.y) / 8;
    } else {
        // In the air the pose follows the path. One pixel down per pixel forward gives 256 * 640
        // >> 8 = 640, which rounds to 3. Sideways motion that rounds to zero counts as level,
        // which also avoids dividing by it.
        const int32_t p = (ox + 128) >> 8;
        const int32_t t = p == 0 ? 0 : ((((oy / p) * 640) >> 8) + 128) >> 8;
        // The limits keep the frame inside its group: 0 to 8 unridden, 9 to 17 ridden, just below
        // the wreck's 18.
        l.tilt = static_cast<int8_t>(std::clamp(t, -3, 5));
    }

    // The picture moves one step every third update, so a sudden change of slope doesn't snap.
    if (l.tiltDelay == 0 && l.drawnTilt != l.tilt) {
        l.tiltDelay = 2;
        l.drawnTilt = static_cast<int8_t>(l.drawnTilt + (l.tilt > l.drawnTilt ? 1 : -1));
    } else if (l.tiltDelay > 0) {
        --l.tiltDelay;
    }

    carryRiders(actor, l);
}

void draw(Actor* actor) {
    Leaf& l = dataOf<Leaf>(actor);
    const int frame = l.state == lsWrecked  ? kWreckFrame
                      : l.state == lsRidden ? kRiddenFrame + l.drawnTilt
                                            : kRestingFrame + l.drawnTilt;
    if (l.holdsGraphics) prop::copyFrame(l.words, kGraphic, static_cast<uint16_t>(frame));
    const Vec2i at = prop::screenOf(actor);
    const Body& b = actor->body;
    const int32_t sx = at.x + b.w / 2 - 32;
    if (sx < -64 || sx > 319) return;
    const int32_t sy = at.y + b.h / 2 + (l.bob >> 8) - 16;
    if (sy < -32 || sy > 179) return;
    prop::putSprite(l.words, sx, sy);
}

void suspend(Actor* actor) { giveResources(dataOf<Leaf>(actor)); }
void resume(Actor* actor) { takeResources(dataOf<Leaf>(actor)); }

// The box reaches 3 pixels past each side and its top bobs with the surface. The last entry is the
// surface at the start of the latest update, to set against the current one.
void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Leaf& l = dataOf<Leaf>(actor);
    const Body& b = actor->body;
    box[0] = (b.x >> 8) - 3;
    box[1] = surfaceOf(actor, l);
    box[2] = (b.x >> 8) + b.w + 3;
    box[3] = (b.y >> 8) + b.h;
    box[4] = l.rideTop;
}

// The remembered positions have to shift too, or the next outVel would count the jump across the
// world as motion.
void wrap(Actor* actor, int64_t dx, int64_t dy) {
    Leaf& l = dataOf<Leaf>(actor);
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    l.startPos.x += fx;
    l.startPos.y += fy;
    l.lastStartPos.x += fx;
    l.lastStartPos.y += fy;
}

}  // namespace

constexpr ActorImpl LeafImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = prop::canSpawnByGuard,
};

void setLeafRidden(Actor* leaf, int64_t playerIndex) {
    Leaf& l = dataOf<Leaf>(leaf);
    leaf->flags &= ~systems::actors::afRideable;
    l.state = lsRidden;
    l.rider = playerIndex;
    l.rideTime = static_cast<uint64_t>(world::state.globalTimer);
    // The partner lookup starts from rider, so rider has to be stored first.
    l.waitForPartner = world::state.mpMode && !getOtherRiddenLeaf(leaf);
}

int8_t getLeafDir(Actor* leaf) { return dataOf<Leaf>(leaf).dir; }

Actor* getOtherRiddenLeaf(Actor* leaf) {
    if (!world::state.mpMode) return nullptr;
    Actor* other = mp::mplayerFields(static_cast<int>(dataOf<Leaf>(leaf).rider ^ 1)).ride.get();
    return other && other->impl == &LeafImpl ? other : nullptr;
}

bool leafIsAhead(Actor* leaf) {
    const Leaf& l = dataOf<Leaf>(leaf);
    if (l.state != lsRidden) return false;
    Actor* other = getOtherRiddenLeaf(leaf);
    if (!other) return true;
    const Leaf& o = dataOf<Leaf>(other);
    // Facing the same way, the farther leaf leads and a tie counts for both. Facing opposite ways,
    // the one boarded or turned most recently leads.
    if (o.dir == l.dir) return l.dir == 1 ? leaf->body.x >= other->body.x : leaf->body.x <= other->body.x;
    return o.rideTime <= l.rideTime;
}

// The surface as it is now, bob included, not the stored rideTop.
int64_t getRideTop(Actor* leaf) { return surfaceOf(leaf, dataOf<Leaf>(leaf)); }

LeafState leafState(Actor* leaf) { return static_cast<LeafState>(dataOf<Leaf>(leaf).state); }
int8_t leafTilt(Actor* leaf) { return dataOf<Leaf>(leaf).tilt; }
uint8_t leafAirTime(Actor* leaf) { return dataOf<Leaf>(leaf).airTime; }
Vec2f leafVel(Actor* leaf) { return dataOf<Leaf>(leaf).vel; }
void setLeafVel(Actor* leaf, Vec2f vel) { dataOf<Leaf>(leaf).vel = vel; }
uint64_t leafRideTime(Actor* leaf) { return dataOf<Leaf>(leaf).rideTime; }
bool leafWaitsForPartner(Actor* leaf) { return dataOf<Leaf>(leaf).waitForPartner; }
uint8_t leafWreckTimer(Actor* leaf) { return dataOf<Leaf>(leaf).wreckTimer; }

}  // namespace actors::leaf
