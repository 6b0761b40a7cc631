/*
 * Decides one frame of movement for a figure that follows the player or heads for a goal of its
 * own. step measures the way to the target, asks chooseDirection for -1, 0 or 1, and turns that
 * into speed, a jump or a wish to turn. Apart from the catch-up at its end it does not move the
 * body, so the caller must apply vx and vy. The caller must also keep facesLeft, onFloor and
 * wasOnFloor up to date, as they are read here and not written.
 */
#include "actors/npcs/follow.h"

#include <algorithm>
#include <cstdlib>

#include "actors/npcnowalk.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::npcs::follow {

namespace {

namespace world = systems::world;
using systems::actors::Actor;

constexpr int64_t kPx = 256;

// The cell under a point counts only where its solid part is (slopes).
world::CellFlags at(int64_t x, int64_t y) {
    return world::collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(y)});
}
bool solid(int64_t x, int64_t y) { return (at(x, y) & world::cfSolid) != 0; }
bool oneWay(int64_t x, int64_t y) { return (at(x, y) & world::cfOneWay) != 0; }

// The tilt of the ground under his two edge columns, in the row 4 pixels
// above his feet (or the row below when that one holds neither solid nor
// one-way cells).
int64_t tiltUnderEdges(const drune::types::Body& b) {
    // Cells are 16 pixels, hence the shift by 12 in 24.8: with y at 100 and a height of 32, the
    // point at 128 lies in row 8.
    const int64_t feetRow = (b.y + (int64_t{b.h} - 4) * kPx) >> 12;
    auto under = [feetRow](int64_t col) -> world::CellFlags {
        for (int64_t r = feetRow; r <= feetRow + 1; ++r)
            if (const world::CellFlags f = world::flagsAt(col, r); f & (world::cfSolid | world::cfOneWay)) return f;
        return 0;
    };
    return aiutils::getTilt(under(b.x >> 12), under((b.x + int64_t{b.w} * kPx) >> 12));
}

// The way he wants to go, by the first rule that applies.
int chooseDirection(Follower& f, const Rule& rule, Goal goal, int64_t dx, int64_t dy, bool stickClose) {
    const auto& player = systems::player::state;
    const int dir = f.facesLeft ? -1 : 1;
    // dx is his centre minus the target's, so a negative dx means the target is to his right.
    const int towards = dx < 0 ? 1 : -1;
    const bool following = goal == Goal::player;
    if (stickClose && following && std::abs(dx) > kWaitTo * kPx && f.facesLeft != player.hflip) return towards;
    // Far above the target he keeps his way and turns towards it only on the frame he lands.
    if (dy < -kFarAbove * kPx) {
        const bool justLanded = f.onFloor && !f.wasOnFloor;
        if (rule.hangsBackInAir && !f.onFloor && f.vy >= 0 && following && std::abs(dx) > kWaitTo * kPx) return 0;
        if (justLanded && (rule.landsFacingTarget || stickClose || f.vy > 255)) return towards;
        return dir;
    }
    // Set by step at a wall too high to jump; it holds until he is more than kWaitFrom away, so he
    // does not run straight back into the wall.
    if (f.stuckDir != 0) {
        if (std::abs(dx) <= kWaitFrom * kPx) return f.stuckDir;
        f.stuckDir = 0;  // clear of the target again
        return dir;
    }
    if (!following) return std::abs(dx) <= 5 * kPx && std::abs(dy) <= 15 * kPx ? 0 : dir;
    if (dx < -kWaitTo * kPx) return 1;
    if (dx > kWaitTo * kPx) return -1;
    if (std::abs(dx) > kWaitFrom * kPx) return 0;
    // Close by: out of the way of a player who walks into him.
    if (player.vel.x > 0) return -1;
    if (player.vel.x < 0) return 1;
    return dir;
}

}  // namespace

Step step(Actor* a, Follower& f, const Rule& rule, Goal goal, drune::types::Vec2i target, bool stickClose) {
    drune::types::Body& body = a->body;
    const int64_t cx = body.x + int64_t{body.w} * 128, cy = body.y + int64_t{body.h} * 128;
    const int64_t dx = cx - int64_t{target.x} * kPx, dy = cy - int64_t{target.y} * kPx;
    const bool following = goal == Goal::player;
    const bool farAbove = dy < -kFarAbove * kPx;

    if (rule.holdsSlopes) {
        drune::types::Body ahead = body;
        ahead.x += f.vx;
        ahead.y += 4 * kPx;
        // When tilt and speed have the same sign, 4 pixels a frame of downward speed are added to
        // keep him on the slope.
        if ((world::collide(ahead) & world::cfSlope) && tiltUnderEdges(body) * f.vx > 0) f.vy += 1024;
    }

    Step out;
    const int d = chooseDirection(f, rule, goal, dx, dy, stickClose);
    out.dir = d;

    int32_t jump = 0;
    if (d == 0) {
        f.vx = f.vx > 0 ? std::max(f.vx - kRunBrake, 0) : std::min(f.vx + kRunBrake, 0);
    } else {
        f.vx = d > 0 ? std::min(f.vx + kRunAccel, kTopSpeed) : std::max(f.vx - kRunAccel, -kTopSpeed);
        if (rule.facesHisWay) f.wantsLeft = d < 0;
        // Looks 20 pixels ahead of his centre. From (100, 200) going right, the points are x 120
        // at y 200, 184, 168 and 152, and the lowest free one above the wall decides the jump.
        const int64_t px = (cx >> 8) + 20 * d, py = cy >> 8;
        const bool low = solid(px, py), mid = solid(px, py - 16);
        if (!mid) {
            jump = low ? rule.stepJump : 0;
        } else if ((farAbove || !following) && f.turnCooldown == 0 && f.onFloor) {
            // A wall between him and a target below, or on his own way: back.
            f.wantsLeft = !f.wantsLeft;
            // Keeps him from turning again on each frame that the wall is still in reach.
            f.turnCooldown = kTurnCooldown;
            out.turned = true;
        } else if (following) {
            const bool high = solid(px, py - 32);
            const bool top = solid(px, py - 48), ledge = oneWay((cx >> 8) + 4 * d, py - 32);
            if (!high)
                jump = rule.wallJump;
            else if (!top || ledge)
                jump = rule.highJump;
            else if (std::abs(dx) <= kWaitFrom * kPx)
                f.stuckDir = static_cast<int8_t>(-d);
        }
    }

    const bool blocked = npcnowalk::blocksAhead(a, d);
    if (blocked) f.vx = 0;
    // Read before the countdown: with a cooldown of 1 he must wait one more frame, unless
    // jumpsAsCooldownEnds lets him jump as it reaches 0.
    bool mayJump = f.jumpCooldown == 0;
    if (f.jumpCooldown > 0) {
        --f.jumpCooldown;
        if (rule.jumpsAsCooldownEnds) mayJump = f.jumpCooldown == 0;
    }
    if (mayJump && jump > 0 && !blocked && f.onFloor) {
        f.vx = 0;
        f.vy = -jump;
        f.jumpCooldown = kJumpCooldown;
    }
    if (f.turnCooldown > 0) --f.turnCooldown;

    // Too far off, he is put with his centre on the target. The speeds are cleared after the jump
    // was set, so a jump from this same frame is dropped.
    if (std::abs(dx) > rule.catchUpX * kPx || std::abs(dy) > rule.catchUpY * kPx) {
        body.x -= static_cast<int32_t>(dx);
        body.y -= static_cast<int32_t>(dy);
        f.blink = kBlinkFrames;
        f.vx = f.vy = 0;
        world::moveY(body, -24 * kPx, world::cfSolid | world::cfOneWay);
    }
    if (f.blink > 0) --f.blink;
    return out;
}

}  // namespace actors::npcs::follow
