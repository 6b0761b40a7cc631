/*
 * Moves and draws a scripted character whose mode decides what drives him. Each update lets the
 * follow brain set his speeds in the two moving modes, derives the facing he wants from the speed,
 * moves him under gravity, and only then picks the animation, which depends on the speed and floor
 * contact that the move left. Draw makes the projection flicker by writing the screen's blend
 * registers. Those are shared by the whole picture, so suspend, destroy and astralDisappear switch
 * the blend off again.
 */
#include "actors/npcs/astronomer.h"

#include <cstdlib>

#include "abi/velmo_abi.h"
#include "drune/animdata.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "scriptstarters.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::npcs {

AstronomerState astronomerState;

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;

enum AstronomerAnim : uint16_t {
    aRun = gfx::animNpcAstronomerRun,
    aRunFast = gfx::animNpcAstronomerRunFast,
    aIdle = gfx::animNpcAstronomerIdle,
    aTurn = gfx::animNpcAstronomerTurn,
    aGaze = gfx::animNpcAstronomerGaze,
    aWatch = gfx::animNpcAstronomerWatch,
    aWatchTurn = gfx::animNpcAstronomerWatchTurn,
    aRise = gfx::animNpcAstronomerRise,
    aFall = gfx::animNpcAstronomerFall,
    aLand = gfx::animNpcAstronomerLand,
    aAppear = gfx::animNpcAstronomerAstralAppear,
    aHover = gfx::animNpcAstronomerAstralHover,
    aVanish = gfx::animNpcAstronomerAstralDisappear,
};

enum Mode : uint8_t {
    mGaze = 1, mWatch = 2, mUnseen = 4, mTalk = 5, mAstral = 6, mFollow = 7, mWalkTo = 8,
};

constexpr int32_t kGravity = 30;
constexpr int32_t kStandSpeed = 64, kFastSpeed = 448;  // |vx| up to this stands; above this runs fast
constexpr drune::audio::Sfx kRiseSound = 130, kAstralSound = 102;
// Bit 9 hides a sprite only while bit 8, the affine bit, is clear, so hiding clears the old bits
// before setting it. Bit 10 makes the sprite semi-transparent.
constexpr uint32_t kAttr0Hidden = 0x200, kAttr0Semi = 0x400, kAttr0ModeBits = 0xF00;
constexpr uint16_t kBlendLayers = 47;         // second targets: BG0-BG3 and the backdrop
constexpr uint16_t kAlphaBlend = 0x40;


constexpr NpcKind kAstronomer = {
    .impl = &AstronomerImpl, .name = "Astronomer", .graphic = gfx::gfxNpcAstronomer, .anim = aIdle,
    .bodyW = 26, .bodyH = 29, .bodyX = -13, .bodyY = -13, .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
    .marginLeft = 15, .marginRight = 15, .layer = 100,
    .script = [](const Npc&) -> Starter { return starters::runTalkToAstronomer; },
    .chooseAnim = [](const Npc& n) -> uint16_t { return n.variant == mAstral ? aHover : aIdle; }};

using P = NpcProcs<AstronomerFields, kAstronomer>;

uint16_t& bldcnt() { return korri::reg16(hw::reg::BLDCNT); }

void restart(AstronomerFields& s, uint16_t anim) { prop::startAnim(s.anim, anim); }
// Can be called every frame: an animation already running goes on, where restart would hold it at
// its beginning.
void play(AstronomerFields& s, uint16_t anim) {
    if (prop::animId(s.anim) != anim) restart(s, anim);
}

uint16_t standingAnim(const AstronomerFields& s) {
    if (s.mode == mGaze) return aGaze;
    return s.mode == mWatch ? aWatch : aIdle;
}

// Standing again after a turn or a fall: always from the start.
void standingChoice(AstronomerFields& s) {
    // A run begins with aRun here whatever the speed; at 500, generalChoice swaps it for aRunFast
    // on the next update.
    const int32_t vx = s.walk.vx;
    if (s.mode == mGaze || s.mode == mWatch)
        restart(s, standingAnim(s));
    else
        restart(s, vx < -kStandSpeed || vx > kStandSpeed ? aRun : aIdle);
}

// By his speed; the two runs hand over without losing their step.
void generalChoice(AstronomerFields& s) {
    const int32_t speed = std::abs(s.walk.vx);
    if (speed <= kStandSpeed) return play(s, standingAnim(s));
    if (s.mode == mWatch) return play(s, aWatch);
    const uint16_t run = speed > kFastSpeed ? uint16_t{aRunFast} : uint16_t{aRun};
    const uint16_t now = prop::animId(s.anim);
    if (now == run) return;
    if (now == aRun || now == aRunFast)
        drune::anims::change(s.anim, zudoAnimData[run]);
    else
        restart(s, run);
}

// The order of the tests sets what wins: a change of facing, then the projection, then the air,
// then landing and turning, and last the choice by speed. A turn begun in the air is cut short,
// because the next update that finds him still off the floor picks rising or falling.
void chooseAnim(AstronomerFields& s) {
    follow::Follower& f = s.walk;
    const uint16_t now = prop::animId(s.anim);
    const bool finished = prop::animFinished(s.anim);
    if (f.wantsLeft != f.facesLeft) {
        f.facesLeft = f.wantsLeft;
        s.obj.attr1 = f.wantsLeft ? s.obj.attr1 & ~prop::kHFlip : s.obj.attr1 | prop::kHFlip;
        if (s.mode != mAstral) restart(s, s.mode == mWatch ? aWatchTurn : aTurn);
    } else if (now == aAppear || now == aHover || now == aVanish) {
        // The branch goes by the animation, not the mode, so setMode alone leaves him hovering
        // until he turns about.
        if (now == aAppear && finished) restart(s, aHover);
        if (now == aVanish && finished) s.obj.attr0 = (s.obj.attr0 & ~0x300u) | kAttr0Hidden;
    } else if (!f.onFloor) {
        if (f.vy > 0) {
            play(s, aFall);
        } else if (now != aRise) {
            restart(s, aRise);
            drune::audio::playSound(kRiseSound, 1024, 256, 128);
        }
    } else if (now == aFall) {
        // The speed is what moveUnderGravity left. It is 0 if the move itself met the floor, so
        // the landing picture plays only when the floor was sensed ahead of him while he falls
        // faster than half a pixel per frame.
        if (f.vy > 128)
            play(s, aLand);
        else
            standingChoice(s);
    } else if (now == aTurn || now == aWatchTurn) {
        if (finished) standingChoice(s);
    } else if (now == aLand) {
        if (finished) generalChoice(s);
    } else {
        generalChoice(s);
    }
}

void moveUnderGravity(Actor* a, follow::Follower& f) {
    f.vy += kGravity;
    if (world::moveX(a->body, f.vx, world::cfSolid) & world::cfSolid) f.vx = 0;
    // Only a downward speed is cleared; after a bump overhead, gravity wears the upward speed off.
    if ((world::moveY(a->body, f.vy, world::cfSolid | world::cfOneWay) & 3) && f.vy > 0) f.vy = 0;
    f.wasOnFloor = f.onFloor;
    // Looks one pixel further than vy, so he counts as on the floor while just above it. A rising
    // speed rules it out, which keeps a jump up through a one-way floor from looking like a
    // landing.
    f.onFloor = f.vy >= 0 && (world::collideY(a->body, f.vy + 256) & 3) != 0;
}

void create(Actor* a, uint32_t param) {
    AstronomerFields& s = systems::actors::startData<AstronomerFields>(a);
    createNpc(a, s, kAstronomer, param);
    s.mode = static_cast<uint8_t>(param >> 2);
    // A parameter of 25 gives mode 6, facing right. Both facings start equal, or the first update
    // would play a turn.
    s.walk.facesLeft = s.walk.wantsLeft = !(param & 1);
    if (s.mode == mAstral) s.astralBlend = true;
    // Given only at creation: a later setMode to mFollow does not add the flag.
    if (s.mode == mFollow) a->flags |= systems::actors::afNeverDespawn;
    if (s.mode == mUnseen) astronomer::makeInvisible(a);
}

void update(Actor* a) {
    AstronomerFields& s = P::of(a);
    follow::Follower& f = s.walk;
    bool turned = false;
    if (s.mode == mTalk) {
        claimZone(a, zoneOf(a, kAstronomer.marginLeft, kAstronomer.marginRight), Talkers::eachPlayer);
    } else if (s.mode == mFollow || s.mode == mWalkTo) {
        const auto goal = s.mode == mFollow ? follow::Goal::player : follow::Goal::point;
        const drune::types::Vec2i target = s.mode == mFollow ? systems::player::state.center : s.walkTarget;
        turned = follow::step(a, f, astronomerFollow, goal, target, astronomerState.stickClose).turned;
    }
    // His facing follows his speed, except in the frame he turned about at a
    // wall (his speed still points into it; the turn would be lost).
    if (!turned && f.vx > 0) f.wantsLeft = false;
    if (!turned && f.vx < 0) f.wantsLeft = true;
    moveUnderGravity(a, f);
    chooseAnim(s);
    drune::anims::update(s.anim);
}

void draw(Actor* a) {
    AstronomerFields& s = P::of(a);
    if (follow::blinkedOut(s.walk)) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((a->body.x + 26 * 128) >> 8) - camera.x;
    const int32_t cy = static_cast<int32_t>((a->body.y + 29 * 128) >> 8) - camera.y;
    const int32_t x = cx - 13, y = cy - 15;
    if (x < -32 || x > 319 || y < -32 || y > 179) return;
    copyCurrentFrame(s, kAstronomer.graphic);
    // A copy, so the translucent bit counts for this draw alone and s.obj keeps its own bits.
    prop::SpriteWords words = s.obj;
    if (s.astralBlend) words.attr0 = (words.attr0 & ~0xC00u) | kAttr0Semi;
    // astralBlend is tested after putSprite because the sprite must be put for the opaque
    // astronomer too.
    if (s.hasTiles && prop::putSprite(words, x, y) && s.astralBlend) {
        uint16_t control = kAlphaBlend;
        korri::video::setA(control, 0);
        korri::video::setB(control, kBlendLayers);
        bldcnt() = control;
        // The projection flickers: a weight of 7 to 14 sixteenths, new each frame.
        const uint16_t weight = static_cast<uint16_t>(7 + ((korri::utils::prngStep() & 0x7FFF) >> 12));
        // The two weights add up to 16, so the brightness stays level. A random 20480 gives 5,
        // hence a weight of 12 for him and 4 for what lies behind, written as 0x040C.
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(weight | (16 - weight) << 8);
    }
    if (heldBy(a, Talkers::eachPlayer)) prop::drawTalkArrow(cx - 1, cy - 27, 0);
}

void suspend(Actor* a) {
    // Without his draw nothing here would renew or clear the register. Resume needs no step of its
    // own, as draw writes it again.
    if (P::of(a).astralBlend) bldcnt() = 0;
    P::suspend(a);
}

void destroy(Actor* a) {
    // The flag is read before P::destroy, while his fields are sure to exist.
    if (P::of(a).astralBlend) bldcnt() = 0;
    P::destroy(a);
}

void moduleInit() { astronomerState = {}; }

}  // namespace

constexpr ActorImpl AstronomerImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = P::resume,
    .interact = P::interact,
    .canSpawn = prop::canSpawnByGuard,
};

AstronomerFields& astronomerOf(Actor* astronomer) { return P::of(astronomer); }

namespace astronomer {

void setMode(Actor* astronomer, uint8_t mode) { P::of(astronomer).mode = mode; }

void astralAppear(Actor* astronomer) {
    AstronomerFields& s = P::of(astronomer);
    // Takes back the hidden and translucent bits that makeInvisible set.
    s.obj.attr0 &= ~kAttr0ModeBits;
    s.mode = mAstral;
    restart(s, aAppear);
    drune::audio::playSound(kAstralSound, 1450, 256, 128);
}

void astralDisappear(Actor* astronomer) {
    AstronomerFields& s = P::of(astronomer);
    s.mode = mAstral;
    restart(s, aVanish);
    drune::audio::playSound(kAstralSound, 1194, 256, 128);
    if (s.astralBlend) {
        s.astralBlend = false;
        bldcnt() = 0;
    }
}

void makeInvisible(Actor* astronomer) {
    AstronomerFields& s = P::of(astronomer);
    s.obj.attr0 = (s.obj.attr0 & ~kAttr0ModeBits) | kAttr0Hidden | kAttr0Semi;
    korri::video::setA(bldcnt(), 0);
    korri::video::setB(bldcnt(), kBlendLayers);
}

void watchTakeoff(Actor* astronomer) {
    AstronomerFields& s = P::of(astronomer);
    s.mode = mWatch;
    // aLand serves as the start; when it ends, chooseAnim reaches generalChoice, which shows
    // aWatch because of mode 2.
    restart(s, aLand);
}

void AstronomerStickCloseToPlayer() { astronomerState.stickClose = true; }
void AstronomerKeepRunningPastPlayer() { astronomerState.stickClose = false; }

}  // namespace astronomer

WENDLE_MODULE(574, actors_npcs_astronomer, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_astronomer, astronomerState)

}  // namespace actors::npcs
