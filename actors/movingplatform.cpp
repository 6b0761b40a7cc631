/*
 * Moves a rideable slab from point to point along a level polyline and takes players and props
 * with it. An update wraps the body to the player's copy of the world, counts riders, lets travel
 * set the speed and step the body, then lets carry pass on the whole pixels of that step. travel
 * asks courseOf for direction and braking and calls arrive when a leg is used up. Whether a player
 * stands on a carried prop is noted by carry and read in the next update. Continuous kinds borrow
 * tiles counted in the shared system, so it must be open before they are created.
 */
#include "actors/movingplatform.h"

#include <algorithm>
#include <bit>

#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/leveldata.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::movingplatform {

// The system pointer is null before the open and after the close, so acquire, release, frameOf and
// draw test it before use.
constinit State state = {};

constexpr uint16_t MovingPlatformGraphics[kKinds] = {129, 130, 131, 132, 133, 134};
// The first three entries must equal those of the one-player table: takeShared loads continuous
// tiles from that table in either mode, while draw takes the sprite's size from this one.
constexpr uint16_t MPMovingPlatformGraphics[kKinds] = {129, 130, 131, 135, 136, 137};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace actorsys = systems::actors;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint8_t kLayer = 85;  // before the actors of layer 100 it carries
constexpr uint8_t kSystemOrder = 110;
constexpr int kPriority = 2;
constexpr int16_t kEndPause = 10;    // frames at an open path's end
constexpr int8_t kDebounce = 2;      // frames before a change of rider is acted on
// In 24.8 like Platform::remaining: 16 * 256 = 4096.
constexpr int32_t kBrakeZone = 4096; // 16 px before the end
// Half a pixel a frame. A floor above zero is needed, or a braking platform could stop short of
// its last point and never arrive.
constexpr int16_t kMinBrakeSpeed = 128;
constexpr uint16_t kWaitFrame = 4;

struct KindRow {
    int32_t w, h;        // body, pixels
    int32_t offX, offY;  // added to the entity point at create
};
// Half the width is taken off x, which centres the slab on its entity point: a 48 px slab placed
// at x = 100 starts at 76 and ends at 124.
constexpr KindRow kKindRows[kKinds] = {
    {32, 16, -16, -8}, {48, 16, -24, -16}, {64, 16, -32, -16},
    {32, 16, -16, -8}, {48, 16, -24, -16}, {64, 16, -32, -16},
};

// Per-platform data. Positions along the path are measured at a travelling point, the body's
// top-left plus pathOffset, which starts out on polyline point 0.
struct Platform {
    static constexpr const ActorImpl* kind = &MovingPlatformImpl;

    Vec2f vel = {};  // the second word is the vertical speed riders read
    // Sprite attributes including tile and palette bank; those two are written again by
    // takeGraphics after a resume, as the tiles may then lie elsewhere.
    prop::SpriteWords words = {};
    Vec2i pathOffset = {};  // pixels: polyline point 0 minus the top-left at create
    // Distance left on the current leg. It is counted down by the speed, not measured again, until
    // arrive starts the next leg.
    int32_t remaining = 0;  // 24.8
    int16_t dirX = 0, dirY = 0;  // unit vector towards the target, x 256
    // Top edge at the start of the update, before the platform moves; carry uses it to tell
    // landing from above from passing by the side.
    int32_t prevTop = 0;    // pixels
    int16_t waitCounter = 0;
    uint16_t polyId = 0;
    // Indices into the polyline's points: the leg runs from one to the other, and to is the point
    // being approached.
    int16_t from = 0, to = 1;
    // Speeds are in 1/256 px per frame, accel in the same unit per frame.
    int16_t maxSpeed = 0, speed = 0, accel = 0;
    uint8_t state = 0;
    // Becomes 0xFF when create refuses the platform, which destroy reads as nothing to undo.
    uint8_t platformKind = 0;
    int8_t debounce = 0;
    uint16_t graphic = 0;  // a contact kind's own graphic (one- or two-player)
};

struct Param {
    bool hflip;
    uint32_t polyId;
    bool startOnRide;
    uint32_t kind;
    int16_t maxSpeed;
    int16_t accel;
};
// Unpacks the spawn parameter. Speed is stored in steps of 4 and accel in steps of 16 starting at
// 16, so an accel field of 0 still accelerates: a speed field of 128 gives 512 (2 px a frame) and
// an accel field of 3 gives 64. The kind has three bits and can therefore read 6 or 7, which
// canSpawn and create must turn down.
Param decode(uint32_t p) {
    return {.hflip = (p & 1) != 0,
            .polyId = p >> 2 & 0x1FF,
            .startOnRide = (p >> 14 & 1) != 0,
            .kind = p >> 15 & 7,
            .maxSpeed = static_cast<int16_t>((p >> 18 & 0x3FF) * 4),
            .accel = static_cast<int16_t>(((p >> 28 & 15) + 1) * 16)};
}

// Null without a level or for an id past its polylines; callers have to test for it, since the id
// comes straight from level data.
const systems::levels::Polyline* polylineOf(uint32_t id) {
    const systems::levels::LevelData* level = world::state.level;
    if (!level || static_cast<int64_t>(id) >= level->polylineCount) return nullptr;
    return &level->polylines[id];
}

// A loop is stored with its first point repeated at the end, so arrive must skip the last index or
// it would make a leg of length zero.
bool isClosed(const systems::levels::Polyline& p) {
    return p.count >= 2 && p.points[0].x == p.points[p.count - 1].x && p.points[0].y == p.points[p.count - 1].y;
}

const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }
// Log2 of the frame size in units of 8 bytes, for a size that is a power of two: 256 bytes are 32
// units and give 5.
int alignShiftOf(uint16_t graphic) { return std::countr_zero(static_cast<unsigned>(graphicOf(graphic).frameSize / 8)); }

// ---------------------------------------------------------------- the shared system

prop::SpriteWords sharedWords(int kind) {
    const uint32_t word = state.movingPlatformSys->tileWords[kind];
    prop::SpriteWords w;
    prop::setTile(w, static_cast<int>(word >> 6 & 0x7FF));
    prop::setBank(w, static_cast<int>(word & 0x3F));
    return w;
}

// The tiles show the frame the kind last showed (also after a suspend and
// resume); the system's draw moves them on, one kind a frame.
void takeShared(int kind) {
    MovingPlatformSys* s = state.movingPlatformSys;
    // Makes a second take harmless. The system and its platforms are both resumed, and whichever
    // comes second must not take the tiles again.
    if (s->held[kind]) return;
    const uint16_t graphic = MovingPlatformGraphics[kind];
    prop::SpriteWords w;
    prop::takeGraphics(w, graphic, alignShiftOf(graphic));
    s->tileWords[kind] = static_cast<uint32_t>(prop::bankOf(w)) | static_cast<uint32_t>(prop::tileOf(w)) << 6;
    s->held[kind] = true;
    // The new tiles have no picture yet, and sysDraw may need up to three frames to come round to
    // this kind.
    prop::copyFrame(w, graphic, static_cast<uint16_t>(s->shown[kind]));
}

void giveShared(int kind) {
    MovingPlatformSys* s = state.movingPlatformSys;
    // The counterpart of the test in takeShared: after sysSuspend has given the tiles back, a
    // platform's own release finds nothing held.
    if (!s->held[kind]) return;
    prop::SpriteWords w = sharedWords(kind);
    prop::giveGraphics(w, MovingPlatformGraphics[kind]);
    s->held[kind] = false;
}

// The timer runs 2, 1, 0 and the frame advances on the update after 0, so each frame lasts three
// updates and the cycle 0, 1, 2 takes nine.
void sysUpdate(drune::systems::System*) {
    MovingPlatformSys* s = state.movingPlatformSys;
    if (s->animTimer <= 0) {
        s->animTimer = 2;
        s->frame = s->frame >= 2 ? 0 : s->frame + 1;
    } else {
        --s->animTimer;
    }
}

// One kind refreshed per frame: the one the timer names.
void sysDraw(drune::systems::System*) {
    MovingPlatformSys* s = state.movingPlatformSys;
    const int64_t kind = s->animTimer;
    if (kind < 0 || kind >= kContinuousKinds || s->users[kind] < 1 || !s->held[kind]) return;
    s->shown[kind] = static_cast<int8_t>(s->frame);
    prop::copyFrame(sharedWords(static_cast<int>(kind)), MovingPlatformGraphics[kind], static_cast<uint16_t>(s->frame));
}

// The user counts stay as they are, so that sysResume can tell which kinds still need tiles.
// Platforms that released theirs earlier have already brought the count to 0 and are passed over.
void sysSuspend(drune::systems::System*) {
    for (int k = 0; k < kContinuousKinds; ++k)
        if (state.movingPlatformSys->users[k] > 0) giveShared(k);
}

void sysResume(drune::systems::System*) {
    for (int k = 0; k < kContinuousKinds; ++k)
        if (state.movingPlatformSys->users[k] > 0) takeShared(k);
}

// With the pointer cleared, a platform destroyed after the system finds null in
// releaseMovingPlatform and leaves the freed counts alone.
void sysClose(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.movingPlatformSys = nullptr;
}

const char* sysName() { return "movingPlatformSys"; }

constexpr drune::systems::SystemProcs movingPlatformSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---------------------------------------------------------------- the platform

const char* getName() { return "MovingPlatform"; }

// The continuous kinds' tiles come from the system; attr2 is rebuilt from
// its word.
void takeGraphics(Platform& p) {
    if (isKindContact(p.platformKind)) {
        prop::takeGraphics(p.words, p.graphic, alignShiftOf(p.graphic));
        return;
    }
    const uint32_t word = acquireMovingPlatform(p.platformKind);
    prop::setTile(p.words, static_cast<int>(word >> 6 & 0x7FF));
    prop::setBank(p.words, static_cast<int>(word & 0x3F));
}

void giveGraphics(Platform& p) {
    if (isKindContact(p.platformKind))
        prop::giveGraphics(p.words, p.graphic);
    else
        releaseMovingPlatform(p.platformKind);
}

// Direction and distance from the travelling point to the target point. The
// products are 64-bit: a segment longer than 181 px keeps its length.
void calculateVelAndTargets(Actor* actor, Platform& p) {
    const systems::levels::Polyline* line = polylineOf(p.polyId);
    if (!line || line->count < 2) {
        p.dirX = p.dirY = 0;
        p.remaining = 0;
        return;
    }
    const systems::levels::Polypoint& t = line->points[std::clamp<int64_t>(p.to, 0, line->count - 1)];
    const int64_t dx = t.x * 256 - (int64_t{actor->body.x} + int64_t{p.pathOffset.x} * 256);
    const int64_t dy = t.y * 256 - (int64_t{actor->body.y} + int64_t{p.pathOffset.y} * 256);
    // The shifts bring the squares from 1/256 px down to whole pixels, so d is a pixel count and
    // dx / d comes out as a unit vector times 256.
    const int64_t d = Sqrt(static_cast<uint32_t>((((dx * dx) >> 8) + ((dy * dy) >> 8)) >> 8));
    if (d != 0) {
        p.dirX = static_cast<int16_t>(dx / d);
        p.dirY = static_cast<int16_t>(dy / d);
    } else {
        // Less than a pixel away: there is nothing to divide by, and with 0 remaining the next
        // step arrives at once.
        p.dirX = p.dirY = 0;
    }
    p.remaining = static_cast<int32_t>(d * 256);
}

// Checks what create relies on while the spawn can still be refused; the common spawn guard has
// the last word.
bool canSpawn(const systems::levels::SpawnInfo* info) {
    const Param q = decode(info->spawnParam);
    if (q.kind >= kKinds) {
        korri::logf("Moving platform at (%lld, %lld) has kind %u; platforms are of kinds 0 to 5. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), q.kind);
        return false;
    }
    if (!polylineOf(q.polyId)) {
        korri::logf("Moving platform at (%lld, %lld) follows polyline %u, which the level does not have. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), q.polyId);
        return false;
    }
    return prop::canSpawnByGuard(info);
}

// The order matters: the body must be offset before pathOffset is measured from it, the offset
// must be known before the first leg is calculated, and the sprite words must exist before
// takeGraphics puts tile and bank into them.
void create(Actor* actor, uint32_t param) {
    Platform& p = actorsys::startData<Platform>(actor);
    const Param q = decode(param);
    if (q.kind >= kKinds || !polylineOf(q.polyId)) {
        korri::logf("Moving platform of kind %u on polyline %u made; it is removed.", q.kind, q.polyId);
        // Set before the removal, since destroy indexes and frees by this kind.
        p.platformKind = 0xFF;
        actorsys::destroyActor(actor);
        return;
    }
    const KindRow& row = kKindRows[q.kind];
    actor->body.x += row.offX * 256;
    actor->body.y += row.offY * 256;
    actor->body.w = row.w;
    actor->body.h = row.h;
    actor->layer = kLayer;
    actor->flags = actorsys::afRideable;
    p.platformKind = static_cast<uint8_t>(q.kind);
    p.polyId = static_cast<uint16_t>(q.polyId);
    p.maxSpeed = q.maxSpeed;
    p.accel = q.accel;
    // Contact kinds begin waiting at point 0 until travel sees a rider; continuous kinds set off
    // at once.
    p.state = isKindContact(p.platformKind) ? psWaiting : 0;
    if (q.startOnRide) p.state |= psStartOnRide;
    p.graphic = world::isMultiplayerMode() ? MPMovingPlatformGraphics[q.kind] : MovingPlatformGraphics[q.kind];
    p.words = prop::spriteWords(p.graphic, kPriority, q.hflip);
    const systems::levels::Polyline* line = polylineOf(p.polyId);
    if (line->count > 0)
        p.pathOffset = {static_cast<int32_t>(line->points[0].x - (actor->body.x >> 8)),
                        static_cast<int32_t>(line->points[0].y - (actor->body.y >> 8))};
    p.prevTop = actor->body.y >> 8;
    calculateVelAndTargets(actor, p);
    takeGraphics(p);
}

void destroy(Actor* actor) {
    Platform& p = dataOf<Platform>(actor);
    if (p.platformKind >= kKinds) return;  // refused at create
    const Body& b = actor->body;
    // The level cells under the slab are handed back as a pixel rectangle, using the body's final
    // position.
    world::restoreCells({b.x >> 8, b.y >> 8, (b.x >> 8) + b.w, (b.y >> 8) + b.h});
    giveGraphics(p);
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields f = mp::mplayerFields(i);
        // A player still riding would otherwise keep a reference to an actor that is going away.
        if (f.ride.get() == actor) f.ride = {};
    }
}

// Whether the platform brakes towards the end of its path, and which way it
// runs (step 7).
struct Course {
    bool forward;
    bool brake;
    bool park;
};

// Braking applies to the leg that ends an open path. With points 0 to 3 those are 2 to 3 going
// forward and 1 to 0 going back; inner corners are taken without slowing.
Course courseOf(const Platform& p, const systems::levels::Polyline& line, bool ridden) {
    const bool closed = isClosed(line);
    const bool contact = isKindContact(p.platformKind);
    const bool activated = p.state & psActivated, returning = p.state & psReturning;
    Course c = {.forward = true, .brake = false, .park = false};
    auto openBrake = [&](bool forward) {
        return !closed && (forward ? p.to == line.count - 1 : p.to == 0);
    };
    if (!contact) {
        // An open path keeps no direction flag for continuous kinds; the order of the two indices
        // tells it.
        c.forward = closed || p.from < p.to;
        c.brake = openBrake(c.forward);
    } else if (activated) {
        c.forward = !returning;
        c.brake = openBrake(c.forward);
        // An activated platform on a loop keeps circling while ridden, and stops at point 0 once
        // nobody is aboard.
        if (!returning && closed && p.to == 0 && !ridden) c.brake = c.park = true;
    } else if (ridden) {
        c.forward = true;
        c.brake = !closed && p.to == line.count - 1;
    } else {
        // Uses the rider state last acted on, because from and to are swapped when that state
        // changes. Going by the live value would disagree with the indices during the debounce.
        c.forward = (p.state & psRidden) != 0;
        c.brake = openBrake(c.forward);
    }
    return c;
}

// Picks the next leg. On an open path of 4 points, reaching point 3 yields index 4, which turns
// into 2 with a pause; reaching point 0 yields -1, which turns into 1. The speed is left
// untouched, so it carries over corners and pauses.
void arrive(Actor* actor, Platform& p, const systems::levels::Polyline& line, const Course& c) {
    if (c.park) {
        p.from = 0;
        p.to = 1;
        p.state = static_cast<uint8_t>((p.state & ~(psActivated | psReturning)) | psWaiting);
    } else {
        const int16_t old = p.to;
        p.from = old;
        const int64_t count = line.count;
        if (c.forward) {
            p.to = static_cast<int16_t>(old + 1);
            if (isClosed(line)) {
                // The last point is the same place as point 0: on a loop of 5 points, index 3 is
                // followed by 0.
                if (p.to >= count - 1) p.to = 0;
            } else if (p.to >= count) {
                p.to = static_cast<int16_t>(old - 1);
                p.state |= psWaiting;
                p.waitCounter = kEndPause;
            }
        } else {
            p.to = static_cast<int16_t>(old - 1);
            if (p.to < 0) {
                p.to = static_cast<int16_t>(old + 1);
                p.state |= psWaiting;
                p.waitCounter = kEndPause;
            }
        }
    }
    calculateVelAndTargets(actor, p);
}

// Steps 5-11: what the platform does this frame. False when it does not move.
void travel(Actor* actor, Platform& p, bool ridden, bool reactivated, int riders) {
    const systems::levels::Polyline* line = polylineOf(p.polyId);
    if (!line || line->count < 2) return;
    const bool contact = isKindContact(p.platformKind);

    if (p.state & psWaiting) {
        if (!contact) {
            // At an open path's end the target already points back, so ending the wait is enough
            // to turn round.
            if (--p.waitCounter <= 0) p.state &= ~psWaiting;
        } else if ((p.state & psActivated) && !(p.state & psReturning) && p.from != 0) {
            if (ridden) {
                p.waitCounter = kEndPause;
            } else if (--p.waitCounter <= 0) {
                p.state = static_cast<uint8_t>((p.state & ~psWaiting) | psReturning);
            }
        } else if (ridden != ((p.state & psRidden) != 0)) {
            p.state = static_cast<uint8_t>(ridden ? p.state | psRidden : p.state & ~psRidden);
            p.debounce = kDebounce;
            p.state &= ~psWaiting;
        }
        return;
    }

    bool mayAct = true;
    // After a change the count of 2 blocks the next frame and allows action on the one after, so a
    // rider who hops for a single frame doesn't reverse the platform.
    if (p.debounce > 0) mayAct = --p.debounce == 0;
    if (ridden != ((p.state & psRidden) != 0) && mayAct) {
        p.state = static_cast<uint8_t>(ridden ? p.state | psRidden : p.state & ~psRidden);
        // An activated platform finishes its run whether ridden or not. The exception is a rider
        // who boards during the return: update has just cleared psReturning, and the leg must be
        // turned to match.
        if (contact && (!(p.state & psActivated) || reactivated)) {
            std::swap(p.from, p.to);
            p.debounce = kDebounce;
            calculateVelAndTargets(actor, p);
        }
    }

    const Course c = courseOf(p, *line, ridden);
    p.state &= ~psTwoPlayerWait;
    // In a two-player level a contact platform that isn't activated slows to a standstill with one
    // player aboard. Unlike the end brake this may reach 0, as it picks up speed again when the
    // rider count changes.
    if (contact && !(p.state & psActivated) && world::isMultiplayerMode() && riders == 1) {
        p.speed = static_cast<int16_t>(std::max(p.speed - p.accel, 0));
        p.state |= psTwoPlayerWait;
    } else if (c.brake && p.remaining < kBrakeZone) {
        p.speed = static_cast<int16_t>(std::max<int32_t>(p.speed - p.accel, kMinBrakeSpeed));
    } else {
        p.speed = static_cast<int16_t>(std::min<int32_t>(p.speed + p.accel, p.maxSpeed));
    }

    p.remaining -= p.speed;
    // With direction (153, 204) and speed 512 the step is (306, 408), about 1.2 px across and 1.6
    // px down, while remaining drops by 512.
    p.vel = {(p.dirX * p.speed) >> 8, (p.dirY * p.speed) >> 8};
    actor->body.x += p.vel.x;
    actor->body.y += p.vel.y;
    if (p.remaining <= 0) arrive(actor, p, *line, c);
}

bool isSomePlayersRide(const Actor* a) { return mp::mplayerRiding(a) >= 0; }

// Step 12: the riders move by the platform's whole-pixel move; the actors
// that stand on platforms and came down onto it are landed and carried.
void carry(Actor* actor, Platform& p, int32_t oldLeft, int32_t oldTop) {
    const Body& b = actor->body;
    const int32_t newLeft = b.x >> 8, newTop = b.y >> 8;
    const int32_t dx = newLeft - oldLeft, dy = newTop - oldTop;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields f = mp::mplayerFields(i);
        if (f.ride.get() != actor) continue;
        world::moveX(f.body, dx * 256, world::cfSolid);
        const world::CellFlags met = world::moveY(f.body, dy * 256, world::cfSolid | world::cfOneWay);
        // The two-player records have no spike flag of their own yet.
        if (dy < 0 && (met & world::cfHurtsAbove) && !world::isMultiplayerMode())
            systems::player::state.hitSpikesFromBelow = true;
    }
    // Both marks are worked out afresh each frame, so they lapse as soon as the passenger is gone.
    p.state &= ~psCarriesRide;
    actor->flags &= ~actorsys::afNeverDespawn;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == actor) continue;
        // A prop marked as carried already has a platform or door under it and must not be moved
        // twice.
        if (!(a->flags & actorsys::afCarriable) || (a->flags & actorsys::afCarried)) continue;
        const Body& o = a->body;
        const int64_t bottom = int64_t{o.y} + int64_t{o.h} * 256;
        const int64_t floorB = bottom >> 8;
        const bool below = floorB >= newTop;
        // Takes the prop's own fall and one pixel of tolerance off its bottom and asks whether it
        // was above the old top. With prevTop 100 and a bottom at 103, a fall of 3 px gives 99 and
        // lands; a fall of 1 px gives 101 and is ignored.
        const bool fromAbove = floorB * 256 - actorsys::ownVelocityY(a) - 256 <= int64_t{p.prevTop} * 256;
        const bool across = b.x < int64_t{o.x} + int64_t{o.w} * 256 && o.x < int64_t{b.x} + int64_t{b.w} * 256;
        if (!below || !fromAbove || !across) continue;
        actorsys::setOwnVelocityY(a, 0);
        world::moveX(a->body, dx * 256, world::cfSolid);
        // Sets the feet exactly on the new top, removing any fraction of a pixel they had sunk in.
        world::moveY(a->body, static_cast<int32_t>(int64_t{newTop} * 256 - bottom), world::cfSolid | world::cfOneWay);
        a->flags |= actorsys::afCarried;
        // Keeps the platform in the world while something stands on it.
        actor->flags |= actorsys::afNeverDespawn;
        if (isSomePlayersRide(a)) p.state |= psCarriesRide;
    }
}

void update(Actor* actor) {
    Platform& p = dataOf<Platform>(actor);
    Body& b = actor->body;

    // A level that wraps: the copy of the world nearest the player.
    const Vec2f before = {b.x, b.y};
    Vec2f pos = before;
    world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    b.x = pos.x;
    b.y = pos.y;
    // The offset moves against the body, so their sum stays in the polyline's own coordinates and
    // the current leg remains valid.
    p.pathOffset.x -= (pos.x >> 8) - (before.x >> 8);
    p.pathOffset.y -= (pos.y >> 8) - (before.y >> 8);
    p.prevTop = b.y >> 8;
    // Read after the wrap, or carry would take the jump between world copies for movement and push
    // the riders along.
    const int32_t oldLeft = b.x >> 8, oldTop = b.y >> 8;

    int riders = 0;
    for (int i = 0; i < mp::mplayerCount(); ++i) riders += mp::mplayerFields(i).ride.get() == actor;
    // psCarriesRide dates from the previous carry, so a player on top of a carried prop counts one
    // frame late.
    const bool ridden = riders > 0 || (p.state & psCarriesRide);

    bool reactivated = false;
    // This lies outside the stop test below, so boarding is registered even while platforms are
    // halted.
    if (ridden && (p.state & psStartOnRide)) {
        p.state |= psActivated;
        if (p.state & psReturning) {
            p.state &= ~psReturning;
            reactivated = true;
        }
    }
    if (!stopMovingPlatforms) travel(actor, p, ridden, reactivated, riders);
    carry(actor, p, oldLeft, oldTop);
}

// Contact graphics keep frame 0 for rest, 1 to 3 for running (the shared frame plus one) and 4 for
// waiting on the second player.
uint16_t frameOf(const Platform& p) {
    if (!isKindContact(p.platformKind)) return state.movingPlatformSys ? static_cast<uint16_t>(state.movingPlatformSys->frame) : 0;
    if (p.state & psTwoPlayerWait) return kWaitFrame;
    const bool running = ((p.state & psActivated) && !(p.state & psReturning)) || (p.state & psRidden);
    const uint16_t shared = state.movingPlatformSys ? static_cast<uint16_t>(state.movingPlatformSys->frame) : 0;
    return running ? static_cast<uint16_t>(shared + 1) : 0;
}

void draw(Actor* actor) {
    Platform& p = dataOf<Platform>(actor);
    const uint16_t graphic =
        world::isMultiplayerMode() && !(p.state & psStartOnRide) ? MPMovingPlatformGraphics[p.platformKind]
                                                                 : MovingPlatformGraphics[p.platformKind];
    if (isKindContact(p.platformKind)) {
        // Comes before the screen test, so a contact platform's tiles are up to date when it
        // scrolls into view.
        prop::copyFrame(p.words, p.graphic, frameOf(p));
    } else if (!state.movingPlatformSys || !state.movingPlatformSys->held[p.platformKind]) {
        return;  // without the system there are no shared tiles
    }
    const gfx::GfxData& g = graphicOf(graphic);
    const Vec2i at = prop::screenOf(actor);
    if (at.x > 319 || at.y > 179 || at.x + g.width < 0 || at.y + g.height < 0) return;
    prop::putSprite(p.words, at.x, at.y);
}

void suspend(Actor* actor) { giveGraphics(dataOf<Platform>(actor)); }
void resume(Actor* actor) { takeGraphics(dataOf<Platform>(actor)); }

// Left, top, right and bottom in pixels, followed by the top before the latest move, which lets a
// landing test allow for a slab that moved vertically.
void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = box[0] + b.w;
    box[3] = box[1] + b.h;
    box[4] = dataOf<Platform>(actor).prevTop;
}

// Takes pixels and corrects the two fields tied to the body's position; the body itself is not
// shifted here. prevTop goes along with the shift and pathOffset against it, as in update.
void wrap(Actor* actor, int64_t dx, int64_t dy) {
    Platform& p = dataOf<Platform>(actor);
    p.pathOffset.x -= static_cast<int32_t>(dx);
    p.pathOffset.y -= static_cast<int32_t>(dy);
    p.prevTop += static_cast<int32_t>(dy);
}

}  // namespace

constexpr ActorImpl MovingPlatformImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = canSpawn,
};

// Each successful call must be paired with one release, or the tiles stay taken. The word is valid
// until the kind is given back, so platforms ask again on resume. Without a system the result is 0
// and no user is counted.
uint32_t acquireMovingPlatform(int kind) {
    MovingPlatformSys* s = state.movingPlatformSys;
    if (!s || kind < 0 || kind >= kContinuousKinds) return 0;
    if (s->users[kind]++ == 0) takeShared(kind);
    return s->tileWords[kind];
}

// A count already at 0 is left there, which keeps a surplus call from driving it negative.
void releaseMovingPlatform(int kind) {
    MovingPlatformSys* s = state.movingPlatformSys;
    if (!s || kind < 0 || kind >= kContinuousKinds || s->users[kind] < 1) return;
    if (--s->users[kind] == 0) giveShared(kind);
}

Run runOf(Actor* platform) {
    const Platform& p = dataOf<Platform>(platform);
    return {p.remaining, p.dirX, p.dirY, p.from, p.to, p.speed, p.maxSpeed, p.accel, p.waitCounter,
            p.debounce, p.state, p.platformKind, p.vel.x, p.vel.y};
}

int spriteTile(Actor* platform) { return prop::tileOf(dataOf<Platform>(platform).words); }

uint16_t shownFrame(Actor* platform) { return frameOf(dataOf<Platform>(platform)); }

void moduleInit() { state = {}; }
WENDLE_MODULE(533, actors_movingplatform, moduleInit)
WENDLE_MODULE_STATE(actors_movingplatform, state)

}  // namespace actors::movingplatform

// Order, flags and the state pointer are set before addSystem, so the system is complete when it
// joins the others.
void openMovingPlatformSys() {
    using namespace actors::movingplatform;
    auto* sys = drune::systems::newSystem<MovingPlatformSys>(&movingPlatformSys_Procs);
    sys->order = kSystemOrder;
    sys->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    state.movingPlatformSys = sys;
    drune::systems::addSystem(sys);
}
