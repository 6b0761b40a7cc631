/*
 * Walks the zookeeper to the point of the zoo that the shared state names, and lets players talk
 * to him once he stands still. Scripts choose the point with setZooKeeperTarget and can poll
 * atTarget; update compares his centre with that point, speeds up or brakes, then picks the
 * animation from the resulting speed. The target belongs to the module, not to the actor, so it
 * outlasts any one keeper and also decides where create puts him. Body and cap are two sprites
 * that share one animation and must be flipped together.
 */
#include "actors/npcs/zookeeper.h"

#include <algorithm>
#include <cstdlib>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/multiplayer.h"
#include "systems/player/motion.h"

namespace actors::npcs {

namespace zookeeper {

State state;

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
using drune::types::Body;

constexpr int32_t kBodyW = 32, kBodyH = 40;
constexpr int64_t kMargin = 30;      // the talk zone beside his body
// In 24.8 this is one step short of 1936 pixels, so a top edge at 1936 or more counts as the
// ground floor.
constexpr int32_t kGroundFloor = 0x78FFF;  // a player's top edge below this is upstairs
constexpr int32_t kWalking = 127;    // faster than this shows the walk

// Half the width in 24.8 is w * 256 / 2, hence 128: a width of 32 adds 4096, or 16 pixels. The sum
// is 64-bit so that it cannot overflow.
int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * 128; }
bool flippedRight(const Keeper& k) { return k.body.attr1 & prop::kHFlip; }

void flip(Keeper& k, bool right) {
    for (prop::SpriteWords* w : {&k.body, &k.top})
        w->attr1 = right ? (w->attr1 | prop::kHFlip) : (w->attr1 & ~prop::kHFlip);
}

// The flip happens at once and the turn plays on the new side. The direction tests in update and
// facePlayer are therefore satisfied by the next frame and do not restart the turn.
void turnTo(Keeper& k, bool right) {
    flip(k, right);
    prop::startAnim(k.anim, gfx::animZookeeperTurn);
}

// Standing still: he faces the player when the player is wholly on his other side.
void facePlayer(Actor* a, Keeper& k) {
    const Body p = mp::mplayerBody(0);
    const int64_t right = int64_t{a->body.x} + kBodyW * 256;
    if (flippedRight(k) && int64_t{p.x} + p.w * 256 < a->body.x)
        turnTo(k, false);
    else if (!flippedRight(k) && right < p.x)
        turnTo(k, true);
}

void chooseAnim(Keeper& k) {
    const uint16_t now = prop::animId(k.anim);
    // A turn plays to its end before the walk or idle may replace it.
    if (now == gfx::animZookeeperTurn && !prop::animFinished(k.anim)) return;
    const uint16_t want = std::abs(k.vel.x) > kWalking ? gfx::animZookeeperWalk : gfx::animZookeeperIdle;
    // Starting only on a change lets the walk run on instead of returning to its first picture
    // each frame.
    if (now != want || now == gfx::animZookeeperTurn) prop::startAnim(k.anim, want);
}

const char* getName() { return "Zookeeper"; }

void create(Actor* a, uint32_t param) {
    Keeper& k = af::startData<Keeper>(a);
    a->layer = af::kDefaultLayer;
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    if (state.currentZooKeeperPosition == kDoorToAquarium) {
        a->body.x = 976 * 256;
        a->body.y = 104 * 256;
    } else {
        const Body p = mp::mplayerBody(0);
        // On the ground floor he keeps his spawn point, moved by half his size so that the point
        // becomes his centre. Upstairs he appears centred on the player with their feet level: a
        // player 24 high at y = 1000 ends at 1024, so the keeper's top is 984.
        if (p.y > kGroundFloor) {
            a->body.x -= 16 * 256;
            a->body.y -= 20 * 256;
        } else {
            a->body.y = p.y + p.h * 256 - kBodyH * 256;
            a->body.x = static_cast<int32_t>(centreX(p)) - 16 * 256;
        }
    }
    const bool right = param & 1;
    k.body = prop::spriteWords(gfx::gfxZookeeper, 2, right);
    k.top = prop::spriteWords(gfx::gfxZookeeperTop, 2, right);
    prop::takeGraphics(k.body, gfx::gfxZookeeper, 4);
    prop::takeGraphics(k.top, gfx::gfxZookeeperTop, 2);
    prop::startAnim(k.anim, gfx::animZookeeperIdle);
}

void update(Actor* a) {
    Keeper& k = dataOf(a);
    const int64_t dx = int64_t{zootelPositions[state.currentZooKeeperPosition].x} * 256 - centreX(a->body);
    // Beyond kNear he frees the talkers and accelerates towards the point; within it he only
    // brakes. Talking is claimed again further down, once the speed is exactly 0.
    if (std::llabs(dx) > kNear) {
        releaseAll(a, Talkers::eachPlayer);
        if (flippedRight(k) ? dx < 0 : dx > 0) turnTo(k, !flippedRight(k));
        k.vel.x = systems::player::approach(k.vel.x, dx > 0 ? kTopSpeed : -kTopSpeed, kAcceleration);
    } else {
        k.vel.x = systems::player::approach(k.vel.x, 0, kBraking);
    }
    if (k.vel.x == 0) {
        facePlayer(a, k);
        claimZone(a, zoneOf(a, kMargin, kMargin), Talkers::eachPlayer);
    }
    // The speed is added directly, with no collision test, so the path between the points has to
    // be clear.
    a->body.x += k.vel.x;
    a->body.y += k.vel.y;
    chooseAnim(k);
    drune::anims::update(k.anim);
}

void draw(Actor* a) {
    Keeper& k = dataOf(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>(centreX(a->body) >> 8) - camera.x;
    const int32_t sy = (a->body.y >> 8) + kBodyH - camera.y;
    // The limits on sy keep the cap's top edge, at sy - 39, between -32 and 179. The talk arrow
    // below is drawn outside this test.
    if (sx >= -16 && sx < 336 && sy >= 7 && sy < 219) {
        const uint16_t frame = prop::graphicFrame(k.anim);
        prop::copyFrame(k.body, gfx::gfxZookeeper, frame);
        prop::copyFrame(k.top, gfx::gfxZookeeperTop, frame);
        // The body is put only if the cap was, so he does not show without it.
        if (prop::putSprite(k.top, sx - 16, sy - 39)) prop::putSprite(k.body, sx - 16, sy - 31);
    }
    if (heldBy(a, Talkers::eachPlayer))
        prop::drawTalkArrow(static_cast<int32_t>(centreX(a->body) >> 8) - camera.x - 4,
                            (a->body.y >> 8) - camera.y - 12, 0);
}

// Only the body's tiles and one palette user are given back; the cap's
// strip keeps its own.
void suspend(Actor* a) { prop::giveGraphics(dataOf(a).body, gfx::gfxZookeeper); }

void resume(Actor* a) {
    Keeper& k = dataOf(a);
    // Takes back just what suspend gave up; the cap was kept and is not taken a second time.
    prop::takeGraphicsShowing(k.body, gfx::gfxZookeeper, 4, k.anim);
}

void destroy(Actor* a) {
    Keeper& k = dataOf(a);
    prop::giveGraphics(k.body, gfx::gfxZookeeper);
    prop::giveGraphics(k.top, gfx::gfxZookeeperTop);
    releaseAll(a, Talkers::eachPlayer);
}

void interact(Actor*) { startScript(starters::runTalkToZookeeper); }

}  // namespace

Keeper& dataOf(Actor* keeper) { return af::dataOf<Keeper>(keeper); }

void setZooKeeperTarget(uint8_t index) {
    // The index is used unchecked in update and atTarget, so a bad one must be stopped here; the
    // old target then stays in force.
    if (index >= kPositions) {
        korri::logf("Zookeeper: target %u is no point of the zoo; kept %u", index, state.currentZooKeeperPosition);
        return;
    }
    state.currentZooKeeperPosition = index;
}

bool atTarget(const Actor* keeper) {
    const Keeper& k = const_cast<Actor*>(keeper)->as<Keeper>();
    const int64_t dx = int64_t{zootelPositions[state.currentZooKeeperPosition].x} * 256 - centreX(keeper->body);
    // Both tests are needed: he can be near but still braking, or at rest while a newly set target
    // is far off.
    return std::llabs(dx) <= kNear && k.vel.x == 0;
}

bool facingLeft(const Actor* keeper) { return !(const_cast<Actor*>(keeper)->as<Keeper>().body.attr1 & prop::kHFlip); }

void moduleInit() { state = {}; }
WENDLE_MODULE(575, actors_npcs_zookeeper, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_zookeeper, state)

}  // namespace zookeeper

constexpr ActorImpl ZookeeperImpl = {
    .getName = zookeeper::getName,
    .create = zookeeper::create,
    .destroy = zookeeper::destroy,
    .update = zookeeper::update,
    .draw = zookeeper::draw,
    .suspend = zookeeper::suspend,
    .resume = zookeeper::resume,
    .interact = zookeeper::interact,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::npcs
