// The laser drill's mouth: an emitter under the drill's body that charges,
// fires a beam straight down to the ground and stops. The beam steps through
// five strengths on the way up and down; only the full one harms. While it
// fires the shaft's far layer glows.
#include <algorithm>

#include "actors/deathraytools.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/visuals/vis_junkyard_laserdrill.h"
#include "systems/world.h"

namespace actors::laserdrillboss {

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace player = systems::player;
namespace world = systems::world;
namespace background = systems::visuals::vis_junkyard_laserdrill;
using drune::anims::AnimState;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::startData;

// Drives the emitter as a small state machine: idle, charging, firing, stopping and idle again.
// Other code starts it with chargeAndFire and may end it with stopLaser; setState does the work of
// entering a state, and update counts down and moves on. Beside it runs the beam's strength, 0 to
// 4, which picks the beam's animation and rumble and decides whether burn is called. The beam's
// length is measured from the actor's position, so the drill has to place the mouth for the beam
// to fit. The beam's sound and the background glow are shared state outside the record.
constexpr int32_t kW = 64, kH = 32;
constexpr uint8_t kLayer = 200;
constexpr uint16_t kEmpty = 0;  // the empty animation: no sign
// Frames spent at each strength before the next step. The beam is full 4 + 6 + 6 = 16 updates
// after firing begins. Strengths 0 and 4 are not left by this timer.
constexpr uint16_t stateDuration[5] = {0, 4, 6, 6, 0};
// Indexed by the beam's strength, like the durations.
constexpr uint8_t rumbleVals[5] = {0, 25, 64, 102, 153};
constexpr int16_t kGrowStep = 16;  // pixels a frame the beam may lengthen
constexpr int32_t kGlowStep = 256;
constexpr int32_t kShake = 512, kShakeDecay = 64;
constexpr int32_t kSignY = 74;
constexpr drune::audio::Sfx kSfxCharge = static_cast<drune::audio::Sfx>(88);
constexpr drune::audio::Sfx kSfxFire = static_cast<drune::audio::Sfx>(45);
constexpr drune::audio::Sfx kSfxStop = static_cast<drune::audio::Sfx>(52);
constexpr drune::audio::Sfx kSfxBeam = static_cast<drune::audio::Sfx>(85);
constexpr int64_t kOtherDamage = 1, kPlayerDamage = 6;

struct Mouth {
    static constexpr const ActorImpl* kind = &LaserDrillMouthImpl;
    AnimState mouthAnim{};
    AnimState beamAnim{};
    AnimState warningAnim{};
    prop::SpriteWords mouth{};
    prop::SpriteWords beam{};
    prop::SpriteWords warning{};
    uint8_t state = msIdle;
    uint8_t beamState = 0;
    bool hold = false;
    uint8_t warningDirection = 0;
    int8_t beamCountdown = 0;
    int rumble = rumbler::kNoRumbleIndex;
    uint16_t chargeTime = 0;
    uint16_t fireTime = 0;
    int16_t countdown = 0;
    int16_t beamLength = 0;
    bool copied = false;  // false after a take: the next draw copies every frame
};

Mouth& mouthData(Actor* a) { return dataOf<Mouth>(a); }

void play(AnimState& anim, uint16_t id) { prop::startAnim(anim, id); }

// Each take needs one give before the next; create and resume take, suspend and destroy give.
void take(Mouth& m) {
    prop::takeGraphics(m.mouth, gfx::gfxDrillHullEmitter, 5);
    prop::takeGraphics(m.beam, gfx::gfxLaserBeamVertical, 2);
    prop::takeGraphics(m.warning, gfx::gfxWarningSign, 4);
    deathraytools::initDeathRayImpactVertical();
    m.copied = false;
}

void give(Mouth& m) {
    // The loop would otherwise play on through a suspension. After a resume, update starts it
    // again if the beam is still full.
    drune::audio::cancel(state.beamSound);
    prop::giveGraphics(m.mouth, gfx::gfxDrillHullEmitter);
    prop::giveGraphics(m.beam, gfx::gfxLaserBeamVertical);
    prop::giveGraphics(m.warning, gfx::gfxWarningSign);
    deathraytools::destroy(&deathraytools::state.deathRayImpactVertical);
}

const char* getName() { return "LaserDrillMouth"; }

void create(Actor* a, uint32_t) {
    Mouth& m = startData<Mouth>(a);
    a->body.w = kW;
    a->body.h = kH;
    a->layer = kLayer;
    m.mouth = prop::spriteWords(gfx::gfxDrillHullEmitter, 2);
    m.beam = prop::spriteWords(gfx::gfxLaserBeamVertical, 2);
    m.warning = prop::spriteWords(gfx::gfxWarningSign, 1);
    take(m);
    play(m.mouthAnim, kEmpty);
    play(m.beamAnim, kEmpty);
    play(m.warningAnim, kEmpty);
    // The rumble index has to exist before setState, which writes to it when going idle.
    m.rumble = rumbler::createRumbleIndex(-1);
    setState(a, msIdle);
    m.beamLength = recalculateLimit(a);
}

void destroy(Actor* a) {
    Mouth& m = mouthData(a);
    give(m);
    rumbler::destroyRumbleIndex(m.rumble);
    m.rumble = rumbler::kNoRumbleIndex;
}

// The strength stays on record, so resume can set the same rumble again, there without decay.
void suspend(Actor* a) {
    give(mouthData(a));
    applyRumble(a, 25);
}

void resume(Actor* a) {
    take(mouthData(a));
    applyRumble(a, 0);
}

// Stops at the target instead of passing it: from 100 toward 110 in steps of 16 gives 110.
int16_t toward(int16_t v, int16_t target, int16_t step) {
    return v < target ? std::min<int16_t>(static_cast<int16_t>(v + step), target)
                      : std::max<int16_t>(static_cast<int16_t>(v - step), target);
}

void moveGlow(int32_t target) {
    int32_t& glow = background::state.laserDrillBGPalBlend;
    glow = glow < target ? std::min(glow + kGlowStep, target) : std::max(glow - kGlowStep, target);
}

// The full beam: a kill for the player, a light hit for everything else.
void burn(Actor* a) {
    const Body box = getLaserBody(a);
    for (Actor* other = systems::actors::firstActor(); other; other = systems::actors::nextActor(other)) {
        // Actors without a hit handler are passed over, which covers the drill's own body, as
        // neither boss nor puppet has one. The call is repeated on each frame of the full beam.
        if (other == a || !other->impl || !other->impl->hit || !prop::overlaps(box, other->body)) continue;
        const systems::actors::HitInfo hit{.kind = systems::actors::hkKills, .source = a, .damage = kOtherDamage};
        other->impl->hit(other, &hit);
    }
    if (player::isAffectable() && prop::overlaps(box, player::state.body))
        player_hit({.kind = systems::actors::hkKills, .source = a, .damage = kPlayerDamage, .player = 0});
}

void update(Actor* a) {
    Mouth& m = mouthData(a);
    switch (m.state) {
    case msCharging:
        // Kept up to date while charging, so the beam has its whole length on the first firing
        // frame and does not have to grow.
        m.beamLength = recalculateLimit(a);
        if (prop::animFinished(m.mouthAnim)) play(m.mouthAnim, gfx::animDrillMouthCharged);
        // Counted down before the test: a charge time of 30 fires on the 30th update, and 0 on the
        // first.
        if (--m.countdown <= 0) setState(a, msFiring);
        break;
    case msFiring: {
        camera::shake(kShake, kShakeDecay);
        // Starts the loop when the beam becomes full and again whenever it is no longer playing.
        if (m.beamState == kFullBeam && !drune::audio::active(state.beamSound))
            state.beamSound = drune::audio::playSoundRaw(kSfxBeam);
        // Something solid coming between cuts the beam at once; it grows back slowly.
        const int16_t limit = recalculateLimit(a);
        // If 200 pixels are cut to 80, the beam is 80 at once; when the way is free again, it
        // needs 8 frames to get back to 200.
        m.beamLength = limit < m.beamLength ? limit : toward(m.beamLength, limit, kGrowStep);
        if (m.beamState < kFullBeam && --m.beamCountdown <= 0) setBeamState(a, static_cast<uint8_t>(m.beamState + 1));
        // With hold set the countdown has no effect, and firing goes on until stopLaser.
        if (--m.countdown <= 0 && !m.hold) setState(a, msStopping);
        break;
    }
    case msStopping:
        m.beamLength = toward(m.beamLength, recalculateLimit(a), kGrowStep);
        // Fades from 3 to 1 and stays there until the closing animation ends and the mouth goes
        // idle.
        if (m.beamState > 1 && --m.beamCountdown <= 0) setBeamState(a, static_cast<uint8_t>(m.beamState - 1));
        if (prop::animFinished(m.mouthAnim)) setState(a, msIdle);
        break;
    default: break;
    }
    // Runs in all states, so the glow can still fade out after the mouth has gone idle.
    moveGlow(m.state == msFiring ? background::kFullGlow : 0);
    // Tested after the states have moved on, so the beam harms in the very update in which it
    // becomes full and no longer in the one that begins stopping.
    if (m.beamState == kFullBeam) burn(a);
    drune::anims::update(m.mouthAnim);
    drune::anims::update(m.beamAnim);
    drune::anims::update(m.warningAnim);
    deathraytools::update(deathraytools::state.deathRayImpactVertical);
}

void draw(Actor* a) {
    Mouth& m = mouthData(a);
    // Tiles are normally copied just when an animation frame starts. After a take the memory holds
    // nothing of ours, so all of them are copied once regardless.
    const bool all = !m.copied;
    m.copied = true;
    if (all || drune::anims::frameStarts(m.beamAnim))
        prop::copyFrame(m.beam, gfx::gfxLaserBeamVertical, prop::graphicFrame(m.beamAnim));
    // The beam is placed by world position, while the sign and the mouth use the screen position
    // below.
    const int32_t cx = (a->body.x >> 8) + kW / 2, bottom = (a->body.y >> 8) + kH;
    deathraytools::drawBeamVertical(m.beam, {cx, bottom}, m.beamLength, m.beamState == kFullBeam);
    const Vec2i s = prop::screenOf(a);
    if (prop::animId(m.warningAnim) != kEmpty) {
        if (all || drune::anims::frameStarts(m.warningAnim))
            prop::copyFrame(m.warning, gfx::gfxWarningSign, prop::graphicFrame(m.warningAnim));
        // Sixteen pixels in centres a 32-pixel sign on the 64-pixel mouth. Its height on the
        // screen is fixed.
        const int32_t x = s.x + 16;
        prop::SpriteWords w = m.warning;
        if (m.warningDirection) w.attr1 ^= prop::kHFlip;
        // The test skips just the sprite; the tiles above are copied even off screen, or the
        // frame's start would be missed.
        if (x >= -32 && x < 320) prop::putSprite(w, x, kSignY);
    }
    if (all || drune::anims::frameStarts(m.mouthAnim))
        prop::copyFrame(m.mouth, gfx::gfxDrillHullEmitter, prop::graphicFrame(m.mouthAnim));
    if (s.x >= -64 && s.x < 320 && s.y >= -32 && s.y < 180) prop::putSprite(m.mouth, s.x, s.y);
}

}  // namespace

constexpr ActorImpl LaserDrillMouthImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void setState(Actor* a, uint8_t s) {
    Mouth& m = mouthData(a);
    // Idle hides the whole actor, so the beam and any sign still set vanish with the mouth.
    if (s == msIdle) a->flags |= systems::actors::afNoDraw;
    else a->flags &= ~systems::actors::afNoDraw;
    switch (s) {
    case msIdle:
        play(m.mouthAnim, kEmpty);
        rumbler::setIndexRumble(m.rumble, 0, 0, 0, 0);
        break;
    case msCharging:
        play(m.mouthAnim, gfx::animDrillHullOpening);
        drune::audio::playSound(kSfxCharge, 1228);
        // Read on entry, so chargeTime must be set before; fireTime is read in the same way when
        // firing begins.
        m.countdown = static_cast<int16_t>(m.chargeTime);
        setBeamState(a, 0);
        break;
    case msFiring:
        play(m.mouthAnim, gfx::animDrillHullDrilling);
        m.countdown = static_cast<int16_t>(m.fireTime);
        setBeamState(a, 1);
        drune::audio::playSound(kSfxFire);
        break;
    case msStopping:
        play(m.mouthAnim, gfx::animDrillMouthClosing);
        // Stopping starts at strength 3 whatever was reached before, so the full beam's harm ends
        // with this call.
        setBeamState(a, 3);
        // Update starts the loop but never ends it, so this has to happen here.
        drune::audio::cancel(state.beamSound);
        drune::audio::playSound(kSfxStop, 1536, 179);
        break;
    default: break;
    }
    m.state = s;
}

// Starts over from any state, even in the middle of stopping. It also resets the sign to the plain
// one, so an arrow must be set afterwards.
void chargeAndFire(Actor* a, uint16_t chargeTime, uint16_t fireTime, bool hold) {
    Mouth& m = mouthData(a);
    m.chargeTime = chargeTime;
    m.fireTime = fireTime;
    m.hold = hold;
    setState(a, msCharging);
}

void stopLaser(Actor* a) {
    const uint8_t s = mouthData(a).state;
    // Idle and stopping are left alone; a second call must not restart the closing animation.
    if (s == msCharging || s == msFiring) setState(a, msStopping);
}

// The strength must be 0 to 4, as it indexes both tables unchecked. The five beam animations have
// consecutive ids in the same order.
void setBeamState(Actor* a, uint8_t b) {
    Mouth& m = mouthData(a);
    m.beamCountdown = static_cast<int8_t>(stateDuration[b]);
    play(m.beamAnim, static_cast<uint16_t>(gfx::animDeathRayWarning + b));
    // Strength 0 belongs to charging, which is when the warning sign appears.
    if (b == 0) warnNoDirection(a);
    m.beamState = b;
    // Has to come after beamState is stored, because the rumble is looked up from it.
    applyRumble(a, 0);
}

void warnDirection(Actor* a, uint8_t direction) {
    Mouth& m = mouthData(a);
    m.warningDirection = direction;
    // The drill calls this on each frame of a descent; restarting the arrow each time would freeze
    // it on its first frame.
    if (prop::animId(m.warningAnim) != gfx::animDrillWarningArrow) play(m.warningAnim, gfx::animDrillWarningArrow);
}

void warnNoDirection(Actor* a) {
    Mouth& m = mouthData(a);
    play(m.warningAnim, gfx::animDrillWarning);
    m.warningDirection = 0;
}

void cancelWarnings(Actor* a) { play(mouthData(a).warningAnim, kEmpty); }

int16_t recalculateLimit(Actor* a) {
    const int64_t x = (a->body.x >> 8) + kW / 2;
    const int64_t bottom = (a->body.y >> 8) + kH;
    const int64_t worldBottom = world::state.height * 16;
    // The search stops at the world's bottom: a column with no surface gives
    // the longest beam.
    int64_t y = bottom + 16;
    while (y < worldBottom && !world::groundAt(x, y)) y += 16;
    // The search goes down in steps of 16, one cell, from 16 pixels below the mouth. A mouth
    // already below the world's bottom gets length 0, not a negative one.
    if (y >= worldBottom) return static_cast<int16_t>(std::clamp<int64_t>(worldBottom - bottom, 0, INT16_MAX));
    while (y > bottom && world::groundAt(x, y - 1)) --y;
    // The step back up finds the exact surface: with the mouth's bottom at 100 and thick ground
    // from 150, the probes are 116, 132, 148 and 164, then y returns to 150 and the length is 50.
    return static_cast<int16_t>(std::clamp<int64_t>(y - bottom, 0, INT16_MAX));
}

// Starts at the mouth's bottom, 24 pixels in from its left side. The extra pixel of height reaches
// into the surface and keeps the box from being empty at length 0.
Body getLaserBody(Actor* a) {
    return {a->body.x + (kW / 2 - 8) * 256, a->body.y + kH * 256, 16, mouthData(a).beamLength + 1};
}

// Strength follows the beam, 25 at strength 1 up to 153 at full; the caller chooses the decay.
void applyRumble(Actor* a, int32_t decay) {
    Mouth& m = mouthData(a);
    rumbler::setIndexRumble(m.rumble, rumbleVals[m.beamState], decay, 0, 0);
}

MouthView mouthView(Actor* a) {
    const Mouth& m = mouthData(a);
    return {m.state,          m.beamState,   m.hold, m.warningDirection, m.countdown, m.beamLength,
            prop::animId(m.mouthAnim), prop::animId(m.beamAnim), prop::animId(m.warningAnim),
            (a->flags & systems::actors::afNoDraw) != 0};
}

}  // namespace actors::laserdrillboss
