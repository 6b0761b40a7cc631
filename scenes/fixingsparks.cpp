/*
 * Plays a fixed timetable of sounds, rumbles, puffs and sparks, driven by a frame counter in the
 * shared state. Each update compares the counter with every table entry and runs those that match;
 * point entries store a world position that later effects scatter around. Opening the scene
 * reseeds the shared random state and, where no debris system is running, opens one of its own.
 * Closing it must undo that, so the scene underneath gets its debris system back.
 */
#include "scenes/fixingsparks.h"

#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"

namespace scenes::fixingsparks {

constinit State state;

namespace {

namespace debris = systems::debris;
namespace fader = drune::systems::fader;
using drune::types::Vec2f;

// Sprites are on and no background layer is, which leaves black behind the effects.
constexpr uint16_t kSpritesOnly = 0x1000 | 0x40;
constexpr int32_t kOpenFadeSpeed = 32, kCloseFadeSpeed = 25;
constexpr int kDefaultPlayers = -1;

enum Kind : uint8_t { kSound, kPoint, kSmallPuff, kBigPuff, kSpark, kTwoSparks, kCloseFade, kEnd };

// One step of the repair: a sound (volume a, optional rumble b..e), an
// effect point (a, b pixels from the screen's top left) or an effect.
struct Step {
    uint16_t frame;
    Kind kind;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

// Entries are matched by frame, so entries on the same frame would run in table order. A point has
// to come before the effects that use it, and it stays in force until the next one: the point of
// frame 20 serves the puffs of 21, 24 and 26.
constexpr Step kSteps[] = {
    {19, kSound, 102, 128, 25, 5, 0},
    {20, kPoint, 160, 90},
    {21, kSmallPuff},
    {24, kBigPuff},
    {26, kSmallPuff},
    {39, kSound, 61, 153, 25, 0, 0},
    {40, kPoint, 220, 40},
    {41, kSpark}, {42, kSpark}, {43, kSpark}, {44, kSpark},
    {49, kSound, 135, 102, 25, 0, 0},
    {50, kPoint, 90, 120},
    {51, kSpark}, {52, kSpark}, {53, kSpark}, {54, kSpark},
    {64, kSound, 166},
    {74, kSound, 82, 204, 25, 5, 0},
    {75, kPoint, 120, 50},
    {76, kSmallPuff}, {77, kBigPuff}, {78, kSmallPuff}, {79, kBigPuff},
    {104, kSound, 32, 204, 51, 0, 0},
    {114, kSound, 32, 204, 51, 0, 0},
    {124, kSound, 32, 204, 51, 0, 0},
    {134, kSound, 29, 204, 25, 5, 0},
    {135, kPoint, 160, 90},
    {136, kTwoSparks}, {137, kTwoSparks}, {138, kTwoSparks}, {139, kTwoSparks},
    {154, kSound, 48, 179, 25, 15, 0},
    {179, kSound, 34, 256, 25, 15, 0},
    {180, kPoint, 180, 100},
    {181, kSmallPuff}, {182, kBigPuff}, {183, kSmallPuff}, {184, kBigPuff}, {185, kSmallPuff}, {186, kBigPuff},
    {kCloseFadeFrame, kCloseFade},
    {kEndFrame, kEnd},
};

// The hammering sounds are quieter than the rest.
constexpr drune::audio::Sfx kQuietSound = 32;
constexpr int32_t kQuietVolume = 192;

// -12..12 pixels, from one draw of the shared random state.
int32_t offset() {
    // The low 15 bits are scaled to 0..24 and then centred: 0 gives -12, 0x4000 gives 0 and 0x7FFF
    // gives 12.
    const uint32_t r = korri::utils::prngStep();
    return static_cast<int32_t>(((r & 0x7FFF) * 25) >> 15) - 12;
}

// Offsets are whole pixels and the point is 24.8, hence the factor of 256.
Vec2f around(int32_t ox, int32_t oy) { return {state.point.x + ox * 256, state.point.y + oy * 256}; }

void puff(bool big) {
    // The draws are separate statements so that x always takes the first one; as arguments of one
    // call their order would not be fixed, and the repeatable pattern could change.
    const int32_t ox = offset();
    const int32_t oy = offset();
    if (big)
        debris::createBigPuff(around(ox, oy));
    else
        debris::createSmallPuff(around(ox, oy));
}

void spark() {
    const int32_t ox = offset();
    const int32_t oy = offset();
    // The same offsets set the place and the motion, so a spark moves sideways away from the
    // point. The vertical part runs from -1380 to -156, so it is upward for every draw.
    debris::createSparkDebris(around(ox, oy), {ox * 51, oy * 51 - 768});
}

void run(const Step& s) {
    switch (s.kind) {
        case kSound:
            drune::audio::playSound(s.a, 1024, s.a == kQuietSound ? kQuietVolume : 256);
            // A zero in b means a sound without rumble, as in the entry for frame 64.
            if (s.b) drune::systems::rumbler::quickRumble(s.b, s.c, s.d, s.e, kDefaultPlayers);
            break;
        case kPoint: {
            // The camera offset is added when the step runs; the stored point is then a world
            // position and does not follow later camera movement.
            const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
            state.point = {(cam.x + s.a) * 256, (cam.y + s.b) * 256};
            break;
        }
        case kSmallPuff: puff(false); break;
        case kBigPuff: puff(true); break;
        case kSpark: spark(); break;
        case kTwoSparks:
            spark();
            spark();
            break;
        case kCloseFade: fader::fadeOut(kCloseFadeSpeed, 0, false); break;
        case kEnd: {
            // Only a scene run as a subscene has a parent to return to; in any other status
            // nothing happens here.
            const auto status = drune::scenes::status;
            if (status == drune::scenes::ssSubscene || status == drune::scenes::ssEndSubscene)
                drune::scenes::endSubscene();
            break;
        }
    }
}

void show() {
    // Reseeding on every show is what makes the scatter repeat; hide does not put the earlier
    // random state back.
    korri::utils::prngState = kSeed;
    state.frame = 0;
    state.point = {};
    // The puffs and sparks need a running debris system: a subscene has set
    // its parent's aside, so the scene runs one of its own meanwhile.
    drune::systems::System* current = debris::debrisSys;
    state.parentDebris = current;
    // A debris system that is already running is used as it is. One is opened only when there is
    // none or the present one is suspended.
    state.ownDebris = !current || (current->flags & drune::systems::sfSuspended);
    if (state.ownDebris) debris::open();
    drune::scenes::display = kSpritesOnly;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    fader::fadeIn(kOpenFadeSpeed, false);
}

// Only a debris system opened by show is closed here; a borrowed one keeps running.
void hide() {
    if (state.ownDebris) {
        if (drune::systems::System* own = debris::debrisSys; own && own->procs) {
            own->procs->close(own);
            own->procs = nullptr;
        }
        // Put back after the close, and also when the parent had none, in which case the pointer
        // becomes null again.
        debris::debrisSys = state.parentDebris;
    }
    state.parentDebris = nullptr;
    state.ownDebris = false;
}

void update() {
    // The counter stops once the last step has run: a plain scene stays black.
    const uint16_t now = state.frame;
    // The step for the old value runs after the increment, so the first update handles frame 0.
    // After kEndFrame (219) the counter rests at 220, which no entry uses, so the end step cannot
    // run twice.
    if (state.frame <= kEndFrame) ++state.frame;
    for (const Step& s : kSteps)
        if (s.frame == now) run(s);
}

void nothing() {}

}  // namespace

constexpr drune::scenes::SceneObj FixingStuffSparks = {.show = show, .hide = hide, .update = update, .draw = nothing};
WENDLE_SCENE(FixingStuffSparks)

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(600, scenes_fixingsparks, moduleInit)
WENDLE_MODULE_STATE(scenes_fixingsparks, state)

}  // namespace scenes::fixingsparks
