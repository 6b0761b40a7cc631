/*
 * Gives the zoo's creatures their common footing: moves that stop at zoo walls, tests for turning
 * and for seeing the player, a shared attack clock and the spawn conditions. Body positions are in
 * 1/256 px and sizes in whole pixels, so a shift by 8 gives a pixel and one by 12 a 16 px cell.
 * Apart from the moved body and the caller's attack clock, these functions only read the world,
 * the player and the save.
 */
#include "actors/zootel/zootel_world.h"

#include <algorithm>

#include "actors/prop.h"
#include "korri/platform.h"
#include "systems/multiplayer.h"
#include "wendle/aiutils.h"
#include "wendle/savedata.h"

namespace actors::zootel_world {

namespace {

namespace world = systems::world;
namespace mp = systems::multiplayer;

constexpr int64_t kPx = 256;

// A ground probe: the pixel lies in the solid part of its cell, and that
// cell is ground to a twin (solid, one-way or zoo wall).
bool zooGroundAt(int64_t x, int64_t y) { return world::collidePoint({static_cast<int32_t>(x >> 8), static_cast<int32_t>(y >> 8)}) & kZooGround; }

}  // namespace

CellFlags moveX_zoo(Body& body, int32_t dx) { return world::moveX(body, dx, kZooMask); }

CellFlags moveY_zoo(Body& body, int32_t dy, CellFlags) { return world::moveY(body, dy, kZooMask); }

Moved move(Body& body, Vec2f vel) {
    Moved m;
    // Across first, so the vertical move is tested at the column the body has already reached.
    m.x = moveX_zoo(body, vel.x);
    m.y = moveY_zoo(body, vel.y, world::cfSolid | world::cfOneWay);
    return m;
}

Moved moveWithPush(Body& body, Vec2f vel) {
    const world::ConveyorPush push = world::getConveyorVel(body, vel.y);
    // Both parts of the push are whole pixels, so a push of 1 adds 256 units to that axis.
    return move(body, {vel.x + push.push * 256, vel.y + push.kind * 256});
}

bool shouldTurn_zoo(const Actor* actor, bool facingLeft) {
    const Body& body = actor->body;
    const int64_t x = body.x, y = body.y, w = int64_t{body.w} * kPx, h = int64_t{body.h} * kPx;
    const auto front = [&](int64_t d) { return facingLeft ? x - d * kPx : x + w + d * kPx; };

    const CellFlags a = world::flagsAtPoint(front(1), y);
    // Taken 12 px over the feet, but at least 1 px below the top: a body 8 px high would otherwise
    // be probed 4 px above itself.
    const CellFlags b = world::flagsAtPoint(front(7), std::max(y + h - 12 * kPx, y + kPx));
    // A slope flag without the slope-wall flag marks a foot it can climb, and that overrides a
    // wall met by either probe.
    if (((a | b) & kZooMask) && (b & (world::cfSlopeWall | world::cfSlope)) != world::cfSlope) return true;

    CellFlags underfoot = 0;
    const int64_t row = (y + h + 4 * kPx) >> 12;
    for (int64_t col = x >> 12; col <= (x + w) >> 12; ++col) underfoot |= world::flagsAt(col, row);
    if (!(underfoot & world::cfSlope)) {
        const int64_t probeY = y + h + 11 * kPx;
        const bool left = zooGroundAt(x - 8 * kPx, probeY), right = zooGroundAt(x + w + 8 * kPx, probeY);
        // Ground must be missing ahead and present behind. With none on either side, as in mid-air
        // or on a very narrow perch, turning would not help and could repeat endlessly.
        if (facingLeft ? (right && !left) : (left && !right)) return true;
    }

    return aiutils::insideObstructiveActor(front(17), y + h - 12 * kPx);
}

SightWindow sightWindow(const Actor* actor, bool lookLeft, int64_t eyeY, int reach) {
    const Body& body = actor->body;
    const int64_t row = eyeY >> 4;
    const auto wall = [row](int64_t col) { return (world::flagsAt(col, row) & kZooMask) != 0; };
    if (lookLeft) {
        const int64_t own = (body.x >> 8) >> 4;
        // The reach applies when no wall is met. With the left edge at pixel 100 and a reach of 5,
        // own is 6 and the window is 0 to 96; a wall in column 3 cuts it to 48 to 96, the wall's
        // own cell included.
        int64_t first = own - 1 - reach;
        for (int64_t col = own - 2; col >= own - 1 - reach; --col)
            if (wall(col)) {
                first = col;
                break;
            }
        return {first * 16, own * 16};
    }
    const int64_t own = ((body.x >> 8) + body.w) >> 4;
    int64_t last = own + reach;
    for (int64_t col = own + 1; col <= own + reach; ++col)
        if (wall(col)) {
            last = col;
            break;
        }
    return {own * 16, (last + 1) * 16};
}

bool seesPlayer(const Actor* actor, bool lookLeft, int64_t eyeY, int reach) {
    const SightWindow w = sightWindow(actor, lookLeft, eyeY, reach);
    const Body p = mp::mplayerBody(0);
    const int64_t pl = p.x >> 8, pt = p.y >> 8, bottom = (actor->body.y >> 8) + actor->body.h;
    return pl < w.right && w.left < pl + p.w && pt < bottom && eyeY < pt + p.h;
}

bool startAttack(uint64_t& lastAttack) {
    const uint64_t now = static_cast<uint64_t>(world::state.globalTimer);
    // The subtraction is unsigned. After a start at 100, frame 150 is refused and 151 allowed;
    // below frame 50 it wraps to a huge value, so the attack is let through.
    if (now - 50 <= lastAttack) return false;
    lastAttack = now;
    return true;
}

bool speciesCaptured(int bit) { return (savedata::sav.capturedSpecies >> bit) & 1u; }

bool canSpawnSpecies(int bit, const SpawnInfo* info) { return speciesCaptured(bit) && prop::canSpawnByGuard(info); }

bool canSpawnFish(const SpawnInfo* info) {
    const uint32_t kind = fishKindOf(info->spawnParam);
    // Four bits can hold 0 to 15, so 12 to 15 are turned away here before the kind is used as a
    // bit number.
    if (kind >= kFishKinds) {
        korri::logf("ZooFish at %lld,%lld: fish kind %u is not shown; not spawned", static_cast<long long>(info->x),
                    static_cast<long long>(info->y), kind);
        return false;
    }
    return ((savedata::sav.fishKindsCaught >> kind) & 1u) && prop::canSpawnByGuard(info);
}

}  // namespace actors::zootel_world
