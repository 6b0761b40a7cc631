// The drill hull above the core. While switch group 3 is on it opens, aims
// and drills down into the core: its first strong touch gives the core drill
// contact (from then on the boss's health drains under the strong beam),
// and a strong beam keeps the core shards heating. Turned off it winds down
// and waits; the fight's cancel puts it out for good.
#include "actors/biggie/biggie.h"
#include "actors/biggie/lasers.h"
#include "actors/deathraytools.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/world.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kW = 64, kH = 48;
constexpr uint8_t kLayer = 90;
constexpr int kDrillSwitch = 3;
constexpr uint16_t kShortBeam = 192, kLongBeam = 256;
constexpr uint8_t kFullBeam = 4;
// The switch timer: set on a change, then counted down to this floor.
constexpr int16_t kTimerFloor = -100;
constexpr int16_t kOnLead = 52, kOffLead = 10;
constexpr drune::audio::Sfx kSfxWindDown = static_cast<drune::audio::Sfx>(88);
constexpr int32_t kWindDownRate = 1228;
constexpr drune::audio::Sfx kSfxFire = static_cast<drune::audio::Sfx>(45);
constexpr drune::audio::Sfx kSfxStrike = static_cast<drune::audio::Sfx>(70);
constexpr int32_t kShake = 1024, kShakeDecay = 64;
constexpr uint16_t kFlashColour = 25567;
constexpr int64_t kFlashTime = 3;
constexpr uint32_t kFlashLayers = 8;
constexpr int64_t kHitStop = 5;

struct Hull {
    static constexpr const ActorImpl* kind = &LaserDrillSimpleHullImpl;
    prop::SpriteWords hull{};
    bool repaint = true;
    drune::anims::AnimState hullAnim{};
    drune::anims::AnimState beamAnim{};
    prop::SpriteWords part{};
    prop::SpriteWords beam{};
    uint8_t hullState = hsIdle;
    uint8_t beamState = 0;
    uint8_t beamTimer = 0;
    bool previousSwitch = false;
    // Starting on the floor keeps the timeline still until the switch first changes.
    int16_t switchTimer = kTimerFloor;
    uint16_t beamLength = kShortBeam;
    bool partCopied = false;  // the part's and the beam's tiles hold their frames
    bool beamCopied = false;
};

Hull& hullOf(Actor* a) { return dataOf<Hull>(a); }

void setBeam(Hull& h, uint8_t beam) {
    h.beamState = beam;
    // The shared durations are 16 bits wide and this timer 8, so an entry must not exceed 255. Nor
    // may it be 0: stepBeam decrements before it tests, and 0 would wrap to 255.
    h.beamTimer = static_cast<uint8_t>(stateDuration[beam]);
    prop::startAnim(h.beamAnim, static_cast<uint16_t>(gfx::animDeathRayWarning + beam));
}

void enter(Actor* a, uint8_t s) {
    Hull& h = hullOf(a);
    // Read before hullState is overwritten below. Leaving drilling starts the beam at 3 so that it
    // can die down; entering ready or idle from another state drops it straight to the warning
    // strength.
    const bool fromDrilling = h.hullState == hsDrilling;
    switch (s) {
    case hsReady:
        prop::startAnim(h.hullAnim, gfx::animDrillHullOpening);
        setBeam(h, fromDrilling ? 3 : 0);
        if (fromDrilling) drune::audio::playSound(kSfxWindDown, kWindDownRate);
        break;
    case hsDrilling:
        prop::startAnim(h.hullAnim, gfx::animDrillHullDrilling);
        setBeam(h, 1);
        break;
    default:
        setBeam(h, fromDrilling ? 3 : 0);
        // A hull that was drilling stays visible while its beam dies, and stepBeam hides it after
        // 6 + 6 + 4 + 20 = 36 frames. From another state it is hidden at once.
        if (fromDrilling) a->flags &= ~systems::actors::afNoDraw;
        else a->flags |= systems::actors::afNoDraw;
        break;
    }
    h.hullState = s;
    h.partCopied = false;
}

// Shared by create and resume. The tiles just taken hold no pictures yet, so all the copy flags
// are reset and the next draw fills them.
void take(Hull& h) {
    prop::takeGraphics(h.hull, gfx::gfxDrillHull, 5);
    prop::takeGraphics(h.part, gfx::gfxDrillHullEmitter, 5);
    prop::takeGraphics(h.beam, gfx::gfxLaserBeamVertical, 2);
    deathraytools::initDeathRayImpactVertical();
    h.repaint = true;
    h.partCopied = h.beamCopied = false;
}

void give(Hull& h) {
    prop::giveGraphics(h.hull, gfx::gfxDrillHull);
    prop::giveGraphics(h.part, gfx::gfxDrillHullEmitter);
    prop::giveGraphics(h.beam, gfx::gfxLaserBeamVertical);
    deathraytools::destroy(&deathraytools::state.deathRayImpactVertical);
}

const char* getName() { return "LaserDrillSimpleHull"; }

void create(Actor* a, uint32_t) {
    Hull& h = startData<Hull>(a);
    // Puts the middle of the body's bottom edge, where the beam leaves the hull, on the point the
    // actor was placed at.
    a->body.x -= 32 * 256;
    a->body.y -= 48 * 256;
    a->body.w = kW;
    a->body.h = kH;
    a->layer = kLayer;
    a->flags = systems::actors::afNeverDespawn;
    h.hull = prop::spriteWords(gfx::gfxDrillHull, 2);
    h.part = prop::spriteWords(gfx::gfxDrillHullEmitter, 2);
    h.beam = prop::spriteWords(gfx::gfxLaserBeamVertical, 2);
    take(h);
    // hullState is still idle here, so this gives the warning beam and no wind-down sound. As
    // previousSwitch starts false, a switch that is already on counts as a change in the first
    // update.
    enter(a, hsReady);
}

void destroy(Actor* a) { give(hullOf(a)); }

// The switch's timeline: what happens n frames after group 3 turned on or off.
void followSwitch(Actor* a, Hull& h, bool on) {
    // The frame of the change only loads the timer; counting starts with the next update. A switch
    // flipped again midway drops what was left of the earlier timeline.
    if (on != h.previousSwitch) {
        h.switchTimer = on ? kOnLead : kOffLead;
        return;
    }
    // At -100 the count stops, so each entry below is reached at most once per change.
    if (h.switchTimer < kTimerFloor + 1) return;
    const int16_t was = h.switchTimer--;
    if (!on) {
        // Turning off tests the timer after the decrement. From 10 it is 6 on the fourth frame,
        // when the wind-down starts, and 0 on the tenth, when the beam is shortened; a drilling
        // beam has fallen to strength 2 by then.
        if (h.switchTimer == 6) enter(a, hsReady);
        else if (h.switchTimer == 0) h.beamLength = kShortBeam;
        return;
    }
    const bool contact = sys() && sys()->drillContact;
    // Turning on tests the value before the decrement. Counted from the change, 16 falls on frame
    // 37, 1 on frame 52, -4 on 57, -8 on 61, -13 on 66 and -15 on 68.
    switch (was) {
    case 16: h.beamLength = kLongBeam; break;
    case 1: enter(a, hsDrilling); break;
    case -4: drune::audio::playSound(kSfxFire); break;
    case -8:
        if (!contact) drune::audio::playSound(kSfxStrike, 1024, 128);
        break;
    case -13:
        if (!contact) {
            camera::shake(kShake, kShakeDecay);
            camera::shakeRepeats = 1;
            camera::bgFlash(kFlashColour, 0, kFlashTime, kFlashLayers);
            camera::hitStop(kHitStop);
        }
        break;
    case -15:
        // Set after the two cases that test it, so the first strike gets its sound, shake, flash
        // and hit stop. The flag lives in the fight's system, not in the hull, so while it stays
        // set, turning the hull off and on again does not repeat them.
        if (sys()) sys()->drillContact = true;
        break;
    default: break;
    }
}

// The beam grows while drilling and dies down otherwise; an idle hull
// hides one warning-length after its beam is out.
void stepBeam(Actor* a, Hull& h) {
    if (h.hullState == hsDrilling) {
        // Drilling begins at strength 1, so the full beam comes after 4 + 6 + 6 = 16 frames. From
        // then on the timer rests and the strength holds until the hull leaves drilling.
        if (h.beamState < kFullBeam && --h.beamTimer == 0) setBeam(h, static_cast<uint8_t>(h.beamState + 1));
    } else if (h.beamState > 0) {
        if (--h.beamTimer == 0) setBeam(h, static_cast<uint8_t>(h.beamState - 1));
    } else if (h.hullState == hsIdle && h.beamTimer > 0) {
        if (--h.beamTimer == 0) a->flags |= systems::actors::afNoDraw;
    }
}

void update(Actor* a) {
    Hull& h = hullOf(a);
    const bool on = systems::world::switchIsOn(kDrillSwitch);
    if (sys() && sys()->laserCancel[0]) {
        // The test lets idle be entered once. Entering it again each frame would take the branch
        // for a hull that was not drilling, cutting the dying beam to 0 and hiding it.
        if (h.hullState != hsIdle) enter(a, hsIdle);
    } else {
        followSwitch(a, h, on);
    }
    stepBeam(a, h);
    // True at strengths 3 and 4, so it also holds for the first 6 frames of the wind-down. It is
    // set after stepBeam to reflect this frame's strength.
    if (sys()) sys()->drilling = h.beamState > 2;
    drune::anims::update(h.hullAnim);
    drune::anims::update(h.beamAnim);
    deathraytools::update(deathraytools::state.deathRayImpactVertical);
    // Stored last, because followSwitch compares against the previous frame, and stored during a
    // cancel too.
    h.previousSwitch = on;
}

void draw(Actor* a) {
    Hull& h = hullOf(a);
    const Vec2i s = prop::screenOf(a);
    const int32_t cx = s.x + a->body.w / 2, by = s.y + a->body.h;
    if (!h.beamCopied || drune::anims::frameStarts(h.beamAnim)) {
        h.beamCopied = true;
        prop::copyFrame(h.beam, gfx::gfxLaserBeamVertical, prop::graphicFrame(h.beamAnim));
    }
    // The beam is given world pixels, while the sprites below are placed from the screen position,
    // so the same point is worked out twice.
    const int32_t worldX = (a->body.x >> 8) + a->body.w / 2, worldBottom = (a->body.y >> 8) + a->body.h;
    deathraytools::drawBeamVertical(h.beam, {worldX, worldBottom}, h.beamLength, h.beamState == kFullBeam);
    if (h.repaint) {
        h.repaint = false;
        prop::copyFrame(h.hull, gfx::gfxDrillHull, 0);
    }
    // The hull is two mirrored halves, put 12 pixels apart and skipped together when objNum is
    // below 2.
    if (cx - 38 >= -80 && cx - 38 <= 319 && by >= -35 && by <= 208 && drune::objs::objNum >= 2) {
        prop::putSprite(h.hull, cx - 38, by - 29);
        // Flips a copy; toggling the bit in the stored words would turn the first half round on
        // every other frame.
        prop::SpriteWords mirrored = h.hull;
        mirrored.attr1 ^= prop::kHFlip;
        prop::putSprite(mirrored, cx - 26, by - 29);
    }
    if (!h.partCopied || drune::anims::frameStarts(h.hullAnim)) {
        h.partCopied = true;
        prop::copyFrame(h.part, gfx::gfxDrillHullEmitter, prop::graphicFrame(h.hullAnim));
    }
    if (cx >= -32 && cx <= 351 && by >= -32 && by <= 179) prop::putSprite(h.part, cx - 32, by);
}

void suspend(Actor* a) { give(hullOf(a)); }
void resume(Actor* a) { take(hullOf(a)); }

}  // namespace

constexpr ActorImpl LaserDrillSimpleHullImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Enters the state directly and leaves switchTimer alone, so a timeline still counting can change
// the state again.
void setState(Actor* hull, uint8_t hullState) { enter(hull, hullState); }

HullView hullView(Actor* hull) {
    const Hull& h = hullOf(hull);
    return {h.hullState, h.beamState, h.beamLength, h.switchTimer, prop::animId(h.hullAnim)};
}

}  // namespace actors::biggie
