/*
 * Runs the companion as an actor whose mode byte picks his movement each frame, and the parachute
 * actor that falls at a fixed speed and turns into him on landing. update first moves him (riding,
 * following, or plain falling), then chooseAnim picks an animation from the speed and floor
 * contact that resulted, and draw places the sprite around the body's centre. The reference to the
 * live one and the sprite offset sit in rudodirState, which outlasts the actor: create sets the
 * reference, destroy clears it and canSpawn tests it. Scripts change modes through
 * rudodir::setMode, which also resets priority and talkers.
 */
#include "actors/npcs/rudodir.h"

#include <algorithm>
#include <cstdlib>

#include "abi/velmo_abi.h"
#include "actors/obsidian/obsidian.h"
#include "actors/playerrudodir.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::npcs {

RudodirState rudodirState;

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace camera = drune::systems::camera;

enum RudodirAnim : uint16_t {
    aIdle = gfx::animSecondIdle,
    aRun = gfx::animSecondWalk,
    aRise = gfx::animSecondJump,
    aFall = gfx::animSecondFall,
    aLand = gfx::animSecondLand,
    // chooseAnim leaves this one alone until it finishes, in the air as on the floor.
    aSpecial = gfx::animSecondTurn,
    // Playing this on the floor leads to leave(), which destroys him when it ends.
    aLeave = gfx::animSecondDoor,
    aCanopy = gfx::animSecondParachuteOpening,
};

enum Mode : uint8_t {
    mBehind = 1, mFollow = 2, mWalkTo = 3, mTalkNoScript = 4, mWaitForPlayer = 5, mRide = 6,
    mPen = 7, mUpperCity = 8, mCrashSite = 9,
};

// Speeds are 24.8, so 256 is one pixel a frame and kMaxFall is 8 pixels. From rest, 76 a frame
// reaches that cap on the 27th frame, 51 on the 41st.
constexpr int32_t rudodirFollowGravity = 51, kGravity = 76, kMaxFall = 2048;
constexpr int32_t kStandSpeed = 64;
constexpr drune::audio::Sfx kRiseSound = 130, kLandSound = 83, kThudSound = 133;
constexpr RideRule kRide = {.ease = 51, .topSpeed = 51, .gravity = 51};

// The sprite's rise (pixels) on each entry of his leaving animation: a hop
// from entry 9. The drawn animation has 16 entries, so it ends on entry 15,
// part way down the hop, where he is gone through; the later offsets of the
// table are never reached.
constexpr int8_t yofs[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, -5, -8, -10, -13, -16, -13, -8, -11, -5, 0, 0, 0, 0, 0, 0, 0};
constexpr int kHopEntry = 8, kThudEntry = 15;

constexpr NpcKind kRudodir = {
    .impl = &RudodirImpl, .name = "Rudodir", .graphic = gfx::gfxSecondForm, .anim = aIdle,
    .bodyW = 14, .bodyH = 27, .bodyX = -7, .bodyY = -13, .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
    .marginLeft = 20, .marginRight = 20, .layer = 98,
    .script = [](const Npc& n) -> Starter {
        // Modes 4 and 5 claim a talk zone as well, but fall to the default and have no starter.
        switch (static_cast<const RudodirFields&>(n).mode) {
        case mPen: return starters::runLunarPen_TalkToRudodir;
        case mUpperCity: return starters::runUpperEchelon_TalkToRudodir;
        case mCrashSite: return starters::runCroxco_TalkToRudodir;
        default: return nullptr;
        }
    }};

// The body box is the same as kRudodir's, which lets parachuteUpdate hand its place over without a
// jump.
constexpr NpcKind kParachute = {.impl = &RudodirParachuteImpl, .name = "RudodirParachute",
                                .graphic = gfx::gfxParachuteOpening, .anim = aCanopy, .bodyW = 14, .bodyH = 27,
                                .bodyX = -7, .bodyY = -13, .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0};

using P = NpcProcs<RudodirFields, kRudodir>;

// vy is a constant speed, half a pixel a frame to begin with: parachuteUpdate adds no gravity to
// it.
struct Parachute : Npc {
    static constexpr const ActorImpl* kind = &RudodirParachuteImpl;
    int32_t vx = 0, vy = 128;
};
using Para = NpcProcs<Parachute, kParachute>;

// The sprite's flip bit is the master record of his facing; the follower's own flags are loaded
// from it before each follow step.
bool facesLeft(const Npc& n) { return (n.obj.attr1 & prop::kHFlip) != 0; }
void face(Npc& n, bool left) { n.obj.attr1 = left ? n.obj.attr1 | prop::kHFlip : n.obj.attr1 & ~prop::kHFlip; }

// Whole pixels. The body's position is 24.8 and its size is in pixels, so w * 128 is half the
// width in 24.8: 14 * 128 = 1792, which is 7 pixels.
drune::types::Vec2i centreOf(const Actor* a) {
    return {static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8),
            static_cast<int32_t>((a->body.y + a->body.h * 128) >> 8)};
}

// Does nothing if the animation is already playing, so it can be called every frame without
// throwing it back to its first entry.
void play(RudodirFields& r, uint16_t anim) {
    if (prop::animId(r.anim) != anim) prop::startAnim(r.anim, anim);
}

// Turns the follower's speed into movement and refreshes its floor flags. Modes that do not ride
// rely on it once a frame.
void gravityStep(Actor* a, RudodirFields& r) {
    follow::Follower& f = r.walk;
    // The override wins over the mode, even with a gravity of 0.
    const int32_t g = r.gravityOverride ? r.gravity : r.mode == mFollow ? rudodirFollowGravity : kGravity;
    f.vy = std::min(f.vy + g, kMaxFall);
    world::moveX(a->body, f.vx, world::cfSolid);
    if (world::moveY(a->body, f.vy, world::cfSolid | world::cfOneWay) & 3) f.vy = 0;
    // Last frame's contact has to be saved before the probe one pixel down overwrites it.
    f.wasOnFloor = f.onFloor;
    f.onFloor = (world::collideY(a->body, 256) & 3) != 0;
}

// Mode 5 gives way to standing once the player is near, on the ground, with
// no obsidian block anywhere.
bool playerCameNear(const Actor* a) {
    const auto& player = systems::player::state;
    if (actors::obsidian::state.obsidianCount != 0 || !player.onFloor) return false;
    const drune::types::Vec2i c = centreOf(a);
    const int32_t dx = player.center.x - c.x, dy = player.center.y - c.y;
    // The box is lopsided: 60 pixels to the left, 160 to the right, 100 above and 20 below, ends
    // included. A player 100 pixels to the right is near, one 100 pixels to the left is not.
    return dx >= -60 && dx <= 160 && dy >= -100 && dy <= 20;
}

// The leaving animation: its hop, the thud as he goes through, and then he
// is gone. True when he removed himself.
bool leave(Actor* a, RudodirFields& r) {
    // Negative offsets lift the sprite while the body stays put: entry 13 gives -16, the top of
    // the hop. The clamp keeps a larger frame number inside the table.
    rudodirState.drawOffset.y = yofs[std::min<int64_t>(r.anim.frame, 24)];
    if (drune::anims::startedEntry(r.anim, kHopEntry)) drune::audio::playSound(kRiseSound, 1024, 256, 128);
    if (drune::anims::startedEntry(r.anim, kThudEntry)) {
        // The bounce starts from its first frame, and a shake already under way has its timer and
        // repeats zeroed.
        camera::bounceAmount = {0, 1};
        camera::bounceFrame = 0;
        camera::state.shakeTimer = 0;
        camera::state.shakeRepeats = 0;
        drune::audio::playSound(kThudSound, 1024, 256, 128);
    }
    if (!prop::animFinished(r.anim)) return false;
    // The hop is over with him; the next Rudodir stands on his feet.
    rudodirState.drawOffset.y = 0;
    // Neither a nor r may be used after this; the true result passes through chooseAnim so that
    // update returns at once.
    systems::actors::destroyActor(a);
    return true;
}

// `now` is the animation as the frame began. Touching down in aFall plays the landing once, with
// sound and dust, and it then holds until finished. A hop so short that aRise is still playing
// goes straight to running or idling.
void floorChoice(Actor* a, RudodirFields& r, uint16_t now) {
    if (now == aFall) {
        prop::startAnim(r.anim, aLand);
        drune::audio::playSound(kLandSound, 1024, 256, 128);
        systems::dustfx::create(centreOf(a), 1);
        return;
    }
    if (now == aLand && !prop::animFinished(r.anim)) return;
    // At 65 he runs, at 64 he idles. Running replaces the leaving animation, while standing lets
    // it go on.
    if (std::abs(r.walk.vx) > kStandSpeed)
        play(r, aRun);
    else if (now != aLeave)
        play(r, aIdle);
}

// True when he removed himself.
bool chooseAnim(Actor* a, RudodirFields& r) {
    const follow::Follower& f = r.walk;
    const uint16_t now = prop::animId(r.anim);
    if (now == aSpecial && !prop::animFinished(r.anim)) return false;
    if (!f.onFloor) {
        // A vertical speed of 0 still counts as rising. Once he is going down, aFall waits for the
        // current animation to finish.
        if (f.vy < 1) {
            if (now != aRise) {
                prop::startAnim(r.anim, aRise);
                drune::audio::playSound(kRiseSound, 1024, 256, 128);
            }
        } else if (prop::animFinished(r.anim)) {
            play(r, aFall);
        }
        return false;
    }
    floorChoice(a, r, now);
    // The animation is read again because floorChoice may just have changed it; leave() runs only
    // if aLeave survived that.
    return prop::animId(r.anim) == aLeave && leave(a, r);
}

// The mode is param from bit 2 up, with the facing in bit 0: 29 is 7 * 4 + 1, the pen, facing
// left. setMode comes after createNpc because it edits the sprite words.
void create(Actor* a, uint32_t param) {
    RudodirFields& r = systems::actors::startData<RudodirFields>(a);
    createNpc(a, r, kRudodir, param);
    r.walk.facesLeft = r.walk.wantsLeft = facesLeft(r);
    rudodir::setMode(a, static_cast<uint8_t>(param >> 2));
    rudodirState.cur = systems::actors::ActorRef(a);
}

void update(Actor* a) {
    // Has to come first: once he is despawned his fields must not be touched.
    if (despawnedOutOfReach(a)) return;
    RudodirFields& r = P::of(a);
    follow::Follower& f = r.walk;
    switch (r.mode) {
    // gravityStep is skipped while he rides, so its floor flags are kept here by hand. onFloor
    // takes `seated`, which decides whether chooseAnim uses ground or air animations.
    case mRide: {
        f.wasOnFloor = f.onFloor;
        bool seated = false;
        if (rideStep(a, r.ride, kRide, f.vx, f.vy, seated, kRudodir.name)) {
            f.onFloor = seated;
        } else {
            rudodir::setMode(a, 0);  // what he rode is gone: he stands
            gravityStep(a, r);
        }
        break;
    }
    case mFollow:
    case mWalkTo: {
        const auto goal = r.mode == mFollow ? follow::Goal::player : follow::Goal::point;
        const drune::types::Vec2i target = r.mode == mFollow ? systems::player::state.center : r.walkTarget;
        // The facing is loaded from the flip bit, the brain decides, and the decision is written
        // back to the bit. gravityStep then applies the speeds, so it must follow the step.
        f.wantsLeft = f.facesLeft = facesLeft(r);
        follow::step(a, f, rudodirFollow, goal, target, false);
        f.facesLeft = f.wantsLeft;
        face(r, f.wantsLeft);
        gravityStep(a, r);
        break;
    }
    case mTalkNoScript:
    case mWaitForPlayer:
    case mPen:
    case mUpperCity:
    case mCrashSite:
        // Done before the distance test and the talk zone, since both are measured from where he
        // stands relative to the player.
        prop::intoPlayersUniverse(a);
        if (r.mode == mWaitForPlayer && playerCameNear(a))
            rudodir::setMode(a, 0);
        else
            claimZone(a, zoneOf(a, kRudodir.marginLeft, kRudodir.marginRight), Talkers::eachPlayer);
        gravityStep(a, r);
        break;
    default:
        gravityStep(a, r);
        break;
    }
    // A true result means the actor is gone, so nothing below may run.
    if (chooseAnim(a, r)) return;
    drune::anims::update(r.anim);
    if (r.mode == mBehind) prop::intoPlayersUniverse(a);
}

void draw(Actor* a) {
    RudodirFields& r = P::of(a);
    if (follow::blinkedOut(r.walk)) return;
    const auto& cam = camera::cameraOffset;
    const drune::types::Vec2i c = centreOf(a);
    const int32_t cx = c.x - cam.x, cy = c.y - cam.y;
    // Tests the 32-pixel sprite against a 320 by 180 screen: cx 335 puts its left edge at 319 and
    // cy 197 its top at 179, the last visible column and row. The hop offset is not counted.
    if (cx < -16 || cx > 335 || cy < -14 || cy > 197) return;
    copyCurrentFrame(r, kRudodir.graphic);
    const drune::types::Vec2i& off = rudodirState.drawOffset;
    const int32_t x = cx - 16 + off.x, y = cy - 18 + off.y;
    // Each coordinate fills the upper half of its word. The cast to 16 bits keeps a negative one
    // in range, and the lower half is preserved.
    r.obj.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (r.obj.attr0 & 0xFFFF);
    r.obj.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (r.obj.attr1 & 0xFFFF);
    // A copy, so the blending bits last for this draw and r.obj stays as it was.
    prop::SpriteWords words = r.obj;
    // Bits 10 and 11 of attr0 are the object mode; 1 is semi-transparent, which makes the sprite
    // use the blend weights below.
    if (r.cloak < 16) words.attr0 = (words.attr0 & ~0xC00u) | 0x400;
    if (r.hasTiles && prop::putSprite(words, x, y) && r.cloak < 16) {
        // The cloak shimmers: its weight wanders two sixteenths either way each frame.
        const int32_t weight = std::clamp(r.cloak + korri::utils::randomBelow(5) - 2, 0, 16);
        korri::reg16(hw::reg::BLDCNT) = 0x2F40;
        // The low byte is the sprite's share and the high byte the background's, sixteen together:
        // cloak 12 with a random 0 gives weight 10, so 0x060A.
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>((16 - weight) << 8 | weight);
    }
    // Placed from the body's centre, so the hop does not move the arrow.
    if (heldBy(a, Talkers::eachPlayer)) prop::drawTalkArrow(cx - 4, cy - 30, 0);
}

// Clearing the reference is what lets canSpawn accept the next one.
void destroy(Actor* a) {
    P::destroy(a);
    rudodirState.cur = {};
}

bool canSpawn(const systems::levels::SpawnInfo* info) { return !rudodirState.cur && prop::canSpawnByGuard(info); }

// ---- the parachute

void parachuteCreate(Actor* a, uint32_t param) {
    Parachute& p = systems::actors::startData<Parachute>(a);
    createNpc(a, p, kParachute, param);
}

// Landed: a standing Rudodir where the parachute's body is, facing as it
// did, and the canopy thrown off above him. With the pool full neither is made.
void parachuteUpdate(Actor* a) {
    Parachute& p = Para::of(a);
    drune::anims::update(p.anim);
    world::moveX(a->body, p.vx, world::cfSolid);
    if (!(world::moveY(a->body, p.vy, world::cfSolid | world::cfOneWay) & 3)) return;
    // Body and facing are copied out because destroyActor ends the actor they belong to.
    const drune::types::Body body = a->body;
    const uint32_t left = facesLeft(p) ? 1 : 0;
    systems::actors::destroyActor(a);
    // Adding 7 and 13 undoes kRudodir's bodyX and bodyY, so he gets the same box. The param is 0
    // or 1, and shifted down by 2 that is mode 0, standing.
    systems::actors::createImpl(&RudodirImpl, {body.x + 7 * 256, body.y + 13 * 256}, left);
    systems::actors::createImpl(&playerrudodir::DiscardedParachuteImpl, {body.x + 2 * 256, body.y - 48 * 256}, 0);
}

void parachuteDraw(Actor* a) {
    Parachute& p = Para::of(a);
    const auto& cam = camera::cameraOffset;
    const drune::types::Vec2i c = centreOf(a);
    const int32_t cx = c.x - cam.x, cy = c.y - cam.y;
    // As in Rudodir's draw, for a sprite set 32 left of the centre and 48 above it: 351 - 32 = 319
    // and 227 - 48 = 179.
    if (cx < -32 || cx > 351 || cy < -16 || cy > 227) return;
    copyCurrentFrame(p, kParachute.graphic);
    const int32_t x = cx - 32, y = cy - 48;
    p.obj.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (p.obj.attr0 & 0xFFFF);
    p.obj.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (p.obj.attr1 & 0xFFFF);
    if (p.hasTiles) prop::putSprite(p.obj, x, y);
}

void moduleInit() { rudodirState = {}; }

}  // namespace

constexpr ActorImpl RudodirImpl = {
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

constexpr ActorImpl RudodirParachuteImpl = {
    .getName = Para::getName,
    .create = parachuteCreate,
    .destroy = Para::destroy,
    .update = parachuteUpdate,
    .draw = parachuteDraw,
    .suspend = Para::suspend,
    .resume = Para::resume,
};

Actor* curRudodir() { return rudodirState.cur.get(); }
RudodirFields& rudodirOf(Actor* rudodir) { return P::of(rudodir); }

namespace rudodir {

// Speed and floor flags in `walk` carry over into the new mode.
void setMode(Actor* rudodir, uint8_t mode) {
    RudodirFields& r = P::of(rudodir);
    r.mode = mode;
    r.obj.attr2 = (r.obj.attr2 & ~prop::kPriorityMask) | prop::priorityBits(mode == mBehind ? 3 : 2);
    // A mode that talks claims its zone again on the next update; the others would otherwise keep
    // a stale hold.
    releaseAll(rudodir, Talkers::eachPlayer);
}

void ride(Actor* rudodir, Actor* ridden, drune::types::Vec2f offset) {
    setMode(rudodir, mRide);
    P::of(rudodir).ride = rideOn(ridden, offset);
}

void setParachuteSpeed(Actor* parachute, int32_t vx, int32_t vy) {
    Parachute& p = Para::of(parachute);
    p.vx = vx;
    p.vy = vy;
}

}  // namespace rudodir

WENDLE_MODULE(574, actors_npcs_rudodir, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_rudodir, rudodirState)

}  // namespace actors::npcs
