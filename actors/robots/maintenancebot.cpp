/*
 * Flies a robot along a level polyline until a repeated bump or a hit angers it, then lets it hunt
 * the players, firing sideways and dropping on those below. Every frame stateStep sets speeds and
 * picks states, movement applies the speeds and ends a drop on landing, and contact settles
 * touches at the new place. setState is the way into a state: it starts the animation and the
 * state's timers, so callers that want another timer value set it afterwards. Shots arrive through
 * hit, which makes the bot flinch and lose health.
 */
#include "actors/robots/maintenancebot.h"

#include <algorithm>
#include <cstdlib>

#include "actors/bullet.h"
#include "actors/edgepointer.h"
#include "actors/prop.h"
#include "actors/robots/robots.h"
#include "drune/anims.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/platform.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/motion.h"
#include "systems/world.h"

namespace actors::robots {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace mp = systems::multiplayer;
using drune::anims::AnimState;
using systems::player::approach;
using drune::types::Body;
using prop::SpriteWords;
using systems::actors::afCarried;

constexpr uint16_t kBodyGfx = gfx::gfxMaintenanceBot;
constexpr uint16_t kSignGfx = gfx::gfxWarningSign;
constexpr int32_t kCompactH = 22;
constexpr int32_t kHuntH = 36;
constexpr int32_t kWidth = 30;
constexpr uint32_t kAffineBit = 0x100;

constexpr RobotLook kLook = {kBodyGfx, 5, kSignGfx, 4, false};  // the sign keeps its own colours

// The body's second sprite is the warning sign, with an animation of its own.
struct MaintenanceBot : RobotBody {
    static constexpr const ActorImpl* kind = &MaintenanceBotImpl;

    uint8_t state = mbFly;
    int32_t huntdown = 0;
    AnimState signAnim{};
    int8_t health = 30;
    // Shared by several states: the length of a pause or warning, the delay before a shot leaves,
    // and the wait between shots while hunting. Entering hover leaves it alone, so a value set
    // earlier carries over.
    int8_t timerA = 0;
    // Frames before the next drop is allowed; counted down in hunt alone.
    int8_t timerB = 0;
    int8_t extraIdles = 0;
    int16_t polyId = 0;
    int8_t node = 0;
    uint8_t forward = 1;
    // Nothing here clears it: the first bump sends the bot back to flying, later ones lead to the
    // warning.
    uint8_t bumped = 0;
    uint8_t firstStep = 1;
    uint16_t stopMask = 0;
    int64_t target = 0;
};

MaintenanceBot& bot(Actor* a) { return systems::actors::dataOf<MaintenanceBot>(a); }

void flip(MaintenanceBot& b) { face(b.body, !facingRight(b)); }
void setFacing(MaintenanceBot& b, bool right) { face(b.body, right); }


// Null means there is nothing to fly: no level, an index out of range, or fewer than two points,
// which nextPolyNode needs because it turns back to the last point but one.
const systems::levels::Polyline* polylineOf(const MaintenanceBot& b) {
    const systems::levels::LevelData* level = world::state.level;
    if (!level || b.polyId < 0 || b.polyId >= level->polylineCount) return nullptr;
    const systems::levels::Polyline* p = &level->polylines[b.polyId];
    return p->count >= 2 ? p : nullptr;
}

void nextPolyNode(MaintenanceBot& b) {
    const systems::levels::Polyline* p = polylineOf(b);
    if (!p) return;
    // Goes back and forth without repeating the ends: four points give 0, 1, 2, 3, 2, 1, 0, 1.
    if (b.forward) {
        if (++b.node >= p->count) {
            b.forward = 0;
            b.node = static_cast<int8_t>(p->count - 2);
        }
    } else if (--b.node < 0) {
        b.node = 1;
        b.forward = 1;
    }
}

// The top stays: the picture hangs from it in both forms.
void resize(Actor* a, int32_t h) { a->body.h = h; }

void startFlinch(MaintenanceBot& b, uint16_t x, uint16_t y) {
    const uint16_t cur = playing(b);
    play(b, cur == x ? y : cur == y ? x : (korri::utils::randomBelow(2) ? y : x));
}

}  // namespace

namespace maintenancebot {

void setState(Actor* a, uint8_t s) {
    MaintenanceBot& b = bot(a);
    b.state = s;
    switch (s) {
    case mbPause:
        play(b, gfx::animMaintenanceBotPatrol);
        b.timerA = 60;
        break;
    case mbFly:
        play(b, gfx::animMaintenanceBotFly);
        // Allows a new check for a point behind the bot, so a leg begun after a pause or a turn
        // starts facing the right way.
        b.firstStep = 1;
        break;
    case mbIdle: play(b, gfx::animMaintenanceBotIdle); break;
    case mbTurn: play(b, gfx::animMaintenanceBotTurnA); break;
    case mbBump: play(b, gfx::animMaintenanceBotBump); break;
    case mbWarning:
        play(b, gfx::animMaintenanceBotWarning);
        b.timerA = 60;
        b.bumped = 1;
        break;
    case mbTransform:
        play(b, gfx::animMaintenanceBotTransform);
        playTransformSound();
        break;
    case mbFoldBack:
        play(b, gfx::animMaintenanceBotFoldBack);
        playTransformSound();
        break;
    case mbDrillReady:
        play(b, gfx::animMaintenanceBotDrillReady);
        playTransformSound();
        break;
    case mbDrillImpact:
        play(b, gfx::animMaintenanceBotDrillImpact);
        playTransformSound();
        b.timerB = 60;
        break;
    case mbHover: play(b, gfx::animMaintenanceBotHover); break;
    case mbHoverMoving: play(b, gfx::animMaintenanceBotHoverMoving); break;
    case mbShoot:
        play(b, gfx::animMaintenanceBotShoot);
        b.timerA = 6;
        break;
    case mbHuntTurn: play(b, gfx::animMaintenanceBotHuntTurnA); break;
    case mbDrop:
        play(b, gfx::animMaintenanceBotDrop);
        drune::audio::playSound(88, 1946 + korri::utils::randomBelow(205));
        break;
    case mbFlinchA: startFlinch(b, gfx::animMaintenanceBotFlinchA1, gfx::animMaintenanceBotFlinchA2); break;
    case mbFlinchB: startFlinch(b, gfx::animMaintenanceBotFlinchB1, gfx::animMaintenanceBotFlinchB2); break;
    default: break;
    }
}

void die(Actor* a) {
    MaintenanceBot& b = bot(a);
    const Vec2f c = centreOf(a);
    blowUp(c);
    auto r = [](int32_t lo, int32_t hi) { return lo + korri::utils::randomBelow(hi - lo + 1); };
    systems::debris::createMaintenanceBotBodyDebris(c, {r(-512, 512), -1280});
    const int32_t sign = facingRight(b) ? 1 : -1;
    systems::debris::createMaintenanceBotEyeDebris({c.x + sign * 10 * 256, c.y - 3 * 256},
                                                   {sign * (256 + r(0, 512)), -768});
    const Vec2f v[3] = {{r(-768, -256), r(-768, -256)}, {r(256, 768), r(-768, -256)}, {r(-768, 768), r(-768, -256)}};
    for (const Vec2f& vel : v)
        systems::debris::createSmallMaintenanceBotDebris({c.x + r(-10, 10) * 256, c.y + r(-5, 5) * 256}, vel);
    systems::actors::destroyActor(a);
}

bool huntdownMode(Actor* a) { return bot(a).huntdown != 0; }
void setBumped(Actor* a) { bot(a).bumped = 1; }
// The same two states in which draw shows the sign, so the two tests must stay alike.
bool warningActive(Actor* a) { return bot(a).state == mbDrillReady || bot(a).state == mbDrop; }

// The pointer stands for the bot's middle, 15 and 9 pixels into its body.
int32_t pointerScale(int32_t sx, int32_t sy) { return edgepointer::scaleAt(sx + 15, sy + 9); }

View view(Actor* a) {
    MaintenanceBot& b = bot(a);
    return {b.state,          b.health,       b.timerA, b.timerB,   b.extraIdles, b.node,   b.forward != 0,
            b.bumped != 0,    facingRight(b), b.velX,   b.velY,     playing(b),   b.target};
}

}  // namespace maintenancebot

namespace {

using maintenancebot::setState;

const char* getName() { return "MaintenanceBot"; }

void create(Actor* a, uint32_t param) {
    MaintenanceBot& b = systems::actors::startData<MaintenanceBot>(a);
    placeBody(a, kWidth, kCompactH, 15, 11, kMaintenanceBotFlags);
    // From the parameter: bits 2-10 the polyline, bits 11-26 one stop bit per point, bit 27 the
    // huntdown flag. 10260 means polyline 5 with stops at points 0 and 2.
    b.huntdown = (param >> 27) & 1;
    b.polyId = static_cast<int16_t>(param >> 2 & 0x1FF);
    b.stopMask = static_cast<uint16_t>(param >> 11 & 0xFFFF);
    b.body = prop::spriteWords(kBodyGfx, 2, param & 1);
    b.part = prop::spriteWords(kSignGfx, 1);
    b.part.attr0 |= kAffineBit;
    takeSprites(b, kLook);
    prop::startAnim(b.signAnim, gfx::animWarningSignPointer);
    b.health = static_cast<int8_t>(startingHealth(b.huntdown != 0));
    setState(a, mbFly);
    // Must follow setState, which starts the flying animation; the state stays mbFly while the
    // patrol animation plays.
    play(b, gfx::animMaintenanceBotPatrol);
}

bool anyPlayerDead() {
    const int n = twoPlayer() ? 2 : 1;
    for (int p = 0; p < n; ++p) {
        if (twoPlayer() ? mp::mplayerIsDead(p) : systems::player::state.mode == systems::player::pmDead) return true;
    }
    return false;
}

void fly(Actor* a, MaintenanceBot& b) {
    const systems::levels::Polyline* p = polylineOf(b);
    if (!p) return;  // no polyline to fly: it stays where it is
    const systems::levels::Polypoint& n = p->points[std::clamp<int64_t>(b.node, 0, p->count - 1)];
    const Vec2f c = centreOf(a);
    const bool nodeLeft = n.x * 256 < c.x;
    // Turns if the point is behind, but only at the start of a leg: once under way, overshooting a
    // point does not turn the bot round.
    if (b.firstStep && nodeLeft == facingRight(b)) {
        setState(a, mbTurn);
        return;
    }
    b.firstStep = 0;
    const int32_t dx = static_cast<int32_t>(n.x * 256 - c.x), dy = static_cast<int32_t>(n.y * 256 - c.y);
    // Points past 15 share the bits of the first sixteen: point 17 reads bit 1.
    const bool stop = (b.stopMask >> (b.node & 15)) & 1;
    // A stop must be reached within 5 px on both axes, a point flown past within 8 px.
    const int32_t near = stop ? 1280 : 2048;
    // movement keeps 248/256 of the speed each frame, so this steady 12 levels off at about 1.4 px
    // a frame.
    if (std::abs(dx) > near) b.velX += dx > 0 ? 12 : -12;
    if (std::abs(dy) > near) b.velY += dy > 0 ? 12 : -12;
    if (std::abs(dx) < near && std::abs(dy) < near) {
        if (stop) {
            setState(a, mbPause);
            // One to three idle rounds; the next point is chosen only when the whole pause is
            // over.
            b.extraIdles = static_cast<int8_t>(1 + korri::utils::randomBelow(3));
        } else {
            nextPolyNode(b);
            b.firstStep = 1;
        }
    }
}

void hunt(Actor* a, MaintenanceBot& b) {
    const Vec2f c = centreOf(a);
    if (b.timerB > 0) --b.timerB;
    if (anyPlayerDead()) {
        setState(a, mbFoldBack);
        return;
    }
    const int n = twoPlayer() ? 2 : 1;
    for (int p = 0; p < n; ++p) {
        const Body pb = mp::mplayerBody(p);
        const int32_t pcx = pb.x + pb.w * 128, pcy = pb.y + pb.h * 128;
        // A drop needs the player's centre below the bot's and within 16 px sideways; either
        // player sets it off, not just the target.
        if (b.timerB <= 0 && pcy > c.y && std::abs(pcx - c.x) <= 16 * 256) {
            setState(a, mbDrillReady);
            return;
        }
    }
    const Body tb = mp::mplayerBody(static_cast<int>(b.target & 1));
    const int32_t tx = tb.x + tb.w * 128, ty = tb.y + tb.h * 128;
    if ((tx < c.x) == facingRight(b)) {
        setState(a, mbHuntTurn);
        return;
    }
    // The moving animation starts above 128 on either axis and ends at 127 or less on both; at
    // exactly 128 nothing changes, so the two do not flicker.
    if (b.state == mbHover && (std::abs(b.velX) > 128 || std::abs(b.velY) > 128)) setState(a, mbHoverMoving);
    else if (b.state == mbHoverMoving && std::abs(b.velX) <= 127 && std::abs(b.velY) <= 127) setState(a, mbHover);
    // Aims for a spot 80 px short of the target and 16 px above its centre: facing right with the
    // target at 200 px, it makes for 120 px. Within 5 px of the spot on an axis it adds no speed
    // there.
    const int32_t gx = tx + (facingRight(b) ? -80 * 256 : 80 * 256), gy = ty - 16 * 256;
    if (std::abs(gx - c.x) > 5 * 256) b.velX += gx > c.x ? 12 : -12;
    if (std::abs(gy - c.y) > 5 * 256) b.velY += gy > c.y ? 12 : -12;
    b.velX = std::clamp(b.velX, -768, 768);
    b.velY = std::clamp(b.velY, -384, 384);
    // A running cutscene holds its fire, though it goes on flying.
    if (b.timerA <= 0 && !systems::cutscene::scriptInProgress()) setState(a, mbShoot);
    else --b.timerA;
}

void stateStep(Actor* a, MaintenanceBot& b) {
    switch (b.state) {
    case mbPause:
        if (--b.timerA <= 0) {
            // With two idles left the order is pause, idle, pause, idle, pause, then on to the
            // next point.
            if (b.extraIdles > 0) {
                --b.extraIdles;
                setState(a, mbIdle);
            } else {
                nextPolyNode(b);
                setState(a, mbFly);
            }
        }
        b.velX = approach(b.velX, 0, 25);
        b.velY = approach(b.velY, 0, 25);
        break;
    case mbFly: fly(a, b); break;
    case mbIdle:
        if (finished(b)) setState(a, mbPause);
        break;
    case mbTurn:
        if (stepTurn(b, gfx::animMaintenanceBotTurnA, gfx::animMaintenanceBotTurnB, [&] { flip(b); }))
            setState(a, mbFly);
        break;
    case mbBump:
        if (finished(b)) {
            if (b.bumped) {
                setState(a, mbWarning);
            } else {
                setState(a, mbFly);
                b.bumped = 1;
            }
        }
        break;
    case mbWarning:
        if (--b.timerA <= 0) {
            setState(a, mbTransform);
            // The transformation does not touch this count, so it becomes a wait of 120 hunting
            // frames before the first shot.
            b.timerA = 120;
        }
        break;
    case mbTransform:
    case mbDrillImpact:
        if (finished(b)) {
            setState(a, mbHover);
            // The top stays put, so growing from 22 to 36 px adds 14 px below, which may reach
            // into the ground; that is why unstick follows the resize.
            resize(a, kHuntH);
            world::unstick(a->body, b.velX, b.velY);
        }
        break;
    case mbFoldBack:
        if (finished(b)) {
            setState(a, mbPause);
            b.extraIdles = 0;
            resize(a, kCompactH);
            world::unstick(a->body, b.velX, b.velY);
        }
        break;
    case mbDrillReady:
        if (finished(b)) {
            setState(a, mbDrop);
            resize(a, kCompactH);
            world::unstick(a->body, b.velX, b.velY);
        }
        break;
    case mbHover:
    case mbHoverMoving: hunt(a, b); break;
    case mbShoot:
        // Tested for exactly 0, so the shot leaves once, on the sixth step, though the count runs
        // on below 0 until the animation ends.
        if (--b.timerA == 0) {
            const bool right = facingRight(b);
            const int32_t x = right ? a->body.x + (a->body.w - 8) * 256 : a->body.x + 8 * 256;
            actors::bullet::fire({x, a->body.y + 30 * 256}, {right ? kShotSpeed : -kShotSpeed, 0}, -1, true, -1, 0);
            playShootSound();
            b.velX += right ? -128 : 128;
        }
        if (finished(b)) {
            setState(a, mbHover);
            b.timerA = 80;
        }
        break;
    case mbHuntTurn:
        if (stepTurn(b, gfx::animMaintenanceBotHuntTurnA, gfx::animMaintenanceBotHuntTurnB, [&] { flip(b); }))
            setState(a, mbHover);
        break;
    // There is no way out here: movement ends the drop on landing, and a hit or a ready shield can
    // break it off.
    case mbDrop: b.velY = approach(b.velY, 1280, 76); break;
    case mbFlinchA:
        if (finished(b)) setState(a, mbWarning);
        break;
    case mbFlinchB:
        if (finished(b)) setState(a, mbHover);
        break;
    default: break;
    }
}

void movement(Actor* a, MaintenanceBot& b, bool carried) {
    if (world::moveX(a->body, b.velX, world::cfSolid) & world::cfSolid) b.velX = 0;
    const int32_t dy = b.velY;
    // A bot carried by a platform such as the raft may have no solid cell under it, so being
    // carried while moving down counts as landing too.
    const bool landed = (world::moveY(a->body, dy, world::cfSolid) & world::cfSolid) || (carried && dy > 0);
    if (landed) {
        b.velY = 0;
        if (b.state == mbDrop) {
            drune::audio::playSound(87, 1946 + korri::utils::randomBelow(205));
            setState(a, mbDrillImpact);
            // A rebound: (-512 * 248) >> 8 is -496, nearly 2 px a frame upwards. This branch skips
            // the damping that the other one applies, so the factor is put in here.
            b.velY = -512 * 248 >> 8;
            // contact strikes sparks from cells, and only in mbDrop, which has just ended; a
            // landing on a carrier therefore makes its own.
            if (carried) {
                const Vec2f c = centreOf(a);
                for (int i = 0; i < 3; ++i)
                    systems::debris::createSparkDebris({c.x, a->body.y + (a->body.h + 4) * 256},
                                                       {(korri::utils::randomBelow(7) - 3) * 256,
                                                        -(1 + korri::utils::randomBelow(3)) * 256});
            }
        }
    } else {
        b.velY = b.velY * 248 >> 8;
    }
    b.velX = b.velX * 248 >> 8;
}

bool shieldReady(int p) {
    if (p != 0) return false;  // the second player's shield is not kept where robots can read it yet
    return systems::player::state.hasShield && systems::player::state.shieldRegenTimer == 0;
}

void hurtPlayer(Actor* a, int p) {
    const HitInfo hit{.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p};
    if (twoPlayer()) mp::mplayerHit(p, hit);
    else player_hit(hit);
}

void contact(Actor* a, MaintenanceBot& b) {
    if (systems::cutscene::scriptInProgress()) return;
    const int n = twoPlayer() ? 2 : 1;
    for (int p = 0; p < n; ++p) {
        const bool affectable = twoPlayer() ? mp::mplayerIsAffectable(p) : systems::player::isAffectable();
        if (!affectable) continue;
        const bool damageable = twoPlayer() ? mp::mplayerIsDamageable(p) : systems::player::isDamageable();
        const Body pb = mp::mplayerBody(p);
        const bool shield = shieldReady(p);
        Body box = a->body;
        // Against a ready shield the bot's box counts 6 px wider on each side, unless its bottom,
        // less 3 px, is lower than the player's.
        if (shield && (a->body.y >> 8) + a->body.h - 3 <= (pb.y >> 8) + pb.h) {
            box.x -= 6 * 256;
            box.w += 12;
        }
        // Points from the bot to the player, and is 1 when the centres are level, so the bot is
        // thrown by -d and the player by d.
        const int32_t d = (pb.x + pb.w * 128) >= (a->body.x + a->body.w * 128) ? 1 : -1;
        auto fields = mp::mplayerFields(p);
        if (damageable && prop::overlaps(box, pb)) {
            if (shield) {
                if (b.state != mbDrillImpact && b.state != mbDrop) b.velX = -512 * d;
                hurtPlayer(a, p);
                // Relies on the order of the state values: those up to mbWarning, and the flinch
                // that follows them, lead on to the warning; the rest return to hovering.
                setState(a, (b.state <= mbWarning || b.state == mbFlinchA) ? mbFlinchA : mbFlinchB);
            } else if (b.state <= mbTurn) {
                // Without a ready shield, a touch in these early states does no damage: the bot
                // bumps and the player is knocked away.
                b.velX = -256 * d;
                setState(a, mbBump);
            }
            fields.knockbackVel = {512 * d, -768};
            b.target = twoPlayer() ? p : 0;
        }
        // At the compact height the drill box starts 20 px below the top and ends 13 px below the
        // body: 22 - 20 + 13 is 15 px high. If a shield has just changed the state, this second
        // test is skipped, so one touch does not hurt twice.
        if (b.state == mbDrop) {
            const Body drill = {a->body.x + 8 * 256, a->body.y + 20 * 256, a->body.w - 16, a->body.h - 20 + 13};
            if (damageable && prop::overlaps(drill, pb)) {
                hurtPlayer(a, p);
                fields.knockbackVel = {512 * d, -768};
            }
        }
    }
    if (b.state == mbDrop) {
        const int64_t l = (a->body.x >> 8) + 8, t = (a->body.y >> 8) + 20;
        const int64_t r = (a->body.x >> 8) + a->body.w - 8, bt = (a->body.y >> 8) + a->body.h + 13;
        if (world::getRectCellFlags({l, t, r, bt}) & (world::cfSolid | world::cfOneWay))
            systems::debris::createSparkDebris({static_cast<int32_t>((l + r) / 2 * 256), static_cast<int32_t>((t + bt) / 2 * 256)},
                                               {(korri::utils::randomBelow(7) - 3) * 256,
                                                -(1 + korri::utils::randomBelow(3)) * 256});
    }
}

void update(Actor* a) {
    MaintenanceBot& b = bot(a);
    const bool carried = (a->flags & afCarried) != 0;
    // Taken and cleared at once, so the carrier must set it again on each frame.
    a->flags &= ~afCarried;
    stateStep(a, b);
    movement(a, b, carried);
    contact(a, b);
    drune::anims::update(b.anim);
    drune::anims::update(b.signAnim);
}

void draw(Actor* a) {
    MaintenanceBot& b = bot(a);
    if (!b.resumed) return;
    const uint16_t frame = prop::graphicFrame(b.anim), signFrame = prop::graphicFrame(b.signAnim);
    if (frame != b.shownBody) {
        prop::copyFrame(b.body, kBodyGfx, frame);
        b.shownBody = frame;
    }
    if (signFrame != b.shownPart) {
        prop::copyFrame(b.part, kSignGfx, signFrame);
        b.shownPart = signFrame;
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>((a->body.x >> 8) - cam.x), sy = static_cast<int32_t>((a->body.y >> 8) - cam.y);
    if (sx >= -31 && sx <= 320 && sy >= -57 && sy <= 186) prop::putSprite(b.body, sx - 1, sy - 7);
    // The sign does not depend on the on-screen test above, so it is handed on for a bot out of
    // view too.
    if (b.state != mbDrillReady && b.state != mbDrop) return;
    edgepointer::draw(b.part, sx + 15, sy + 9);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    MaintenanceBot& b = bot(a);
    if (isEnemyBullet(info->source)) return kHitIgnored;
    int32_t vx = 0;
    if (info->source && info->source->impl == &actors::bullet::BulletImpl && playerShotVelocityX(info->source, vx))
        setFacing(b, vx < 0);  // h-flip (facing right) when the bullet moves left: it came from the right
    if (info->kind <= systems::actors::hkDrill) b.target = info->player;
    setState(a, (b.state <= mbWarning || b.state == mbFlinchA) ? mbFlinchA : mbFlinchB);
    // Limited before it is narrowed: 30 less 200 is -170, which a bare cast to 8 bits would turn
    // into 86.
    b.health = static_cast<int8_t>(std::max<int64_t>(b.health - info->damage, -128));
    return afterDamage(a, b, kLook, b.health, b.huntdown != 0, *info, maintenancebot::die);
}

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const systems::levels::LevelData* level = world::state.level;
    // The same bits that create reads. An index past the level's count is refused here; a polyline
    // with fewer than two points is let through, and that bot does not fly.
    const int64_t poly = info->spawnParam >> 2 & 0x1FF;
    if (level && poly >= level->polylineCount) {
        korri::logf("MaintenanceBot at %lld,%lld: polyline %lld is beyond the level's %lld; not spawned.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), static_cast<long long>(poly),
                    static_cast<long long>(level->polylineCount));
        return false;
    }
    return prop::canSpawnByGuard(info);
}

}  // namespace

constexpr ActorImpl MaintenanceBotImpl = robotImpl<MaintenanceBot, kLook, 15>(
    {.getName = getName, .create = create, .update = update, .draw = draw, .hit = hit, .canSpawn = canSpawn});

}  // namespace actors::robots
