/*
 * Runs each goon as an actor whose mode picks one branch of update() per frame. The branch sets a
 * velocity or moves the body itself; the shared tail then holds the player back at blockers,
 * applies gravity and collision, bounces the player, tests the floor again and chooses animation
 * and facing. A goon that stands on or follows a live leader returns before that tail, as does one
 * destroyed on the way. Floor contact found at the end of one frame decides gravity and jumps in
 * the next. The stream actor makes goons and fills in their fields for the leap mode. The module
 * state holds the blocking switch and range that walking blockers read, and the pitch toggle of
 * the second squeak.
 */
#include "actors/npcs/goon.h"

#include <algorithm>

#include "actors/mamacuda/mamacuda.h"
#include "actors/mamacuda/motion.h"
#include "systems/player/motion.h"
#include <cstdlib>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::npcs::goon {

State state;

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace player = systems::player;
namespace camera = drune::systems::camera;
using drune::types::Body;
using mamacuda::motion::sign;
using systems::player::approach;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxGoon;
constexpr uint8_t kLayer = 99;
constexpr int32_t kSize = 16;
constexpr int kTileShift = 4;  // 16 tiles a frame
constexpr int32_t kGravity = 64;
constexpr int32_t kPx = 256;
constexpr uint32_t kBehindScenery = 0x1800;
constexpr int16_t kSfxSqueak = 135, kSfxSqueak2 = 47, kSfxBounce = 165, kSfxHit = 82, kSfxVanish = 83, kSfxBlast = 59;
constexpr int32_t kSqueakRates[2] = {1647, 1307};
constexpr int8_t kBlockTimerFull = 61;
// 24.8 per frame: 409 is about 1.6 pixels, reached from rest in 13 frames of 32. Blockers are held
// to 0.75 pixel.
constexpr int32_t kWalkAccel = 32, kWalkLimit = 409, kBlockerLimit = 192, kArrivalDrag = 64;
constexpr int32_t kBombAccel = 32, kBombLimit = 409, kBombHopVx = 512, kBombHopVy = -384, kBombAirDrag = 8;
// Take-off speeds matched to kGravity. In free air 844 rises 844 + 780 + ... + 12 = 5992, about 23
// pixels, enough for a 16-pixel cell; 1100 gives 39 pixels for two cells and 1356 gives 58 for
// three. Change gravity and these must change too.
constexpr int32_t kJumpOneCell = 844, kJumpTwoCells = 1100, kJumpThreeCells = 1356;
constexpr uint8_t kJumpCooldown = 30;
constexpr int32_t kLeaveScreenBelow = 220 * kPx;

uint32_t random15() { return korri::utils::prngStep() & 0x7FFF; }

// Bodies keep their position in 24.8 but their size in whole pixels, so half a width is w * 128.
int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }
const Body& playerBody() { return player::state.body; }
int32_t playerCentreX() { return playerBody().x + playerBody().w * 128; }
int32_t playerCentreY() { return playerBody().y + playerBody().h * 128; }

bool facingLeft(const Goon& g) { return g.words.attr1 & prop::kHFlip; }
int32_t facingDir(const Goon& g) { return facingLeft(g) ? -1 : 1; }

void take(Goon& g) { prop::takeGraphicsOnce(g.words, g.held, kGraphic, kTileShift); }
void give(Goon& g) { prop::giveGraphicsOnce(g.words, g.held, kGraphic); }

// The point lies inside the solid part of its cell and the cell's kind has
// one of the flags.
bool solidAt(int64_t x, int64_t y, uint32_t flags) {
    // Takes whole pixels, not 24.8; cells are 16 pixels, hence the shift by 4. The flag test comes
    // first, so the hitbox is fetched just for cells that can matter.
    const int64_t cx = x >> 4, cy = y >> 4;
    const world::CellKind kind = world::cellAt(cx, cy);
    if (!(world::cellFlags[kind] & flags)) return false;
    const world::PixelRect r = world::getCellHitbox(cx, cy, x, kind);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A leader that is still there and of a kind a goon can follow.
bool isSubmarine(const Actor* a) { return a->impl == &actors::mamacuda::MamacudaImpl; }

// Returns null after clearing the leader and setting the mode to idle. The callers then break out
// of the switch instead of returning, so an orphaned goon gets gravity and collision in that same
// frame.
Actor* liveLeader(Goon& g, bool submarineToo) {
    Actor* l = g.leader.get();
    if (l && (l->impl == &GoonImpl || (submarineToo && isSubmarine(l)))) return l;
    // The leader is gone (or its slot went to something else): stop following.
    g.leader = ActorRef();
    g.mode = gmIdle;
    return nullptr;
}

// Sideways sway in 24.8. Each tick of the timer moves the index 1000 / 128, about 8 entries, so
// the 512 entries repeat after some 65 ticks. Height shifts the phase: goons stacked 16 pixels
// apart differ by 16 * 321 / 128, about 40 entries, so a tower bends instead of sliding as one
// block.
int32_t wobble(const Actor* a) {
    const uint32_t i = static_cast<uint32_t>(((a->body.y >> 8) * 321 + world::state.globalTimer * 1000) >> 7) & 511;
    return sin_lut[i] >> 4;
}

// A timer of 0 or below means silent and stays so; a script starts the squeaking by writing a
// positive value. The volume falls with horizontal distance: at 100 pixels the loudness is 176 -
// 20 = 156, which gives the first voice 78 to 109. From 256 pixels on nothing is played.
void squeak(Actor* a, Goon& g) {
    if (g.squeakTimer <= 0 || --g.squeakTimer != 0) return;
    const int32_t d = std::abs((centreX(a) >> 8) - (playerCentreX() >> 8));
    const int32_t loudness = std::clamp(276 - d, 20, 276) - 20;
    if (loudness > 0) {
        const uint32_t r = random15();
        if (g.squeakVoice == 1) playGoonSqueakSound2(static_cast<int32_t>((((r * 91) >> 15) + 166) * loudness >> 8));
        else playGoonSqueakSound(static_cast<int32_t>((((r * 52) >> 15) + 128) * loudness >> 8));
    }
    // Reloaded even when the squeak was too far off to play, with 3 to 22 frames, so the goon is
    // heard again once the player comes near.
    g.squeakTimer = static_cast<int8_t>(3 + ((random15() * 5) >> 13));
}

void vanish(Actor* a) {
    drune::audio::playSound(kSfxVanish);
    systems::debris::createSmallPuff({centreX(a), centreY(a)});
    systems::actors::destroyActor(a);
}

// Walking to the target (modes 2 and 3); false when the goon is gone.
bool walk(Actor* a, Goon& g) {
    // The goal starts at the mark, and a blocker may shift it towards the player. With the mark at
    // 100 and a range of 48, a left wall goes to 148 while the player's centre is left of 148 and
    // between 100 pixels above and 20 below the mark.
    int32_t goal = g.targetX * kPx;
    bool blockStep = false;
    if (!state.goonBlockPrevented && g.blockSide != bsNone) {
        const int32_t dy = playerCentreY() - g.targetY * kPx;
        const int32_t dx = playerCentreX() - goal;
        const int32_t range = state.goonBlockRange * kPx;
        const bool inRange = g.blockSide == bsLeftWall ? dx < range : dx > -range;
        if (dy >= -100 * kPx && dy <= 20 * kPx && inRange) {
            blockStep = true;
            // The timer delays the step out: it runs down while the player is in range and refills
            // by one per frame, up to 61, while he is not. A brief visit therefore uses up just
            // part of the wait.
            if (g.blockTimer >= 1) --g.blockTimer;
            else goal += g.blockSide == bsLeftWall ? range : -range;
        }
    }
    if (!blockStep && g.blockTimer < kBlockTimerFull) ++g.blockTimer;

    const int32_t d = centreX(a) - goal;
    const int32_t limit = g.blockSide != bsNone ? kBlockerLimit : kWalkLimit;
    int32_t dir = 0;
    // Within 5 pixels sideways but more than 15 off in height, the goon has not arrived: it keeps
    // going the way it faces until it leaves the 5-pixel band, then turns back. This lets it walk
    // off a ledge above its mark.
    if (d < -5 * kPx) dir = 1;
    else if (d > 5 * kPx) dir = -1;
    else if (std::abs(centreY(a) - g.targetY * kPx) > 15 * kPx) dir = facingDir(g);
    if (dir > 0) g.vx = std::min(g.vx + kWalkAccel, limit);
    else if (dir < 0) g.vx = std::max(g.vx - kWalkAccel, -limit);
    else {
        g.vx = approach(g.vx, 0, kArrivalDrag);
        // Arrival counts as soon as the goon is inside both bands, before it has stopped. The
        // false return tells update() to leave at once, since the actor has been destroyed.
        if (g.vanishOnArrival) {
            vanish(a);
            return false;
        }
    }

    bool jumped = false;
    if (dir != 0) {
        // Four probes stand 22 pixels ahead of the centre, one cell apart: A at centre height,
        // then B, C and E above it. D looks 16 pixels further back at C's height for a one-way
        // ledge. With A and B solid and C free the wall is two cells high, so 1100 is used. With
        // B, C and E all solid and no ledge at D there is no jump.
        const int64_t px = (centreX(a) >> 8) + 22 * dir, cy = centreY(a) >> 8;
        const bool A = solidAt(px, cy, world::cfSolid), B = solidAt(px, cy - 16, world::cfSolid),
                   C = solidAt(px, cy - 32, world::cfSolid), E = solidAt(px, cy - 48, world::cfSolid);
        const int64_t dxBack = px - 16 * dir, dyUp = cy - 32;
        const bool D = world::cellFlags[world::cellAt(dxBack >> 4, dyUp >> 4)] & world::cfOneWay;
        int32_t speed = 0;
        if (A && !B) speed = kJumpOneCell;
        else if (B && !C) speed = kJumpTwoCells;
        else if (B && C && (!E || D)) speed = kJumpThreeCells;
        // The jump clears vx, so the goon goes straight up in its first frame and gains speed
        // again in the air. It is still marked grounded during this frame, so physics() adds no
        // gravity yet and the full take-off speed is used.
        if (speed && g.grounded && g.jumpCooldown == 0) {
            g.jumpCooldown = kJumpCooldown;
            g.vy = -speed;
            g.vx = 0;
            jumped = true;
        }
    }
    // Skipped in the jump frame, so the whole 30 frames pass before the next jump.
    if (!jumped && g.jumpCooldown > 0) --g.jumpCooldown;
    return true;
}

// Damage needs the player to be affectable and damageable and no script in progress; the explosion
// and the debris come regardless.
void explodeFuse(Actor* a) {
    const Body& b = a->body;
    if (!systems::cutscene::scriptInProgress() && player::isAffectable()) {
        // The body grown by 20 pixels on each side and 4 above and below: a 16 by 16 goon reaches
        // 56 by 24. Position is in 24.8 and size in pixels, so the two are scaled differently.
        const Body blast = {b.x - 20 * kPx, b.y - 4 * kPx, b.w + 40, b.h + 8};
        if (prop::overlapsExactly(blast, playerBody()) && player::isDamageable()) {
            player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
            // Written after player_hit, so this push away from the blast replaces any knockback
            // the hit may have set.
            player::state.knockbackVel = {512 * sign(playerCentreX() - centreX(a)), -768};
        }
    }
    systems::actors::destroyActor(a);
    systems::explosions::createExplosion({centreX(a) >> 8, (centreY(a) >> 8) - 37}, 3, 7);
    systems::debris::createGoonzDebris({centreX(a), centreY(a)}, {(korri::utils::prngStep() & 1) ? 640 : -640, -1024});
    drune::audio::playSound(kSfxBlast);
}

// Runs the way it faces, without turning to the player. The fuse is lit when he is within 20
// pixels sideways and the goon is between 50 pixels above and 70 below him, or when the time is
// up.
void walkingBomb(Actor* a, Goon& g) {
    const int32_t dx = centreX(a) - playerCentreX(), dy = centreY(a) - playerCentreY();
    if ((std::abs(dx) <= 20 * kPx && dy >= -50 * kPx && dy <= 70 * kPx) || g.modeTimer == 0) {
        setMode(a, gmFuse);
        return;
    }
    --g.modeTimer;
    const int32_t dir = facingDir(g);
    // Looks 8 pixels ahead and 15 below the feet, so on level ground the point lies inside the
    // floor cell. At a drop of a full cell it finds nothing, and the bomb hops.
    const int64_t x = (centreX(a) >> 8) + 8 * dir, y = ((a->body.y >> 8) + a->body.h) + 15;
    if (g.grounded) {
        if (solidAt(x, y, world::cfSolid | world::cfOneWay)) {
            g.vx = dir > 0 ? std::min(g.vx + kBombAccel, kBombLimit) : std::max(g.vx - kBombAccel, -kBombLimit);
        } else {
            // Cleared by hand so that physics() adds gravity in this same frame: the hop starts at
            // -384 + 64 = -320.
            g.grounded = false;
            g.vy = kBombHopVy;
            g.vx = kBombHopVx * dir;
        }
    } else {
        g.vx = approach(g.vx, 0, kBombAirDrag);
    }
}

// Keeps the player on its side of the goon's centre.
void wall(Actor* a, const Goon& g) {
    Body& p = player::state.body;
    const int32_t left = a->body.x, top = a->body.y, centre = centreX(a);
    // From just under 100 pixels above the goon's top to just under 10 below it. The band limits
    // the push alone; the position clamps further down apply at any height.
    const bool inBand = p.y >= top - 25599 && p.y <= top + 2559;
    if (g.blockSide == bsLeftWall) {
        const int32_t d = p.x - left;
        if (inBand && d >= 0 && d <= 3839) {
            // The knockback is raised only while below 256, so repeated frames of contact cannot
            // build it past 511. The right wall mirrors this down to -511.
            if (player::state.knockbackVel.x < 256) player::state.knockbackVel.x += 256;
            player::state.vel.x = 256;
        }
        if (p.x <= centre) p.x = centre;
    } else if (g.blockSide == bsRightWall) {
        const int32_t d = left - p.x;
        if (inBand && d >= 0 && d <= 3839) {
            if (player::state.knockbackVel.x >= -255) player::state.knockbackVel.x -= 256;
            player::state.vel.x = -256;
        }
        if (p.x + p.w * kPx >= centre) p.x = centre - p.w * kPx;
    }
}

// Uses the floor contact of the previous frame: a grounded goon gets no gravity, and one whose
// floor is gone starts to fall a frame later. One-way cells stop vertical moves but not sideways
// ones.
void physics(Actor* a, Goon& g) {
    if (!g.grounded) g.vy += kGravity;
    if (world::moveX(a->body, g.vx, world::cfSolid) & world::cfSolid) g.vx = 0;
    if (world::moveY(a->body, g.vy, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay)) g.vy = 0;
}

// Acts on every fifth count while the bodies overlap. The strength fades from 127 to 0 by one per
// frame, touched or not, so a goon throws hardest when new.
void bounce(Actor* a, Goon& g) {
    g.bounceStrength = static_cast<uint8_t>(std::max(g.bounceStrength - 1, 0));
    ++g.bounceCounter;
    if (g.bounceCounter % 5 != 0 || !prop::overlapsExactly(a->body, playerBody())) return;
    player::State& p = player::state;
    if (p.vel.y > 0) {
        p.vel.y = 0;
        drune::audio::playSound(kSfxBounce, 1365, 192);
    }
    // Adds lift up to a limit: a falling player goes to -320 on the first touch and -640 on the
    // next. A faster rise is cut back to -640.
    p.vel.y = std::max(p.vel.y - 320, -640);
    // The sideways throw scales with the goon's own speed. At vx 409 it is 535 with strength 127
    // ((177 + 158) * 409 >> 8) and 252 with strength 0; a goon at rest gives none.
    p.knockbackVel.x = (((g.bounceStrength * 358) >> 8) + 158) * g.vx >> 8;
}

// Swaps idle and walk alone, so a tumble or fuse animation set elsewhere keeps playing. Acting
// only on a change keeps the walk from restarting each frame.
void look(Goon& g) {
    const uint16_t now = prop::animId(g.anim);
    if (now == gfx::animGoonIdle && std::abs(g.vx) > 64) prop::startAnim(g.anim, gfx::animGoonWalk);
    else if (now == gfx::animGoonWalk && g.vx >= -64 && g.vx <= 64) prop::startAnim(g.anim, gfx::animGoonIdle);
}

// At rest a blocker turns to the side where it keeps the player; other goons hold their last
// facing.
void face(Goon& g) {
    if (g.vx > 0) g.words.attr1 &= ~prop::kHFlip;
    else if (g.vx < 0) g.words.attr1 |= prop::kHFlip;
    else if (g.blockSide == bsRightWall) g.words.attr1 |= prop::kHFlip;
    else if (g.blockSide == bsLeftWall) g.words.attr1 &= ~prop::kHFlip;
}

const char* getName() { return "Goon"; }

// The position is the goon's centre; parameter bit 0 turns it to the left.
void create(Actor* a, uint32_t param) {
    Goon& g = systems::actors::startData<Goon>(a);
    a->body.x -= 8 * kPx;
    a->body.y -= 8 * kPx;
    a->body.w = a->body.h = kSize;
    a->layer = kLayer;
    g.words = prop::spriteWords(kGraphic, 1, param & 1);
    prop::startAnim(g.anim, gfx::animGoonIdle);
    // A random wait of 0 to 255 frames, so goons sent into gmLeapAway together leave one by one
    // unless the script writes its own value.
    g.leapWait = static_cast<uint8_t>(korri::utils::prngStep());
    take(g);
}

// Also drops the player's reference, so he is not left interacting with a goon that is gone.
void destroy(Actor* a) {
    give(of(a));
    if (player::state.interactor.get() == a) player::state.interactor = ActorRef();
}

void update(Actor* a) {
    Goon& g = of(a);
    squeak(a, g);

    bool physicsOn = true;
    switch (g.mode) {
    case gmLeapAway:
        if (g.leapWait != 0) {
            // While it waits the goon still has normal physics. When the count ends it gets an
            // upward speed of 512 to 768, and from the next frame it flies without collision,
            // through floors and walls, until it is 220 pixels below the camera's top.
            if (--g.leapWait == 0) g.vy = -512 - static_cast<int32_t>((random15() * 257) >> 15);
        } else {
            physicsOn = false;
            a->body.x += g.vx;
            g.vy += kGravity;
            a->body.y += g.vy;
            if (a->body.y - camera::cameraOffset.y * kPx > kLeaveScreenBelow) {
                systems::actors::destroyActor(a);
                return;
            }
        }
        break;
    case gmWalkStay:
    case gmWalkRest:
        if (!walk(a, g)) return;
        if (g.mode == gmWalkRest) {
            const int32_t d = std::abs(centreX(a) - g.targetX * kPx);
            // The priority bits go on 40 pixels early, so the goon is already behind the scenery
            // when it reaches the mark.
            if (d <= 40 * kPx) g.words.attr2 |= kBehindScenery;
            if (d <= 3 * kPx) {
                g.mode = gmIdle;
                g.vx = 0;
                prop::startAnim(g.anim, gfx::animGoonIdle);
            }
        }
        break;
    case gmStandOn:
        if (Actor* l = liveLeader(g, false)) {
            const int32_t w = wobble(a);
            // Placed outright, without collision, and vx is copied from the leader just to choose
            // the facing. A blocker still holds the player back here, so each goon of a tower can
            // act as wall.
            a->body.x = l->body.x + w;
            a->body.y = l->body.y - 16 * kPx;
            g.vx = prop::ownVelocity(l).x;
            if (g.blockSide != bsNone) wall(a, g);
            face(g);
            anims::update(g.anim);
            return;
        }
        break;
    case gmFollow:
        if (Actor* l = liveLeader(g, true)) {
            Vec2f want;
            if (isSubmarine(l)) want = {centreX(l) - 8 * kPx, centreY(l) - 8 * kPx};
            else want = {l->body.x + wobble(a), l->body.y + 16 * kPx};
            // Moved by the difference to the wanted place, through collision, so walls and floors
            // can hold the goon back from its leader.
            world::moveX(a->body, want.x - a->body.x, world::cfSolid);
            world::moveY(a->body, want.y - a->body.y, world::cfSolid | world::cfOneWay);
            anims::update(g.anim);
            return;
        }
        break;
    case gmThrownUp:
        // The script must give an upward vy along with this mode, or the goon goes at its next
        // update. A ceiling that zeroes vy ends the throw as well.
        if (g.vy >= 0) {
            systems::actors::destroyActor(a);
            return;
        }
        break;
    case gmWalkingBomb:
        walkingBomb(a, g);
        break;
    case gmFuse:
        g.vx = approach(g.vx, 0, 64);
        if (g.modeTimer != 0) {
            --g.modeTimer;
        } else {
            explodeFuse(a);
            return;
        }
        break;
    default:
        break;
    }

    if (g.blockSide != bsNone) wall(a, g);
    if (physicsOn) physics(a, g);
    if (g.bouncy) bounce(a, g);
    g.previousGrounded = g.grounded;
    // Tested after all movement, so the next frame's gravity, jump and bomb code see where the
    // goon really ended up.
    g.grounded = world::collideY(a->body, kPx) & (world::cfSolid | world::cfOneWay);
    look(g);
    face(g);
    anims::update(g.anim);
}

void draw(Actor* a) {
    Goon& g = of(a);
    if (g.hide & kHidden || !g.held) return;
    const int32_t sx = (centreX(a) >> 8) - camera::cameraOffset.x;
    const int32_t sy = (a->body.y >> 8) + a->body.h - camera::cameraOffset.y;
    // The sprite starts 16 pixels left of sx, so at 336 its left edge would be at 320. Leaving
    // here also saves the frame copy.
    if (sx < -16 || sx > 335 || sy < -1 || sy > 210) return;
    prop::copyFrame(g.words, kGraphic, prop::graphicFrame(g.anim));
    prop::putSprite(g.words, sx - 16, sy - 31);
}

void suspend(Actor* a) { give(of(a)); }

void resume(Actor* a) {
    Goon& g = of(a);
    take(g);
    // The tiles have just been taken again, so the current frame is copied in anew.
    prop::copyFrame(g.words, kGraphic, prop::graphicFrame(g.anim));
}

// Any hit removes the goon; a killing one adds puffs, debris carrying three quarters of its speed,
// a camera shake and sound.
uint32_t hit(Actor* a, const HitInfo* info) {
    Goon& g = of(a);
    if (info->kind == systems::actors::hkKills) {
        const int32_t cx = centreX(a), bottom = a->body.y + a->body.h * kPx;
        systems::gunfx::puff({cx - 3 * kPx, bottom});
        systems::gunfx::puff({cx, bottom + 4 * kPx});
        systems::gunfx::puff({cx + 3 * kPx, bottom});
        systems::debris::createGoonzDebris({cx, centreY(a)}, {g.vx * 192 / 256, -1152});
        camera::shakeAmount = 640;
        camera::shakeDecay = 32;
        camera::shakeRepeats = 0;
        camera::shakeTimer = 0;
        camera::shakeTarget = 0;
        drune::audio::playSound(kSfxHit, 1536);
        drune::audio::duckSong(128, 10, 4);
    }
    systems::actors::destroyActor(a);
    return 2;
}

// ---- the stream

const char* streamName() { return "GoonStream"; }

void streamCreate(Actor* a, uint32_t) {
    systems::actors::startData<GoonStream>(a);
    a->flags = 2;
}

void streamUpdate(Actor* a) {
    GoonStream& s = streamOf(a);
    if (s.delay > 0) {
        --s.delay;
        return;
    }
    // Set before the goon is made, so a failed creation waits out a full interval, 12 to 75
    // frames, instead of trying again at once.
    s.delay = 12 + (random15() >> 9);
    Actor* goon = systems::actors::createImpl(&GoonImpl, {a->body.x, a->body.y}, 0);
    if (!goon) return;
    Goon& g = of(goon);
    g.mode = gmLeapAway;
    // Replaces the wait chosen in create(): the goon is thrown out under normal physics and leaps
    // off the screen 55 to 70 frames later.
    g.leapWait = static_cast<uint8_t>(55 + (random15() >> 11));
    g.vx = s.launchVx;
    g.vy = s.launchVy;
    if (s.launchVx == 0) g.vx = (korri::utils::prngStep() & 1) ? kWalkLimit : -kWalkLimit;
    g.vy -= 256 + static_cast<int32_t>((random15() * 257) >> 15);
    setAnim(goon, static_cast<uint16_t>(gfx::animGoonTumble + s.nextLook));
    // Steps on by 1 or 2 of 3, so the same look never comes twice running: after 1 comes 2 or 0.
    // The three tumble animations must have consecutive ids.
    s.nextLook = (s.nextLook + 1 + (korri::utils::prngStep() & 1)) % 3;
    playGoonSqueakSound(192);
}

void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl GoonImpl = {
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

constexpr ActorImpl GoonStreamImpl = {
    .getName = streamName,
    .create = streamCreate,
    .destroy = nothing,
    .update = streamUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

Goon& of(Actor* goon) { return systems::actors::dataOf<Goon>(goon); }
GoonStream& streamOf(Actor* stream) { return systems::actors::dataOf<GoonStream>(stream); }

void setAnim(Actor* goon, uint16_t anim) { prop::startAnim(of(goon).anim, anim); }

// Scripts that write the mode field directly skip the timer: with modeTimer at 0 a walking bomb
// lights its fuse at its next update, and a fuse goes off.
void setMode(Actor* goon, int8_t mode) {
    Goon& g = of(goon);
    g.mode = static_cast<uint8_t>(mode);
    if (mode == gmWalkingBomb) {
        prop::startAnim(g.anim, gfx::animGoonBombRun);
        g.modeTimer = kBombTime;
    } else if (mode == gmFuse) {
        prop::startAnim(g.anim, gfx::animGoonFuse);
        g.modeTimer = kFuseTime;
    }
}

// Uses the same bands as walk(), but measures from the mark itself, so a blocker that has stepped
// out towards the player can be away from its target.
bool atTarget(Actor* goon) {
    const Goon& g = of(goon);
    return std::abs(centreX(goon) - g.targetX * kPx) <= 5 * kPx && std::abs(centreY(goon) - g.targetY * kPx) <= 15 * kPx;
}

void playGoonSqueakSound(int32_t volume) {
    drune::audio::playSound(kSfxSqueak, 4 * (307 + korri::utils::randomBelow(78)), volume, 128);
}

void playGoonSqueakSound2(int32_t volume) {
    // The two base rates, 2567 and 2227 after the addition, take turns, and the random part stays
    // below 208, so a high squeak and a low one never overlap in pitch.
    drune::audio::playSound(kSfxSqueak2, kSqueakRates[state.squeakPitch] + 920 + 4 * korri::utils::randomBelow(52), volume, 128);
    state.squeakPitch ^= 1;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(575, actors_npcs_goon, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_goon, state)

}  // namespace actors::npcs::goon
