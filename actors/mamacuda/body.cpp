// The submarine's body: its states, the damage that reaches it only through
// the pilot, how it shoves, squeezes and crushes the player, its defeat and
// its draw with the nose and the pilot.
#include <algorithm>
#include <cstdlib>

#include "actors/bullet.h"
#include "actors/mamacuda/boss_internal.h"
#include "actors/mamacuda/motion.h"
#include "actors/shadebeam.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/bosshealthbar.h"
#include "systems/bubblefx.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/gunfx.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::mamacuda {

namespace boss {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace world = systems::world;
namespace player = systems::player;
using drune::types::Body;
using mamacuda::motion::sign;
using systems::actors::HitInfo;

// Carries the boss through a frame: the action step sets its velocity, damage and defeat may
// change its state, then the hull moves, pushes the player and drags its pilot and nose along.
// setBossState is the gate for state changes, and completion decides by state whether a script's
// queued action, the next pattern code or idling follows. The hull, pilot and nose are separate
// actors; the hull makes, places and destroys the other two, and copes while either is missing.
// Graphics are held only between take and give.
constexpr uint16_t kHullGraphic = gfx::gfxSubmarineHull, kHullNoseGraphic = gfx::gfxSubmarineHullNose;
constexpr int kHullTileShift = 6, kNoseTileShift = 4;
constexpr uint32_t kSize3 = 0xC000, kSize2 = 0x8000, kPriority2 = 0x1000;
constexpr uint8_t kLayer = 101;
constexpr uint32_t kFlags = 0x3004;
constexpr int16_t kQuickHealth = 6;
constexpr int64_t kHurtTime = 15;
constexpr int16_t kDefeatTime = 120;
constexpr int8_t kBubbleTime = 20;
constexpr int64_t kBubbleHold = 30;
constexpr uint16_t kFlashColour = 25567;
constexpr uint32_t kFlashLayers = 8;
constexpr int16_t kSfxHurt[3] = {26, 27, 28};
constexpr int16_t kSfxBoom = 59, kSfxPop = 171;
constexpr uint8_t kPickupKind = 5;
constexpr int32_t kCameraLift = -6912;  // 27 pixels up

// Where the nose sits on the hull, frame by frame (pixels from the draw corner).
constexpr Vec2i Offset_MamacudaNose[20] = {
    {54, 29}, {54, 29}, {54, 30}, {53, 30}, {53, 29}, {53, 30}, {53, 30}, {53, 29}, {53, 29}, {53, 29},
    {52, 30}, {51, 30}, {48, 33}, {43, 37}, {23, 47}, {7, 39},  {1, 33},  {0, 30},  {51, 30}, {51, 30},
};
// The exhaust, frame by frame (24.8 from the draw corner).
constexpr Vec2i Emit_MamacudaShip[20] = {
    {1, 33}, {2, 28}, {4, 26}, {5, 24}, {7, 50}, {5, 50}, {3, 50}, {2, 47}, {1, 44},  {0, 39},
    {0, 41}, {0, 39}, {3, 37}, {8, 33}, {52, 17}, {60, 30}, {60, 37}, {62, 39}, {1, 39}, {1, 39},
};
// Where the pilot stands, by the pilot's frame (pixels from the draw corner).
constexpr Vec2i Offset_MamacudaMama[46] = {
    {19, 0}, {19, 0}, {20, 0}, {20, 0}, {21, 0}, {21, 0}, {21, 0}, {20, 0}, {19, 0}, {19, 0}, {19, 0}, {19, 0},
    {20, 0}, {18, 0}, {19, 0}, {19, 0}, {20, 2}, {19, 4}, {18, 3}, {20, 2}, {19, 1}, {17, 0}, {17, 0}, {16, 0},
    {16, 0}, {15, 0}, {15, 0}, {16, 0}, {16, 0}, {17, 0}, {17, 0}, {17, 0}, {17, 0}, {16, 0}, {19, 1}, {20, 2},
    {20, 2}, {21, 3}, {22, 4}, {20, 1}, {18, 1}, {18, 0}, {19, 0}, {19, 0}, {20, 0}, {20, 0},
};

int32_t rnd15() { return static_cast<int32_t>(korri::utils::prngStep() & 0x7FFF); }

// The offset tables for the nose and exhaust have 20 entries, so the frame is capped at 19 before
// it indexes them.
uint16_t hullFrame(const Mamacuda& m) { return std::min<uint16_t>(prop::graphicFrame(m.anim), 19); }

// The picture starts 9 px left of and 20 px above the collision body. The offset tables count from
// this corner, not from the body.
Vec2f corner(const Actor* a) { return {a->body.x - 9 * kPx, a->body.y - 20 * kPx}; }

// Picks by the hull's facing, so after a flip the pilot keeps the old side's animation until the
// next one is started.
void setPilotAnim(Mamacuda& m, uint16_t right, uint16_t left) {
    if (Actor* p = m.pilot.get()) prop::startAnim(pilotOf(p).anim, facesLeft(m) ? left : right);
}

void hitStop() { camera::hitStop(5); }

// Both edges are included: with a width of 48 the offset runs from 0 to 48 px.
Vec2f randomPointOf(const Actor* a) {
    const int32_t rx = rnd15() * (a->body.w + 1) >> 15, ry = rnd15() * (a->body.h + 1) >> 15;
    return {a->body.x + rx * kPx, a->body.y + ry * kPx};
}

Vec2f exhaustPoint(Actor* a) {
    const Vec2f c = corner(a), e = offsetBubbleEmit(a);
    return {c.x + e.x, c.y + e.y};
}

void take(Mamacuda& m) {
    // The `held` flag pairs each take with one give. Destroying a suspended boss therefore doesn't
    // give its graphics back twice or close the shade beams again.
    if (m.held) return;
    prop::takeGraphics(m.words, kHullGraphic, kHullTileShift);
    prop::takeGraphics(m.noseWords, kHullNoseGraphic, kNoseTileShift);
    shadebeam::openShadeBeams();
    m.held = true;
}

void give(Mamacuda& m) {
    if (!m.held) return;
    prop::giveGraphics(m.words, kHullGraphic);
    prop::giveGraphics(m.noseWords, kHullNoseGraphic);
    shadebeam::closeShadeBeams();
    m.held = false;
}

// The pilot and the nose; either may be missing after a full pool, and is
// then made on a later frame once there is room.
void makeParts(Actor* a, Mamacuda& m, Vec2f at) {
    // Runs at creation and again on any update where a part is gone. A new pilot starts inactive
    // and idle, and a new nose takes over the hull's flip, since it missed earlier setHflip calls.
    if (!m.pilot.get()) {
        Actor* p = systems::actors::createImpl(&MamacudaPilotImpl, at, 0);
        m.pilot = ActorRef(p);
        if (p) {
            MamacudaPilot& pd = pilotOf(p);
            pd.hurtTimer = 0;
            pd.savedTurnFrame = 0;
            pd.active = false;
            pilotIdle(a, m);
        }
    }
    if (!m.nose.get()) {
        Actor* n = systems::actors::createImpl(&MamacudaNoseImpl, at, 0);
        m.nose = ActorRef(n);
        if (n && facesLeft(m)) mamacuda::noseOf(n).words.attr1 |= prop::kHFlip;
    }
    // Logged once per boss; otherwise a pool that stays full would log on every frame.
    if ((!m.pilot.get() || !m.nose.get()) && !m.missingPartLogged) {
        m.missingPartLogged = true;
        korri::logf("Mamacuda: no room for her %s; made once there is room.", m.pilot.get() ? "nose" : "pilot");
    }
}

// ---- the update's steps

// In the treasure room the camera lifts while the player is down at the floor.
void cameraHeight(Mamacuda& m) {
    if (state.mamacudaCombatStyle != 1 || (m.state != bsFighting && m.state != bsHurt)) return;
    player::State& p = player::state;
    if ((p.body.y >> 8) >= getArenaTop(1) + 20) {
        p.camCenterDisplacement.y = kCameraLift;
    } else if (p.camCenterDisplacement.y != 0) {
        // The camera update is forced once, on the frame the lift ends; after that the
        // displacement is 0 and this branch is no longer entered.
        p.camCenterDisplacement.y = 0;
        p.forceCamUpdate = true;
    }
}

void hurtStep(Actor* a, Mamacuda& m) {
    if (m.state != bsHurt) return;
    Actor* p = m.pilot.get();
    // The timer starts at 15, so the boss leaves the hurt state on the fifteenth call. Without a
    // pilot there is no timer and it leaves at once.
    if (!p || --pilotOf(p).hurtTimer < 1) setBossState(a, m.previousState);
}

// A blast's sound at a rate a little off each time.
void boom(int16_t sfx, int32_t base, int32_t volume) {
    // A base of 256 gives a rate from 1024 to 1536.
    drune::audio::playSound(sfx, 4 * (base + (rnd15() * 129 >> 15)), volume);
}

void defeatStep(Actor* a, Mamacuda& m) {
    if (m.state != bsDefeated) return;
    Actor* n = noseOf(m);
    if (n) {
        const Vec2f c = corner(a);
        const Vec2i o = offsetNoseActor(a);
        MamacudaNose& nd = mamacuda::noseOf(n);
        // The home point is refreshed each frame because the hull may still be moving while the
        // nose flies back.
        nd.homeX = c.x + o.x * kPx;
        nd.homeY = c.y + o.y * kPx;
        if (nd.state != nsAttached && nd.state != nsReturn) setState(n, nsReturn);
    }
    --m.actionTimer;
    if (m.actionTimer < 1) {
        // The wreck waits for its nose after the timer runs out. At -120 the nose is attached by
        // force, so one that can't get home doesn't hold up the end of the fight; a missing nose
        // causes no wait.
        if (n && mamacuda::noseOf(n).state != nsAttached) {
            if (m.actionTimer <= -120) {
                setBossState(a, bsScripted);
                setState(n, nsAttached);
            }
        } else {
            setBossState(a, bsScripted);
        }
    }
    if (m.actionTimer == 105 || m.actionTimer == 90) {
        hitStop();
        camera::bgFlash(kFlashColour, 1, 5, kFlashLayers);
    }
    const int64_t t = world::state.globalTimer;
    if (t % 32 == 0) {
        boom(kSfxBoom, 256, 256);
        systems::debris::createMediumExplosion(randomPointOf(a));
    }
    if (t % 16 == 0) {
        systems::debris::createSmallExplosion(exhaustPoint(a));
        boom(kSfxPop, 384, 128);
    }
    // The closing script waits until no other script is running, and the flag keeps it from being
    // started again on later frames.
    if (!m.endScriptStarted && !systems::cutscene::scriptInProgress()) {
        switch (state.mamacudaCombatStyle) {
        case 0: m.endScriptStarted = true, starters::runMamacudaBossFightEnd(); break;
        case 1: m.endScriptStarted = true, starters::runFinishMamacudaTotummyBossFight(); break;
        default: break;
        }
    }
}

void damageIntake(Actor* a, Mamacuda& m) {
    if (m.state == bsScripted || m.state == bsDefeated) return;
    Actor* p = m.pilot.get();
    if (!p) return;
    MamacudaPilot& pd = pilotOf(p);
    // `hit` is a one-time message from the pilot; it is cleared below so that one shot costs
    // health once.
    if (!pd.hit || m.health < 1) return;
    m.health = static_cast<int16_t>(m.health - pd.lastDamage);
    pd.hit = false;
    const AttackPattern& pat = AttackPatterns[std::min<int>(m.pattern, kPatternCount - 1)];
    // Looks at the pattern's code and not at `action`, because during a turn in the chase `action`
    // is 22 while `step` still points at 32. A count of 0 then ends the chase at its next step or
    // at code 33.
    if (m.step >= 0 && m.step < pat.length && pat.codes[m.step] == 32 && pd.storedDamage >= 18) {
        pd.storedDamage = 0;
        m.count = 0;
    }
    rumbler::setRumble(pd.rumble, 128, 12, 1, 0);
    camera::shake(768, 256);
    if (m.health < 1) {
        hitStop();
        rumbler::setRumble(pd.rumble, 204, 12, 104, 0);
        camera::bgFlash(kFlashColour, 1, 5, kFlashLayers);
        camera::shake(1280, 51);
        systems::debris::createMediumExplosion(randomPointOf(a));
        drune::audio::playJingle(drune::audio::bgmMamacudaLaugh, 1);
        m.health = 0;
        // The state comes first and the timer after it, because entering the state may run another
        // action; defeatStep then counts from 120.
        setBossState(a, bsDefeated);
        m.actionTimer = kDefeatTime;
        if (Actor* n = noseOf(m); n && mamacuda::noseOf(n).state != nsAttached) setState(n, nsReturn);
    } else {
        // Must be read before the hurt animation replaces the turn's. setBossState uses it to pick
        // the turn up where it was.
        if (m.action == 22) pd.savedTurnFrame = static_cast<uint8_t>(m.anim.frame);
        setBossState(a, bsHurt);
    }
    // Rounds up, so the bar shows at least 1 while health remains: 114 gives 19, 1 gives 1 and 0
    // gives 0.
    systems::bosshealthbar::setValue((m.health + 5) / 6);
}

// Moves only the axes the action step left alone, otherwise jumps and rams would move twice in a
// frame. Being blocked kills the speed on that axis.
void movement(Actor* a, Mamacuda& m, const Step& s) {
    if (!s.movedX && doMoveX(a, m.vx)) m.vx = 0;
    if (!s.movedY && doMoveY(a, m.vy)) m.vy = 0;
}

// The frames of code 13 in which its thrusts still act, later in style 0 because of its longer
// lift. Contact doesn't flatten the player then.
bool rising(const Mamacuda& m) {
    if (m.action != 13) return false;
    return m.actionTimer < (state.mamacudaCombatStyle == 1 ? 30 : 50);
}

// Pushes the player out sideways first, then down if he still sticks out below the hull, and
// lastly tests whether a falling hull lands on him. It runs after the movement, so it sees this
// frame's position.
void contact(Actor* a, Mamacuda& m) {
    if (!player::isAffectable()) return;
    player::State& ps = player::state;
    Body& p = ps.body;
    const int32_t bl = a->body.x, br = bl + a->body.w * kPx, bb = bottomOf(a);
    if (prop::overlapsExactly(a->body, p)) {
        const int32_t pl = p.x, pr = p.x + p.w * kPx;
        // A deep overlap is undone over several frames, not in one leap. At a ram's full 1280 the
        // push is at most 1792, or 7 px.
        const int32_t limit = std::abs(m.vx) + 512;
        uint32_t met = 0;
        if (pl < bl) {
            if (ps.vel.x > 0) ps.vel.x = 0;
            met = world::moveX(p, -std::min(pr - bl, limit), world::cfSolid);
        } else if (pr > br) {
            if (ps.vel.x < 0) ps.vel.x = 0;
            // A player wholly within the hull's width has no nearer side to be pushed to, so he is
            // knocked away from its centre. Jumps are left out, as they have their own landing
            // test.
            met = world::moveX(p, std::min(br - pl, limit), world::cfSolid);
        } else if (m.action != 12 && m.action != 13) {
            ps.knockbackVel.x = 512 * sign((p.x + p.w * 128) - centreX(a));
        }
        // Squeezed between the ramming hull and something solid. Outside a ram the wall merely
        // stops the push.
        if ((met & world::cfSolid) && m.action == 26) {
            player::die(player::dkFlattened, a);
            return;
        }
        // Tested again because the sideways push may already have freed him. The move down is
        // capped at 12 px and also stops at one-way floors.
        if (prop::overlapsExactly(a->body, p) && p.y + p.h * kPx > bb) {
            if (ps.vel.y < 0) ps.vel.y = 0;
            world::moveY(p, std::min(bb - p.y, 3072), world::cfSolid | world::cfOneWay);
        }
    }
    // The landing of a jump on a player standing on the floor; only in the
    // fight: a scripted jump (her entrance through the roof) lands while the
    // player's input is locked, and he cannot step aside.
    if (m.state != bsFighting && m.state != bsHurt) return;
    if ((m.action != 12 && m.action != 13) || m.vy <= 256 || !ps.onFloor || rising(m)) return;
    const int32_t pt = p.y, pb = p.y + p.h * kPx, pl = p.x, pr = p.x + p.w * kPx;
    // The hull's underside must be level with some part of the player, and the two must share at
    // least 1 px of width; merely touching edges doesn't kill.
    if (bb >= pt && bb <= pb && br - kPx >= pl && bl + kPx <= pr) player::die(player::dkFlattened, a);
}

void advanceAnims(Mamacuda& m) {
    // Hull and pilot both run at double speed in a ram, so they stay in step.
    const int n = (m.flags & kRamming) ? 2 : 1;
    Actor* p = m.pilot.get();
    for (int i = 0; i < n; ++i) {
        anims::update(m.anim);
        if (p) anims::update(pilotOf(p).anim);
    }
}

// Runs after the animations advance, so that the offsets belong to the frame that draw will show.
void placeParts(Actor* a, Mamacuda& m) {
    const Vec2f c = corner(a);
    if (Actor* p = m.pilot.get()) {
        const Vec2i o = Offset_MamacudaMama[std::min<uint16_t>(prop::graphicFrame(pilotOf(p).anim), 45)];
        setPos(p, {c.x + o.x * kPx, c.y + o.y * kPx});
    }
    Actor* n = noseOf(m);
    // After defeat the nose flies to the home point set in defeatStep; placing it here would cut
    // that flight short.
    if (!n || m.state >= bsDefeated) return;
    const uint8_t act = m.action;
    // In these actions the nose rides on the hull. In the others its position is left untouched
    // here.
    if (act == 0 || act == 14 || act == 26 || act == 27 || act == 28) {
        const Vec2i o = offsetNoseActor(a);
        setPos(n, {c.x + o.x * kPx, c.y + o.y * kPx});
    }
}

void exhaust(Actor* a, Mamacuda& m) {
    // The timer counts 20 down to 0 and the bubble comes on the frame after, so one leaves every
    // 21 frames, drifting away from the way the boss faces.
    if (m.bubbleTimer < 1) {
        systems::bubblefx::addBubble(exhaustPoint(a), {facesLeft(m) ? 256 : -256, 0}, kBubbleHold);
        m.bubbleTimer = kBubbleTime;
    } else {
        --m.bubbleTimer;
    }
}

void smoking(Actor* a, Mamacuda& m) {
    // Depends on health and not on the state, so the wreck goes on smoking after defeat has handed
    // over to the scripted state.
    if (m.health >= 1) return;
    const int64_t t = world::state.globalTimer;
    if (t % 8 == 0) {
        const int32_t rx = rnd15() * (a->body.w + 1) >> 15, ry = rnd15() * (a->body.h / 2 + 1) >> 15;
        systems::gunfx::puff({a->body.x + rx * kPx, a->body.y - 10 * kPx + ry * kPx});
    }
    if (t % 128 == 0) {
        systems::debris::createSmallExplosion(exhaustPoint(a));
        boom(kSfxPop, 384, 128);
    }
}

void focus(Actor* a) {
    const Body& p = player::state.body;
    const int32_t pcx = p.x + p.w * 128, pcy = p.y + p.h * 128;
    // Y grows downwards, so the larger value is the lower one: a boss more than 130 px above the
    // arena's top doesn't pull the view any higher.
    const int32_t high = std::max(centreY(a), (getArenaTop(state.mamacudaCombatStyle) - 130) * kPx);
    camera::customFocus = {(centreX(a) + pcx) / 2, (pcy + high) / 2};
}

// ---- the slots

const char* getName() { return "Mamacuda"; }

void create(Actor* a, uint32_t) {
    // The sprite words are filled before makeParts, which sets up the new parts by the hull's
    // facing. The parts are made at the given point; the body is shifted and sized after that.
    Mamacuda& m = systems::actors::startData<Mamacuda>(a);
    a->layer = kLayer;
    a->flags = kFlags;
    m.words = {0, kSize3, kPriority2};
    m.noseWords = {0, kSize2, kPriority2};
    makeParts(a, m, {a->body.x, a->body.y});
    m.flags = (korri::utils::prngStep() & 1) ? kGoonSide : 0;
    a->body.x -= 32 * kPx;
    a->body.y -= 32 * kPx;
    a->body.w = 48;
    a->body.h = 37;
    take(m);
    // Entering the state runs action 0. previousState is then set by hand, so it holds a proper
    // state whatever the fresh data held.
    setBossState(a, bsScripted);
    m.previousState = bsScripted;
    m.bubbleTimer = kBubbleTime;
    m.health = startingHealth(state.mamacudaCombatStyle);
    if (!systems::bubblefx::state.bubblefxSys) openBubblefxSys();
}

// The pilot and the nose (and with it its chain) go with the body.
void destroy(Actor* a) {
    Mamacuda& m = bossOf(a);
    give(m);
    if (Actor* n = m.nose.get()) systems::actors::destroyActor(n);
    if (Actor* p = m.pilot.get()) systems::actors::destroyActor(p);
}

// The order matters. `s` describes the step that ran, even if completion has since begun another
// action, so an axis already moved isn't moved again. Damage comes after hurtStep, so a new hurt
// spell isn't counted down on the frame it begins.
void update(Actor* a) {
    Mamacuda& m = bossOf(a);
    if (!m.pilot.get() || !m.nose.get()) makeParts(a, m, {centreX(a), a->body.y + 32 * kPx});
    cameraHeight(m);
    const Step s = actionStep(a, m);
    if (s.completed) completion(a, m);
    hurtStep(a, m);
    defeatStep(a, m);
    damageIntake(a, m);
    movement(a, m, s);
    contact(a, m);
    advanceAnims(m);
    placeParts(a, m);
    exhaust(a, m);
    smoking(a, m);
    focus(a);
}

void draw(Actor* a) {
    Mamacuda& m = bossOf(a);
    if (!m.held) return;
    const uint16_t frame = hullFrame(m);
    // The frame is copied before the off-screen test, so the tiles are up to date even while the
    // boss is out of view.
    prop::copyFrame(m.words, kHullGraphic, frame);
    prop::copyFrame(m.noseWords, kHullNoseGraphic, frame);
    if (Actor* p = m.pilot.get()) fillPilotTiles(p);
    const Vec2f c = corner(a);
    const int32_t x = (c.x >> 8) - camera::cameraOffset.x, y = (c.y >> 8) - camera::cameraOffset.y;
    if (x < -64 || x > 319 || y < -64 || y > 179) return;
    if (!prop::putSprite(m.words, x, y)) return;
    Actor* n = m.nose.get();
    // A nose away from the hull isn't drawn here. A missing one is, which keeps the hull looking
    // whole until the actor can be made.
    if (n && mamacuda::noseOf(n).state != nsAttached) return;
    const Vec2i o = offsetNose(a, {0, 0});
    prop::SpriteWords w = m.noseWords;
    w.attr1 = (w.attr1 & ~prop::kHFlip) | (m.words.attr1 & prop::kHFlip);
    prop::putSprite(w, x + o.x, y + o.y);
}

void suspend(Actor* a) { give(bossOf(a)); }
void resume(Actor* a) { take(bossOf(a)); }

// Changes no health: shots at the hull just get an answer, and health falls through the pilot in
// damageIntake.
uint32_t hit(Actor*, const HitInfo* info) {
    Actor* src = info->source;
    if (src && src->impl == &actors::bullet::BulletImpl && systems::actors::dataOf<actors::bullet::Bullet>(src).hostile) return 4;
    return 0;
}

}  // namespace

// Picks what follows a finished action. In the hurt state nothing follows, so the action stays
// current and must report completion again once the state has returned.
void completion(Actor* a, Mamacuda& m) {
    switch (m.state) {
    case bsScripted: {
        Actor* p = m.pilot.get();
        const uint8_t queued = p ? pilotOf(p).queuedAction : 0;
        // Cleared before the action runs, so it is played once and the next completion falls back
        // to idling with code 0.
        if (p) pilotOf(p).queuedAction = 0;
        runAction(a, queued);
        break;
    }
    case bsFighting: {
        const AttackPattern& pat = AttackPatterns[std::min<int>(m.pattern, kPatternCount - 1)];
        // Counts on from the pattern's place, whatever `action` is. Past the last code a new
        // pattern is chosen.
        ++m.step;
        if (m.step >= 0 && m.step < pat.length) runAction(a, pat.codes[m.step]);
        else chooseNextPattern(a);
        break;
    }
    case bsDefeated:
        runAction(a, 0);
        break;
    default:
        break;
    }
}

void pilotIdle(Actor*, Mamacuda& m) { setPilotAnim(m, gfx::animPilotIdleRight, gfx::animPilotIdleLeft); }
void startBodyAnim(Mamacuda& m, uint16_t anim) { prop::startAnim(m.anim, anim); }
uint16_t bodyAnim(const Mamacuda& m) { return prop::animId(m.anim); }
Actor* noseOf(Mamacuda& m) { return m.nose.get(); }
bool noseDone(Mamacuda& m) {
    Actor* n = m.nose.get();
    // No nose counts as done; otherwise codes such as 14, 21 or 27 would wait for it without end.
    return !n || mamacuda::noseOf(n).done;
}

int16_t startingHealth(uint8_t style) {
    // Only the starting value is cut. MamacudaHealth still reports the full amount, which the
    // half-health test uses.
    if (systems::world::state.quickBossFights) return kQuickHealth;
    return MamacudaHealth(static_cast<int8_t>(style));
}

}  // namespace boss

using namespace boss;

constexpr ActorImpl MamacudaImpl = {
    .getName = boss::getName,
    .create = boss::create,
    .destroy = boss::destroy,
    .update = boss::update,
    .draw = boss::draw,
    .suspend = boss::suspend,
    .resume = boss::resume,
    .hit = boss::hit,
};

Mamacuda& bossOf(Actor* boss) { return systems::actors::dataOf<Mamacuda>(boss); }

// Full health by style, worked out afresh on each call from the difficulty and the save, so the
// half-health mark follows them.
int16_t MamacudaHealth(int8_t style) {
    const bool easy = savedata::opts.difficulty == 0;
    switch (style) {
    case 0: {
        // One bit per pickup: kind 5 is bit 5 of byte 0. Having it raises style 0 from 114 to 150,
        // or from 66 to 84 on difficulty 0.
        const bool kit = savedata::sav.pickupHave[kPickupKind >> 3] >> (kPickupKind & 7) & 1;
        return kit ? (easy ? 84 : 150) : (easy ? 66 : 114);
    }
    case 1: return easy ? 108 : 180;
    default: return 0;
    }
}

// The bombing step compares its timer with this to spot its first frame, so the value must not
// change between the start of code 31 and that step.
int16_t napalmWarningTime() { return savedata::opts.difficulty != 0 ? 190 : 300; }

bool inMamacudaFight() {
    // The first boss in the actor list decides the answer.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &MamacudaImpl) return bossOf(a).state == bsFighting || bossOf(a).state == bsHurt;
    return false;
}

void setActive(Actor* boss, bool active) {
    if (Actor* p = bossOf(boss).pilot.get()) pilotOf(p).active = active;
}

bool facingLeftBoss(Actor* boss) { return facesLeft(bossOf(boss)); }

// Flips hull and nose together, as both carry their own flip bit. The pilot's facing comes from
// its choice of animation instead.
void setHflip(Actor* boss, bool left) {
    Mamacuda& m = bossOf(boss);
    m.words.attr1 = left ? (m.words.attr1 | prop::kHFlip) : (m.words.attr1 & ~prop::kHFlip);
    if (Actor* n = m.nose.get()) {
        uint32_t& w = mamacuda::noseOf(n).words.attr1;
        w = left ? (w | prop::kHFlip) : (w & ~prop::kHFlip);
    }
}

void moveTo(Actor* boss, Vec2f point) {
    Mamacuda& m = bossOf(boss);
    // `point` is in 24.8 and must be stored before action 1 starts, since that code uses the
    // target it finds.
    m.targetX = point.x;
    m.targetY = point.y;
    runAction(boss, 1);
}

void disableCollisions(Actor* boss) { bossOf(boss).flags |= kNoCollisions; }
void enableCollisions(Actor* boss) { bossOf(boss).flags &= ~kNoCollisions; }

// A single slot: a second call replaces the first. It is read when a scripted action completes,
// and action 0 doesn't complete by itself, so queue behind a running action. Without a pilot the
// request is lost.
void setQueuedAction(Actor* boss, uint8_t action) {
    if (Actor* p = bossOf(boss).pilot.get()) pilotOf(p).queuedAction = action;
}

bool idleActionComplete(Actor* boss) {
    const Mamacuda& m = bossOf(boss);
    return m.state == bsScripted && m.action == 0;
}

void setBossState(Actor* a, uint8_t s) {
    Mamacuda& m = bossOf(a);
    const uint8_t old = m.state;
    // Left alone when the state is set again, so a second hit while hurt doesn't make hurt its own
    // state to return to.
    if (s != old) m.previousState = old;
    m.state = s;
    switch (s) {
    case bsHurt:
        if (Actor* p = m.pilot.get()) pilotOf(p).hurtTimer = kHurtTime;
        startBodyAnim(m, gfx::animSubmarineHurt);
        setPilotAnim(m, gfx::animPilotHurtRight, gfx::animPilotHurtLeft);
        drune::audio::playSound(kSfxHurt[korri::utils::randomBelow(3)]);
        break;
    case bsDefeated:
        // These actions would go on with the ram, the nose's charge or a turn; the rest are left
        // to finish and then idle. It comes before the hurt animations because action 0 starts the
        // idle ones.
        if (m.action == 26 || m.action == 27 || m.action == 22) runAction(a, 0);
        startBodyAnim(m, gfx::animSubmarineHurt);
        m.flags &= ~kRamming;
        setPilotAnim(m, gfx::animPilotHurtRight, gfx::animPilotHurtLeft);
        break;
    case bsScripted:
        startBodyAnim(m, gfx::animSubmarineIdle);
        pilotIdle(a, m);
        runAction(a, 0);
        break;
    case bsFighting:
        startBodyAnim(m, gfx::animSubmarineIdle);
        pilotIdle(a, m);
        // A turn cut off by a hit starts over, since the hurt animation took its place and the
        // step waits for the turn's end. Other actions simply carry on.
        if (m.action == 22) {
            turn(a);
            if (old == bsHurt) {
                Actor* p = m.pilot.get();
                const int64_t saved = p ? pilotOf(p).savedTurnFrame : 0;
                // Jumps to the frame saved at the hit, kept within the animation's length. The
                // timer must be reloaded, as it still belongs to the frame turn started on.
                m.anim.frame = std::clamp<int64_t>(saved, 0, m.anim.anim->count - 1);
                m.anim.timer = anims::duration(anims::currentEntry(m.anim));
            }
        }
        break;
    default:
        break;
    }
}

// True means blocked by something solid. Without collisions the body is simply shifted and the
// answer is false, so the speed is kept.
bool doMoveX(Actor* boss, int32_t amount) {
    if (bossOf(boss).flags & kNoCollisions) {
        boss->body.x += amount;
        return false;
    }
    return world::moveX(boss->body, amount, world::cfSolid) & world::cfSolid;
}

bool doMoveY(Actor* boss, int32_t amount) {
    if (bossOf(boss).flags & kNoCollisions) {
        boss->body.y += amount;
        return false;
    }
    return world::moveY(boss->body, amount, world::cfSolid) & world::cfSolid;
}

void createMamacudaDust(Actor* boss, int64_t kind) {
    systems::dustfx::create({centreX(boss) >> 8, (bottomOf(boss) >> 8) - 16}, kind);
}

Vec2f drawTopLeft(Actor* boss) { return corner(boss); }

Vec2i offsetNoseActor(Actor* boss) {
    Mamacuda& m = bossOf(boss);
    const Vec2i o = Offset_MamacudaNose[hullFrame(m)];
    Actor* n = m.nose.get();
    // The mirrored place depends on the nose's width; 23 px stands in while there is no nose. In
    // frame 0 the x is 55 facing right, and 64 - 55 - 23 = -14 facing left.
    const int32_t w = n ? n->body.w : 23;
    return {facesLeft(m) ? 64 - (o.x + 1) - w : o.x + 1, o.y - 10};
}

Vec2i offsetNose(Actor* boss, Vec2i point) {
    Mamacuda& m = bossOf(boss);
    const Vec2i o = Offset_MamacudaNose[hullFrame(m)];
    // Mirrors a 32 px wide picture inside the 64 px hull: in frame 0 with no extra offset, x is 54
    // facing right and 32 - 54 = -22 facing left.
    return {facesLeft(m) ? 32 - (point.x + o.x) : point.x + o.x, point.y + o.y};
}

Vec2f offsetBubbleEmit(Actor* boss) {
    Mamacuda& m = bossOf(boss);
    const Vec2i e = Emit_MamacudaShip[hullFrame(m)];
    // Mirrors a single point, so no width is taken off: in frame 0, x is 1 facing right and 63
    // facing left.
    return {(facesLeft(m) ? 64 - e.x : e.x) * kPx, e.y * kPx};
}

}  // namespace actors::mamacuda
