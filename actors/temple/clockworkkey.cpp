/*
 * Turns a key when a shot strikes it and passes the turn on to the totem puzzle and a switch
 * group. The hit picks a direction from the shot's speed and calls setState, which starts the
 * animation, turns the components, steps the counters and writes the group's bit into the world's
 * pending switch word. The update then runs the timers down, releases a held group and returns the
 * key to idle once its animation ends. The hold timer belongs to the hit, not to setState, so a
 * direct setState call plans no release.
 */
#include "actors/temple/clockworkkey.h"

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/totummy.h"
#include "systems/world.h"

namespace actors::clockworkkey {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace totummy = systems::totummy;
using drune::types::Vec2f;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxClockworkKey;
constexpr uint16_t kIdleAnim = gfx::animClockworkKeyIdle, kForwardAnim = gfx::animClockworkKeyForward,
                   kBackwardAnim = gfx::animClockworkKeyBackward;
constexpr uint8_t kLayer = 90;
// Lies outside the groups a key can name, which are 0..30.
constexpr uint16_t kNoGroup = 0xFFFF;
constexpr uint16_t sfxTurn = 38;
constexpr uint32_t kAffine = 0x100, kDoubleSize = 0x200, kVFlip = 0x2000;
constexpr uint32_t kTurnedMatrix = 59, kTurnedBackMatrix = 62;  // preset quarter turns

struct ClockworkKey {
    static constexpr const ActorImpl* kind = &ClockworkKeyImpl;

    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    uint8_t state = ksIdle;
    uint8_t orientation = 0;  // 0, 1 upright (1 upside down); 2, 3 lying (3 the other way)
    uint8_t cooldown = 0;
    uint8_t releaseTimer = 0;
    uint16_t group = kNoGroup;
    // One byte for each totem set, with bit c standing for component c. setReversed counts only
    // where the same bit is set here.
    uint8_t setComponents[totummy::kSets] = {};
    uint8_t setReversed[totummy::kSets] = {};
    uint8_t counters = 0;
    uint8_t toggle = 0;
};

const char* getName() { return "ClockworkKey"; }

bool lying(const ClockworkKey& k) { return k.orientation >= 2; }

void create(Actor* actor, uint32_t param) {
    ClockworkKey& k = systems::actors::startData<ClockworkKey>(actor);
    // Bit 31 decides which other bit is read: bit 0 for a lying key, bit 1 for an upright one. The
    // parameter 0x80000015 gives orientation 3 and group 4, from a stored 5.
    k.orientation = (param >> 31) ? static_cast<uint8_t>(2 + (param & 1)) : static_cast<uint8_t>(param >> 1 & 1);
    const uint32_t group = param >> 2 & 31;
    k.group = group ? static_cast<uint16_t>(group - 1) : kNoGroup;
    k.toggle = param >> 7 & 1;
    k.setComponents[0] = param >> 10 & 7;
    k.setComponents[1] = param >> 13 & 7;
    k.setReversed[0] = param >> 16 & 7;
    k.setReversed[1] = param >> 19 & 7;
    // The mask stops at bit 30, because bit 31 already means a lying key.
    k.counters = param >> 24 & 0x7F;
    actor->layer = kLayer;
    actor->flags = systems::actors::afShootable;
    // The box is 32 px long and 6 px thick, centred on the spawn point either way.
    if (lying(k)) {
        actor->body.x -= 16 * 256;
        actor->body.y -= 3 * 256;
        actor->body.w = 32;
        actor->body.h = 6;
    } else {
        actor->body.x -= 3 * 256;
        actor->body.y -= 16 * 256;
        actor->body.w = 6;
        actor->body.h = 32;
    }
    k.words = prop::spriteWords(kGraphic, 2);
    // Only an unrotated sprite can use the flip bit: with kAffine set, the same bits of attr1 hold
    // the matrix number, so the lying keys turn by matrix instead.
    if (k.orientation == 1) k.words.attr1 |= kVFlip;
    if (k.orientation == 2) {
        k.words.attr0 |= kAffine;
        k.words.attr1 |= kTurnedMatrix << 8;
    } else if (k.orientation == 3) {
        k.words.attr0 |= kAffine | kDoubleSize;
        k.words.attr1 |= kTurnedBackMatrix << 8;
    }
    prop::takeGraphics(k.words, kGraphic, 4);
    prop::startAnim(k.anim, kIdleAnim);
    prop::copyFrame(k.words, kGraphic, prop::graphicFrame(k.anim));
}

void destroy(Actor* actor) { prop::giveGraphics(dataOf<ClockworkKey>(actor).words, kGraphic); }

// Components of each set in the order 0, 1, 2, the first of n waiting
// (n - 1) x 4 frames and each next one 4 frames less.
void turnComponents(const ClockworkKey& k, bool forward) {
    for (int set = 0; set < totummy::kSets; ++set) {
        const uint8_t mask = k.setComponents[set];
        // With components 0 and 2 chosen, component 0 waits 4 frames and component 2 none. An
        // empty mask gives -4, which no component uses.
        int64_t delay = (__builtin_popcount(mask) - 1) * 4;
        for (int c = 0; c < totummy::kComponents; ++c) {
            if (!(mask >> c & 1)) continue;
            // A reversed component goes against the key: right on a backward turn, left on a
            // forward one.
            const bool right = forward != ((k.setReversed[set] >> c & 1) != 0);
            if (right)
                totummy::totummyTurnRight(set, c, delay);
            else
                totummy::totummyTurnLeft(set, c, delay);
            delay -= 4;
        }
    }
    for (int c = 0; c < totummy::kCounters; ++c)
        if (k.counters >> c & 1) totummy::totummyAuxControl(c, forward ? 1 : -1);
}

void switchGroup(const ClockworkKey& k, bool backward) {
    if (k.group == kNoGroup) return;
    const uint32_t bit = 1u << (k.group & 31);
    if (k.toggle)
        world::state.switchNext ^= bit;
    else
        world::state.switchNext |= bit;
    // The backward turn also sets the group 16 above, where the word has it.
    if (backward && k.group + 16 < 32) world::state.switchNext |= 1u << (k.group + 16);
}

// Half of a pixel size in 24.8 is size * 128: a width of 6 gives 768, which is 3 px.
Vec2f centreOf(const drune::types::Body& b) { return {b.x + b.w * 128, b.y + b.h * 128}; }

uint32_t hit(Actor* actor, const HitInfo* info) {
    ClockworkKey& k = dataOf<ClockworkKey>(actor);
    // Hits without a source, slashes among them, do nothing.
    if (k.cooldown > 0 || !info->source) return 0;
    k.cooldown = kCooldown;
    // Comes before the speed test, so a shot too slow to turn the key also starts or renews the
    // hold. The key must not despawn meanwhile, as its own update has to release the group.
    if (k.group != kNoGroup) {
        actor->flags |= systems::actors::afNeverDespawn;
        k.releaseTimer = kHoldTime;
    }
    const Vec2f v = prop::ownVelocity(info->source);
    const Vec2f at = centreOf(info->source->body);
    for (int i = 0; i < 5; ++i) {
        // A fifth of a random spread less the shot's speed, so sparks mostly fly back: at v.x =
        // 1024 they get -459 to 51. The vertical part has 1024 more upwards.
        const int32_t vx = ((korri::utils::randomBelow(2561) - 1280 - v.x) * 51) >> 8;
        const int32_t vy = (((korri::utils::randomBelow(1793) - 1024 - v.y) * 51) >> 8) - 1024;
        systems::debris::createSparkDebris(at, {vx, vy});
    }
    // The swing of an upright key follows x, whether or not it is upside down; that of a lying key
    // follows y, with the sign changed for orientation 3. A speed of exactly 512 does not turn it.
    const int32_t along = lying(k) ? (k.orientation == 3 ? -v.y : v.y) : v.x;
    if (along > kTurnSpeed)
        setState(actor, ksForward);
    else if (along < -kTurnSpeed)
        setState(actor, ksBackward);
    return 0;
}

void update(Actor* actor) {
    ClockworkKey& k = dataOf<ClockworkKey>(actor);
    // The position goes through a copy, since the call may change it relative to the player, and
    // is then written back to the body.
    Vec2f pos = {actor->body.x, actor->body.y};
    world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
    if (k.cooldown > 0) --k.cooldown;
    // The test for > 0 keeps the byte from wrapping below zero. In toggle mode the timer ends only
    // the stay against despawning; the group keeps its new state.
    if (k.releaseTimer > 0 && --k.releaseTimer == 0 && k.group != kNoGroup) {
        actor->flags &= ~systems::actors::afNeverDespawn;
        if (!k.toggle) world::state.switchNext &= ~(1u << (k.group & 31));
    }
    if (k.state != ksIdle && prop::animFinished(k.anim)) setState(actor, ksIdle);
    drune::anims::update(k.anim);
}

void draw(Actor* actor) {
    const ClockworkKey& k = dataOf<ClockworkKey>(actor);
    // Done before the off-screen test, so the tiles keep up with the animation while the key is
    // out of view.
    prop::copyFrameWhenStarted(k.words, kGraphic, k.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + actor->body.w / 2 - cam.x;
    const int32_t cy = (actor->body.y >> 8) + actor->body.h / 2 - cam.y;
    if (cx < -16 || cx > 335 || cy < -16 || cy > 195) return;
    // Half the sprite's size, 16, or 32 for the double-size box of orientation 3; the two turned
    // keys need one pixel more, along x for 2 and along y for 3.
    const int32_t dx = k.orientation == 2 ? 17 : k.orientation == 3 ? 32 : 16;
    const int32_t dy = k.orientation == 3 ? 33 : 16;
    prop::putSprite(k.words, cx - dx, cy - dy);
}

void suspend(Actor* actor) { prop::giveGraphics(dataOf<ClockworkKey>(actor).words, kGraphic); }

void resume(Actor* actor) {
    ClockworkKey& k = dataOf<ClockworkKey>(actor);
    prop::takeGraphics(k.words, kGraphic, 4);
    // The current frame has to be copied by hand, since draw waits for an entry to start.
    prop::copyFrame(k.words, kGraphic, prop::graphicFrame(k.anim));
}

}  // namespace

// Does not look at the cooldown; hit does that beforehand. Going idle changes the animation alone
// and leaves switches and totems as they are.
void setState(Actor* actor, uint8_t state) {
    ClockworkKey& k = dataOf<ClockworkKey>(actor);
    if (state == ksIdle) {
        prop::startAnim(k.anim, kIdleAnim);
    } else if (state == ksForward || state == ksBackward) {
        const bool forward = state == ksForward;
        prop::startAnim(k.anim, forward ? kForwardAnim : kBackwardAnim);
        drune::audio::playSoundRaw(sfxTurn);
        turnComponents(k, forward);
        switchGroup(k, !forward);
    }
    k.state = state;
}

constexpr ActorImpl ClockworkKeyImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .canSpawn = prop::canSpawnByGuard,
};

Key keyOf(Actor* key) {
    const ClockworkKey& k = dataOf<ClockworkKey>(key);
    return {k.state, k.orientation, k.cooldown, k.releaseTimer, k.group, prop::animId(k.anim)};
}

}  // namespace actors::clockworkkey
