/*
 * Flies a hovering actor to and fro along a level polyline, with pauses and look-arounds at chosen
 * nodes. update runs one step of the current state, then moves the body by b.vel and applies the
 * drag, whatever the state. Travelling steers by pushing b.vel toward the current node; the other
 * states let that speed die away. setState starts a state's animation and arms what it needs, and
 * nextPolyNode picks the next target. The polyline is kept as an index and looked up again at each
 * use.
 */
#include "actors/zootel/zoo_maintenancebot.h"

#include <algorithm>
#include <cstdlib>

#include "actors/zootel/zootel_world.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/world.h"

namespace actors::zoo_maintenancebot {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace world = systems::world;
namespace zoo = actors::zootel_world;
using systems::levels::Polyline;
using systems::player::approach;

// Drawn from the body's top-left, one pixel left and seven up; the window
// is that of the top-left (-31..320 across, -57..186 down) moved to the centre.
constexpr creature::Kind kShape = {
    .graphic = gfx::gfxMaintenanceBot, .priority = 3, .spriteOffset = {-16, -18}, .window = {-16, -46, 335, 197}};

// Added to the speed each frame, in 1/256 pixel. For a robot pushed steadily from rest, the speed
// left after the drag settles at 341, since (341 + 12) * 248 / 256 truncates back to 341.
constexpr int32_t kPush = 12;
constexpr int32_t kDrag = 248;  // of 256, each frame

// A result that is not null has at least one point, so callers may clamp a node to 0..count - 1
// and index with it. A missing level, an index past the end and an empty polyline all give null.
const Polyline* polylineOf(uint64_t index) {
    const systems::levels::LevelData* level = world::state.level;
    if (!level || index >= static_cast<uint64_t>(level->polylineCount)) return nullptr;
    const Polyline* p = &level->polylines[index];
    return p->count >= 1 ? p : nullptr;
}

// Division truncates toward zero, so a small speed of either sign dies out: 1 and -1 both become
// 0. A right shift would hold -1 at -1 and leave the robot creeping.
int32_t dragged(int32_t v) { return static_cast<int32_t>(int64_t{v} * kDrag / 256); }

// One axis toward the node: a push while farther than the reach; arrived
// within it. The push stops beyond the reach and arrival counts within it
// inclusive, so a robot left exactly at the reach by its drag has arrived
// rather than hanging there with neither.
bool towardNode(int32_t d, int32_t reach, int32_t& vel) {
    if (std::abs(d) > reach) vel += d > 0 ? kPush : -kPush;
    return std::abs(d) <= reach;
}

void travel(Actor* a, ZooMaintenanceBotData& b) {
    const Polyline* line = polylineOf(b.polyline);
    if (!line) return;
    const systems::levels::Polypoint& n = line->points[std::clamp<int64_t>(b.node, 0, line->count - 1)];
    const drune::types::Vec2f c = creature::centreOf(a);
    // Polyline points are in whole pixels, body positions in 1/256 pixel.
    const int64_t nx = n.x * 256, ny = n.y * 256;
    if (b.turnCheck) {
        b.turnCheck = false;
        // True when node and facing disagree. A node exactly above or below counts as being on the
        // right. A turn ends in zmTravelling, which sets turnCheck again, so the new facing is
        // tested before the pushing resumes.
        if ((nx < c.x) == facingRight(a)) {
            setState(a, zmTurning);
            return;
        }
    }
    // The mask has 16 bits, so node 18 reads bit 2, just as node 2 does.
    const bool stop = (b.stopMask >> (b.node & 15)) & 1;
    const int32_t reach = stop ? kStopReach : kPassReach;
    // Both axes are worked out before the test below, so both get their push in the same frame.
    // Joining the calls with && would skip the vertical push until the horizontal way is done.
    const bool arrivedX = towardNode(static_cast<int32_t>(nx - c.x), reach, b.vel.x);
    const bool arrivedY = towardNode(static_cast<int32_t>(ny - c.y), reach, b.vel.y);
    if (!arrivedX || !arrivedY) return;
    if (stop) {
        setState(a, zmStopped);
        // The node stays current until the looks are done. Pauses and looks alternate and a pause
        // comes last, so a count of 2 gives pause, look, pause, look, pause, then departure.
        b.looksLeft = 1 + korri::utils::randomBelow(3);
    } else {
        nextPolyNode(a);
    }
}

void create(Actor* a, uint32_t param) {
    ZooMaintenanceBotData& b = af::startData<ZooMaintenanceBotData>(a);
    b.polyline = param >> 2 & 0x1FF;
    if (!polylineOf(b.polyline)) {
        korri::logf("ZooMaintenanceBot at %d,%d: the level has no polyline %u; it is removed.", a->body.x >> 8,
                    a->body.y >> 8, static_cast<unsigned>(b.polyline));
        // Set before the actor is destroyed, so that the destroy hook skips graphics which
        // creature::start never took.
        b.refused = true;
        af::destroyActor(a);
        return;
    }
    // The spawn point becomes the centre of the 30 by 22 body.
    a->body.x -= 15 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 30;
    a->body.h = 22;
    a->flags = kFlags;
    b.stopMask = static_cast<uint16_t>(param >> 11 & 0xFFFF);
    creature::start(b, kShape, param & 1, gfx::animMaintenanceBotPatrol);
    // The state is written directly because setState would replace the patrol animation with the
    // flying one. The turn check that setState would arm is therefore set by hand.
    b.state = zmTravelling;
    b.turnCheck = true;
}

void update(Actor* a) {
    ZooMaintenanceBotData& b = dataOf(a);
    switch (b.state) {
        case zmStopped:
            // This brake works on top of the drag below, so the robot halts near its node instead
            // of coasting on.
            b.vel.x = approach(b.vel.x, 0, 25);
            b.vel.y = approach(b.vel.y, 0, 25);
            // Counted down before the test, so a timer of 60 ends on the 60th update.
            if (--b.timer < 1) {
                if (b.looksLeft > 0) {
                    --b.looksLeft;
                    setState(a, zmLooking);
                } else {
                    nextPolyNode(a);
                    setState(a, zmTravelling);
                }
            }
            break;
        case zmTravelling:
            travel(a, b);
            break;
        case zmLooking:
            if (prop::animFinished(b.anim)) setState(a, zmStopped);
            break;
        case zmTurning:
            // The turn plays in two halves with the flip swapped between them, so the second half
            // is drawn mirrored. The animation id tells which half is running.
            if (prop::animId(b.anim) == gfx::animMaintenanceBotTurnA && prop::animFinished(b.anim)) {
                b.words.attr1 ^= prop::kHFlip;
                prop::startAnim(b.anim, gfx::animMaintenanceBotTurnB);
            } else if (prop::animId(b.anim) == gfx::animMaintenanceBotTurnB && prop::animFinished(b.anim)) {
                setState(a, zmTravelling);
            }
            break;
        default:
            break;
    }
    // Hovering: no gravity; what stops it is a wall, what slows it the drag.
    const zoo::Moved m = zoo::move(a->body, b.vel);
    // The drag follows the move, so a push from travel acts at full strength in its own frame.
    if (m.x & zoo::kZooMask) b.vel.x = 0;
    b.vel.y = (m.y & zoo::kZooGround) ? 0 : dragged(b.vel.y);
    b.vel.x = dragged(b.vel.x);
    drune::anims::update(b.anim);
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kShape); }
void suspend(Actor* a) {
    if (!dataOf(a).refused) creature::suspendGraphics(a, dataOf(a), kShape);
}
void resume(Actor* a) {
    if (!dataOf(a).refused) creature::resumeGraphics(a, dataOf(a), kShape);
}
void destroy(Actor* a) {
    if (!dataOf(a).refused) creature::destroyGraphics(a, dataOf(a), kShape);
}
const char* getName() { return "ZooMaintenanceBot"; }

}  // namespace

// The header's extern declaration gives this constant external linkage, which the data's kind
// pointer relies on.
constexpr ActorImpl ZooMaintenanceBotImpl = {.getName = getName, .create = create, .destroy = destroy,
                                             .update = update, .draw = draw, .suspend = suspend, .resume = resume,
                                             .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooMaintenanceBotData& dataOf(Actor* a) { return af::dataOf<ZooMaintenanceBotData>(a); }

// The sprite's flip is the sole record of the facing: a flipped robot faces right.
bool facingRight(Actor* a) { return creature::flipped(dataOf(a)); }

void setState(Actor* a, uint8_t state) {
    ZooMaintenanceBotData& b = dataOf(a);
    switch (state) {
        case zmStopped:
            prop::startAnim(b.anim, gfx::animMaintenanceBotPatrol);
            b.timer = kStopTime;
            break;
        case zmTravelling:
            prop::startAnim(b.anim, gfx::animMaintenanceBotFly);
            b.turnCheck = true;
            break;
        case zmLooking:
            prop::startAnim(b.anim, gfx::animMaintenanceBotIdle);
            break;
        case zmTurning:
            prop::startAnim(b.anim, gfx::animMaintenanceBotTurnA);
            break;
        default:
            break;
    }
    b.state = state;
}

// Past either end the way reverses; a one-point polyline keeps it at its
// point, so the index is kept within the points either way.
void nextPolyNode(Actor* a) {
    ZooMaintenanceBotData& b = dataOf(a);
    const Polyline* line = polylineOf(b.polyline);
    if (!line) return;
    if (b.forward) {
        // With 3 points the targets run 0, 1, 2, 1, 0, 1, so an end is not repeated when the way
        // reverses.
        if (++b.node >= line->count) {
            b.forward = false;
            b.node = line->count - 2;
        }
    } else if (--b.node < 0) {
        b.forward = true;
        b.node = 1;
    }
    // With a single point, the way out gives -1 and the way back gives 1; both are brought back to
    // 0.
    b.node = std::clamp<int64_t>(b.node, 0, line->count - 1);
}

}  // namespace actors::zoo_maintenancebot
