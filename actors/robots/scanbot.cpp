/*
 * Drives a patrolling robot as a state machine stepped once per update. stateStep runs the sight
 * and turn tests and changes state through setState, which starts the animation and timers the new
 * state waits on; update then brakes the bot unless it walks, moves it in physics and advances the
 * animation. The step must come before physics, because the turn test reads afCarried and physics
 * clears it. A hit sets off a flash or a flinch and leaves capture and death to afterDamage.
 */
#include "actors/robots/scanbot.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/prop.h"
#include "actors/robots/robots.h"
#include "drune/anims.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/motion.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::robots {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
using systems::player::approach;
using drune::types::Body;
using systems::actors::afCarried;
using systems::actors::afObstructive;

constexpr uint16_t kBodyGfx = gfx::gfxScanBot;
constexpr uint16_t kGunGfx = gfx::gfxScanBotGun;
// Body pictures from 38 on have a gun picture too, found by subtracting 38: picture 40 goes with
// gun picture 2.
constexpr uint16_t kFirstGunFrame = 38;
// Added to the picture number while a hit flashes: picture 40 is shown as 50.
constexpr int16_t kFlashFrames = 10;
constexpr int32_t kWalkSpeed = 768;
constexpr int32_t kGravity = 76;

constexpr RobotLook kLook = {kBodyGfx, 4, kGunGfx, 3, true};  // the gun takes the capture's colours too

// The body's second sprite is the gun.
struct ScanBot : RobotBody {
    static constexpr const ActorImpl* kind = &ScanBotImpl;

    uint8_t state = sbIdle;
    int16_t health = 30;
    int16_t stateTimer = 0;
    // Frames the player must still be seen before the gun is drawn; frames without sight do not
    // reset it.
    int16_t sightCountdown = 0;
    int16_t hitFlash = 0;
    // Does two jobs: looks around left while alert, bullets left in the burst while firing.
    int16_t shots = 0;
    // Set when the walk met an obstacle, so the idle that follows ends in a turn whatever
    // shouldTurn says by then; cleared when the turn is done.
    bool turnPending = false;
    bool arena = false;
    // How much velX may change in a frame; it ramps up itself, so starts and stops are soft.
    int32_t speedStep = 0;
};

ScanBot& bot(Actor* a) { return systems::actors::dataOf<ScanBot>(a); }

void setFacing(ScanBot& b, bool right) {
    face(b.body, right);
    face(b.part, right);
}
void flip(ScanBot& b) { setFacing(b, !facingRight(b)); }

// Body edges in whole pixels, rounded down. Right and bottom lie one past the last pixel, which is
// why checkSeenPlayer takes 1 off the right edge.
int64_t leftPx(const Actor* a) { return a->body.x >> 8; }
int64_t topPx(const Actor* a) { return a->body.y >> 8; }
int64_t rightPx(const Actor* a) { return leftPx(a) + a->body.w; }
int64_t bottomPx(const Actor* a) { return topPx(a) + a->body.h; }


// ---- seeing and turning

bool solidAt(int64_t cx, int64_t cy) { return (world::flagsAt(cx, cy) & world::cfSolid) != 0; }

}  // namespace

namespace scanbot {

// The box reaches from 15 px above the body down to its feet. Solid cells are looked for in the
// eye's row alone, so a lower wall does not shorten it.
bool checkSeenPlayer(Actor* a) {
    ScanBot& b = bot(a);
    if (systems::cutscene::scriptInProgress()) return false;
    if (b.arena && (leftPx(a) < 352 || rightPx(a) > 672)) return false;
    const int players = twoPlayer() ? 2 : 1;
    // One player whom robots cannot see is enough to end the test, even if the other stands in the
    // box.
    for (int p = 0; p < players; ++p) {
        if (!playerVisible(p)) return false;
    }
    const int64_t n = b.arena ? 9 : 6;
    const int64_t eyeY = topPx(a) - 15;
    const int64_t row = eyeY >> 4;
    int64_t boxLeft, boxRight;
    if (facingRight(b)) {
        // Outside the arena a right edge of 100 gives column 6 and a box from 96 to 208; a solid
        // cell in column 9 cuts it at 160, that column included.
        const int64_t c = (rightPx(a) - 1) >> 4;
        int64_t end = c + n;
        for (int64_t col = c + 1; col <= c + n; ++col) {
            if (solidAt(col, row)) {
                end = col;
                break;
            }
        }
        boxLeft = c * 16;
        boxRight = (end + 1) * 16;
    } else {
        // A left edge of 200 gives column 12 and a box from 80 to 192, so here the bot's own
        // column is left out; the scan for solid cells begins at column 10.
        const int64_t own = leftPx(a) >> 4;
        const int64_t c = own - 1;
        int64_t end = c - n;
        for (int64_t col = c - 1; col >= c - n; --col) {
            if (solidAt(col, row)) {
                end = col;
                break;
            }
        }
        boxLeft = end * 16;
        boxRight = own * 16;
    }
    for (int p = 0; p < players; ++p) {
        const Body pb = systems::multiplayer::mplayerBody(p);
        const int64_t pl = pb.x >> 8, pt = pb.y >> 8, pr = pl + pb.w, pbt = pt + pb.h;
        if (pl < boxRight && pr > boxLeft && pt < bottomPx(a) && pbt > eyeY) return true;
    }
    return false;
}

bool shouldTurn(Actor* a) {
    ScanBot& b = bot(a);
    const bool right = facingRight(b);
    const int64_t centreX = leftPx(a) + a->body.w / 2;
    if (b.arena && ((!right && centreX <= 416) || (right && centreX >= 608))) return true;
    return turnAhead(a, right, world::cfSolid, b.arena, (a->flags & afCarried) != 0);
}

// Steps through the cells ahead, starting at the centre, with `row` following the ground up and
// down so that a ramp counts neither as a wall nor as a ledge.
bool turnAhead(const Actor* a, bool right, uint32_t wallMask, bool ledgesWalkable, bool carried) {
    const int64_t centreX = leftPx(a) + a->body.w / 2;
    const int dir = right ? 1 : -1;
    // The row the bot stands in: a bottom of 160 gives row 9 with the floor in row 10, and up to
    // 14 px deeper, as in a slope, still gives 9.
    int64_t row = (bottomPx(a) - 15) >> 4;
    const int64_t c0 = (centreX + dir) >> 4;
    if (world::flagsAt(c0, row + 1) == 0 && !carried) return false;  // in the air
    const uint32_t facingFlag = right ? 0u : static_cast<uint32_t>(world::cfMirrored);
    const auto wallAt = [wallMask](int64_t col, int64_t r) { return (world::flagsAt(col, r) & wallMask) != 0; };
    for (int i = 0; i < 5; ++i) {
        const int64_t col = c0 + i * dir;
        if (wallAt(col, row - 1)) return true;
        const auto here = world::flagsAt(col, row);
        if (here & wallMask) {
            // A slope in this row is ground and no wall, and it needs no floor below, so the ledge
            // test is skipped for it.
            if (!(here & world::cfSlope)) return true;
            if ((here & 0x3000) && (here & world::cfMirrored) == facingFlag) --row;
            continue;
        }
        const auto below = world::flagsAt(col, row + 1);
        if (!ledgesWalkable && !(below & (wallMask | world::cfOneWay))) return true;
        // The ground slopes down ahead: the following columns are tested one row lower, or the
        // lower floor would read as a ledge.
        if ((below & world::cfSlope) && !(below & (world::cfGentleUpper | world::cfContinuation)) &&
            (below & world::cfMirrored) != facingFlag)
            ++row;
    }
    return aiutils::insideObstructiveActor((right ? rightPx(a) + 17 : leftPx(a) - 17) * 256, (bottomPx(a) - 12) * 256);
}

void setState(Actor* a, uint8_t s) {
    ScanBot& b = bot(a);
    const uint8_t old = b.state;
    if (s == sbWalk || old == sbWalk) b.speedStep = 0;
    b.state = s;
    switch (s) {
    case sbIdle:
        b.stateTimer = b.arena ? 10 : 200;
        // Out of a walk the stop animation comes first; stateStep goes on to the idle one when it
        // ends.
        play(b, old == sbWalk ? gfx::animScanBotStop : gfx::animScanBotIdle);
        break;
    case sbTurn: play(b, gfx::animScanBotTurnA); break;
    case sbWalk: play(b, gfx::animScanBotIdle); break;
    case sbFlinch: {
        b.shots = b.arena ? 2 : 3;
        const uint16_t cur = playing(b);
        uint16_t next;
        // A hit during a flinch switches to the other flinch animation; from other animations the
        // choice is random.
        if (cur == gfx::animScanBotFlinchA) next = gfx::animScanBotFlinchB;
        else if (cur == gfx::animScanBotFlinchB) next = gfx::animScanBotFlinchA;
        else next = korri::utils::randomBelow(2) ? gfx::animScanBotFlinchB : gfx::animScanBotFlinchA;
        play(b, next);
        break;
    }
    case sbAlert:
        play(b, gfx::animScanBotAlert);
        b.stateTimer = 60;
        b.sightCountdown = 15;
        break;
    case sbLookAround: play(b, gfx::animScanBotLookA); break;
    case sbDrawGun:
        play(b, gfx::animScanBotDrawGun);
        playTransformSound();
        break;
    case sbHold:
        play(b, gfx::animScanBotHold);
        b.stateTimer = systems::player::isPlayerRudodir() ? 40 : 30;
        break;
    case sbAim:
        play(b, gfx::animScanBotAimStart);
        b.stateTimer = 30;
        b.shots = 3;
        break;
    case sbFire: play(b, gfx::animScanBotFire); break;
    case sbPutGunAway:
        play(b, gfx::animScanBotPutAway);
        playTransformSound();
        break;
    default: break;
    }
}

// Reached through afterDamage when no health is left. The facing is read from the record for the
// debris, so the actor is destroyed last.
void die(Actor* a) {
    ScanBot& b = bot(a);
    const auto c = centreOf(a);
    blowUp(c);
    systems::debris::createScanBotBodyDebris(c, {korri::utils::randomBelow(1025) - 512, -1280});
    const int32_t sign = facingRight(b) ? 1 : -1;
    namespace db = systems::debris;
    db::createSmallScanBotDebris({c.x, c.y + 8 * 256}, {korri::utils::randomBelow(1025) - 512, -640},
                                 gfx::animScanBotBitAntenna, 0);
    db::createSmallScanBotDebris({c.x + sign * 10 * 256, c.y - 3 * 256},
                                 {sign * (256 + korri::utils::randomBelow(513)), -768}, gfx::animScanBotBitPanel, 0);
    db::createSmallScanBotDebris({c.x - sign * 10 * 256, c.y},
                                 {sign * (korri::utils::randomBelow(513) - 768), -768}, gfx::animScanBotBitGear, 0);
    systems::actors::destroyActor(a);
}

View view(Actor* a) {
    ScanBot& b = bot(a);
    return {b.state,      b.health,  b.stateTimer, b.sightCountdown, b.hitFlash, b.shots,         facingRight(b),
            b.turnPending, b.arena, b.velX,       b.velY,           playing(b), prop::graphicFrame(b.anim)};
}

void setHealth(Actor* a, int16_t health) { bot(a).health = health; }

void setVelocity(Actor* a, int32_t vx, int32_t vy) {
    bot(a).velX = vx;
    bot(a).velY = vy;
}

}  // namespace scanbot

namespace {

using scanbot::checkSeenPlayer;
using scanbot::setState;
using scanbot::shouldTurn;

const char* getName() { return "ScanBot"; }

void create(Actor* a, uint32_t param) {
    ScanBot& b = systems::actors::startData<ScanBot>(a);
    placeBody(a, kScanBotWidth, kScanBotHeight, 14, 16, kScanBotFlags);
    // The arena bit must be set before startingHealth and setState, which both depend on it.
    b.arena = (param & 4) != 0;
    b.body = prop::spriteWords(kBodyGfx, 2, param & 1);
    b.part = prop::spriteWords(kGunGfx, 2, param & 1);
    takeSprites(b, kLook);
    b.health = static_cast<int16_t>(startingHealth(b.arena));
    b.state = b.arena ? sbWalk : sbIdle;
    setState(a, b.state);
}

void fireShot(Actor* a, ScanBot& b) {
    const bool right = facingRight(b);
    // The bullet starts 6 px inside the front edge: a left edge of 100 gives 122 facing right and
    // 106 facing left.
    const drune::types::Vec2f at = {static_cast<int32_t>((right ? rightPx(a) - 6 : leftPx(a) + 6) * 256), a->body.y + 14 * 256};
    actors::bullet::fire(at, {right ? kShotSpeed : -kShotSpeed, 0}, -1, true, -1, 2);
    playShootSound();
}

void stateStep(Actor* a, ScanBot& b) {
    switch (b.state) {
    case sbIdle:
        if (finished(b)) play(b, gfx::animScanBotIdle);
        if (checkSeenPlayer(a)) {
            setState(a, sbAlert);
        } else if (--b.stateTimer <= 0) {
            setState(a, (b.turnPending || shouldTurn(a)) ? sbTurn : sbWalk);
        }
        break;
    case sbTurn:
        if (stepTurn(b, gfx::animScanBotTurnA, gfx::animScanBotTurnB, [&] { flip(b); })) {
            b.turnPending = false;
            setState(a, sbIdle);
        }
        break;
    case sbWalk: {
        if (checkSeenPlayer(a)) {
            setState(a, sbAlert);
            break;
        }
        if (finished(b) && playing(b) != gfx::animScanBotIdle) play(b, gfx::animScanBotRoll);
        const int32_t target = facingRight(b) ? kWalkSpeed : -kWalkSpeed;
        b.velX = approach(b.velX, target, 25);
        // Goes 2, 4, 6 up to 25 in 13 frames, on top of the fixed 25 above, so the pull toward
        // full speed grows from 27 to 50 a frame.
        if (b.speedStep < 25) b.speedStep = std::min(b.speedStep + 2, 25);
        else if (b.speedStep > 25) b.speedStep = std::max(b.speedStep - 2, 25);
        b.velX = approach(b.velX, target, b.speedStep);
        if (playing(b) == gfx::animScanBotIdle && b.speedStep == 25) play(b, gfx::animScanBotStop);
        if (shouldTurn(a)) {
            // setState writes idle's usual wait, so the 30 has to be set after it.
            setState(a, sbIdle);
            b.turnPending = true;
            b.stateTimer = 30;
        }
        break;
    }
    case sbFlinch:
    case sbPutGunAway:
        if (finished(b)) setState(a, sbAlert);
        break;
    case sbAlert:
        if (checkSeenPlayer(a)) {
            b.shots = b.arena ? 2 : 3;
            if (--b.sightCountdown <= 0) setState(a, sbDrawGun);
        } else if (--b.stateTimer <= 0) {
            // Each look around flips the bot once and returns here. Three of them leave it facing
            // the other way, the arena's two the way it faced before; then it gives up and idles.
            if (b.shots > 0) {
                --b.shots;
                setState(a, sbLookAround);
            } else {
                setState(a, sbIdle);
            }
        }
        break;
    case sbLookAround:
        if (stepTurn(b, gfx::animScanBotLookA, gfx::animScanBotLookB, [&] { flip(b); })) setState(a, sbAlert);
        break;
    case sbDrawGun:
        if (finished(b)) setState(a, sbHold);
        break;
    case sbHold:
        if (--b.stateTimer <= 0) setState(a, checkSeenPlayer(a) ? sbAim : sbPutGunAway);
        break;
    case sbAim:
        if (playing(b) == gfx::animScanBotAimStart && finished(b)) play(b, gfx::animScanBotAim);
        if (--b.stateTimer <= 0) setState(a, sbFire);
        break;
    case sbFire:
        // The firing loop is three frames of one frame each: a cycle ends on
        // its last entry with the timer run out.
        if (finished(b)) {
            fireShot(a, b);
            // After the burst the hold has 0 frames left unless isPlayerRudodir, so the next step
            // decides at once between aiming again and putting the gun away; otherwise the 40
            // frames stand.
            if (--b.shots <= 0) {
                setState(a, sbHold);
                if (!systems::player::isPlayerRudodir()) b.stateTimer = 0;
            }
        }
        break;
    default: break;
    }
}

void physics(Actor* a, ScanBot& b, bool carried) {
    // Gravity is added on the ground too, so the vertical move presses into the floor and its
    // answer still tells what the bot stands on.
    b.velY += kGravity;
    a->flags &= ~afCarried;
    const world::ConveyorPush push = world::getConveyorVel(a->body, b.velY);
    if (world::moveX(a->body, push.push * 256 + b.velX, world::cfSolid) & world::cfSolid) b.velX = 0;
    const auto metY = world::moveY(a->body, push.kind * 256 + b.velY, world::cfSolid | world::cfOneWay);
    if ((metY & (world::cfSolid | world::cfOneWay)) || carried) {
        // Ten frames of falling from rest give exactly 760 and no dust; the eleventh gives 836 and
        // raises it.
        if (b.velY > 760) systems::dustfx::create({static_cast<int32_t>(leftPx(a) + a->body.w / 2),
                                                   static_cast<int32_t>(bottomPx(a) - 5)}, 1);
        b.velY = 0;
    }
    const uint32_t prio = prop::priorityBits((metY & world::cfBehindForeground) ? 3 : 2);
    b.body.attr2 = (b.body.attr2 & ~prop::kPriorityMask) | prio;
    b.part.attr2 = (b.part.attr2 & ~prop::kPriorityMask) | prio;
}

void update(Actor* a) {
    ScanBot& b = bot(a);
    if (b.hitFlash > 0) --b.hitFlash;
    const bool carried = (a->flags & afCarried) != 0;
    stateStep(a, b);
    if (b.state != sbWalk) {
        // The brake grows 5, 10, 15 up to 38 a frame, so a stop from full speed takes about 24
        // frames.
        b.speedStep = approach(b.speedStep, 38, 5);
        b.velX = approach(b.velX, 0, b.speedStep);
    }
    physics(a, b, carried);
    if (pushPlayersOut(a)) {
        b.velX = 0;
        if (b.state == sbWalk) setState(a, sbIdle);
    }
    drune::anims::update(b.anim);
}

uint16_t shownPicture(const ScanBot& b) {
    return static_cast<uint16_t>(prop::graphicFrame(b.anim) + (b.hitFlash > 0 ? kFlashFrames : 0));
}

void draw(Actor* a) {
    ScanBot& b = bot(a);
    if (!b.resumed) return;
    const uint16_t frame = shownPicture(b);
    // Tiles are copied only when the picture changes. Below picture 38 the gun's tiles keep their
    // old content, and the gun is not drawn.
    if (frame != b.shownBody) {
        prop::copyFrame(b.body, kBodyGfx, frame);
        if (frame >= kFirstGunFrame) prop::copyFrame(b.part, kGunGfx, frame - kFirstGunFrame);
        b.shownBody = frame;
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>(leftPx(a) + a->body.w / 2 - cam.x);
    const int32_t cy = static_cast<int32_t>(topPx(a) + a->body.h / 2 - cam.y);
    const int32_t x = cx - 14;
    if (x >= -32 && x < 320 && cy - 16 >= -32 && cy - 16 < 180) prop::putSprite(b.body, x, cy - 16);
    if (frame >= kFirstGunFrame && x >= -32 && x < 320 && cy - 32 >= -16 && cy - 32 < 180)
        prop::putSprite(b.part, x, cy - 32);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    ScanBot& b = bot(a);
    if (info->source) {
        if (isEnemyBullet(info->source) && !twoPlayer()) return kHitIgnored;
        int32_t vx = 0;
        // A shot flying right came from the left, so the bot turns left to face the shooter.
        if (!isEnemyBullet(info->source) && playerShotVelocityX(info->source, vx)) setFacing(b, vx >= 0 ? false : true);
    } else if (info->kind == systems::actors::hkDrill) {
        const Body pb = systems::multiplayer::mplayerBody(static_cast<int>(info->player));
        setFacing(b, leftPx(a) + a->body.w / 2 < (pb.x >> 8) + pb.w / 2);
    }
    // With the gun out a hit only flashes, and the burst goes on; in the other states it flinches,
    // which also breaks off drawing the gun.
    if (b.state == sbHold || b.state == sbAim || b.state == sbFire) b.hitFlash = 4;
    else setState(a, sbFlinch);
    b.health = static_cast<int16_t>(b.health - info->damage);
    // This may destroy the bot, so nothing here may use its record afterwards.
    return afterDamage(a, b, kLook, b.health, b.arena, *info, scanbot::die);
}

bool canSpawn(const systems::levels::SpawnInfo* info) { return prop::canSpawnByGuard(info); }

}  // namespace

constexpr ActorImpl ScanBotImpl = robotImpl<ScanBot, kLook, 14>(
    {.getName = getName, .create = create, .update = update, .draw = draw, .hit = hit, .canSpawn = canSpawn});

}  // namespace actors::robots
