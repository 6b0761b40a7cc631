/*
 * Moves and draws crates that players can ride on or climb into and steer, and the spawners that
 * send them out. The crate's state decides its update: emerging and leaving just slide it, the
 * others go through gravity, walls and floor and then a scan of the actors that carries whatever
 * stands on top. Movement is measured from stored positions, so these must follow any shift of the
 * world. Crates and spawners are linked by spawner id, and the module state holds the crate count
 * and one arrow sprite that the crates share through a user count.
 */
#include "actors/crates.h"

#include <algorithm>

#include "actors/prop.h"
#include "actors/xraymachine.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::crates {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace anims = drune::anims;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::ActorRef;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxCrate;
constexpr uint16_t kArrowGraphic = 75;  // the talk arrow's sheet: its bob
constexpr uint16_t kArrowAnim = gfx::animCrateArrow;
constexpr uint32_t kCrateFlags = 0x100AC4;
constexpr uint8_t kLayer = 90;
constexpr int32_t kWidth = 28, kHeight = 21;
constexpr int kTiles = 16;

enum Anim : uint16_t {
    animLevel = 816,
    animClimbingIn = 820,
    animStill = 821,
    animDucked = 822,
    animWalking = 823,
    animXrayFirst = 827,  // + contents
    animXrayLast = 830,
};
constexpr int64_t kOccupiedTimer = 120;

// One pixel per update, in 1/256 pixel units: up, right, down, left.
constexpr Vec2f dir2vec[4] = {{0, -256}, {256, 0}, {0, 256}, {-256, 0}};
// Speed by step of the walking animation, so the crate lurches: half a pixel, a whole one, a
// quarter, then a standstill.
constexpr int32_t walkSpeeds[4] = {128, 256, 64, 0};
// Indexed by tilt: 3 gives 816, the level animation.
constexpr uint16_t crateAnims[7] = {819, 818, 817, 816, 815, 814, 813};
constexpr int32_t crateOfsY[7] = {6, 0, 3, 0, 2, 0, 0};
// Indexed by picture minus 26, for pictures 26 to 36: picture 30 becomes 38.
constexpr uint16_t normalToXray[11] = {37, 37, 45, 45, 38, 39, 40, 41, 42, 43, 44};

enum Sfx : uint16_t { sfxSmash = 101 };

// The crate's own fields. The first two words are its velocity, as every
// rideable kind keeps it (the vertical word is what the player reads).
struct Crate {
    static constexpr const ActorImpl* kind = &CrateImpl;

    Vec2f vel = {};  // x is the walking speed while occupied
    anims::AnimState anim = {};
    uint8_t state = csIdle;
    uint8_t dir = 0;  // into dir2vec, for emerging and leaving
    uint8_t xrayed = 0;
    uint8_t contents = 0;  // 0..3, what an x-ray shows
    uint8_t walkDelay = 0;
    uint8_t tilt = 3;      // 0..6, 3 level
    int64_t rideTop = 0;   // pixels, the top at the start of the last update
    prop::SpriteWords words = {};  // 32 x 32, flip from the entity, priority 2 (3 while emerging or leaving)
    // -1 when no spawner made the crate. An id rather than a pointer, because the spawner's actor
    // can be gone while the crate lives on.
    int32_t spawnerId = -1;
    Vec2f prevPos = {};  // at the start of the current update
    // A shift by a carrier is not entered here, so it counts as movement in the crate's next
    // update and reaches its own riders.
    Vec2f endPos = {};   // at the end of the last update
    // Updates left of the slide while emerging or leaving.
    int16_t moveTimer = 0;
    // Updates until the carrier link lapses, unless the carrier renews it.
    int16_t carryTimer = 0;
    ActorRef carrier = {};  // the crate this one stands on
    int64_t playerIndex = 0;
    // Keeps taking and giving back in balance across suspend and destroy.
    bool holdsGraphics = false;
};

// The crate spawner's fields.
struct CrateSpawner {
    static constexpr const ActorImpl* kind = &CrateSpawnerImpl;

    int64_t dir = 0;
    int64_t interval = 0;
    int64_t countdown = 0;
    int64_t maxCrates = 0;  // 0: no cap of its own
    int64_t liveCrates = 0;
};

bool isCrate(const Actor* a) { return a && a->impl == &CrateImpl; }

using prop::animId;
using prop::startAnim;
bool plays(const anims::AnimState& s, uint16_t id) { return s.anim == &zudoAnimData[id]; }

void setPriority(prop::SpriteWords& w, int p) { w.attr2 = (w.attr2 & ~prop::kPriorityMask) | prop::priorityBits(p); }

void takeResources(Crate& c) {
    prop::takeGraphics(c.words, kGraphic, 4);
    c.holdsGraphics = true;
}

void giveResources(Crate& c) {
    // A suspended crate has already given its graphics back when it is destroyed, and must not do
    // so twice.
    if (!c.holdsGraphics) return;
    prop::giveGraphics(c.words, kGraphic);
    c.holdsGraphics = false;
}

int64_t spawnerIndexOf(const Actor* a) {
    if (!a->backRef) return -1;
    return spawner_getId(reinterpret_cast<const systems::spawners::Spawner*>(a->backRef));
}

bool anyPlayerRides(const Actor* a) { return systems::multiplayer::mplayerRiding(a) >= 0; }

// ---------------------------------------------------------------- the crate

const char* getName() { return "Crate"; }

void create(Actor* actor, uint32_t param) {
    Crate& c = systems::actors::startData<Crate>(actor);
    ++state.numCrates;
    actor->layer = kLayer;
    actor->flags = kCrateFlags;
    // The position passed in is the centre, while the body is kept by its top left corner: 14
    // pixels is half the width, 11 is half the height of 21 rounded up.
    actor->body.x -= 14 * 256;
    actor->body.y -= 11 * 256;
    actor->body.w = kWidth;
    actor->body.h = kHeight;
    c.prevPos = c.endPos = {actor->body.x, actor->body.y};
    c.rideTop = actor->body.y >> 8;
    startAnim(c.anim, animLevel);
    c.words = prop::spriteWords(kGraphic, 2, param & 1);
    // Two bits of the random number, so 0 to 3; added to animXrayFirst this picks one of the four
    // x-ray animations.
    c.contents = static_cast<uint8_t>((korri::utils::prngStep() >> 13) & 3);
    takeResources(c);
    initCrateArrow();
}

void destroy(Actor* actor) {
    Crate& c = dataOf<Crate>(actor);
    --state.numCrates;
    giveResources(c);
    // Players still riding let go here, so that none keeps a reference to the destroyed crate.
    for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i) {
        systems::actors::ActorRef& ride = systems::multiplayer::mplayerFields(i).ride;
        if (ride.get() == actor) ride = {};
    }
    // Gives the place back to the spawner if its actor exists and has a cap. If the actor is gone
    // nothing is lost, as spawnerCreate counts the living crates afresh.
    if (c.spawnerId != -1) {
        const systems::spawners::Spawner* s = getSpawnerById(c.spawnerId);
        if (s && s->actor && s->actor->impl == &CrateSpawnerImpl) {
            CrateSpawner& sp = dataOf<CrateSpawner>(s->actor);
            if (sp.maxCrates >= 1) sp.liveCrates = std::max<int64_t>(sp.liveCrates - 1, 0);
        }
    }
    destroyCrateArrow();
}

// Steering from inside: the keys of the player in it.
// Shows the occupied crate still or ducked (pose); from the other of the two
// (twin) it keeps its place and timer in the blink, from anything else it
// starts afresh.
void showOccupied(Crate& c, Anim pose, Anim twin) {
    if (plays(c.anim, twin)) {
        const int64_t frame = c.anim.frame;
        c.anim.anim = &zudoAnimData[pose];
        // The timer carries on untouched, but just frames 0 and 1 are kept; a later one returns to
        // 0.
        if (frame >= 2) c.anim.frame = 0;
    } else {
        startAnim(c.anim, pose);
        c.anim.timer = kOccupiedTimer;
    }
}

void steer(Actor* actor, Crate& c) {
    const int player = static_cast<int>(c.playerIndex);
    auto held = [player](gameinput::GameKey k) { return systems::playerinput::kIsDown(k, player); };
    const Body& b = actor->body;
    const Body above = {b.x, b.y - 3 * 256, b.w, 1};
    // A solid cell three pixels above the top keeps the crate ducked as if down were held. Ducking
    // comes before walking, so the crate stands still under a low ceiling whatever else is
    // pressed.
    if (held(gameinput::gkDown) || (world::collide(above) & world::cfSolid)) {
        c.vel.x = 0;
        if (!plays(c.anim, animDucked)) showOccupied(c, animDucked, animStill);
        return;
    }
    int32_t direction = 0;
    if (held(gameinput::gkLeft)) {
        direction = -1;
        if (!plays(c.anim, animWalking)) {
            startAnim(c.anim, animWalking);
            // Walking left starts at frame 4. The speed lookup masks the frame with 3, so frames 4
            // to 7 use the same four speeds as 0 to 3.
            c.anim.frame = 4;
            c.anim.timer = anims::duration(anims::currentEntry(c.anim)) + 1;
        }
    } else if (held(gameinput::gkRight)) {
        direction = 1;
        if (!plays(c.anim, animWalking)) startAnim(c.anim, animWalking);
    }
    if (direction != 0) {
        // After standing still, a direction has to be held for 12 updates before the crate moves
        // on the 13th; the walking animation already runs meanwhile. Ducking leaves the delay as
        // it is.
        if (c.walkDelay == 0)
            c.vel.x = direction * walkSpeeds[c.anim.frame & 3];
        else
            --c.walkDelay;
        return;
    }
    c.walkDelay = 12;
    c.vel.x = 0;
    if (!plays(c.anim, animStill)) showOccupied(c, animStill, animDucked);
}

void xrayView(Crate& c) {
    const uint16_t id = animId(c.anim);
    // The flag read here comes from the scan of the previous update. Just the level animation is
    // exchanged for one showing the contents, and back again; for other pictures draw swaps the
    // frame through normalToXray.
    if (!c.xrayed && id >= animXrayFirst && id <= animXrayLast) {
        c.anim.anim = &zudoAnimData[animLevel];
        if (c.anim.frame > 0) c.anim.frame = 0;
    } else if (c.xrayed && id == animLevel) {
        anims::change(c.anim, zudoAnimData[animXrayFirst + c.contents]);
    }
}

struct Probe {
    world::CellFlags flags = 0;
    int64_t top = 999999;
};

// The corners of one pixel row against their cells' solid parts, the slopes
// seen from the centre column.
Probe probeRow(const Body& b, int64_t row, int64_t fromTop, world::CellFlags mask) {
    // fromTop lets a second row carry on from the first: the result is the higher of the two tops.
    // The flags are not carried over, they belong to this row alone.
    Probe p{0, fromTop};
    const int64_t centre = (b.x >> 8) + b.w / 2;
    for (int64_t col : {int64_t{b.x >> 8}, int64_t{(b.x + (b.w - 1) * 256) >> 8}}) {
        const world::CellKind kind = world::cellAt(col >> 4, row >> 4);
        const world::PixelRect r = world::getCellHitbox(col >> 4, row >> 4, centre, kind);
        // A cell counts if the corner lies inside its solid part, so the empty side of a partly
        // filled cell adds neither flags nor a top.
        if (col < r.left || col >= r.right || row < r.top || row >= r.bottom) continue;
        const world::CellFlags f = world::cellFlags[kind];
        p.flags |= f;
        if ((f & mask) && r.top < p.top) p.top = r.top;
    }
    return p;
}

void physics(Actor* actor, Crate& c) {
    Body& b = actor->body;
    // Gravity adds 51/256 of a pixel to the falling speed per update.
    int32_t vx = c.vel.x, vy = c.vel.y + 51;
    int32_t dx = vx, dy = vy;
    // A crate standing on another takes its movement from that one and is not pushed by conveyors.
    // The push goes into dx and not into vx, so the belt's speed does not build up from update to
    // update.
    if (!c.carrier.get()) {
        const world::ConveyorPush push = world::getConveyorVel(b, vy);
        dx = push.push * 256 + vx;
        dy = push.kind * 256 + vy;
    }

    const int64_t centreBefore = (b.x >> 8) + b.w / 2;
    b.x += dx;
    // One point is tested against walls: the leading edge at half height. Moving right, that is
    // the first column past the body, so a crate snapped against a wall meets it again next time
    // and stays put.
    const int64_t px = (dx > 0 ? int64_t{b.x} + b.w * 256 : int64_t{b.x}) >> 8;
    const int64_t py = (int64_t{b.y} + (b.h / 2) * 256) >> 8;
    const world::CellKind kind = world::cellAt(px >> 4, py >> 4);
    const world::PixelRect r = world::getCellHitbox(px >> 4, py >> 4, centreBefore, kind);
    if (px >= r.left && px < r.right && py >= r.top && py < r.bottom && (world::cellFlags[kind] & world::cfSolid)) {
        b.x = static_cast<int32_t>(dx <= 0 ? r.right * 256 : (r.left - b.w) * 256);
        vx = 0;
    }

    b.y += dy;
    // While moving up, one-way floors are ignored, so the crate can pass through them from below.
    const world::CellFlags mask = dy < 0 ? world::cfSolid : world::cfSolid | world::cfOneWay;
    int64_t row = ((int64_t{b.y} + b.h * 256) >> 8) - 1;
    Probe p = probeRow(b, row, 999999, mask);
    // Unless the bottom row already touches a slope, the row beneath it is probed too. This is
    // what holds a resting crate: with its top at 100 the bottom row is 120, gravity moves it by
    // less than a pixel, row 121 meets the floor at 121, and the crate is put back to 100 with no
    // speed.
    if (!(p.flags & world::cfSlope)) p = probeRow(b, ++row, p.top, mask);
    const world::CellFlags met = p.flags & mask;
    // A one-way floor catches the crate only if the probed row was at most two pixels below the
    // floor's top before this move. Falling 4 pixels onto a top at 120, row 126 still lands (126 -
    // 2 - 4 = 120) and row 127 falls through. If the other corner meets a solid cell, this test is
    // skipped.
    const bool lands = met == world::cfOneWay ? row * 256 - 512 - dy <= p.top * 256 : (met & world::cfSolid) != 0;
    if (lands) {
        vy = 0;
        b.y = static_cast<int32_t>((p.top - b.h) * 256);
    }
    c.vel = {vx, vy};
    c.endPos = {b.x, b.y};
}

// The slope the crate rests on: the floor's flags and those just above the
// bottom edge, a slope cell's read where it is not a slope's continuation.
uint8_t tiltFrom(world::CellFlags a, world::CellFlags b, world::CellFlags c, world::CellFlags d) {
    auto pick = [](world::CellFlags f, world::CellFlags instead) {
        return (f & world::cfSlope) && !(f & world::cfContinuation) ? f : instead;
    };
    const world::CellFlags words[2] = {pick(a, c), pick(b, d)};
    // Starts level and adds one step per foot on a slope, two if steep, negative if mirrored. One
    // plain slope gives 4, two give 5; two steep ones give 7, cut to 6, the last entry of the tilt
    // tables.
    int tilt = 3;
    bool steep = false;
    for (world::CellFlags w : words) {
        if (!(w & world::cfSlope)) continue;
        int step = (w & world::cfMirrored) ? -1 : 1;
        if (w & world::cfSteepSlope) {
            step *= 2;
            steep = true;
        }
        tilt += step;
    }
    return static_cast<uint8_t>(steep ? std::clamp(tilt, 0, 6) : std::clamp(tilt, 1, 5));
}

void readFloor(Actor* actor, Crate& c) {
    const Body& b = actor->body;
    const int64_t centre = (b.x >> 8) + b.w / 2;
    // Two points near the centre are read, four pixels under the crate and in its bottom row, so a
    // narrow part of the floor decides the tilt and not the corners.
    const int64_t below = (b.y >> 8) + b.h + 4, above = (b.y >> 8) + b.h - 1;
    auto at = [](int64_t x, int64_t y) { return world::flagsAt(x >> 4, y >> 4); };
    const world::CellFlags l = at(centre - 3, below), r = at(centre + 2, below);
    // Both feet have to be over removal cells. The crate then goes behind by priority 3 and sinks
    // through the floor until update destroys it.
    if ((l & world::cfCrateRemoval) && (r & world::cfCrateRemoval)) {
        setPriority(c.words, 3);
        c.moveTimer = 30;
        c.state = csLeaving;
        c.dir = 2;
        return;
    }
    // An occupied crate is reported level and its animation is left alone, since steer chooses it
    // from the player's keys.
    if (c.state == csOccupied) {
        c.tilt = 3;
        return;
    }
    const uint8_t tilt = tiltFrom(l, r, at(centre - 3, above), at(centre + 2, above));
    if (tilt != c.tilt) {
        c.tilt = tilt;
        startAnim(c.anim, crateAnims[tilt]);
    }
}

// Moves an actor standing on the crate along with it.
void carry(Actor* a, int32_t dxPixels, int64_t top) {
    systems::actors::setOwnVelocityY(a, 0);
    world::moveX(a->body, dxPixels * 256, world::cfSolid);
    // The distance that brings the actor's bottom exactly to the crate's top, up or down; walls
    // and floors may stop it short.
    world::moveY(a->body, static_cast<int32_t>(top * 256 - (int64_t{a->body.y} + a->body.h * 256)),
                 world::cfSolid | world::cfOneWay);
}

void scanPool(Actor* actor, Crate& c) {
    const Body& b = actor->body;
    const int32_t dxPixels = (b.x >> 8) - (c.prevPos.x >> 8);
    const int64_t top = b.y >> 8;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a == actor || !a->impl) continue;
        const Body& o = a->body;
        const int64_t bottom = (int64_t{o.y} + o.h * 256) >> 8;
        const int64_t bottomBefore = (int64_t{o.y} + o.h * 256 - systems::actors::ownVelocityY(a)) >> 8;
        const bool across = (o.x >> 8) < (b.x >> 8) + b.w && (b.x >> 8) < (o.x >> 8) + o.w;
        // Lands an actor on the crate: its bottom has reached the top now, but one step of its own
        // speed earlier it was no lower than the crate's old top. Something coming from the side
        // or from below fails the second test. afCarried stops a second crate from moving the same
        // actor as well.
        if ((a->flags & systems::actors::afCarriable) && !(a->flags & systems::actors::afCarried) && bottom >= top &&
            bottomBefore <= c.rideTop && across) {
            carry(a, dxPixels, top);
            a->flags |= systems::actors::afCarried;
            if (isCrate(a)) {
                Crate& other = dataOf<Crate>(a);
                other.carrier = ActorRef(actor);
                // The other crate counts this down in its own update, so the link outlasts one
                // update without renewal.
                other.carryTimer = 2;
            }
        } else if (isCrate(a) && dataOf<Crate>(a).carrier.get() == actor && dataOf<Crate>(a).carryTimer > 0) {
            carry(a, dxPixels, top);
        } else if (isCrate(a)) {
            // Of two crates on exactly the same pixel the other one is removed, unless a player
            // rides either of them.
            if ((o.x >> 8) == (b.x >> 8) && (o.y >> 8) == (b.y >> 8) && !anyPlayerRides(actor) && !anyPlayerRides(a))
                systems::actors::destroyActor(a);
        } else if (a->impl == &xraymachine::XrayMachineImpl && prop::overlaps(o, b)) {
            c.xrayed = 1;
        }
    }
}

void update(Actor* actor) {
    Crate& c = dataOf<Crate>(actor);
    Body& b = actor->body;
    updateCrateArrow();
    c.prevPos = c.endPos;
    c.rideTop = b.y >> 8;
    // When the link lapses, conveyors act on this crate again.
    if (c.carryTimer > 0 && --c.carryTimer == 0) c.carrier = {};
    actor->flags &= ~systems::actors::afCarried;

    switch (c.state) {
        case csEmerging:
        case csLeaving:
            // The slide ignores gravity, walls and riders, which lets the crate pass through the
            // spawner or the floor. With a timer of 30 it moves on 31 updates, as the move comes
            // before the test.
            b.x += dir2vec[c.dir & 3].x;
            b.y += dir2vec[c.dir & 3].y;
            if (c.moveTimer < 1) {
                if (c.state == csLeaving) return systems::actors::destroyActor(actor);
                c.state = csIdle;
                setPriority(c.words, 2);
            } else {
                --c.moveTimer;
            }
            return;
        // Slows down by a quarter pixel per update without overshooting: a speed of 150 goes to
        // 86, 22 and then 0.
        case csIdle: c.vel.x = c.vel.x > 0 ? std::max(c.vel.x - 64, 0) : std::min(c.vel.x + 64, 0); break;
        case csEntering:
            if (anims::ended(c.anim)) {
                startAnim(c.anim, animStill);
                c.anim.timer = kOccupiedTimer;
                c.state = csOccupied;
                world::unstick(b, c.vel.x, c.vel.y);
            }
            break;
        case csOccupied: steer(actor, c); break;
        default: break;
    }

    xrayView(c);
    physics(actor, c);
    // The floor is not read while a player climbs in, so the crate cannot tilt or start leaving
    // halfway through the animation.
    if (c.state == csEntering)
        c.tilt = 3;
    else
        readFloor(actor, c);

    if (c.state == csIdle) {
        // Riders move by the difference of whole pixels, so they keep step with the drawn crate:
        // from 100.75 to 101.25 is a full pixel. This has to come after physics, which sets the
        // final position.
        const Vec2f by = {((b.x >> 8) - (c.prevPos.x >> 8)) * 256, ((b.y >> 8) - (c.prevPos.y >> 8)) * 256};
        for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i)
            if (systems::multiplayer::mplayerFields(i).ride.get() == actor) systems::multiplayer::mplayerMoveBy(i, by);
    }

    anims::update(c.anim);
    // Cleared just before the scan sets it again, so that drawing and the exit test see this
    // update's result.
    c.xrayed = 0;
    scanPool(actor, c);
}

void draw(Actor* actor) {
    Crate& c = dataOf<Crate>(actor);
    // Has to come before the off-screen returns, or the shared arrow would stop whenever this
    // crate is the one to refresh it.
    prepDrawCrateArrow();
    uint16_t frame = prop::graphicFrame(c.anim);
    if (c.xrayed && frame >= 26 && frame <= 36) frame = normalToXray[frame - 26];
    if (c.holdsGraphics) prop::copyFrame(c.words, kGraphic, frame);

    const Vec2i at = prop::screenOf(actor);
    // Skips the sprite once its 32 pixels are outside the view; it starts one pixel left of the
    // body.
    if (at.x + 31 < 0 || at.x + 31 > 351) return;
    const int32_t sy = at.y + crateOfsY[c.tilt % 7] - 10;
    if (sy + 32 < 0 || sy + 32 > 211) return;
    prop::putSprite(c.words, at.x - 1, sy);
    // The arrow appears over a crate that a player stands on and that is free to enter.
    if (c.state == csIdle && systems::multiplayer::mplayerRiding(actor) >= 0)
        prop::putSprite(state.crateArrowObj, at.x + 11, sy - 28);
}

void suspend(Actor* actor) { giveResources(dataOf<Crate>(actor)); }

void resume(Actor* actor) {
    Crate& c = dataOf<Crate>(actor);
    takeResources(c);
    // The tiles taken on resuming do not hold this crate's picture yet, so it is copied at once.
    prop::copyFrame(c.words, kGraphic, prop::graphicFrame(c.anim));
}

uint32_t hit(Actor* actor, const HitInfo* info) {
    Crate& c = dataOf<Crate>(actor);
    // A leaving crate can no longer be smashed: it answers 1. Hits that do not kill answer 0, a
    // smashed crate 2.
    if (c.state == csLeaving) return 1;
    if (info->kind != systems::actors::hkKills) return 0;
    drune::audio::playSound(sfxSmash);
    const int32_t x = actor->body.x >> 8, y = actor->body.y >> 8;
    const Vec2i at = prop::screenOf(actor);
    const int32_t sx = at.x, sy = at.y;
    if (sx + 31 >= 0 && sx + 31 <= 351 && sy + crateOfsY[c.tilt % 7] + 22 >= 0 && sy + crateOfsY[c.tilt % 7] + 22 <= 211) {
        const int32_t r1 = korri::utils::randomBelow(513), r2 = korri::utils::randomBelow(513);
        const Vec2f from = {(x + 16) * 256, (y + 8) * 256};
        // Two pieces fly at fixed speeds to either side; of the two between them, r1 - 512 sends
        // one left and r2 the other right. Off screen no debris is made.
        const Vec2f vels[4] = {{-512, -512}, {r1 - 512, -768}, {r2, -768}, {512, -768}};
        for (const Vec2f& v : vels) systems::debris::createSmallPrisonBotDebris(from, v);
    }
    systems::actors::destroyActor(actor);
    return 2;
}

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = box[0] + b.w;
    box[3] = box[1] + b.h;
    // The top from before the last update, not the current one in box[1].
    box[4] = dataOf<Crate>(actor).rideTop;
}

void wrap(Actor* actor, int64_t dx, int64_t dy) {
    Crate& c = dataOf<Crate>(actor);
    // The stored positions move along with the world. Without this the next update would take the
    // jump for the crate's own movement and throw its riders the same distance.
    c.rideTop += dy;
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    c.prevPos.x += fx;
    c.prevPos.y += fy;
    c.endPos.x += fx;
    c.endPos.y += fy;
}

// ---------------------------------------------------------------- the spawner

const char* spawnerName() { return "CrateSpawner"; }

void spawnerCreate(Actor* actor, uint32_t param) {
    CrateSpawner& s = systems::actors::startData<CrateSpawner>(actor);
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = 32;
    actor->layer = 50;
    actor->flags = systems::actors::afNotObstacle;
    // Three bits in the records, four ways to go: the rest wrap round.
    s.dir = (param >> 2) & 3;
    // Nine bits in steps of eight updates: 15 means 120. With 0 the spawner tries on every update.
    s.interval = s.countdown = ((param >> 5) & 0x1FF) * 8;
    s.maxCrates = (param >> 14) & 127;
    if (s.maxCrates < 1) return;
    const int64_t id = spawnerIndexOf(actor);
    if (id < 0) return;
    // Crates from an earlier life of this spawner still carry its id and are counted against the
    // cap.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (isCrate(a) && dataOf<Crate>(a).spawnerId == id) ++s.liveCrates;
}

void spawnerUpdate(Actor* actor) {
    CrateSpawner& s = dataOf<CrateSpawner>(actor);
    if (--s.countdown >= 1) return;
    // Restarted before the limits are tested, so a blocked attempt waits a whole interval before
    // the next one.
    s.countdown = s.interval;
    if (state.numCrates > kMaxLevelCrates || (s.maxCrates != 0 && s.liveCrates >= s.maxCrates)) return;
    const Body& b = actor->body;
    Actor* made = systems::actors::createImpl(&CrateImpl, {b.x + b.w * 128, b.y + b.h * 128}, 0);
    if (!made) return;
    Crate& c = dataOf<Crate>(made);
    // create has left the crate idle at priority 2; these fields turn it into one sliding out from
    // behind. The spawner id is set here too, so that destroy can lower liveCrates later.
    c.state = csEmerging;
    c.dir = static_cast<uint8_t>(s.dir);
    setPriority(c.words, 3);
    c.moveTimer = 30;
    c.spawnerId = static_cast<int32_t>(spawnerIndexOf(actor));
    ++s.liveCrates;
}

void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl CrateImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl CrateSpawnerImpl = {
    .getName = spawnerName,
    .create = spawnerCreate,
    .destroy = nothing,
    .update = spawnerUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

// ---------------------------------------------------------------- operations

void playerEntered(Actor* crate, int64_t playerIndex) {
    Crate& c = dataOf<Crate>(crate);
    startAnim(c.anim, animClimbingIn);
    // Takes the first animation step right away. The state is not tested here; playerCanEnter
    // answers that beforehand.
    anims::update(c.anim);
    c.state = csEntering;
    c.playerIndex = playerIndex;
}

void playerExited(Actor* crate) {
    Crate& c = dataOf<Crate>(crate);
    // An occupied crate has tilt 3, which fits the level animation; on a slope readFloor then sees
    // a change and starts the right one. Any walking speed left is worn down by the idle state.
    startAnim(c.anim, animLevel);
    c.state = csIdle;
}

bool playerCanEnter(Actor* crate) {
    for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i) {
        const systems::multiplayer::PlayerFields p = systems::multiplayer::mplayerFields(i);
        // Players merely standing on the crate do not block it; one climbing in or already inside
        // does.
        if (p.ride.get() == crate && (p.mode == systems::player::pmEnteringCrate || p.mode == systems::player::pmInCrate))
            return false;
    }
    return dataOf<Crate>(crate).state == csIdle;
}

bool playerCanExit(Actor* crate) { return !dataOf<Crate>(crate).xrayed; }
bool playerMustExit(Actor* crate) { return dataOf<Crate>(crate).state == csLeaving; }
Vec2f getCratePrevPos(Actor* crate) { return dataOf<Crate>(crate).prevPos; }
// The current top, where getRideHitbox also gives the one from before the update.
int64_t getRideTop(Actor* crate) { return crate->body.y >> 8; }

void tryDespawnAllCrates() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (!isCrate(a)) continue;
        const Vec2f centre = {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128};
        if (world::canDespawnManually(centre)) systems::actors::destroyActor(a);
    }
}

void tryDespawnAllCratesAndResetConveyors() {
    tryDespawnAllCrates();
    // Clears the conveyor group's bit and leaves the other switch groups as they are.
    world::state.switchNext &= ~(1u << world::kConveyorSwitchGroup);
}

void setSpritePriority(Actor* crate, int priority) {
    setPriority(dataOf<Crate>(crate).words, priority);
}

CrateState crateState(Actor* crate) { return static_cast<CrateState>(dataOf<Crate>(crate).state); }
uint8_t crateTilt(Actor* crate) { return dataOf<Crate>(crate).tilt; }
bool crateXrayed(Actor* crate) { return dataOf<Crate>(crate).xrayed; }
uint8_t crateContents(Actor* crate) { return dataOf<Crate>(crate).contents; }
const drune::anims::AnimState& crateAnim(Actor* crate) { return dataOf<Crate>(crate).anim; }
int crateSpritePriority(Actor* crate) {
    return static_cast<int>((dataOf<Crate>(crate).words.attr2 & prop::kPriorityMask) >> 11);
}
Actor* crateCarrier(Actor* crate) { return dataOf<Crate>(crate).carrier.get(); }
int32_t spawnerId(Actor* crate) { return dataOf<Crate>(crate).spawnerId; }

// ---------------------------------------------------------------- the shared arrow

void initCrateArrow() {
    // The first crate sets up the arrow, later ones just add to the count, and the graphics go
    // back with the last.
    if (++state.crateArrowUsers != 1) return;
    startAnim(state.crateArrowAnim, kArrowAnim);
    state.crateArrowObj = prop::spriteWords(kArrowGraphic, 1);
    prop::takeGraphics(state.crateArrowObj, kArrowGraphic, 0);
    state.crateArrowUpdated = false;
}

void destroyCrateArrow() {
    if (--state.crateArrowUsers > 0) return;
    state.crateArrowUsers = 0;
    prop::giveGraphics(state.crateArrowObj, kArrowGraphic);
}

void updateCrateArrow() {
    // The flag makes the arrow advance once per frame however many crates there are: the first
    // crate to update sets it, the first to draw copies the picture and clears it.
    if (state.crateArrowUpdated) return;
    anims::update(state.crateArrowAnim);
    state.crateArrowUpdated = true;
}

void prepDrawCrateArrow() {
    if (!state.crateArrowUpdated) return;
    prop::copyFrameWhenStarted(state.crateArrowObj, kArrowGraphic, state.crateArrowAnim);
    state.crateArrowUpdated = false;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(530, actors_crates, moduleInit)
WENDLE_MODULE_STATE(actors_crates, state)

}  // namespace actors::crates
