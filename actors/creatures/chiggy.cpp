/*
 * Drives an armoured walker that curls up and rolls at a player it sees, and the unarmoured
 * creature it becomes once hurt enough. Each frame update notes the ride top, runs one state step,
 * advances the animation, adds gravity, moves the body, and then carries the riders and touches
 * the other players. An attack runs from wind-up through curl and rev to the roll, handing on vel,
 * spin, angle and timer. hit lowers the health and breaks the shell; from then on the armour flag
 * picks other animations and shuts off sight and touch. Positions and velocities are in 1/256
 * pixel, body sizes in whole pixels.
 */
#include "actors/creatures/chiggy.h"

#include "actors/chargeshot.h"
#include "actors/creatures/chiggy_parts.h"
#include "actors/creatures/ram.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::chiggy {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
namespace camera = drune::systems::camera;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using creature::riddenBy;
using creature::sign;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxAlert = 11;
constexpr uint16_t kSfxRev = 126;
constexpr uint16_t kSfxBump = 82;
constexpr uint16_t kSfxShellBreaks = 101;
constexpr uint16_t kSfxDrill = 40;
constexpr int64_t kKeepAliveTime = 1200;
// How many pixels the ride top sinks at each frame of the squash; the two negative entries lift it
// above its resting height as it springs back.
constexpr int8_t squashOffsets[7] = {5, 4, 3, 2, 1, -1, -3};
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;

int rnd(int32_t n) { return korri::utils::randomBelow(n); }
bool facingLeft(const ChiggyData& c) { return !creature::flipped(c); }
bool playing(const ChiggyData& c, uint16_t anim) { return prop::animId(c.anim) == anim; }
void play(ChiggyData& c, uint16_t anim) { prop::startAnim(c.anim, anim); }

uint16_t idleAnim(const Actor* a) { return armoured(a) ? gfx::animChiggyIdle : gfx::animChiggyIdleBroken; }
uint16_t walkAnim(const Actor* a) { return armoured(a) ? gfx::animChiggyWalk : gfx::animChiggyWalkBroken; }
uint16_t turnAnim(const Actor* a) { return armoured(a) ? gfx::animChiggyTurn : gfx::animChiggyTurnBroken; }

void rest(Actor* a, ChiggyData& c, int64_t timer) {
    c.state = csIdle;
    c.timer = timer;
    play(c, idleAnim(a));
}
void squashUnderRider(ChiggyData& c) {
    c.state = csSquashed;
    play(c, gfx::animChiggySquash);
}

// The body moved by (dx, dy) pixels, against the cells.
uint32_t cellsAt(const Body& body, int32_t dx, int32_t dy) {
    Body b = body;
    b.x += dx * 256;
    b.y += dy * 256;
    return world::collide(b);
}

// ---- the states

void windUp(Actor* a, ChiggyData& c) {
    // Sets a pause of four frames before the curl. update counts keepAlive down and takes the flag
    // off again once 1200 frames have passed without another wind-up.
    c.state = csWindUp;
    a->flags |= sa::afNeverDespawn;
    c.keepAlive = kKeepAliveTime;
    c.timer = 4;
    anims::change(c.anim, zudoAnimData[gfx::animChiggyIdle]);
}

// The ball's spin brought toward its top speed the way it faces.
void spinUp(ChiggyData& c, int32_t step, int32_t top) {
    // The angle wraps at 16 bits, which is a full turn. From rest the curl's step of 336 reaches
    // 1800, about 10 degrees a frame, in six frames.
    c.spin = static_cast<int16_t>(approach(c.spin, facingLeft(c) ? -top : top, step));
    c.angle = static_cast<uint16_t>(c.angle + c.spin);
}

void uncurl(ChiggyData& c) {
    if (playing(c, gfx::animChiggyCurl) && c.anim.frame > 1 && c.anim.timer <= 0) {
        play(c, gfx::animChiggyBall);
        if (c.state == csCurl) c.vel = {0, -768};
    }
}

// Works in two parts: while the curl animation plays it only waits for the ball, and after that it
// spins up until it comes down. The frame that starts the hop returns early, so the ground test
// begins a frame later.
void curlStep(Actor* a, ChiggyData& c) {
    if (playing(c, gfx::animChiggyCurl)) {
        uncurl(c);
        return;
    }
    spinUp(c, 336, 1800);
    if (!(cellsAt(a->body, facingLeft(c) ? -1 : 1, 2) & kGround)) return;
    c.vel.x = 0;
    drune::audio::duckSong(128, 30, 4);
    drune::audio::playSound(kSfxRev, 1280);
    c.timer = 50;
    c.state = csRev;
    play(c, gfx::animChiggyBall);
    c.lastCellFlags = 0;
}

// The facing is left alone, so it flies backward at about 2.2 px a frame and still looks at what
// it struck.
void bounce(ChiggyData& c) {
    c.state = csBounced;
    c.vel.y = -1280;
    c.vel.x = facingLeft(c) ? 563 : -563;
    play(c, gfx::animChiggyBall);
    drune::audio::playSound(kSfxBump, 1280);
}

void rollStep(Actor* a, ChiggyData& c) {
    const int ahead = facingLeft(c) ? -1 : 1;
    // Everything is felt one pixel ahead. A wall must meet the body raised by 2 px, so a step of
    // that height does not stop it, and a steep slope below cancels this test; the point 3 px
    // under its top, just past the front edge, finds walls even there.
    const uint32_t above = cellsAt(a->body, ahead, -2), below = cellsAt(a->body, ahead, 2);
    const int64_t front = facingLeft(c) ? px(a->body.x) - 1 : px(a->body.x) + a->body.w;
    const uint32_t face = world::collidePoint({static_cast<int32_t>(front), static_cast<int32_t>(px(a->body.y) + 3)});
    // On the flat it takes 64 frames from rest to reach 4 px a frame, 1024 / 16; the 48 of a slope
    // needs only 22. A steep slope holds it to 3 px a frame.
    const int32_t accel = (below & world::cfSlope) ? 48 : 16;
    const int32_t top = (below & world::cfSteepSlope) ? 768 : 1024;
    c.vel.x = approach(c.vel.x, ahead * top, accel);
    // Called before the walls are weighed, so a creature in the way is hurt even in the frame a
    // wall stops the ball.
    bool blocked = ram::into(a, {.kind = sa::hkHurts, .source = a, .damage = 18, .player = 0});
    blocked |= ((above & world::cfSolid) && !(below & world::cfSteepSlope)) || (face & world::cfSolid);
    if (blocked) {
        bounce(c);
        return;
    }
    // From here the spin follows the speed: at 1024 it is 2400, a full turn in about 27 frames.
    // The faster spin of the rev is dropped at once.
    c.spin = static_cast<int16_t>(c.vel.x * 600 / 256);
    c.angle = static_cast<uint16_t>(c.angle + c.spin);
    // Only the sideways part of the coming move is tried here, to learn whether the ball will
    // still touch the slope; the answer is kept for the next frame's comparison.
    Body moved = a->body;
    moved.x += c.vel.x;
    const uint32_t met = world::collide(moved);
    const bool wasSlope = (c.lastCellFlags & world::cfSlope) != 0;
    c.lastCellFlags = met;
    if (met & world::cfSlope) c.vel.y = std::min(c.vel.y, 0);
    if (wasSlope && !(met & world::cfSlope) && (c.vel.x > 512 || c.vel.x < -512)) {
        c.vel.y = -919;  // off the end of a slope: a jump
        c.timer = 5;
    }
    // Cancels the 76 of gravity that update adds. A jump sets the timer to 5 and uses the first of
    // it in this same step, so it climbs at 919, about 3.6 px a frame, for five frames before it
    // slows. The rev ends with the timer at 0, so a fresh roll starts without this lift.
    if (c.timer > 0) {
        c.vel.y -= 76;
        --c.timer;
    }
}

void stateStep(Actor* a, ChiggyData& c, bool ridden) {
    switch (c.state) {
        case csIdle:
            c.vel.x = 0;
            if (ridden) {
                squashUnderRider(c);
            } else if (armoured(a) && checkSeenPlayer(a, facingLeft(c))) {
                windUp(a, c);
            } else if (--c.timer < 1) {
                if (c.turnNext) {
                    parts::turnRound(c, turnAnim(a));
                } else {
                    c.state = csWalk;
                    c.timer = 90 + rnd(150);
                    play(c, walkAnim(a));
                }
            }
            break;
        case csWalk:
            parts::walk(c);
            // Sight comes before the rider here, the reverse of the idle order: an armoured chiggy
            // that sees a player while walking winds up even when ridden.
            if (armoured(a) && checkSeenPlayer(a, facingLeft(c))) {
                windUp(a, c);
            } else if (ridden) {
                squashUnderRider(c);
            } else if (aiutils::shouldTurn(a, facingLeft(c), false)) {
                parts::turnRound(c, turnAnim(a));
            } else if (--c.timer < 1) {
                // One rest in three on average ends in a turn instead of a walk; the rest lasts 30
                // to 89 frames.
                c.turnNext = rnd(3) == 0;
                rest(a, c, 30 + rnd(60));
            }
            break;
        case csTurn:
            if (ridden) {
                squashUnderRider(c);
                break;
            }
            c.vel.x = 0;
            // The flip was toggled as the turn began, so facingLeft gives the new side all through
            // this state.
            if (prop::animFinished(c.anim)) rest(a, c, 12);
            break;
        case csWindUp:
            c.vel.x = 0;
            if (--c.timer >= 1) break;
            drune::audio::playSound(kSfxAlert);
            c.state = csCurl;
            play(c, gfx::animChiggyCurl);
            c.spin = 0;
            c.timer = 0;
            // Facing right, the ball is drawn upside down; with this half turn added that amounts
            // to a left-right mirror, so it starts as the mirror image of a left-facing one.
            c.angle = facingLeft(c) ? 0 : 0x8000;
            break;
        case csCurl:
            curlStep(a, c);
            break;
        case csRev:
            uncurl(c);
            spinUp(c, 672, 3600);
            if (--c.timer >= 1) break;
            c.state = csRoll;
            play(c, gfx::animChiggyBall);
            c.lastCellFlags = 0;
            break;
        case csRoll:
            rollStep(a, c);
            break;
        case csSquashed:
            c.vel.x = approach(c.vel.x, 0, 32);
            if (parts::trampoline(a, c)) rest(a, c, 6);
            break;
        case csBounced:
            c.vel.x = approach(c.vel.x, 0, 4);
            c.spin = static_cast<int16_t>(approach(c.spin, 0, 40));
            c.angle = static_cast<uint16_t>(c.angle + c.spin);
            ram::into(a, {.kind = sa::hkHurts, .source = a, .damage = 18, .player = 0});
            if (cellsAt(a->body, 0, 1)) rest(a, c, 20);
            break;
        case csHurt:
            c.vel.x = approach(c.vel.x, 0, 25);
            if (--c.timer >= 1) break;
            // A rider comes before a pending turn, which stays in turnNext until the rest after
            // the squash is over.
            if (ridden)
                squashUnderRider(c);
            else if (c.turnNext)
                parts::turnRound(c, turnAnim(a));
            else
                rest(a, c, 12);
            break;
        default:
            break;
    }
}

// Touching an armoured chiggy hurts; a player it cannot hurt is pushed
// along, and squeezed against a wall he dies.
void touch(Actor* a, ChiggyData& c, int p, int32_t dx) {
    // carryRiders sets this to 20, so a player who has just stepped off is spared. It goes down
    // once in each call, which means once for every player not riding.
    if (c.contactCooldown > 0) {
        --c.contactCooldown;
        return;
    }
    if (!armoured(a) || !mp::mplayerIsAffectable(p) || !prop::overlapsExactly(mp::mplayerBody(p), a->body)) return;
    if (mp::mplayerIsDamageable(p)) {
        mp::mplayerHit(p, {.kind = sa::hkHurts, .source = a, .damage = 1, .player = p});
        mp::mplayerFields(p).knockbackVel = {512 * sign(centreX(mp::mplayerBody(p)) - centreX(a->body)), -768};
        return;
    }
    if (world::moveX(mp::mplayerBodyRef(p), dx * 256, world::cfSolid) & world::cfSolid) mp::mplayerDie(p, 0, a);
}

// ---- the slots

const char* getName() { return "Chiggy"; }

void create(Actor* a, uint32_t) {
    Chiggy& c = sa::startData<Chiggy>(a);
    // Must be read before the shift below turns body.x from the spawn point into the left edge.
    const bool right = px(a->body.x) < (centreX(mp::mplayerBody(0)) >> 8);  // the spawn point left of the player
    a->flags = kFlags;
    a->body.x -= 12 * 256;
    a->body.y -= 6 * 256;
    a->body.w = 24;
    a->body.h = 23;
    c.health = kHealth;
    c.timer = 30;
    c.rideTop = px(a->body.y);
    creature::start(c, kChiggy, right, gfx::animChiggyIdle);
}

void update(Actor* a) {
    ChiggyData& c = dataOf(a);
    if (c.keepAlive == 0)
        a->flags &= ~sa::afNeverDespawn;
    else
        --c.keepAlive;
    // Noted before anything moves: carryRiders subtracts it from the new top to learn how far the
    // riders must go.
    c.rideTop = getRideTop(a);
    const bool ridden = parts::noticeRider(c, creature::ridden(a));
    // Kept because the landing after the curl already changes the state to csRev inside stateStep,
    // and the dust below must still tell that landing apart.
    const uint8_t stateBefore = c.state;
    const int32_t before = a->body.x;
    stateStep(a, c, ridden);
    anims::update(c.anim);
    c.vel.y += 76;
    // Taken before the move, so the test sees the speed of the fall whatever walkMove does to
    // vel.y. 304 is four frames of gravity at 76: a fall from rest must last at least five frames
    // to raise dust.
    const int32_t falling = c.vel.y;
    const uint32_t met = creature::walkMove(a, c);
    if ((met & kGround) && falling > 304) {
        const Vec2f centre = creature::centreOf(a);
        systems::dustfx::create({centre.x >> 8, (centre.y >> 8) - 5}, stateBefore == csCurl ? 1 : 2);
        drune::audio::playSound(kSfxBump, 1280);
    }
    // Counts whole pixels crossed, not distance: going from 10.75 to 11.25 px gives 1, from 10.25
    // to 10.75 gives 0.
    const int32_t dx = static_cast<int32_t>(px(a->body.x) - px(before));
    parts::carryRiders(a, c, dx, getRideTop(a), true);
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (!riddenBy(a, p)) touch(a, c, p, dx);
}

// The shell breaks: pieces of it fly, the screen shakes, stops and flashes.
void breakShell(Actor* a, ChiggyData& c, const HitInfo& hit) {
    // Comes first, since rest chooses its animation by this flag.
    a->flags = (a->flags & ~sa::afArmoured) | kBrokenFlags;
    drune::audio::playSound(kSfxShellBreaks);
    const Vec2f v = hit.source ? prop::ownVelocity(hit.source) : mp::mplayerVel(static_cast<int>(hit.player));
    const int64_t cx = px(static_cast<int32_t>(centreX(a->body))), cy = px(static_cast<int32_t>(centreY(a->body)));
    for (int k = 0; k < 3; ++k) {
        const int64_t x = cx + rnd(29) - 14, y = cy + rnd(29) - 21;
        const int32_t vx = v.x - 256 + rnd(513), vy = v.y - 768 + rnd(513);
        systems::debris::createObsidianDebris({static_cast<int32_t>(x * 256), static_cast<int32_t>(y * 256)}, {vx, vy});
        const int64_t sx = cx + rnd(33) - 16, sy = cy + rnd(33) - 22;
        const int32_t svx = v.x / 2 - 512 + rnd(1025), svy = v.y / 2 - 1024 + rnd(513);
        systems::debris::createSmallObsidianDebris({static_cast<int32_t>(sx * 256), static_cast<int32_t>(sy * 256)},
                                                   {svx, svy});
    }
    camera::shake(768, 64);
    camera::hitStop(5);
    camera::bgFlash(0x63DF, 1, 5, 8);
    // The three states on foot go on with their timers untouched and only change their look; any
    // other, such as the roll, is cut short into a rest.
    switch (c.state) {
        case csIdle:
            anims::change(c.anim, zudoAnimData[gfx::animChiggyIdleBroken]);
            break;
        case csWalk:
            anims::change(c.anim, zudoAnimData[gfx::animChiggyWalkBroken]);
            break;
        case csTurn:
            anims::change(c.anim, zudoAnimData[gfx::animChiggyTurnBroken]);
            break;
        default:
            rest(a, c, 12);
            break;
    }
    c.uploadNow = true;
}

// While the shell is on, a blow may be turned away with no health lost, and one that gets through
// causes no flinch. With 54 health and blows of 10, the third leaves 24 and breaks the shell; the
// fourth is the first to put it in the hurt state and offer its capture.
uint32_t hit(Actor* a, const HitInfo* info) {
    ChiggyData& c = dataOf(a);
    const int64_t before = c.health;
    int64_t damage = info->damage;
    if (armoured(a) && actors::chargeshot::getChargeShotOrd(info->source) != 0) {
        if (info->kind == sa::hkKills || info->kind == sa::hkHyperBeam) {
            c.health = 0;
        } else if (info->kind == sa::hkDrill) {
            camera::shake(1024, 128);
            camera::bgFlash(0x63DF, 1, 4, 8);
            drune::audio::playSound(kSfxDrill);
            damage *= 3;
        } else {
            return kDeflected;
        }
    }
    c.health -= damage;
    // Tested before the shell, so a blow that takes all the health defeats it without the shell
    // breaking first.
    if (c.health <= 0) return creature::defeat(a, kChiggy, *info);
    if (before > kShellHealth) {
        if (c.health <= kShellHealth) breakShell(a, c, *info);
        return creature::kHitTaken;
    }
    creature::hurt(a, c, kChiggy, *info, false);
    parts::turnFromAttacker(a, c, *info);
    creature::offerCapture(a, c, kChiggy);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kChiggy);
    creature::dropRiders(a);
}

// Rolling, it is a turning ball: an affine sprite, its matrix mirrored
// upside down while it faces right.
void draw(Actor* a) {
    ChiggyData& c = dataOf(a);
    // Must come before the off-screen return: tiles are copied only as a frame begins, and missing
    // that moment would leave old ones showing when it comes back into view.
    parts::upload(c, kChiggy.graphic);
    const auto& cam = camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    const int32_t bottom = static_cast<int32_t>(px(a->body.y) + a->body.h) - cam.y;
    if (x < -32 || x > 351 || bottom < -6 || bottom > 205) return;
    if (!playing(c, gfx::animChiggyBall)) {
        prop::putSprite(c.words, x - 32, bottom - 26);
        return;
    }
    int32_t m[4];
    creature::turnMatrix(c.angle, !facingLeft(c), m);
    // A copy, so the affine bits do not stay in the words the plain frames are drawn with.
    prop::SpriteWords w = c.words;
    w.attr0 = (w.attr0 & ~0x300u) | 0x100u;
    prop::putAffineSprite(w, x - 32, bottom - 26, m);
}

void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kChiggy); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kChiggy); }
void getRideHitbox(Actor* a, int64_t box[5]) { parts::rideBox(a, dataOf(a), box); }
uint32_t capture(Actor* a) { return creature::captureNow(a, dataOf(a), kChiggy); }
uint32_t shrink(Actor* a) {
    ChiggyData& c = dataOf(a);
    return creature::shrinkNow(a, c, kChiggy, creature::flipped(c) ? 1u : 0u);
}

}  // namespace

ChiggyData& dataOf(Actor* a) {
    if (a->impl == &MiniChiggyImpl) return sa::dataOf<MiniChiggy>(a);
    return sa::dataOf<Chiggy>(a);
}

bool armoured(const Actor* chiggy) { return (chiggy->flags & sa::afArmoured) != 0; }

bool checkSeenPlayer(Actor* chiggy, bool lookLeft) {
    const Body& body = chiggy->body;
    const int64_t bottom = px(body.y) + body.h;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body pb = mp::mplayerBody(p);
        const int64_t pt = px(pb.y), pbottom = pt + pb.h;
        // For a player standing more than 7 px above its feet the strip searched grows from 6 to
        // 22 px, and the row scanned for walls moves up with it.
        const bool high = mp::mplayerFields(p).onFloor && pbottom < bottom - 7;
        const int64_t band = high ? 22 : 6;
        const int64_t row = (bottom - band) >> 4;
        const auto solid = [row](int64_t col) { return (world::flagsAt(col, row) & world::cfSolid) != 0; };
        int64_t left, right;
        if (lookLeft) {
            const int64_t c0 = px(body.x) >> 4;
            int64_t first = c0 - 6;
            // Cell c0 - 1, next to the body, is not tested. With the left edge at 160, c0 is 10:
            // cells 8 to 4 are scanned and the window is 64 to 160. A wall in cell 7 cuts it to
            // 112 to 160, the wall's own cell included.
            for (int64_t col = c0 - 2; col >= c0 - 6; --col)
                if (solid(col)) {
                    first = col;
                    break;
                }
            left = first * 16;
            right = c0 * 16;
        } else {
            const int64_t c0 = (px(body.x) + body.w) >> 4;
            int64_t last = c0 + 5;
            for (int64_t col = c0 + 1; col <= c0 + 5; ++col)
                if (solid(col)) {
                    last = col;
                    break;
                }
            left = c0 * 16;
            right = (last + 1) * 16;
        }
        const int64_t pl = px(pb.x);
        if (pl < right && pl + pb.w > left && pt < bottom && pbottom > bottom - band && mp::mplayerIsAffectable(p) &&
            !mp::mplayerIsDodaRovwell(p))
            return true;
    }
    return false;
}

int64_t getRideTop(Actor* chiggy) {
    const ChiggyData& c = dataOf(chiggy);
    int64_t top = px(chiggy->body.y) + 11;
    // At frame 0 the top lies 11 + 5 = 16 px below the body's top, at frame 6 only 11 - 3 = 8. The
    // remainder keeps the index inside the table.
    if (c.state == csSquashed) top += squashOffsets[c.anim.frame % 7];
    return top;
}

constexpr creature::Kind kChiggy = {
    .graphic = gfx::gfxChiggy,
    .hurtAnims = {gfx::animChiggyHurtA, gfx::animChiggyHurtB},
    .hurtState = csHurt,
    .hurtTime = 20,
    .species = kSpecies,
    .drop = actors::shard::drop4Shards,
    .shrinking = {.bigGraphic = gfx::gfxChiggy, .smallGraphic = gfx::gfxMiniChiggy, .smallFrame = 6,
                  .smallKind = &MiniChiggyImpl},
    .shrinkDy = -2,
};

constexpr ActorImpl ChiggyImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = capture,
};

}  // namespace actors::chiggy
