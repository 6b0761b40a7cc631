/*
 * Wraps the key queries for input 0 and the world's collision calls for callers that hold their
 * own Body. probeAround works on a copy, so moveBody alone changes the body; positions are 24.8
 * fixed point, and a shift by 8 gives pixels.
 */
#include "systems/player/formparts.h"

#include <cstdlib>

#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::player {

namespace {
constexpr uint32_t kPriorityMask = 3u << 11;
}  // namespace

bool held(gameinput::GameKey k) { return playerinput::kIsDown(k, 0); }
bool hit(gameinput::GameKey k) { return playerinput::kHit(k, 0); }
bool released(gameinput::GameKey k) { return playerinput::kReleased(k, 0); }

FormProbes probeAround(const drune::types::Body& body, int32_t reach, int32_t w, int32_t h, int32_t velY) {
    FormProbes f{};
    drune::types::Body side = body;
    side.x -= reach;
    f.left = world::collide(side);
    // side already stands reach to the left, so twice reach puts it as far to the right.
    side.x += 2 * reach;
    f.right = world::collide(side);
    const int32_t footY = (body.y + h * 256 + velY + 255) >> 8;
    f.footLeft = world::collidePoint({body.x >> 8, footY});
    f.footRight = world::collidePoint({(body.x + w * 256 - 255) >> 8, footY});
    return f;
}

void pushKnockback(int32_t& knockbackX, int32_t push) {
    if (push == 0) return;
    const int32_t limit = 256 * std::abs(push);
    const int32_t pushed = knockbackX + 64 * push;
    // With push 2 the limit is 512 and the step 128: 450 stops at 512, -900 shrinks to -772, and
    // 900, already faster than the belt, stays.
    if (std::abs(pushed) <= limit || std::abs(pushed) < std::abs(knockbackX)) knockbackX = pushed;
    else if (std::abs(knockbackX) <= limit) knockbackX = pushed > 0 ? limit : -limit;
}

Moved moveBody(drune::types::Body& body, int32_t dx, int32_t dy) {
    Moved m{};
    m.x = world::moveX(body, dx, world::cfSolid);
    m.y = world::moveY(body, dy, world::cfSolid | world::cfOneWay);
    world::unstick(body, dx, dy);
    return m;
}

uint32_t layerPriority(uint32_t attr2) { return layerPriority(attr2, state.flags); }

uint32_t layerPriority(uint32_t attr2, uint8_t flags) {
    const uint8_t layerBits = flags & 6;
    uint32_t priority = (attr2 & kPriorityMask) >> 11;
    if (layerBits == 2) priority = 3;
    else if (layerBits == 4) priority = 2;
    return priority;
}

}  // namespace systems::player
