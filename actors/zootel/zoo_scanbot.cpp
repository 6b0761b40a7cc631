/*
 * Runs a rolling robot whose states lead from patrol through scanning to an armed burst and back.
 * Each update steps the state, brakes unless it is walking, adds gravity, moves the body and then
 * advances the animation. State changes go through setState, which loads the timer, the counters
 * and the opening animation, so a caller that wants another timer value writes it afterwards. One
 * animation drives two sprites, the body and the gun above it, and both flip together.
 */
#include "actors/zootel/zoo_scanbot.h"

#include "actors/creature.h"
#include "actors/robots/scanbot.h"
#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/player/motion.h"

namespace actors::zoo_scanbot {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace robots = actors::robots;
namespace zoo = actors::zootel_world;
using robots::finished;
using robots::play;
using robots::playing;
using systems::player::approach;

constexpr robots::RobotLook kLook = {gfx::gfxScanBot, 4, gfx::gfxScanBotGun, 3, true};
constexpr uint16_t kFirstTopFrame = 38;
constexpr int32_t kGravity = 76;
constexpr int kReach = 6;  // cells scanned beyond its own

void hflip(ZooScanBotData& b, bool right) {
    robots::face(b.body, right);
    robots::face(b.part, right);
}
void toggleFlip(ZooScanBotData& b) { hflip(b, !robots::facingRight(b)); }

// A turn or a look around in two halves, both sprites flipped between them.
bool stepHalves(ZooScanBotData& b, uint16_t first, uint16_t second) {
    return robots::stepTurn(b, first, second, [&] { toggleFlip(b); });
}

void walk(Actor* a, ZooScanBotData& b) {
    if (checkSeenPlayer(a)) {
        setState(a, zsScanning);
        return;
    }
    // Two pulls add up: a fixed 25 and the growing ramp. From rest the speed goes 27, 56, 87 and
    // so on; the ramp reaches 25 on the 13th frame, and the full 768, or 3 px a frame, comes on
    // the 19th.
    const int32_t target = robots::facingRight(b) ? kTopSpeed : -kTopSpeed;
    b.velX = approach(b.velX, target, 25);
    if (b.ramp < 24) b.ramp += 2;
    else if (b.ramp == 24) b.ramp = 25;
    else if (b.ramp > 25) b.ramp = std::max(b.ramp - 2, 25);
    b.velX = approach(b.velX, target, b.ramp);
    // The idle picture holds while the ramp builds up; at 25 the stop animation plays once as a
    // lead-in, and the roll then restarts whenever it finishes.
    if (playing(b) == gfx::animScanBotIdle && b.ramp == 25) play(b, gfx::animScanBotStop);
    else if (playing(b) != gfx::animScanBotIdle && finished(b)) play(b, gfx::animScanBotRoll);
    if (shouldTurn(a)) {
        setState(a, zsIdle);
        b.turnPending = true;
        // Must follow setState, which loads 200 for a normal idle. The pending flag makes the turn
        // certain when these 30 frames are over, and it outlasts a scan that breaks into the wait.
        b.timer = 30;
    }
}

void stateStep(Actor* a, ZooScanBotData& b) {
    switch (b.state) {
        case zsIdle:
            if (finished(b)) play(b, gfx::animScanBotIdle);
            if (checkSeenPlayer(a)) setState(a, zsScanning);
            else if (--b.timer <= 0) setState(a, b.turnPending || shouldTurn(a) ? zsTurning : zsWalking);
            break;
        case zsTurning:
            if (stepHalves(b, gfx::animScanBotTurnA, gfx::animScanBotTurnB)) {
                b.turnPending = false;
                setState(a, zsIdle);
            }
            break;
        case zsWalking:
            walk(a, b);
            break;
        case zsScanning:
            if (checkSeenPlayer(a)) {
                // A sighting refills the look-arounds. The 15 sightings needed don't have to be
                // consecutive: unseen frames run down the timer instead, and only entering the
                // state again resets both.
                b.repeats = 3;
                if (--b.sightings <= 0) setState(a, zsTransforming);
            } else if (--b.timer <= 0) {
                if (b.repeats > 0) {
                    --b.repeats;
                    // Each look flips the robot once, so the scan that follows covers the other
                    // side.
                    setState(a, zsLooking);
                } else {
                    setState(a, zsIdle);
                }
            }
            break;
        case zsLooking:
            if (stepHalves(b, gfx::animScanBotLookA, gfx::animScanBotLookB)) setState(a, zsScanning);
            break;
        case zsTransforming:
            if (finished(b)) setState(a, zsArmed);
            break;
        case zsArmed:
            // The sighting is tested only when the hold runs out, so a player who slips away and
            // returns within it still draws a burst.
            if (--b.timer <= 0) setState(a, checkSeenPlayer(a) ? zsCharging : zsTransformingBack);
            break;
        case zsCharging:
            if (playing(b) == gfx::animScanBotAimStart && finished(b)) play(b, gfx::animScanBotAim);
            if (--b.timer <= 0) setState(a, zsFiring);
            break;
        case zsFiring:
            if (finished(b)) {
                drune::audio::playSound(kSfxZap);
                // Charging loads 3, so the third zap brings the count to 0 and ends the burst.
                if (--b.repeats < 1) {
                    setState(a, zsArmed);
                    b.timer = 0;  // the armed state decides again on the next frame
                }
            }
            break;
        case zsTransformingBack:
            if (finished(b)) setState(a, zsScanning);
            break;
        default:
            break;
    }
}

void create(Actor* a, uint32_t param) {
    ZooScanBotData& b = af::startData<ZooScanBotData>(a);
    robots::placeBody(a, 28, 32, 14, 16, kFlags);
    b.body = prop::spriteWords(kLook.bodyGfx, 3, param & 1);
    b.part = prop::spriteWords(kLook.partGfx, 3, param & 1);
    robots::takeSprites(b, kLook);
    setState(a, zsIdle);
}

void update(Actor* a) {
    ZooScanBotData& b = dataOf(a);
    stateStep(a, b);
    // Braking builds up as well: 5, 10, 15 and on to 38 a frame. From 768 the first eight frames
    // take off 178, and it stands still after 24 frames if nothing stops it sooner.
    if (b.state != zsWalking) {
        b.ramp = approach(b.ramp, 38, 5);
        b.velX = approach(b.velX, 0, b.ramp);
    }
    b.velY += kGravity;
    const zoo::Moved m = zoo::moveWithPush(a->body, {b.velX, b.velY});
    if (m.x & zoo::kZooMask) b.velX = 0;
    if (m.y & zoo::kZooGround) {
        // Tested before the fall speed is cleared. Standing still gives just 76 here; a fall from
        // rest has 760 after ten frames, which is not yet above the limit, and 836 after eleven.
        if (b.velY > kDustFall) {
            const drune::types::Vec2f c = creature::centreOf(a);
            systems::dustfx::create({c.x >> 8, (c.y >> 8) - 5}, 1);
        }
        b.velY = 0;
    }
    drune::anims::update(b.anim);
}

void draw(Actor* a) {
    ZooScanBotData& b = dataOf(a);
    if (!b.resumed) return;
    const uint16_t frame = prop::graphicFrame(b.anim);
    if (frame != b.shownBody) {
        prop::copyFrame(b.body, kLook.bodyGfx, frame);
        // Body frames from 38 on have a matching gun frame, counted from 0: body frame 40 takes
        // gun frame 2. Below 38 the gun sprite is neither copied nor drawn.
        if (frame >= kFirstTopFrame) prop::copyFrame(b.part, kLook.partGfx, frame - kFirstTopFrame);
        b.shownBody = frame;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::types::Vec2f c = creature::centreOf(a);
    const int32_t x = (c.x >> 8) - camera.x - 14, y = (c.y >> 8) - camera.y;
    if (x < -32 || x >= 320) return;
    if (y >= -16 && y < 196) prop::putSprite(b.body, x, y - 16);
    if (frame >= kFirstTopFrame && y - 32 >= -16 && y - 32 < 180) prop::putSprite(b.part, x, y - 32);
}

void suspend(Actor* a) { robots::giveSprites(a, dataOf(a), kLook); }
void resume(Actor* a) { robots::resumeSprites(a, dataOf(a), kLook); }
void destroy(Actor* a) { robots::destroySprites(a, dataOf(a), kLook); }
const char* getName() { return "ZooScanBot"; }

}  // namespace

constexpr ActorImpl ZooScanBotImpl = {.getName = getName, .create = create, .destroy = destroy, .update = update,
                                      .draw = draw, .suspend = suspend, .resume = resume,
                                      .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooScanBotData& dataOf(Actor* a) { return af::dataOf<ZooScanBotData>(a); }

bool facingLeft(Actor* a) { return !robots::facingRight(dataOf(a)); }

void setState(Actor* a, uint8_t state) {
    ZooScanBotData& b = dataOf(a);
    const uint8_t old = b.state;
    b.state = state;
    if (state == zsWalking) {
        b.ramp = 0;
        play(b, gfx::animScanBotIdle);
        return;
    }
    // Braking starts gently when a walk ends. Changes between the other states keep the ramp, so a
    // robot still sliding goes on braking at the strength it had reached.
    if (old == zsWalking) b.ramp = 0;
    switch (state) {
        case zsIdle:
            b.timer = 200;
            play(b, old == zsWalking ? gfx::animScanBotStop : gfx::animScanBotIdle);
            break;
        case zsTurning: play(b, gfx::animScanBotTurnA); break;
        case zsScanning:
            b.timer = 60;
            b.sightings = 15;
            play(b, gfx::animScanBotAlert);
            break;
        case zsLooking: play(b, gfx::animScanBotLookA); break;
        case zsTransforming:
            play(b, gfx::animScanBotDrawGun);
            robots::playTransformSound();
            break;
        case zsArmed:
            b.timer = 30;
            play(b, gfx::animScanBotHold);
            break;
        case zsCharging:
            b.timer = 30;
            // The count is shared with the look-arounds of the scan, whose remainder is
            // overwritten here.
            b.repeats = 3;
            play(b, gfx::animScanBotAimStart);
            break;
        case zsFiring: play(b, gfx::animScanBotFire); break;
        case zsTransformingBack:
            play(b, gfx::animScanBotPutAway);
            robots::playTransformSound();
            break;
        default: break;
    }
}

// The eye line is 15 px over its top; the window reaches six cells beyond
// its own.
bool checkSeenPlayer(Actor* a) {
    // A running script or a player who can't be affected counts as unseen, so a scan runs out and
    // an armed robot puts its gun away.
    if (systems::cutscene::scriptInProgress() || !systems::player::isAffectable()) return false;
    return zoo::seesPlayer(a, facingLeft(a), (a->body.y >> 8) - 15, kReach);
}

// turnAhead takes the facing as right, while seesPlayer takes it as left; hence the negation.
bool shouldTurn(Actor* a) { return robots::scanbot::turnAhead(a, !facingLeft(a), zoo::kZooMask, false, false); }

}  // namespace actors::zoo_scanbot
