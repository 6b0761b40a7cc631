// The gang members' shared body: creation, the physics step, hits, teleports,
// the draw, the marker and bullet tests, and the fight counters.
#include <algorithm>
#include <type_traits>

#include "actors/bullet.h"
#include "actors/huntdowngang/members_internal.h"
#include "actors/huntdowngang_projectiles.h"
#include "actors/robots/robots.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace actors::huntdowngang {

// constinit makes the compiler reject any initialiser that would have to run at startup, so code
// in other static initialisers can already read this.
constinit State state;

// Indexed by the same picture number that draw copies for the body. Entry 21 is the (-1, -1) one,
// so that picture is drawn mirrored but without a face sprite.
const int8_t faceOffsets[52][2] = {
    {24, 24}, {24, 24}, {24, 24}, {24, 24}, {24, 24}, {19, 22}, {19, 22}, {19, 22}, {19, 22}, {19, 22}, {19, 22},
    {19, 22}, {24, 29}, {24, 29}, {24, 29}, {17, 21}, {17, 21}, {17, 21}, {17, 21}, {17, 21}, {17, 21}, {-1, -1},
    {24, 27}, {24, 27}, {26, 24}, {26, 24}, {26, 24}, {26, 24}, {26, 24}, {26, 24}, {26, 24}, {18, 21}, {18, 21},
    {19, 21}, {19, 21}, {19, 21}, {24, 24}, {24, 24}, {24, 24}, {24, 24}, {24, 24}, {24, 24}, {24, 24}, {24, 24},
    {24, 24}, {24, 24}, {24, 24}, {24, 24}, {27, 23}, {27, 23}, {27, 23}, {27, 23},
};

namespace detail {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace world = systems::world;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;
namespace projectiles = actors::huntdowngang_projectiles;
using systems::actors::dataOf;

// In these records `left` is half of `w`, and `h` minus `up` is 32 for each of the three, so a
// spawn point lies on the body's centre line, 32 px above its feet. Keep both relations when
// changing a body's size, or the member will spawn off its mark.
const Shape kVuviRevur = {
    .impl = &VuviRevurImpl, .graphic = gfx::gfxGangVuviRevur, .w = 18, .h = 40, .left = 9, .up = 8,
    .idle = gfx::animVuviRevurIdle, .turn = gfx::animVuviRevurTurn, .run = gfx::animVuviRevurRun,
    .skid = gfx::animVuviRevurSkid, .land = gfx::animVuviRevurLand, .dying = gfx::animVuviRevurDying,
    .markerRun = vsMarkerRun, .windUp = vsWindUp, .hurt = vsHurt, .dyingState = vsDying,
    .impactBase = 268, .impactSpread = 27, .throwAhead = 28, .throwAbove = 20, .throwRate = 1433,
};
const Shape kRarevu = {
    .impl = &RarevuImpl, .graphic = gfx::gfxGangRarevu, .w = 16, .h = 44, .left = 8, .up = 12,
    .idle = gfx::animRarevuIdle, .turn = gfx::animRarevuTurn, .run = gfx::animRarevuRun,
    .skid = gfx::animRarevuSkid, .land = gfx::animRarevuLand, .dying = gfx::animRarevuDying,
    .markerRun = rsMarkerRun, .windUp = rsAim, .hurt = rsHurt, .dyingState = rsDying,
    .impactBase = 230, .impactSpread = 27, .throwAhead = 25, .throwAbove = 24, .throwRate = 1126,
};
const Shape kRiveze = {
    .impl = &RivezeImpl, .graphic = gfx::gfxGangRiveze, .w = 16, .h = 44, .left = 8, .up = 12,
    .idle = gfx::animRivezeIdle, .turn = gfx::animRivezeTurn, .run = gfx::animRivezeRun,
    .skid = gfx::animRivezeSkid, .land = gfx::animRivezeLand, .dying = gfx::animRivezeDying,
    .markerRun = zsMarkerRun, .windUp = zsAim, .hurt = zsHurt, .dyingState = zsDying,
    .impactBase = 243, .impactSpread = 26, .throwAhead = 27, .throwAbove = 23, .throwRate = 2048,
};

namespace {

constexpr uint8_t kLayer = 101;
constexpr uint8_t kCrushed = 11;  // the lift pressed the member against a ceiling
constexpr uint16_t kImpactSounds[3] = {76, 77, 78};
constexpr uint16_t kSfxTeleportIn = 157, kSfxTeleportOut = 158, kSfxThrow = 102;
constexpr uint16_t kTeleportFlash = 0x7E5F, kDeathFlash = 0x63DF;
constexpr uint32_t kFlashLayers = 8;
constexpr int kBodyAlign = 6, kFaceAlign = 2;
constexpr uint16_t kAlwaysMirrored = 21;  // VuviRevur's picture facing us
// Pixels, as Body::w is; positions need it multiplied by 256.
constexpr int32_t kBulletStrip = 128;

Counters& counters() { return state.counters; }

}  // namespace

// Tests two kinds and takes whatever is left as Riveze, so the actor must be a gang member. Check
// with isMember first when that is not certain.
Member& member(Actor* a) {
    if (a->impl == &VuviRevurImpl) return dataOf<VuviRevur>(a);
    if (a->impl == &RarevuImpl) return dataOf<Rarevu>(a);
    return dataOf<Riveze>(a);
}

const Shape& shapeOf(const Actor* a) {
    return a->impl == &VuviRevurImpl ? kVuviRevur : a->impl == &RarevuImpl ? kRarevu : kRiveze;
}

// Returns a reference into the shared counters, so an assignment through it changes the member's
// bar.
uint8_t& barIndexOf(const Actor* a) {
    Counters& c = counters();
    return a->impl == &VuviRevurImpl ? c.vuviRevurBarIndex : a->impl == &RarevuImpl ? c.rarevuBarIndex : c.rivezeBarIndex;
}

// Never overshoots: from -30 toward 0 with step 50, the sum 20 is cut back to 0. The step must not
// be negative.
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// The width is in whole pixels and the position in 24.8, so w * 128 is half the width: 18 px gives
// 2304, which is 9 px.
int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }

// With both centres on the same x the comparison is false, so only a member facing left counts as
// facing the player.
bool facesPlayer(const Actor* a, const Member& m) {
    const drune::types::Body& p = player::state.body;
    const int32_t playerX = p.x + p.w * 128;
    return facingRight(m) == (centreX(a) < playerX);
}

bool allAlive() { return counters().currentAliveCount == kMembers; }

// A difficulty outside 0..2 (a script or a test may set one) reads the nearest.
int difficulty() { return std::clamp<int>(savedata::opts.difficulty, 0, 2); }

// Hiding and being hittable are changed together here and in hideUntouchable; dyingEntry is the
// exception, leaving the member visible but out of reach of hits.
void showTouchable(Actor* a) {
    a->flags &= ~systems::actors::afNoDraw;
    a->flags |= kTouchable;
}

void hideUntouchable(Actor* a) {
    a->flags |= systems::actors::afNoDraw;
    a->flags &= ~kTouchable;
}

void hurtRumble(Member& m) { rumbler::setRumble(m.rumble, 102, 25, 3, 0); }

// The timer set here is what dyingFall counts down, so the fall ends on its 80th call.
void dyingEntry(Actor* a, Member& m, uint16_t anim) {
    rumbler::setRumble(m.rumble, 153, 12, 80, 0);
    m.stateTimer = 80;
    play(m, anim);
    a->flags &= ~(systems::actors::afNoDraw | kTouchable);
}

// teleportOut does not recount visibleCount, so the cooldown is chosen from the coordinator's last
// count, which can still include the member now leaving.
void leaveAfterHurt(Actor* a) {
    refreshCombatCooldown(false);
    teleportOut(a);
}

// The run animation waits until the current one has finished, so a turn or landing plays through;
// only the idle is cut short. The speed builds up meanwhile, in the air too.
void runAhead(Member& m, const Shape& s, uint16_t idleAnim) {
    const int32_t target = facingRight(m) ? kRunSpeed : -kRunSpeed;
    if (m.onGround && (finished(m) || playing(m) == idleAnim)) play(m, s.run);
    m.velX = toward(m.velX, target, kRunAccel);
}

// True from the call in which the speed reaches 0. The skid replaces the run only once the run
// animation has finished.
bool brake(Member& m, const Shape& s) {
    m.velX = toward(m.velX, 0, kBrake);
    if (playing(m) == s.run && finished(m)) play(m, s.skid);
    return m.velX == 0;
}

// The run starts by turning round, once, on the first step after entry. The marker turn sits in
// the else branch so that one step cannot turn twice and cancel itself out. Marker 3 brakes over
// several steps and enters `next` only at a standstill.
void markerRun(Actor* a, Member& m, const Shape& s, uint8_t next) {
    if (m.entered) {
        m.entered = false;
        turn(a);
    } else if ((m.marker == 2 && !facingRight(m)) || (m.marker == 1 && facingRight(m))) {
        turn(a);
    }
    if (m.marker == 3) {
        if (brake(m, s)) setState(a, next);
        return;
    }
    runAhead(m, s, s.idle);
}

// Moves the body directly, with no cell tests, so the member drops through floors and the lift.
// After a killing hit sets velY to -1280, adding 51 a step leaves -5 after 25 steps, so it rises
// for 25 steps and then falls.
void dyingFall(Actor* a, Member& m) {
    if (--m.stateTimer <= 0) {
        setState(a, gsOut);
        return;
    }
    m.velY += 51;
    m.velX = toward(m.velX, 0, 10);
    a->body.x += m.velX;
    a->body.y += m.velY;
    // Once every 16 frames of the global timer, at a random point inside the body.
    if ((world::state.globalTimer & 15) == 0) {
        const Vec2f at = {a->body.x + korri::utils::randomBelow(a->body.w * 256),
                          a->body.y + korri::utils::randomBelow(a->body.h * 256)};
        systems::debris::createMediumExplosion(at);
    }
}

// The height is measured up from the feet: VuviRevur's 40 px body with throwAbove 20 throws from
// 20 px below its top, 28 px ahead of its centre.
Vec2f throwPoint(const Actor* a, const Member& m, const Shape& s) {
    const int32_t ahead = (facingRight(m) ? s.throwAhead : -s.throwAhead) * 256;
    return {centreX(a) + ahead, a->body.y + (a->body.h - s.throwAbove) * 256};
}

void throwSound(const Shape& s) { drune::audio::playSound(kSfxThrow, s.throwRate); }

// Runs after the state's step, so it acts on the speed and state that step has just set. When the
// state does not drive x, leftover speed is braked away here.
void physics(Actor* a, Member& m, bool drivesX) {
    // The lift's push of the last frame lands a member that is not rising:
    // a jump off the lift is not cut short by it.
    const bool rising = m.velY < 0;
    const bool pushed = (a->flags & kPushedByLift) != 0 && !rising;
    a->flags &= ~kPushedByLift;
    if (!drivesX) m.velX = toward(m.velX, 0, kBrake);
    // Gravity is added on the ground too: the small downward move is what makes moveY report the
    // floor again. Zeroing velY on contact keeps it from piling up while standing.
    m.velY += 64;
    if (world::moveX(a->body, m.velX, world::cfSolid) & world::cfSolid) m.velX = 0;
    const world::CellFlags met = world::moveY(a->body, m.velY, world::cfSolid | world::cfOneWay);
    if (met || pushed) {
        m.onGround = true;
        m.velY = 0;
    } else if (playing(m) != shapeOf(a).land) {
        m.onGround = false;
    }
    // The facing is read after the step, so a member that has just turned probes its new side.
    const uint8_t marker = checkIndicator(a, !facingRight(m));
    // During a marker run a 0 does not overwrite the last instruction, so a marker still holds
    // after the member has run past its cell. In other states the field follows the cells exactly.
    if (marker != 0 || m.state != shapeOf(a).markerRun) m.marker = marker;
}

namespace {

// ---- the procedures

const char* vuviName() { return "VuviRevur"; }
const char* rarevuName() { return "Rarevu"; }
const char* rivezeName() { return "Riveze"; }

void takeGraphics(Actor* a, Member& m) {
    prop::takeGraphics(m.words, shapeOf(a).graphic, kBodyAlign);
    if (a->impl == &VuviRevurImpl) {
        VuviRevur& v = dataOf<VuviRevur>(a);
        prop::takeGraphics(v.face, gfx::gfxGangVuviRevurFace, kFaceAlign);
        v.reloadGraphics = true;
    }
    m.held = true;
}

// The held flag lets this be called twice: a member that is suspended and then destroyed gives its
// graphics back only once.
void giveGraphics(Actor* a, Member& m) {
    if (!m.held) return;
    prop::giveGraphics(m.words, shapeOf(a).graphic);
    if (a->impl == &VuviRevurImpl) prop::giveGraphics(dataOf<VuviRevur>(a).face, gfx::gfxGangVuviRevurFace);
    m.held = false;
}

// The order matters: the sprite words must exist before takeGraphics works on them, and the rumble
// before any state that writes to it is entered.
template <class T>
void createAs(Actor* a, uint32_t param, const Shape& s) {
    T& m = systems::actors::startData<T>(a);
    // The position handed in is the spawn point; from here on the body holds its top-left corner.
    // For VuviRevur that is 9 px left and 8 px up.
    a->body.x -= s.left * 256;
    a->body.y -= s.up * 256;
    a->body.w = s.w;
    a->body.h = s.h;
    a->layer = kLayer;
    a->flags = kCreateFlags;
    m.words = prop::spriteWords(s.graphic, 2, (param & 1) != 0);
    // 6 is exactly one unit of the health bar.
    m.health = world::state.quickBossFights ? 6 : huntdownActorMaxHealth();
    m.savedState = gsReady;
    if constexpr (std::is_same_v<T, VuviRevur>) {
        // Starting on the ground means that her first floor contact is no change, so update does
        // not play the landing animation for it.
        m.onGround = true;
        m.face = prop::spriteWords(gfx::gfxGangVuviRevurFace, 2);
    }
    play(m, s.idle);
    takeGraphics(a, m);
    m.rumble = rumbler::createRumble(-1);
    setState(a, gsReady);
    // Copied after setState, because entering the state may have changed the animation.
    prop::copyFrame(m.words, s.graphic, prop::graphicFrame(m.anim));
}

void createVuviRevur(Actor* a, uint32_t param) { createAs<VuviRevur>(a, param, kVuviRevur); }
void createRarevu(Actor* a, uint32_t param) { createAs<Rarevu>(a, param, kRarevu); }
void createRiveze(Actor* a, uint32_t param) { createAs<Riveze>(a, param, kRiveze); }

void destroy(Actor* a) {
    Member& m = member(a);
    giveGraphics(a, m);
    rumbler::destroyRumble(m.rumble);
    if (a->impl == &RarevuImpl) {
        // The boomerang is an actor of its own and may still be flying when Rarevu goes; get() is
        // null when there is none.
        if (Actor* b = dataOf<Rarevu>(a).boomerang.get()) projectiles::orphanBoomerang(b);
    }
}

void suspend(Actor* a) { giveGraphics(a, member(a)); }

void resume(Actor* a) {
    Member& m = member(a);
    takeGraphics(a, m);
    // VuviRevur is left out because takeGraphics set her reload flag, and draw then copies both
    // body and face. The other two have no such flag, and draw would leave them without a picture
    // until their next frame starts.
    if (a->impl != &VuviRevurImpl) prop::copyFrame(m.words, shapeOf(a).graphic, prop::graphicFrame(m.anim));
}

void update(Actor* a) {
    Member& m = member(a);
    const Shape& s = shapeOf(a);
    // Both values are taken before the step. A jump made in the step thus still counts as a change
    // of ground contact, and the step that ends the dying fall still skips physics.
    const bool wasOnGround = m.onGround;
    const bool dying = m.state == s.dyingState;
    // A state change cannot fail here: every state number a step enters is
    // one of the kind's, so the update always runs on.
    bool drivesX = false;
    if (a->impl == &VuviRevurImpl) {
        stepVuviRevur(a, dataOf<VuviRevur>(a));
        drivesX = m.state == vsRunToTarget || m.state == vsMarkerRun;
    } else if (a->impl == &RarevuImpl) {
        stepRarevu(a, dataOf<Rarevu>(a));
        drivesX = m.state == rsApproach || m.state == rsMarkerRun;
    } else {
        stepRiveze(a, dataOf<Riveze>(a));
        drivesX = m.state == zsMarkerRun;
    }
    // A dying member moves itself in dyingFall. The lift's push is still cleared, so that it
    // cannot carry over into a later state.
    if (!dying) physics(a, m, drivesX);
    else a->flags &= ~kPushedByLift;
    // Uses velY as physics left it: after a jump it is still negative and she plays the rise,
    // after running off an edge it is positive and she plays the fall.
    if (a->impl == &VuviRevurImpl && (m.state == gsReady || m.state == vsRunToTarget) && m.onGround != wasOnGround) {
        if (m.onGround) play(m, gfx::animVuviRevurLand);
        else play(m, m.velY < 0 ? gfx::animVuviRevurRise : gfx::animVuviRevurFall);
    }
    drune::anims::update(m.anim);
}

void draw(Actor* a) {
    Member& m = member(a);
    const Shape& s = shapeOf(a);
    const uint16_t frame = prop::graphicFrame(m.anim);
    VuviRevur* v = a->impl == &VuviRevurImpl ? &dataOf<VuviRevur>(a) : nullptr;
    // Done before the off-screen test below. A frame start is reported once, so skipping the copy
    // off screen would bring the member back with an old picture.
    if (drune::anims::frameStarts(m.anim) || (v && v->reloadGraphics)) {
        prop::copyFrame(m.words, s.graphic, frame);
        if (v) {
            prop::copyFrame(v->face, gfx::gfxGangVuviRevurFace, frame);
            v->reloadGraphics = false;
        }
    }
    const drune::types::Vec2i cam = camera::cameraOffset;
    const int32_t cx = (a->body.x >> 8) + a->body.w / 2 - cam.x;
    const int32_t bottom = (a->body.y >> 8) + a->body.h - cam.y;
    // Since the sprite is placed 32 px left of cx, its x lies within -64..319 after this test.
    if (cx < -32 || cx >= 352 || bottom < -1 || bottom > 242) return;
    // A copy, because the flip bit in m.words is the member's facing. Forcing picture 21 to be
    // mirrored must not turn her round.
    prop::SpriteWords body = m.words;
    const bool mirrored = facingRight(m) || (v && frame == kAlwaysMirrored);
    body.attr1 = mirrored ? body.attr1 | prop::kHFlip : body.attr1 & ~prop::kHFlip;
    const int32_t x = cx - 32, y = bottom - 63;
    if (!prop::putSprite(body, x, y)) return;
    // The bound on frame keeps the read inside the 52-entry table.
    if (v && mirrored && frame < 52 && faceOffsets[frame][0] >= 0)
        prop::putSprite(v->face, x + faceOffsets[frame][0], y + faceOffsets[frame][1]);
}

int32_t sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The order of tests matters: a member that is out or dying ignores even the lift, and a crush
// removes the member without damage, whatever its source. Only then are enemy bullets sorted out
// and damage applied.
uint32_t hit(Actor* a, const HitInfo* info) {
    Member& m = member(a);
    const Shape& s = shapeOf(a);
    if (m.state == gsOut || m.state == s.dyingState) return actors::robots::kHitIgnored;
    if (info->kind == kCrushed) {
        refreshCombatCooldown(true);
        teleportOut(a);
        return actors::robots::kHitIgnored;
    }
    if (actors::robots::isEnemyBullet(info->source)) return actors::robots::kHitIgnored;
    // Capping the damage at 32767 keeps the subtraction within int16_t: 6 health less 32767 is
    // -32761, which is then set to 0.
    const int16_t damage = static_cast<int16_t>(std::clamp<int64_t>(info->damage, 0, 0x7FFF));
    m.health = static_cast<int16_t>(m.health - damage);
    m.damageTaken = static_cast<int16_t>(std::min(m.damageTaken + damage, 0x7FFF));
    const uint16_t sound = kImpactSounds[korri::utils::randomBelow(3)];
    // For VuviRevur the random part is 0..26, so the value passed runs from 268 * 4 = 1072 to 294
    // * 4 = 1176.
    drune::audio::playSound(sound, (korri::utils::randomBelow(s.impactSpread) + s.impactBase) * 4, 256, 128);
    if (m.health > 0) {
        setState(a, s.hurt);
        // damageTaken adds up over one stay in the arena, since teleportIn clears it, so several
        // small hits can pass the threshold together.
        if (damageExceedsThreshold(m.damageTaken)) m.damageExceeded = true;
    } else {
        m.health = 0;
        setState(a, s.dyingState);
        deathHitFreeze();
        // Stays 0 when no shot velocity can be read from the source; the member is then thrown
        // straight up. Otherwise it flies the way the shot was going, at 2.5 px a frame.
        int32_t vx = 0;
        actors::robots::playerShotVelocityX(info->source, vx);
        m.velX = 640 * sign(vx);
        m.velY = -1280;
    }
    // Rounds up, so the bar is empty only at 0 health: 1 gives 1 unit, 66 gives 11 and 96 gives
    // 16.
    if (barIndexOf(a) != kNoBar) systems::bosshealthbar::setValue((m.health + 5) / 6, barIndexOf(a));
    return actors::robots::kHitTaken;
}

// Places the dust from the body's current position, so a caller that moves the member must do so
// first.
void teleportLook(Actor* a, uint16_t sound) {
    flashBackground();
    const uint32_t x = static_cast<uint32_t>((a->body.x >> 8) - 8), y = static_cast<uint32_t>(a->body.y >> 8);
    systems::shipdustfx::createShipDustTallBurst(systems::shipdustfx::packPosition(x, y), 0);
    camera::shake(512, 64);
    drune::audio::playSound(sound);
}

}  // namespace

}  // namespace detail

using namespace detail;

// The three kinds differ only in their names and records.
constexpr ActorImpl memberImpl(const char* (*getName)(), void (*create)(Actor*, uint32_t)) {
    return {
        .getName = getName,
        .create = create,
        .destroy = destroy,
        .update = update,
        .draw = draw,
        .suspend = suspend,
        .resume = resume,
        .hit = hit,
    };
}

// The extern declarations in the header give these external linkage, which constexpr alone would
// not. The address of each record is also how the code tells the kinds apart, so there must be one
// of each in the program.
constexpr ActorImpl VuviRevurImpl = memberImpl(vuviName, createVuviRevur);
constexpr ActorImpl RarevuImpl = memberImpl(rarevuName, createRarevu);
constexpr ActorImpl RivezeImpl = memberImpl(rivezeName, createRiveze);

int16_t huntdownActorMaxHealth() {
    constexpr int16_t kMax[3] = {66, 96, 96};  // 64, 96, 96 rounded up to whole bar units
    return kMax[difficulty()];
}

// Accepts null, unlike the other member functions here, which read the actor at once.
bool isMember(const Actor* a) {
    return a && (a->impl == &VuviRevurImpl || a->impl == &RarevuImpl || a->impl == &RivezeImpl);
}

// The three kinds number their own states differently from 3 up, so a state passed here must come
// from the actor's own enum; only the SharedState values fit all.
void setState(Actor* a, uint8_t s) {
    if (a->impl == &VuviRevurImpl) enterVuviRevur(a, dataOf<VuviRevur>(a), s);
    else if (a->impl == &RarevuImpl) enterRarevu(a, dataOf<Rarevu>(a), s);
    else enterRiveze(a, dataOf<Riveze>(a), s);
}

// The body is moved before the facing and the effects, as both are worked out from its position.
// Clearing the damage fields starts the threshold afresh for this stay.
void teleportIn(Actor* a, Vec2f position, uint8_t s) {
    setState(a, s);
    Member& m = member(a);
    a->body.x = position.x;
    a->body.y = position.y;
    m.damageTaken = 0;
    m.damageExceeded = false;
    const drune::types::Body& p = systems::player::state.body;
    setHflip(a, centreX(a) < p.x + p.w * 128);
    teleportLook(a, kSfxTeleportIn);
    if (a->impl == &VuviRevurImpl) dataOf<VuviRevur>(a).reloadGraphics = true;
}

void teleportOut(Actor* a) {
    setState(a, gsOut);
    teleportLook(a, kSfxTeleportOut);
}

// The second setHflip is needed because teleportIn has just turned the member toward the player.
void tryTeleportIn(Actor* a, Vec2f position, bool faceRight) {
    if (member(a).state != gsOut) return;
    teleportIn(a, position, gsReady);
    setHflip(a, faceRight);
}

void setHflip(Actor* a, bool flipped) {
    prop::SpriteWords& w = member(a).words;
    w.attr1 = flipped ? w.attr1 | prop::kHFlip : w.attr1 & ~prop::kHFlip;
}

// The cell 10 px above the head, on the centre line, is asked first and wins over the cell ahead.
// That one lies 7 px beyond the side at mid-height: a body at x 100, 18 wide, probes x 125 (column
// 7) facing right and x 93 (column 5) facing left.
uint8_t checkIndicator(Actor* a, bool facingLeft) {
    const drune::types::Body& b = a->body;
    const int64_t cx = (b.x >> 8) + b.w / 2;
    const world::CellFlags above = world::flagsAt(cx >> 4, ((b.y >> 8) - 10) >> 4);
    if ((above & 0x8000100) == 0x8000100) return 1;
    if (above & world::cfHuntMarker) return 2;
    const int64_t x = facingLeft ? (b.x >> 8) - 7 : (b.x >> 8) + b.w + 7;
    const world::CellFlags ahead = world::flagsAt(x >> 4, ((b.y >> 8) + b.h / 2) >> 4);
    const bool marker = (ahead & world::cfHuntMarker) != 0;
    const bool pointsLeft = (ahead & world::cfMirrored) != 0;
    if ((ahead & world::cfSolid) || (ahead & world::cfZooBarrier)) return 3;
    // Only a marker pointing against the run stops it: facing right, a mirrored marker gives 3,
    // while an unmirrored one lets the member run on.
    if (marker && facingLeft != pointsLeft) return 3;
    return 0;
}

// The strip starts at her front edge and has her body's height: at x 200 facing right it covers
// 218 to 346. Shots flying the way she faces are skipped, since they are not coming at her.
bool checkAheadForBullets(Actor* a) {
    const Member& m = member(a);
    if (!m.onGround) return false;
    const drune::types::Body& b = a->body;
    const bool right = facingRight(m);
    drune::types::Body strip = b;
    strip.x = right ? b.x + b.w * 256 : b.x - kBulletStrip * 256;
    strip.w = kBulletStrip;
    for (Actor* s = systems::actors::firstActor(); s; s = systems::actors::nextActor(s)) {
        int32_t vx = 0;
        if (!actors::robots::playerShotVelocityX(s, vx)) continue;
        if (right ? vx >= 0 : vx < 0) continue;
        if (prop::overlaps(s->body, strip)) return true;
    }
    return false;
}

// Writes the state directly instead of calling setState, so the state's entry work is not done
// again and it carries on from where it was.
void restoreState(Actor* a) {
    VuviRevur& v = dataOf<VuviRevur>(a);
    v.reloadGraphics = true;
    const uint8_t s = v.savedState;
    v.state = s;
    switch (s) {
    case gsPuppet: play(v, gfx::animVuviRevurIdle); break;
    case gsOut: hideUntouchable(a); break;
    case gsReady: play(v, gfx::animVuviRevurIdle); break;
    // The running states keep whatever animation is playing; their steps bring the run back once
    // it has finished.
    case vsRunToTarget:
    case vsMarkerRun: break;
    case vsWindUp:
    case vsThrow:
    case vsFollowThrough:
    case vsRecover: {
        // Indexed by the distance from vsWindUp, so these four states must stay consecutive and in
        // this order in the enum.
        constexpr uint16_t kAnims[4] = {gfx::animVuviRevurWindUp, gfx::animVuviRevurThrow,
                                        gfx::animVuviRevurFollowThrough, gfx::animVuviRevurRecover};
        play(v, kAnims[s - vsWindUp]);
        // The clamp keeps a saved frame number inside this animation. The frame then starts over
        // with its full duration, as only its number was saved.
        v.anim.frame = std::min<int64_t>(v.savedFrame, v.anim.anim->count - 1);
        v.anim.timer = drune::anims::duration(drune::anims::currentEntry(v.anim));
        break;
    }
    default: v.anim.frame = std::min<int64_t>(v.savedFrame, v.anim.anim->count - 1); break;
    }
}

void deathHitFreeze() {
    camera::hitStop(10);
    camera::shake(1280, 64);
    camera::bgFlash(kDeathFlash, 0, 8, kFlashLayers);
}

// The facing changes at once, while the turn animation is still to play, so movement and cell
// tests use the new direction right away.
void turn(Actor* a) {
    Member& m = member(a);
    play(m, shapeOf(a).turn);
    m.words.attr1 ^= prop::kHFlip;
}

void jump(Actor* a) {
    Member& m = member(a);
    play(m, gfx::animVuviRevurRise);
    m.onGround = false;
    // 4 px a frame upward. Gravity of 64 comes off before the first move, so the moves shrink from
    // 3.75 px to nothing and add up to 30 px. A negative velY also makes physics ignore the lift's
    // push.
    m.velY = -1024;
}

void backupState(Actor* a) {
    VuviRevur& v = dataOf<VuviRevur>(a);
    // A second hit while she is hurt must not save vsHurt, or restoreState would put her back into
    // the hurt state instead of the one first interrupted.
    if (v.state == vsHurt) return;
    v.savedState = v.state;
    v.savedFrame = static_cast<uint16_t>(v.anim.frame);
    // While the wind-up state still shows another animation, such as a turn, that frame number
    // means nothing for the wind-up, which then resumes from its start.
    if (v.state == vsWindUp && playing(v) != gfx::animVuviRevurWindUp) v.savedFrame = 0;
}

void refreshCombatCooldown(bool fast) {
    Counters& c = counters();
    // With two members visible the wait is 150 frames whatever `fast` says; it only chooses
    // between 60 and 100 otherwise.
    c.combatCooldownTimer = c.visibleCount == 2 ? 150 : fast ? 60 : 100;
}

// With two visible, 30 is the first total that passes; otherwise it is 36.
bool damageExceedsThreshold(int16_t damage) { return damage > (counters().visibleCount == 2 ? 29 : 35); }

void flashBackground() { camera::bgFlash(kTeleportFlash, 2, 2, kFlashLayers); }

View view(Actor* a) {
    const Member& m = member(a);
    View v{.state = m.state,
           .savedState = m.savedState,
           .onGround = m.onGround,
           .entered = m.entered,
           .damageExceeded = m.damageExceeded,
           .marker = m.marker,
           .health = m.health,
           .damageTaken = m.damageTaken,
           .stateTimer = m.stateTimer,
           .hurtTimer = m.hurtTimer,
           .volleys = 0,
           .velX = m.velX,
           .velY = m.velY,
           .flipped = facingRight(m),
           .hidden = (a->flags & systems::actors::afNoDraw) != 0,
           .anim = playing(m),
           .frame = prop::graphicFrame(m.anim),
           .runTargetX = 0,
           .boomerang = nullptr};
    if (a->impl == &VuviRevurImpl) v.runTargetX = dataOf<VuviRevur>(a).runTargetX;
    if (a->impl == &RarevuImpl) v.boomerang = dataOf<Rarevu>(a).boomerang.get();
    if (a->impl == &RivezeImpl) v.volleys = dataOf<Riveze>(a).volleys;
    return v;
}

// Sets the number alone: the health bar is not redrawn, and a value of 0 does not start the dying
// state, which only hit does here.
void setHealth(Actor* a, int16_t health) { member(a).health = health; }

}  // namespace actors::huntdowngang
