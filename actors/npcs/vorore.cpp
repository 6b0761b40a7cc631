/*
 * Drives Vorore from animation requests and speeds that scripts set through the vorore functions.
 * Each update moves him, by the ride or by his own speed and gravity, then lets animate react to
 * the current animation and the floor, and only then advances the animation. The hops do not move
 * the body: animate writes a sprite offset that draw adds. One module-wide reference names the
 * live Vorore, and it is set in create, cleared in destroy and tested before a spawn.
 */
#include "actors/npcs/vorore.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "scriptstarters.h"
#include "systems/dustfx.h"
#include "systems/world.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

enum VororeAnim : uint16_t {
    aIdle = gfx::animNpcVororeIdle,
    aTurn = gfx::animNpcVororeTurn,
    aLand = gfx::animNpcVororeLand,
    aHop = gfx::animNpcVororeHop,
    aHop2 = gfx::animNpcVororeHop2,
    aDetonate = gfx::animNpcVororeDetonate,
};

// Speeds are 24.8, so the fall is capped at 8 pixels a frame. With a gravity of 51 a fall from
// rest reaches 2040 after 40 frames, and the 41st is cut to 2048.
constexpr int32_t kMaxFall = 2048;
constexpr int32_t kStandingGravity = 51;
constexpr RideRule kRide = {.ease = 51, .topSpeed = 128, .gravity = 76};
constexpr drune::audio::Sfx kHopSound = 130, kLandSound = 83, kClickSound = 32;
constexpr int kDetonatorClick = 3;  // the picture of the detonator whose start clicks

// Sprite rise (pixels) of each picture of the two hops.
constexpr int8_t animJump1Offsets[22] = {0,   0,   -1,  0,   -1,  -5,  -10, -11, -12, -13, -13,
                                         -14, -14, -13, -11, -10, -9,  -7,  -5,  -3,  -3,  0};
// The last entry is -3, not 0: the sprite drops the remaining 3 pixels on the frame after the
// landing animation starts, when animate resets the offset.
constexpr int8_t animJump2Offsets[22] = {0,   0,   -1,  0,   -1,  -2,  -4,  -5,  -9,  -10, -11,
                                         -12, -12, -11, -10, -9,  -11, -9,  -6,  -4,  -6,  -3};

constexpr NpcKind kVorore = {.impl = &VororeImpl, .name = "Vorore", .graphic = gfx::gfxNpcVorore, .anim = aIdle,
                             .bodyW = 28, .bodyH = 31, .bodyX = -14, .bodyY = -16, .spriteX = 0, .spriteY = 0,
                             .arrowX = 0, .arrowY = 0, .marginLeft = 20, .marginRight = 20, .layer = 97,
                             .script = [](const Npc&) -> Starter {
                                 switch (systems::world::state.currentPlanet) {
                                 case 10: return starters::runLunarPen_TalkToVorore;
                                 case 15: return starters::runUpperEchelon_TalkToVorore;
                                 default: return nullptr;
                                 }
                             }};

using P = NpcProcs<VororeFields, kVorore>;

struct VororeState {
    systems::actors::ActorRef cur;
    bool operator==(const VororeState&) const = default;
};
VororeState vororeState;

void play(VororeFields& v, uint16_t anim) { prop::startAnim(v.anim, anim); }

// The position is 24.8 while the size is in whole pixels, so only the position is shifted: a body
// 28 wide at x = 25600 has its centre at 100 + 14 = 114.
drune::types::Vec2i centreOf(const Actor* a) {
    return {static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2), static_cast<int32_t>((a->body.y >> 8) + a->body.h / 2)};
}

void land(Actor* a, VororeFields& v, uint16_t next, int dust) {
    play(v, next);
    systems::dustfx::create(centreOf(a), dust);
}

// The end of the first hop on the ground: the second hop, or the landing.
void endFirstHop(Actor* a, VororeFields& v) {
    if (v.repeatJump) {
        land(a, v, aHop2, 0);
        drune::audio::playSound(kHopSound, 1365, 128, 128);
    } else {
        land(a, v, aLand, 0);
        drune::audio::playSound(kLandSound, 1024, 256, 128);
    }
}

// Works on the animation as it stood before this frame's advance. The id and the finished flag are
// read once at the top, so an animation started in here is not judged until the next frame. The
// offset is cleared first, which leaves it at 0 for everything but the two hops.
void animate(Actor* a, VororeFields& v, bool onFloor) {
    const uint16_t now = prop::animId(v.anim);
    const bool done = prop::animFinished(v.anim);
    const int64_t p = v.anim.frame;
    v.yOffset = 0;
    if (now == aTurn && done) {
        // The side changes only when the turn has played out. If a script starts another animation
        // before that, this toggle is skipped and the flip bit stays as it was.
        v.obj.attr1 ^= prop::kHFlip;
        play(v, aIdle);
    } else if (now == aHop) {
        // The tables have 22 entries, so a later picture keeps using entry 21.
        v.yOffset = animJump1Offsets[std::min<int64_t>(p, 21)];
        if (done && !onFloor) v.landPending = true;
        // While he is in the air the finished hop stays current and is tested again next frame, so
        // the second hop or the landing waits for the floor. The second hop below ends without
        // that test.
        if (done && onFloor) endFirstHop(a, v);
    } else if (now == aHop2) {
        v.yOffset = animJump2Offsets[std::min<int64_t>(p, 21)];
        if (done) {
            land(a, v, aLand, 1);
            drune::audio::playSound(kLandSound, 1024, 256, 128);
        }
    } else if (now == aLand && done) {
        play(v, aIdle);
    } else if (now == aDetonate && drune::anims::startedEntry(v.anim, kDetonatorClick)) {
        drune::audio::playSound(kClickSound, 1024, 192, 128);
    }
    // A hop that ended in the air has landed by the step above.
    if (onFloor) v.landPending = false;
}

void create(Actor* a, uint32_t param) {
    VororeFields& v = systems::actors::startData<VororeFields>(a);
    createNpc(a, v, kVorore, param);
    // Bits 2 to 9 of the parameter hold the variant. Any value but 0 gives no gravity, so he keeps
    // whatever vertical speed he has until he touches something.
    v.gravity = (param >> 2 & 0xFF) == 0 ? kStandingGravity : 0;  // a variant hangs in the air
    vororeState.cur = systems::actors::ActorRef(a);
}

void update(Actor* a) {
    if (despawnedOutOfReach(a)) return;
    VororeFields& v = P::of(a);
    if (v.talkable)
        claimZone(a, zoneOf(a, kVorore.marginLeft, kVorore.marginRight), Talkers::eachPlayer);
    else
        releaseAll(a, Talkers::eachPlayer);
    bool seated = false;
    // When the ride step reports false the ride ends, and because the next test is separate he
    // already moves by his own speed in this same frame.
    if (v.riding && !rideStep(a, v.ride, kRide, v.vx, v.vy, seated, kVorore.name)) v.riding = false;
    if (!v.riding) {
        systems::world::moveX(a->body, v.vx, 1);
        // Gravity is added after the move, so it counts from the next frame; a touch reported in
        // the low two bits stops him instead.
        if (systems::world::moveY(a->body, v.vy, 3) & 3)
            v.vy = 0;
        else
            v.vy = std::min(v.vy + v.gravity, kMaxFall);
    }
    // Probes one pixel (256) downwards after the move, so animate learns whether he stands on
    // something at his new position, riding or not.
    animate(a, v, (systems::world::collideY(a->body, 256) & 3) != 0);
    drune::anims::update(v.anim);
}

void draw(Actor* a) {
    VororeFields& v = P::of(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::types::Vec2i c = centreOf(a);
    // The hop offset is part of y, so the screen test, the sprite and the talk arrow all follow
    // the hop. The sprite's left edge may lie from -32 to 319 and its top from -32 to 179; outside
    // that the frame copy is skipped too.
    const int32_t cx = c.x - camera.x, y = c.y - camera.y + v.yOffset - 16;
    if (cx < -16 || cx > 335 || y < -32 || y > 179) return;
    copyCurrentFrame(v, kVorore.graphic);
    if (v.hasTiles) prop::putSprite(v.obj, cx - 16, y);
    if (heldBy(a, Talkers::eachPlayer)) prop::drawTalkArrow(cx - 4, y - 12, 0);
}

void destroy(Actor* a) {
    P::destroy(a);
    vororeState.cur = {};
}

// A set reference refuses the spawn before the usual guard is asked, so destroy must clear it or
// he could not appear again.
bool canSpawn(const systems::levels::SpawnInfo* info) { return !vororeState.cur && prop::canSpawnByGuard(info); }

void moduleInit() { vororeState = {}; }

}  // namespace

constexpr ActorImpl VororeImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = P::interact,
    .canSpawn = canSpawn,
};

Actor* curVorore() { return vororeState.cur.get(); }
VororeFields& vororeOf(Actor* vorore) { return P::of(vorore); }

namespace vorore {

// Sets the bit for the opposite side first, because the end of the turn toggles it: the flip is on
// during the turn and off afterwards, which is left.
void faceLeft(Actor* vorore) {
    P::of(vorore).obj.attr1 |= prop::kHFlip;
    play(P::of(vorore), aTurn);
}
void faceRight(Actor* vorore) {
    P::of(vorore).obj.attr1 &= ~prop::kHFlip;
    play(P::of(vorore), aTurn);
}
void turn(Actor* vorore) { play(P::of(vorore), aTurn); }
// Reads the bit alone, so during a turn this still gives the side he is turning from.
bool facingLeft(const Actor* vorore) { return !(npcFieldsOf(vorore).obj.attr1 & prop::kHFlip); }
bool facingRight(const Actor* vorore) { return !facingLeft(vorore); }

void doJump1(Actor* vorore) {
    VororeFields& v = P::of(vorore);
    drune::audio::playSound(kHopSound, 1365, 128, 128);
    v.repeatJump = false;
    play(v, aHop);
}
void doJumps(Actor* vorore) {
    doJump1(vorore);
    // Must follow doJump1, which clears the flag; set earlier, the second hop would be lost.
    P::of(vorore).repeatJump = true;
}
void doJump2(Actor* vorore) {
    VororeFields& v = P::of(vorore);
    drune::audio::playSound(kHopSound, 1365, 128, 128);
    v.repeatJump = false;
    play(v, aHop2);
}
void doDetonate(Actor* vorore) { play(P::of(vorore), aDetonate); }
void doIdle(Actor* vorore) { play(P::of(vorore), aIdle); }

// Takes effect at the next update, where rideStep replaces his own movement for as long as it
// returns true.
void ride(Actor* vorore, Actor* ridden, drune::types::Vec2f offset) {
    VororeFields& v = P::of(vorore);
    v.riding = true;
    v.ride = rideOn(ridden, offset);
}

}  // namespace vorore

WENDLE_MODULE(574, actors_npcs_vorore, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_vorore, vororeState)

}  // namespace actors::npcs
