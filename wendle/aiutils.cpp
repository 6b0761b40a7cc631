/*
 * Answers the movement questions of walking actors by probing map cells and the bodies in the
 * actor list. Body positions are 24.8 fixed point while widths and heights are whole pixels, so
 * sizes are multiplied by kPx before they are added. shouldTurn combines wall, ledge and actor
 * probes, tiltUnder feeds two cells to getTilt, and the nearness test compares horizontal centres.
 * The functions keep no state and change no actor.
 */
#include "aiutils.h"

#include <algorithm>
#include <cstdlib>

#include "systems/actors.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace aiutils {

using systems::actors::Actor;
namespace world = systems::world;

namespace {

constexpr int64_t kPx = 256;  // one pixel in 24.8

int64_t slopeTilt(uint32_t flags) {
    if (!(flags & world::cfSlope)) return 0;
    const int64_t t = (flags & world::cfMirrored) ? 1 : -1;
    return (flags & world::cfSteepSlope) ? 2 * t : t;
}

// Whether a 24.8 point lies inside the solid rectangle of a cell that can
// be stood on.
bool isGround(int64_t x, int64_t y) { return world::groundAt(x >> 8, y >> 8); }

}  // namespace

// The asking actor is not excluded. shouldTurn can rely on this because its probe lies 17 pixels
// beyond its own body. The box includes its left and top edges but not its right and bottom ones.
bool insideObstructiveActor(int64_t px, int64_t py) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (!a->impl || !(a->flags & systems::actors::afObstructive)) continue;
        const auto& b = a->body;
        if (b.x <= px && px < b.x + int64_t{b.w} * kPx && b.y <= py && py < b.y + int64_t{b.h} * kPx) return true;
    }
    return false;
}

int64_t getTilt(uint32_t flagsA, uint32_t flagsB) {
    const int64_t sum = slopeTilt(flagsA) + slopeTilt(flagsB);
    // The clamp takes effect for two steep slopes leaning the same way: 2 + 2 becomes 3. Opposite
    // slopes cancel out to 0.
    const int64_t limit = ((flagsA | flagsB) & world::cfSteepSlope) ? 3 : 2;
    return std::clamp(sum, -limit, limit);
}

int64_t tiltUnder(const drune::types::Body& b) {
    const int64_t row = (b.y >> 8) + b.h - 4;
    const int64_t cx = (b.x >> 8) + b.w / 2;
    auto under = [row](int64_t x) {
        world::CellFlags f = world::flagsAt(x >> 4, row >> 4);
        // With an empty cell at the probe height, the ground is looked for one cell lower.
        if (!(f & (world::cfSolid | world::cfOneWay))) f = world::flagsAt(x >> 4, (row >> 4) + 1);
        return f;
    };
    return getTilt(under(cx - 3), under(cx + 3));
}

bool shouldTurn(Actor* actor, bool movingLeft, bool skipLedge) {
    const auto& body = actor->body;
    const int64_t x = body.x, y = body.y;
    const int64_t right = x + int64_t{body.w} * kPx;
    const int64_t feet = y + int64_t{body.h} * kPx;
    const int64_t dir = movingLeft ? -1 : 1;
    const int64_t lead = movingLeft ? x : right;
    const int64_t trail = movingLeft ? right : x;

    // Wall: one pixel beyond the leading edge on the top row, or seven
    // pixels beyond it near the feet, unless that lower cell is a slope to walk up.
    const uint32_t a = world::flagsAtPoint(lead + dir * kPx, y);
    // The lower probe is 12 pixels above the feet but at least one pixel below the top. For a body
    // 8 pixels high the first would lie above it, so the second is used.
    const uint32_t b = world::flagsAtPoint(lead + dir * 7 * kPx, std::max(y + kPx, feet - 12 * kPx));
    const bool walkableSlope = (b & (world::cfSlopeWall | world::cfSlope)) == world::cfSlope;
    // A walkable slope at the lower probe also excuses a solid cell at the upper one, so a walker
    // is not turned back while climbing.
    if (((a | b) & world::cfSolid) && !walkableSlope) return true;

    // Floor under the body.
    uint32_t floor = 0;
    // Shifting by 12 drops the 8 fraction bits and divides by the 16-pixel cell size.
    const int64_t row = (feet + 4 * kPx) >> 12;
    for (int64_t col = x >> 12; col <= right >> 12; ++col) floor |= world::flagsAt(col, row);

    // Ledge: no ground ahead but ground behind.
    if (!skipLedge && !(floor & world::cfSlope)) {
        // Both probes lie 11 pixels below the feet, one 8 pixels ahead of the body and one 8
        // pixels behind it.
        const int64_t probeY = feet + 11 * kPx;
        const bool ahead = isGround(lead + dir * 8 * kPx, probeY);
        const bool behind = isGround(trail - dir * 8 * kPx, probeY);
        // Ground behind is required, so a body with none on either side, as in mid-air, does not
        // turn here.
        if (!ahead && behind) return true;
    }

    // Blocker ahead.
    return insideObstructiveActor(lead + dir * 17 * kPx, feet - 12 * kPx);
}

bool collidingWithObstructiveActor(Actor* actor) {
    const auto& a = actor->body;
    const int64_t aRight = a.x + int64_t{a.w} * kPx, aBottom = a.y + int64_t{a.h} * kPx;
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == actor || !o->impl || !(o->flags & systems::actors::afObstructive)) continue;
        const auto& b = o->body;
        const int64_t bRight = b.x + int64_t{b.w} * kPx, bBottom = b.y + int64_t{b.h} * kPx;
        // Strict comparisons mean that bodies which merely share an edge do not collide.
        if (a.x < bRight && b.x < aRight && a.y < bBottom && b.y < aBottom) return true;
    }
    return false;
}

bool isCloserThan(const drune::types::Body& player, const Actor* actor, const Actor* holder) {
    if (!holder) return true;
    // 128 is half a pixel in 24.8, so the width times 128 is half the body's width.
    auto centre = [](const drune::types::Body& b) { return int64_t{b.x} + int64_t{b.w} * 128; };
    const int64_t pc = centre(player);
    // At equal distances the current holder keeps the player.
    return std::llabs(pc - centre(actor->body)) < std::llabs(pc - centre(holder->body));
}

bool isCloserToPlayerThanInteractor(Actor* actor, int player) {
    return isCloserThan(systems::multiplayer::mplayerBody(player), actor, systems::multiplayer::mplayerInteractor(player));
}

}  // namespace aiutils
