/*
 * Runs a beam emitter that either stands fixed or travels along a level polyline. Each update
 * advances the laser's state machine, then moves the emitter and whoever rides it, then damages
 * what the lit beam touches, so the damage test sees this frame's state and position. The beam
 * runs through warm-up states up to fully on and back down, paced by a timed cycle or held at
 * either end by a switch group. The timed cycle is computed from the world's global timer at
 * creation, so emitters created at different moments still agree. Drawing copies animation frames
 * only when they change or after the graphics were taken again.
 */
#include "actors/deathray.h"

#include <algorithm>

#include "actors/deathraytools.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::deathray {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace rumbler = drune::systems::rumbler;
using drune::types::Body;
using drune::types::Vec2i;
using prop::SpriteWords;
using systems::actors::HitInfo;

// 60 frames of warning plus 4, 6 and 6 of warm-up; timedCycleAt has the same boundaries written
// out as 60, 64, 70 and 76, so they must change together.
constexpr int32_t kWarmUpFrames = 76;      // warning and the three warm-ups
// The warm-ups in reverse, 6, 6 and 4 frames; the warning is not replayed on the way down.
constexpr int32_t kCoolDownFrames = 16;    // the three warm-ups going down
constexpr int32_t kSwitchModeFrames = 2;   // on and off time in switch mode
constexpr uint8_t kLayer = 10;
constexpr int16_t kSfxWarning = 44;
constexpr int16_t kSfxOn = 45;
constexpr int32_t kRumbleDecay = 25;
constexpr int64_t kBeamDamage = 6;
constexpr uint8_t kDeathCrushed = 2;
constexpr uint32_t kVFlip = 1u << 13;

// create assigns whole flag words as hex literals built from these bits, so moving a bit here
// means changing those literals too.
enum RayFlag : uint16_t {
    rfHorizontal = 1u << 0,
    rfLaserActive = 1u << 1,
    rfTravelling = 1u << 2,
    rfActivating = 1u << 3,
    rfFixed = 1u << 4,
    rfSwitchMode = 1u << 5,
    rfInverted = 1u << 6,
    rfDirty = 1u << 7,
    rfRumble = 1u << 8,
};

// Beam animations of states 1-5 (0 keeps the last one).
constexpr uint16_t kBeamAnims[6] = {0, gfx::animDeathRayWarning, gfx::animDeathRayWarmUp1, gfx::animDeathRayWarmUp2,
                                    gfx::animDeathRayWarmUp3, gfx::animDeathRayOn};

// Per-emitter data. The facing is not stored separately: flipped reads it from the flip bits in
// the emitter's sprite words, so those words are game state as well as graphics.
struct DeathRay {
    static constexpr const ActorImpl* kind = &DeathRayImpl;

    int32_t velX = 0;  // 24.8; -256, 0 or 256 while travelling
    int32_t velY = 0;
    SpriteWords emitter{};
    // Meaningful in switch mode only; a timed ray keeps 0 here.
    int32_t switchGroup = 0;
    SpriteWords beam{};
    drune::anims::AnimState emitterAnim{};
    drune::anims::AnimState beamAnim{};
    int16_t originX = 0;  // added to every point of the travel polyline, pixels
    int16_t originY = 0;
    // Pixels from the emitter's face to the first obstacle. It is refreshed at creation and after
    // each travel step, so an emitter that does not move keeps the length it was created with.
    int16_t beamLength = 0;
    // Frames left in the current state; update pins it to 1 while a switch holds the beam on or
    // off.
    int16_t stateTimer = 0;
    uint8_t onTime = 0;
    uint8_t offTime = 0;
    // Index into the level's polylines, used by travelling rays only.
    uint8_t polyline = 0;
    // The point being headed for, not the last one reached.
    int8_t pathPoint = 0;
    uint8_t laserState = lsOff;
    rumbler::RumblePair rumbles{};
    uint16_t flagWord = 0;
};

DeathRay& ray(Actor* a) { return systems::actors::dataOf<DeathRay>(a); }

// ---- the flag word

bool horizontal(const DeathRay& r) { return r.flagWord & rfHorizontal; }
bool manual(const DeathRay& r) { return r.flagWord & rfSwitchMode; }
bool switchInverted(const DeathRay& r) { return r.flagWord & rfInverted; }
bool activating(const DeathRay& r) { return r.flagWord & rfActivating; }
bool laserActive(const DeathRay& r) { return r.flagWord & rfLaserActive; }
bool travelling(const DeathRay& r) { return r.flagWord & rfTravelling; }
bool rumbleEnabled(const DeathRay& r) { return r.flagWord & rfRumble; }
bool dirty(const DeathRay& r) { return r.flagWord & rfDirty; }
void setFlag(DeathRay& r, uint16_t flag, bool on) {
    r.flagWord = on ? static_cast<uint16_t>(r.flagWord | flag) : static_cast<uint16_t>(r.flagWord & ~flag);
}
void setSwitchGroup(DeathRay& r, int32_t group) { r.switchGroup = group; }
// Must stay equal to the length used in timedCycleAt. With 60 frames on and 90 off it is 60 + 90 +
// 76 + 16 = 242.
int32_t cycleLength(const DeathRay& r) { return r.onTime + r.offTime + kWarmUpFrames + kCoolDownFrames; }
// Each orientation uses only its own flip axis for facing. The other axis is free for draw, which
// mirrors a copy of the emitter across it.
bool flipped(const DeathRay& r) {
    return horizontal(r) ? (r.emitter.attr1 & prop::kHFlip) != 0 : (r.emitter.attr1 & kVFlip) != 0;
}
// In switch mode: the group asks for the beam.
bool wantsOn(const DeathRay& r) { return world::switchIsOn(r.switchGroup) != switchInverted(r); }

uint16_t emitterGraphic(const DeathRay& r) {
    return horizontal(r) ? gfx::gfxDeathRayHorizontal : gfx::gfxDeathRayVertical;
}
uint16_t beamGraphic(const DeathRay& r) { return horizontal(r) ? gfx::gfxLaserBeamHorizontal : gfx::gfxLaserBeamVertical; }

// ---- states

void playEmitter(DeathRay& r, uint16_t id) {
    // Leaves an animation that is already playing alone, so passing through several warm-up states
    // does not restart it each time.
    if (prop::animId(r.emitterAnim) != id || !r.emitterAnim.anim) prop::startAnim(r.emitterAnim, id);
}

// Enters a state with its full duration, or with framesLeft when that is 0 or more, which lets
// create join a cycle partway through. Silent suppresses the sounds for that same case.
void setState(DeathRay& r, uint8_t s, int16_t framesLeft = -1, bool silent = false) {
    r.laserState = s;
    r.stateTimer = s == lsOff ? r.offTime : s == lsOn ? r.onTime : stateDuration[s];
    if (s == lsOff) {
        prop::startAnim(r.emitterAnim, gfx::animDeathRayClosed);
        // The direction turns round only at the two ends: off sets it to rising, on sets it to
        // falling. The states between read it to pick the emitter's picture, and nextState reads
        // it to pick the neighbour.
        setFlag(r, rfActivating, true);
    } else if (s == lsOn) {
        prop::startAnim(r.emitterAnim, gfx::animDeathRayOpen);
        prop::startAnim(r.beamAnim, gfx::animDeathRayOn);
        setFlag(r, rfActivating, false);
    } else {
        prop::startAnim(r.beamAnim, kBeamAnims[s]);
        playEmitter(r, activating(r) ? gfx::animDeathRayClosed : gfx::animDeathRayOpen);
    }
    if (framesLeft >= 0) r.stateTimer = framesLeft;
    if (!silent && (s == lsWarning || s == lsOn)) drune::audio::playSound(s == lsOn ? kSfxOn : kSfxWarning, 1024, 256, 128);
}

// Rising goes off, warning, three warm-ups, on; falling goes back through the warm-ups and from
// the first one straight to off. In switch mode the warning is skipped on the way up as well.
void nextState(DeathRay& r) {
    const int s = r.laserState;
    int next;
    if (activating(r)) next = s == lsOff ? (manual(r) ? int{lsWarmUp1} : int{lsWarning}) : s + 1;
    else next = s == lsWarmUp1 ? int{lsOff} : s - 1;
    setState(r, static_cast<uint8_t>(next));
}

// ---- geometry

int64_t leftPx(const Actor* a) { return a->body.x >> 8; }
int64_t topPx(const Actor* a) { return a->body.y >> 8; }

// The middle of the side the beam leaves from, in pixels. For a flipped ray this is the emitter's
// own left or top edge, for the others the first pixel beyond it.
Vec2i facePoint(const Actor* a, const DeathRay& r) {
    const int64_t x = leftPx(a), y = topPx(a);
    if (horizontal(r)) return {static_cast<int32_t>(flipped(r) ? x : x + kSize), static_cast<int32_t>(y + 16)};
    return {static_cast<int32_t>(x + 16), static_cast<int32_t>(flipped(r) ? y : y + kSize)};
}

// The beam's hitbox, 16 px thick and centred on the face point, with its position in 24.8 and its
// size in pixels. A flipped beam grows towards smaller coordinates: with the emitter's left edge
// at 100 and a length of 48 it covers x 52 to 99.
Body beamBody(const Actor* a, const DeathRay& r) {
    const int32_t x = static_cast<int32_t>(leftPx(a)), y = static_cast<int32_t>(topPx(a));
    if (horizontal(r))
        return {(flipped(r) ? x - r.beamLength : x + kSize) * 256, (y + 8) * 256, r.beamLength, 16};
    return {(x + 8) * 256, (flipped(r) ? y - r.beamLength : y + kSize) * 256, 16, r.beamLength};
}

void updateBeamLength(Actor* a, DeathRay& r) {
    const Vec2i face = facePoint(a, r);
    // The cap keeps the length within the 16-bit field.
    r.beamLength = static_cast<int16_t>(std::min<int32_t>(beamLengthFrom(face.x, face.y, horizontal(r), flipped(r)), 0x7FFF));
}

bool strictOverlap(const Body& a, const Body& b) { return prop::overlaps(a, b); }

// ---- graphics

void takeResources(DeathRay& r) {
    prop::takeGraphics(r.emitter, emitterGraphic(r), 3);
    prop::takeGraphics(r.beam, beamGraphic(r), 2);
    if (horizontal(r)) deathraytools::initDeathRayImpactHorizontal();
    else deathraytools::initDeathRayImpactVertical();
    // Forces the next draw to copy both pictures, even when neither animation is at the start of a
    // frame.
    setFlag(r, rfDirty, true);
}

// The shared flare record of the emitter's beams.
deathraytools::BeamImpact*& impact(const DeathRay& r) {
    // Returns the shared pointer itself by reference, because giveResources passes its address to
    // destroy.
    return horizontal(r) ? deathraytools::state.deathRayImpactHorizontal : deathraytools::state.deathRayImpactVertical;
}

void giveResources(DeathRay& r) {
    prop::giveGraphics(r.emitter, emitterGraphic(r));
    prop::giveGraphics(r.beam, beamGraphic(r));
    deathraytools::destroy(&impact(r));
}

// ---- the procedures

const char* getName() { return "DeathRay"; }

void create(Actor* a, uint32_t param) {
    DeathRay& r = systems::actors::startData<DeathRay>(a);
    prop::centreBody(a, kSize, kSize);
    a->body.w = a->body.h = kSize;
    a->flags = kDeathRayFlags;
    a->layer = kLayer;
    prop::startAnim(r.emitterAnim, gfx::animDeathRayClosed);
    prop::startAnim(r.beamAnim, gfx::animDeathRayWarning);
    const bool noRumble = param & kParamNoRumble;
    r.polyline = static_cast<uint8_t>(param >> 2 & 0xFF);
    if (!(param & kParamFixed)) {
        // Dirty and travelling, with 0x100 adding rumble; the fixed branch swaps travelling for
        // the fixed bit. These assignments replace the whole word, so they must come before every
        // setFlag call below.
        r.flagWord = noRumble ? 0x084 : 0x184;
        const systems::levels::LevelData* level = world::state.level;
        if (level && r.polyline < level->polylineCount && level->polylines[r.polyline].count > 0) {
            const systems::levels::Polypoint& p0 = level->polylines[r.polyline].points[0];
            // Lays the path so that its first point falls on the spawn position. An emitter at x
            // 200 with a first point at 40 gets an origin of 160, so a later point at 72 means x
            // 232.
            r.originX = static_cast<int16_t>(leftPx(a) - p0.x);
            r.originY = static_cast<int16_t>(topPx(a) - p0.y);
        }
    } else {
        r.flagWord = noRumble ? 0x090 : 0x190;
    }
    const bool horiz = param & kParamHorizontal;
    // Has to be set before the sprite words are built and the resources taken, since both choose
    // their graphic by this flag.
    setFlag(r, rfHorizontal, horiz);
    if (param & kParamSwitchMode) {
        setFlag(r, rfSwitchMode, true);
        // Bits 11 to 16 hold the switch group here, but the on time in a timed ray.
        setSwitchGroup(r, static_cast<int32_t>(param >> 11 & 63));
        r.onTime = r.offTime = kSwitchModeFrames;
        setFlag(r, rfInverted, param & kParamInverted);
    } else {
        setSwitchGroup(r, 0);
        // Counts of 6 frames kept in 8 bits, as stored levels expect.
        r.onTime = static_cast<uint8_t>((param >> 11 & 63) * 6);
        // Counts above 42 wrap: 43 gives 258, which is stored as 2. The cycle lookup below uses
        // the stored values, so it agrees with the timers that setState loads.
        r.offTime = static_cast<uint8_t>((param >> 17 & 63) * 6);
    }
    setFlag(r, rfLaserActive, true);
    r.emitter = prop::spriteWords(emitterGraphic(r), 2, horiz && (param & kParamLeft));
    if (!horiz && (param & kParamUp)) r.emitter.attr1 |= kVFlip;
    r.beam = prop::spriteWords(beamGraphic(r), 2, horiz && (param & kParamLeft));
    if (!horiz && (param & kParamUp)) r.beam.attr1 |= kVFlip;
    takeResources(r);
    if (manual(r)) {
        // A switched ray starts fully on or fully off to match its group, without a warm-up.
        setState(r, wantsOn(r) ? lsOn : lsOff, -1, true);
    } else {
        const CycleAt at = timedCycleAt(world::state.globalTimer, static_cast<int64_t>(param >> 23 & 63) * 6, r.onTime,
                                        r.offTime);
        // The direction goes in first because setState reads it for the warm-up states; for on and
        // off, setState overrides it.
        setFlag(r, rfActivating, at.activating);
        setState(r, at.state, at.framesLeft, true);
    }
    // Needs the orientation and the flip bits, so it comes after the sprite words are built.
    updateBeamLength(a, r);
    r.rumbles = rumbler::createRumbles();
}

// Drops every player's ride reference to this emitter, so that none outlives the actor.
void clearRiders(Actor* a) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() == a) p.ride = {};
    }
}

void destroy(Actor* a) {
    DeathRay& r = ray(a);
    giveResources(r);
    clearRiders(a);
    rumbler::destroy(r.rumbles);
}

void suspend(Actor* a) { giveResources(ray(a)); }
// Laser state, timer and path position are untouched by suspend, so the ray carries on from where
// it stopped.
void resume(Actor* a) { takeResources(ray(a)); }

// Null when there is no level, the index is out of range, or the line has fewer than two points
// and so leads nowhere.
const systems::levels::Polyline* travelLine(const DeathRay& r) {
    const systems::levels::LevelData* level = world::state.level;
    if (!level || r.polyline >= level->polylineCount) return nullptr;
    const systems::levels::Polyline* line = &level->polylines[r.polyline];
    return line->count >= 2 ? line : nullptr;
}

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Carries a rider, pushes a player it runs into, and kills one it crushes.
void movePlayers(Actor* a, DeathRay& r) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() == a) {
            // The rider gets the same step the emitter has just made, stopped by solid cells. The
            // continue below keeps a rider out of the pushing code.
            world::moveX(p.body, r.velX, world::cfSolid);
            const world::CellFlags met = world::moveY(p.body, r.velY, world::cfSolid | world::cfOneWay);
            // Only a rising emitter crushes its rider, and only against a solid cell; a one-way
            // cell does not count.
            if (r.velY < 0 && (met & world::cfSolid)) mp::mplayerDie(i, kDeathCrushed, a);
            continue;
        }
        if (!mp::mplayerIsAffectable(i) || !strictOverlap(p.body, a->body)) continue;
        const Vec2i push = drune::types::getSeparation(p.body, a->body);
        // The player is pushed out by the overlap, and a wall that blocks a sideways push kills
        // whatever the emitter's direction.
        if (push.x != 0 && (world::moveX(p.body, push.x, world::cfSolid) & world::cfSolid)) {
            mp::mplayerDie(i, kDeathCrushed, a);
            continue;
        }
        // A blocked vertical push kills only while the emitter moves down.
        if (push.y != 0 && (world::moveY(p.body, push.y, world::cfSolid | world::cfOneWay) & world::cfSolid) &&
            r.velY > 0)
            mp::mplayerDie(i, kDeathCrushed, a);
    }
}

void travel(Actor* a, DeathRay& r) {
    const systems::levels::Polyline* line = travelLine(r);
    if (!line) return;  // nowhere to go: it stays where it is
    // Keeps the index valid for the line now in use before it is read.
    if (r.pathPoint < 0 || r.pathPoint >= line->count) r.pathPoint = 0;
    const systems::levels::Polypoint& target = line->points[r.pathPoint];
    const int64_t tx = target.x + r.originX, ty = target.y + r.originY;
    // One pixel per frame on each axis, each stopping on its own. From (100, 100) to (110, 104)
    // the emitter goes diagonally for 4 frames and then sideways for 6.
    r.velX = sign(tx - leftPx(a)) * 256;
    r.velY = sign(ty - topPx(a)) * 256;
    a->body.x += r.velX;
    a->body.y += r.velY;
    // Runs after the body has moved, because the overlaps and pushes are measured against the new
    // position.
    movePlayers(a, r);
    // Arrival is judged in whole pixels. After the last point the emitter heads straight back to
    // the first. As it is created on point 0, its first step only moves the target on to point 1.
    if (leftPx(a) == tx && topPx(a) == ty)
        r.pathPoint = static_cast<int8_t>(r.pathPoint + 1 >= line->count ? 0 : r.pathPoint + 1);
    // The walls ahead differ at the new position, so the length is measured again before the
    // damage test uses it.
    updateBeamLength(a, r);
}

void hitWhatIsInTheBeam(Actor* a, const DeathRay& r) {
    const Body beam = beamBody(a, r);
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        // Passes over the emitter itself and any actor without a hit procedure.
        if (o == a || !o->impl || !o->impl->hit || !strictOverlap(o->body, beam)) continue;
        const HitInfo info{.kind = systems::actors::hkKills, .source = a, .damage = kBeamDamage};
        o->impl->hit(o, &info);
    }
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        if (!mp::mplayerIsAffectable(i) || !strictOverlap(mp::mplayerBody(i), beam)) continue;
        mp::mplayerHit(i, HitInfo{.kind = systems::actors::hkKills, .source = a, .damage = kBeamDamage, .player = i});
    }
}

// Sets the strength anew each frame, zero included, so the rumble follows the player's distance
// and the laser state.
void updateRumbles(Actor* a, const DeathRay& r) {
    const Body beam = beamBody(a, r);
    rumbler::Rumble* rumbles[2] = {r.rumbles.player0, r.rumbles.player1};
    for (int i = 0; i < mp::mplayerCount(); ++i)
        rumbler::setRumble(rumbles[i], rumbleStrength(mp::mplayerBody(i), beam, r.laserState), kRumbleDecay, 0, 0);
}

void update(Actor* a) {
    DeathRay& r = ray(a);
    deathraytools::update(impact(r));
    if (laserActive(r)) {
        // A hold applies only at the two ends. If the switch changes during a warm-up, the beam
        // first finishes its way to on or off and then turns back.
        const bool hold = manual(r) && ((r.laserState == lsOn && wantsOn(r)) || (r.laserState == lsOff && !wantsOn(r)));
        // With 1 left, the first frame without a hold counts down to 0 and changes state at once.
        if (hold) r.stateTimer = 1;
        else if (--r.stateTimer <= 0) nextState(r);
    }
    if (travelling(r)) travel(a, r);
    if (r.laserState == lsOn) hitWhatIsInTheBeam(a, r);
    drune::anims::update(r.emitterAnim);
    drune::anims::update(r.beamAnim);
    if (rumbleEnabled(r)) updateRumbles(a, r);
}

void draw(Actor* a) {
    DeathRay& r = ray(a);
    // The dirty flag is only read here and cleared after the emitter's copy below; clearing it
    // earlier would leave the emitter's picture uncopied.
    if (dirty(r) || drune::anims::frameStarts(r.beamAnim))
        prop::copyFrame(r.beam, beamGraphic(r), prop::graphicFrame(r.beamAnim));
    const auto& cam = drune::systems::camera::cameraOffset;
    if (r.laserState != lsOff) {
        // The flare only where the lit beam ends.
        const Vec2i face = facePoint(a, r);
        if (horizontal(r)) deathraytools::drawBeamHorizontal(r.beam, face, r.beamLength, r.laserState == lsOn);
        else deathraytools::drawBeamVertical(r.beam, face, r.beamLength, r.laserState == lsOn);
    }
    if (dirty(r) || drune::anims::frameStarts(r.emitterAnim)) {
        prop::copyFrame(r.emitter, emitterGraphic(r), prop::graphicFrame(r.emitterAnim));
        setFlag(r, rfDirty, false);
    }
    const int32_t x = static_cast<int32_t>(leftPx(a) - cam.x), y = static_cast<int32_t>(topPx(a) - cam.y);
    // The emitter is drawn as one half and its mirror image. Flipping a copy leaves the stored
    // words, and with them the facing, unchanged.
    SpriteWords mirror = r.emitter;
    if (horizontal(r)) {
        mirror.attr1 ^= kVFlip;
        if (!prop::offScreen(x, y, 32, 16)) prop::putSprite(r.emitter, x, y);
        if (!prop::offScreen(x, y + 16, 32, 16)) prop::putSprite(mirror, x, y + 16);
    } else {
        mirror.attr1 ^= prop::kHFlip;
        if (!prop::offScreen(x, y, 16, 32)) prop::putSprite(r.emitter, x, y);
        if (!prop::offScreen(x + 16, y, 16, 32)) prop::putSprite(mirror, x + 16, y);
    }
}

// Hits do nothing to an emitter, including those from another ray's beam, which does call this.
uint32_t hit(Actor*, const HitInfo*) { return 0; }

// Fills left, top, right and bottom in pixels, then the previous top.
void getRideHitbox(Actor* a, int64_t box[5]) {
    box[0] = leftPx(a);
    box[1] = topPx(a);
    box[2] = box[0] + a->body.w;
    box[3] = box[1] + a->body.h;
    // The top before this frame's move: a rider of a rising emitter has not
    // fallen onto it.
    box[4] = box[1] - (ray(a).velY >> 8);
}

// Shifts the travel path by the same pixels, since targets are computed from the origin; otherwise
// the emitter would head for points in the old place.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    DeathRay& r = ray(a);
    r.originX = static_cast<int16_t>(r.originX + dx);
    r.originY = static_cast<int16_t>(r.originY + dy);
}

// Only travelling rays need a valid polyline, so a fixed ray passes whatever its index bits hold.
// Valid indices end at the count minus one.
bool canSpawn(const systems::levels::SpawnInfo* info) {
    const systems::levels::LevelData* level = world::state.level;
    const int64_t line = info->spawnParam >> 2 & 0xFF;
    if (!(info->spawnParam & kParamFixed) && level && line >= level->polylineCount) {
        korri::logf("DeathRay at %lld,%lld: polyline %lld is beyond the level's %lld; not spawned.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), static_cast<long long>(line),
                    static_cast<long long>(level->polylineCount));
        return false;
    }
    return prop::canSpawnByGuard(info);
}

}  // namespace

// Finds where a timed ray stands in its cycle, which runs off, warning, warm-ups, on, cool-down.
// With 60 on, 90 off, timer 0 and phase 6, t is 236; less 90 and 76 that leaves 70, which is 10
// frames past the on time, so the result is the second warm-up, falling, with 2 frames left.
CycleAt timedCycleAt(int64_t globalTimer, int64_t phase, uint8_t onTime, uint8_t offTime) {
    const int64_t length = onTime + offTime + kWarmUpFrames + kCoolDownFrames;
    // The remainder of a negative number is negative in C++, so the length is added and the
    // remainder taken again: -6 in a cycle of 242 becomes 236. The length is at least 92, so it
    // never divides by zero.
    const int64_t t = ((globalTimer - phase) % length + length) % length;
    auto at = [](int s, int64_t left, bool up) { return CycleAt{static_cast<uint8_t>(s), static_cast<int16_t>(left), up}; };
    if (t < offTime) return at(lsOff, offTime - t, true);
    const int64_t u = t - offTime;
    if (u < 60) return at(lsWarning, 60 - u, true);
    if (u < 64) return at(lsWarmUp1, 64 - u, true);
    if (u < 70) return at(lsWarmUp2, 70 - u, true);
    if (u < kWarmUpFrames) return at(lsWarmUp3, kWarmUpFrames - u, true);
    const int64_t v = u - kWarmUpFrames;
    if (v < onTime) return at(lsOn, onTime - v, true);
    const int64_t w = v - onTime;
    if (w < 6) return at(lsWarmUp3, 6 - w, false);
    if (w < 12) return at(lsWarmUp2, 12 - w, false);
    if (w < kCoolDownFrames) return at(lsWarmUp1, kCoolDownFrames - w, false);
    return at(lsOff, offTime, true);
}

int32_t beamLengthFrom(int64_t faceX, int64_t faceY, bool horiz, bool flip) {
    // The farthest pixel a beam of that length covers.
    auto farthest = [&](int64_t length) -> std::pair<int64_t, int64_t> {
        // The face point is already the first beam pixel when the beam runs right or down, but
        // lies one pixel outside it when the beam runs left or up, hence the missing -1 for
        // flipped rays.
        const int64_t along = flip ? -length : length - 1;
        return horiz ? std::pair{faceX + along, faceY} : std::pair{faceX, faceY + along};
    };
    auto solid = [&](int64_t length) {
        const auto [x, y] = farthest(length);
        return world::groundAt(x, y);  // the cells that stop the beam
    };
    // A level wraps: past its width or height of open cells the beam stops.
    const int64_t limit = horiz ? (world::state.xMaskPx + 1) : (world::state.yMaskPx + 1);
    // Probes in steps of 16 px, then backs off pixel by pixel from the first solid hit. With the
    // face at x 100 and a wall from 150, the lengths 16, 32 and 48 are open, 64 is solid, and
    // backing off ends at 50, whose last pixel is 149. A wall right at the face gives 0.
    for (int64_t length = 16; length <= limit; length += 16) {
        if (!solid(length)) continue;
        while (length >= 1 && solid(length)) --length;
        return static_cast<int32_t>(length);
    }
    return static_cast<int32_t>(limit);
}

// Strength falls off with the horizontal plus vertical distance from the player's centre to the
// beam's box, and is zero beyond the reach.
int32_t rumbleStrength(const Body& player, const Body& beam, uint8_t state) {
    // Multiplying a pixel size by 128 gives half of it in 24.8.
    const int64_t cx = player.x + player.w * 128, cy = player.y + player.h * 128;
    const int64_t left = beam.x, right = beam.x + beam.w * 256, top = beam.y, bottom = beam.y + beam.h * 256;
    // Zero while the centre lies within the beam's span, otherwise the distance to the nearer
    // edge.
    const int64_t dx = std::max<int64_t>({left - cx, 0, cx - right});
    const int64_t dy = std::max<int64_t>({top - cy, 0, cy - bottom});
    const int64_t d = dx + dy;
    if (d > kRumbleReach) return 0;
    // 128 px inside the reach gives the state's full maximum, 64 px gives half of it.
    return static_cast<int32_t>((((kRumbleReach - d) * 2 >> 8) * stateRumbleMax[std::min<uint8_t>(state, lsOn)]) >> 8);
}

// Writes 1 into the 2 x 2 cells under a fixed emitter, taking the spawn point as its centre: x 64
// gives columns 3 and 4. A travelling ray is left out, because the cells would stay behind when it
// moves off.
void prepareDeathRaySpawn(const systems::levels::SpawnInfo* info) {
    if (!(info->spawnParam & kParamFixed)) return;
    const int64_t cx = (info->x - 16) / 16, cy = (info->y - 16) / 16;
    for (int64_t dy = 0; dy < 2; ++dy)
        for (int64_t dx = 0; dx < 2; ++dx) world::cellRef(cx + dx, cy + dy) = 1;
}

// A copy of the ray's state for reading from outside; a rumble that does not exist shows as -1.
View view(Actor* a) {
    DeathRay& r = ray(a);
    auto strength = [](const rumbler::Rumble* rb) { return rb ? rb->strength : -1; };
    return {.state = r.laserState,
            .stateTimer = r.stateTimer,
            .beamLength = r.beamLength,
            .onTime = r.onTime,
            .offTime = r.offTime,
            .switchGroup = r.switchGroup,
            .cycleLength = cycleLength(r),
            .horizontal = horizontal(r),
            .flipped = flipped(r),
            .activating = activating(r),
            .travelling = travelling(r),
            .switchMode = manual(r),
            .inverted = switchInverted(r),
            .rumbleEnabled = rumbleEnabled(r),
            .pathPoint = r.pathPoint,
            .velX = r.velX,
            .velY = r.velY,
            .emitterAnim = prop::animId(r.emitterAnim),
            .beamAnim = prop::animId(r.beamAnim),
            .beamBody = beamBody(a, r),
            .rumble = {strength(r.rumbles.player0), strength(r.rumbles.player1)}};
}

constexpr ActorImpl DeathRayImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = canSpawn,
};

}  // namespace actors::deathray
