// The core boss's face and its laser across the arena. The face opens the
// fight: the system of the fight's state and the boss's health bar. While
// the fire flag stays set its laser goes round: charging through the beam's
// strengths, 38 frames at full strength (a kill), powering down, 60 frames
// of rest. Its picture lives twice: in the level's animated tiles, which the
// face's animation steps, and in a 64 x 64 sprite whose tiles it holds only
// near the screen.
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/lasers.h"
#include "actors/biggie/tiles.h"
#include "actors/deathraytools.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "systems/bosshealthbar.h"
#include "systems/hitinfo.h"
#include "systems/player.h"

namespace actors::biggie {

// Frames each beam strength lasts, indexed by strength 0 to 4; the hull's beam reads the same
// table. For the face, charging takes 20 + 4 + 6 + 6 + 38 = 74 frames and powering down through 3,
// 2 and 1 takes 6 + 6 + 4 = 16, so with the 60 frames of rest a full round is 150.
const uint16_t stateDuration[5] = {20, 4, 6, 6, 38};
// Rumble strength by beam strength; it needs an entry for every index stateDuration has.
const uint8_t rumbleVals[5] = {0, 25, 64, 102, 153};

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;
namespace animtiles = drune::systems::animtiles;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kSize = 64;
constexpr int kFaceTiles = 64;
constexpr int kFaceTileSet = 2;  // the level's animated tiles of the face
constexpr int16_t kBeamLength = 736;
constexpr int16_t kRestFrames = 60;
constexpr uint8_t kFullBeam = 4;
// At 12 a frame the glow climbs from 0 to 256 in 22 frames: 21 steps reach 252 and the last is cut
// to 4.
constexpr int32_t kGlowStep = 12;
constexpr int32_t kShake = 512, kShakeDecay = 64;
constexpr int32_t kRumbleDecay = 25;
constexpr drune::audio::Sfx kSfxLaser = static_cast<drune::audio::Sfx>(85);
constexpr int64_t kLaserDamage = 6;

struct Face {
    static constexpr const ActorImpl* kind = &BiggieFaceImpl;
    drune::anims::AnimState faceAnim{};
    animtiles::AnimTileState* animTiles = nullptr;
    prop::SpriteWords laser{};
    prop::SpriteWords face{};
    bool tilesHeld = false;
    drune::anims::AnimState beamAnim{};
    drune::audio::SoundInstance laserSound = 0;
    uint8_t laserState = lsOff;
    // Strength 0 to 4, the index into both tables above. It is kept apart from laserState because
    // the beam can still be dying down after the laser is off.
    uint8_t beamState = 0;
    int16_t beamTimer = 0;
    int16_t restTimer = 0;
    int16_t beamLength = kBeamLength;
    int rumble = rumbler::kNoRumbleIndex;
    bool beamCopied = false;  // the beam's tiles hold its current frame
    bool faceCopied = false;  // the face's tiles hold its current frame
};

Face& faceOf(Actor* a) { return dataOf<Face>(a); }

void applyRumble(Face& f, int32_t decay) { rumbler::setIndexRumble(f.rumble, rumbleVals[f.beamState], decay, 0, 0); }

// Every change of strength goes through here, which keeps timer, animation and rumble in step. The
// strength is stored first because applyRumble reads it back. The sum below needs the five beam
// animations to have consecutive ids, the warning first.
void setBeamState(Face& f, uint8_t beam) {
    f.beamState = beam;
    f.beamTimer = static_cast<int16_t>(stateDuration[beam]);
    prop::startAnim(f.beamAnim, static_cast<uint16_t>(gfx::animDeathRayWarning + beam));
    // Strength 3 leaves the sound alone, so a drop from 4 to 3 relies on setLaser to cancel it.
    if (beam <= 2) drune::audio::cancel(f.laserSound);
    applyRumble(f, 0);
}

// Enters a laser state along with its side effects. Off does not touch beamState: stepLaser then
// lets the beam fade from whatever strength it had.
void setLaser(Face& f, uint8_t s) {
    switch (s) {
    case lsOff:
        drune::audio::cancel(f.laserSound);
        rumbler::setIndexRumble(f.rumble, 0, 0, 0, 0);
        break;
    case lsCharging: setBeamState(f, 0); break;
    case lsPoweringDown:
        setBeamState(f, 3);
        drune::audio::cancel(f.laserSound);
        break;
    case lsResting:
        setBeamState(f, 0);
        drune::audio::cancel(f.laserSound);
        f.restTimer = kRestFrames;
        break;
    default: break;
    }
    f.laserState = s;
}

void play(drune::anims::AnimState& anim, uint16_t id) {
    // Callers ask for their animation every frame; restarting one that already runs would hold it
    // on its first picture.
    if (prop::animId(anim) != id) prop::startAnim(anim, id);
}

// tilesHeld turns repeated calls into no-ops, so takes and gives stay paired. Newly taken tiles do
// not hold the face's picture yet, hence faceCopied is cleared and the next draw copies the frame
// without waiting for a new one to start.
void allocFace(Face& f) {
    if (f.tilesHeld) return;
    takeTiles(f.face, gfx::gfxBiggieFace, kFaceTiles, 6);
    f.tilesHeld = true;
    f.faceCopied = false;
}

void deallocFace(Face& f) {
    if (!f.tilesHeld) return;
    giveTiles(f.face, gfx::gfxBiggieFace);
    f.tilesHeld = false;
}

void takeLaser(Face& f) {
    prop::takeGraphics(f.laser, gfx::gfxLaserBeamHorizontal, 2);
    f.beamCopied = false;
}

void giveLaser(Face& f) { prop::giveGraphics(f.laser, gfx::gfxLaserBeamHorizontal); }

const char* getName() { return "BiggieFace"; }

void create(Actor* a, uint32_t) {
    Face& f = startData<Face>(a);
    if (!sys()) openBiggieSys();
    openBossHealthbarSys();
    systems::bosshealthbar::show(kFullHealth);
    // The bar takes the fight's stored health, so a face created with the boss already damaged
    // does not show it as full.
    systems::bosshealthbar::setValue(state.biggieHealth);
    // Positions are in 1/256 pixel. Moving back by 32 pixels centres the 64-pixel body on the
    // point the actor was placed at.
    a->body.x -= 32 * 256;
    a->body.y -= 32 * 256;
    a->body.w = a->body.h = kSize;
    a->flags = systems::actors::afNeverDespawn;
    f.animTiles = animtiles::findAnimTileState(kFaceTileSet);
    prop::startAnim(f.faceAnim, gfx::animBiggieFaceIdle);
    prop::startAnim(f.beamAnim, gfx::animDeathRayWarning);
    // Only the sprite words are made here; the tiles wait until checkFace finds the face near the
    // screen.
    f.face = prop::spriteWords(gfx::gfxBiggieFace, 2);
    f.rumble = rumbler::createRumbleIndex(-1);
    f.laser = prop::spriteWords(gfx::gfxLaserBeamHorizontal, 2);
    takeLaser(f);
    deathraytools::initDeathRayImpactHorizontal();
}

void destroy(Actor* a) {
    Face& f = faceOf(a);
    deallocFace(f);
    drune::audio::cancel(f.laserSound);
    giveLaser(f);
    deathraytools::destroy(&deathraytools::state.deathRayImpactHorizontal);
    rumbler::destroyRumbleIndex(f.rumble);
    f.rumble = rumbler::kNoRumbleIndex;
}

// Gives back graphics and sound but keeps the laser's state, strength and timers, so after resume
// the round goes on from where it stopped.
void suspend(Actor* a) {
    Face& f = faceOf(a);
    deallocFace(f);
    drune::audio::cancel(f.laserSound);
    giveLaser(f);
    applyRumble(f, kRumbleDecay);
}

void resume(Actor* a) {
    Face& f = faceOf(a);
    checkFace(a);
    takeLaser(f);
    // update hands a frame to the level's tiles only when that frame starts, so the current one
    // has to be forced here.
    animtiles::forceFrame(f.animTiles, prop::graphicFrame(f.faceAnim));
    applyRumble(f, 0);
}

// Fire on or off, or the fight's cancel bringing the laser down for good.
void followFire(Face& f) {
    // Tested before the fire flag and left with a return, so a flag that is still set cannot start
    // the laser again.
    if (sys() && sys()->laserCancel[1]) {
        play(f.faceAnim, gfx::animBiggieFaceHurt);
        biggieStopFire();
        if (f.laserState != lsOff) setLaser(f, lsOff);
        return;
    }
    const bool fire = state.globalBiggieFlags & bfFire;
    // Charging starts only from off; a laser already in its round is left to stepLaser.
    if (fire && f.laserState == lsOff) setLaser(f, lsCharging);
    else if (!fire && f.laserState != lsOff) setLaser(f, lsOff);
}

// One frame of the laser's round.
void stepLaser(Face& f) {
    switch (f.laserState) {
    case lsCharging:
        if (--f.beamTimer <= 0) {
            if (f.beamState < kFullBeam) setBeamState(f, static_cast<uint8_t>(f.beamState + 1));
            else setLaser(f, lsPoweringDown);
        }
        break;
    case lsPoweringDown:
        if (--f.beamTimer <= 0) {
            // Powering down ends at strength 1, not 0: entering the rest sets strength 0 itself,
            // and the rest is timed by restTimer instead of beamTimer.
            if (f.beamState > 1) setBeamState(f, static_cast<uint8_t>(f.beamState - 1));
            else setLaser(f, lsResting);
        }
        break;
    case lsResting:
        if (--f.restTimer <= 0) setLaser(f, lsCharging);
        break;
    default:
        // Off: the beam dies down a strength at a time, the full beam at once.
        if (f.beamState == kFullBeam) setBeamState(f, kFullBeam - 1);
        else if (f.beamState > 0 && --f.beamTimer <= 0) setBeamState(f, static_cast<uint8_t>(f.beamState - 1));
        break;
    }
}

// Steps the shared glow toward the target without passing it. Once there, the second branch yields
// the target again, so calling it every frame is harmless.
void moveGlow(int32_t target) {
    if (!sys()) return;
    int32_t& glow = sys()->laserGlow;
    glow = glow < target ? std::min(glow + kGlowStep, target) : std::max(glow - kGlowStep, target);
}

// Runs at strengths 3 and 4, but the sound and the kill belong to 4 alone: the 6 frames of
// strength 3 on either side shake and glow without hurting the player. The sound is started only
// when it is not already playing, not once a frame.
void burn(Actor* a, Face& f) {
    camera::shake(kShake, kShakeDecay);
    moveGlow(256);
    if (f.beamState == kFullBeam && !drune::audio::active(f.laserSound)) f.laserSound = drune::audio::playSound(kSfxLaser);
    play(f.faceAnim, gfx::animBiggieFaceFiring);
    if (f.beamState == kFullBeam && player::isAffectable() && prop::overlapsExactly(getLaserBody(a), player::state.body))
        player_hit({.kind = systems::actors::hkKills, .source = a, .damage = kLaserDamage, .player = 0});
}

// The order matters: followFire comes first so that a change of the fire flag acts in this same
// frame, then stepLaser settles the strength that chooses between burning and the calm face. The
// level's tiles are refreshed after the animations advance, and only when a new picture starts.
void update(Actor* a) {
    Face& f = faceOf(a);
    checkFace(a);
    followFire(f);
    stepLaser(f);
    if (f.beamState > 2) {
        burn(a, f);
    } else {
        moveGlow(0);
        const bool hurt = sys() && sys()->hurtFlash > 0;
        play(f.faceAnim, hurt || (sys() && sys()->laserCancel[1]) ? gfx::animBiggieFaceHurt : gfx::animBiggieFaceIdle);
    }
    drune::anims::update(f.faceAnim);
    drune::anims::update(f.beamAnim);
    if (drune::anims::frameStarts(f.faceAnim)) animtiles::forceFrame(f.animTiles, prop::graphicFrame(f.faceAnim));
    deathraytools::update(deathraytools::state.deathRayImpactHorizontal);
}

void draw(Actor* a) {
    Face& f = faceOf(a);
    // Strength 0 is drawn while charging, as the warning, but not while resting or off.
    if (f.beamState > 0 || f.laserState == lsCharging || f.laserState == lsPoweringDown) {
        if (!f.beamCopied || drune::anims::frameStarts(f.beamAnim)) {
            f.beamCopied = true;
            prop::copyFrame(f.laser, gfx::gfxLaserBeamHorizontal, prop::graphicFrame(f.beamAnim));
        }
        const Vec2f o = getLaserOrigin(a);
        deathraytools::drawBeamHorizontal(f.laser, {o.x >> 8, o.y >> 8}, f.beamLength, f.beamState == kFullBeam);
    }
    if (!f.tilesHeld) return;
    if (!f.faceCopied || drune::anims::frameStarts(f.faceAnim)) {
        f.faceCopied = true;
        prop::copyFrame(f.face, gfx::gfxBiggieFace, prop::graphicFrame(f.faceAnim));
    }
    const Vec2i s = prop::screenOf(a);
    if (s.x >= -64 && s.x <= 319 && s.y >= -64 && s.y <= 179) prop::putSprite(f.face, s.x, s.y);
}

}  // namespace

constexpr ActorImpl BiggieFaceImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// The forced state lasts only as long as it agrees with the fight: on the next update followFire
// turns off a laser whose fire flag is clear, and sets one that is off charging if the flag is
// set.
void setLaserManagerState(Actor* face, uint8_t laserState) { setLaser(faceOf(face), laserState); }

void checkFace(Actor* face) {
    Face& f = faceOf(face);
    const Vec2i s = prop::screenOf(face);
    // Ten pixels wider on each side than the window draw uses (-64 to 319, -64 to 179), so the
    // tiles are taken shortly before the face comes into view.
    if (s.x >= -74 && s.x <= 329 && s.y >= -74 && s.y <= 189) allocFace(f);
    else deallocFace(f);
}

// The beam's middle line. The hit box in getLaserBody starts at 36 and is 16 high, so its centre
// is 36 + 8 = 44.
Vec2f getLaserOrigin(const Actor* face) { return {face->body.x, face->body.y + 44 * 256}; }

Body getLaserBody(const Actor* face) {
    // The cast is needed only because dataOf takes a non-const actor; nothing is written through
    // it.
    const Face& f = dataOf<Face>(const_cast<Actor*>(face));
    return {face->body.x, face->body.y + 36 * 256, f.beamLength + 1, 16};
}

FaceView faceView(Actor* face) {
    const Face& f = faceOf(face);
    return {f.laserState, f.beamState, f.beamTimer, f.restTimer, prop::animId(f.faceAnim), prop::animId(f.beamAnim),
            f.tilesHeld};
}

}  // namespace actors::biggie
