/*
 * Runs a repeating quake timer as a system and lets the dispenser actors react to it. sysUpdate
 * steps the timer and acts on a few exact values, and the dispensers read the same timer through
 * the shared state to drop debris or a boulder. openEarthquakeSys publishes the system in that
 * state and sysClose removes it, and the dispensers stay idle while the pointer is null. The
 * trigger procedures open and close the system and keep the flag on which the chase achievement
 * depends.
 */
#include "actors/jungle/earthquakes.h"

#include "actors/jungle/boulder.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/debris.h"
#include "korri/platform.h"

namespace actors::earthquakes {

constinit State state;

namespace {

namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace audio = drune::audio;
using systems::actors::dataOf;

constexpr uint16_t kRubbleGraphic = 332;
constexpr const char* kChaseAchievement = "ACH_MISC_INDIANAJONES";

void startRumbling(EarthquakeSys* s) {
    // A rumble that is still playing is left alone, so a second start does not lay another over
    // it.
    if (audio::active(s->sound)) return;
    s->sound = audio::playSoundRaw(kRumbleSound);
    audio::setRate(s->sound, kRumbleRate);
}

void setShake(int32_t amount, int32_t decay) {
    camera::shakeAmount = amount;
    camera::shakeDecay = decay;
    camera::shakeTarget = 0;
}

void sysUpdate(drune::systems::System* sys) {
    EarthquakeSys* s = static_cast<EarthquakeSys*>(sys);
    if (s->sound && !audio::active(s->sound)) s->sound = 0;
    // The timer steps before the test. Going back to 0 at 320 leaves it between 0 and 319 after an
    // update, so a cycle lasts 320 updates.
    switch (++s->timer) {
        case kShakeStart:
            s->shaking = 1;
            setShake(256, 0);
            rumbler::setRumble(s->rumble, 76, 0, 0, 0);
            startRumbling(s);
            break;
        case kStrongFrom:
            camera::shakeAmount = 512;
            rumbler::setRumble(s->rumble, 128, 0, 0, 0);
            break;
        case kShakeEnd:
            s->shaking = 0;
            // The decay values let shake and rumble fade out from here instead of stopping dead.
            setShake(512, 4);
            rumbler::setRumble(s->rumble, 128, 2, 0, 0);
            break;
        case kCycle: s->timer = 0; break;
        default: break;
    }
}

void sysSuspend(drune::systems::System* sys) {
    EarthquakeSys* s = static_cast<EarthquakeSys*>(sys);
    if (s->rumble) s->rumble->decay = 25;
}

void sysResume(drune::systems::System* sys) {
    EarthquakeSys* s = static_cast<EarthquakeSys*>(sys);
    // Suspending gave the rumble a decay, so the strength of the current phase is set again with
    // none: timer 20 gives 76 and timer 45 gives 128. Outside the quake nothing is restored.
    if (s->timer >= kShakeStart && s->timer < kStrongFrom)
        rumbler::setRumble(s->rumble, 76, 0, 0, 0);
    else if (s->timer >= kStrongFrom && s->timer < kShakeEnd)
        rumbler::setRumble(s->rumble, 128, 0, 0, 0);
}

void sysClose(drune::systems::System* sys) {
    EarthquakeSys* s = static_cast<EarthquakeSys*>(sys);
    // The shake values belong to the shared camera, so they are cleared only while the shaking
    // flag is set.
    if (s->shaking) {
        camera::shakeAmount = camera::shakeDecay = 0;
        camera::shakeRepeats = camera::shakeTimer = 0;
        camera::shakeTarget = 0;
    }
    rumbler::destroyRumble(s->rumble);
    if (audio::active(s->sound)) audio::cancel(s->sound);
    s->sound = 0;
    sys->procs = nullptr;
    // With the pointer gone the dispensers go idle, and the enable procedures can open a new
    // system.
    state.earthquakeSys = nullptr;
}

const char* sysName() { return "earthquakeSys"; }

// ---------------------------------------------------------------- the rubble dispenser

const char* dispenserName() { return "RubbleDispenser"; }

struct RubbleDispenser {
    static constexpr const ActorImpl* kind = &RubbleDispenserImpl;

    drune::types::Vec2f vel{};
    uint32_t param = 0;
};

void dispenserCreate(Actor* actor, uint32_t param) {
    RubbleDispenser& d = systems::actors::startData<RubbleDispenser>(actor);
    // Bit 0 serves twice: it is the lowest bit of the width here and the flip of the boulder, so
    // an odd width gives a flipped boulder.
    d.param = param;
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    actor->flags = systems::actors::afNotObstacle;
}

// These frames all lie inside the window tested in dispenserUpdate and leave out frame 54, which
// belongs to the boulder.
bool dropsRockAt(int64_t t) { return t == 32 || t == 36 || t == 40 || t == 44 || t == 50 || t == 56; }

void dispenserUpdate(Actor* actor) {
    const EarthquakeSys* s = state.earthquakeSys;
    if (!s || s->timer < 30 || s->timer > 60) return;
    const RubbleDispenser& d = dataOf<RubbleDispenser>(actor);
    const drune::types::Body& b = actor->body;
    if (s->timer == kBoulderFrame) {
        // A full pool makes no boulder.
        systems::actors::createImpl(&boulder::BoulderImpl, {b.x + b.w * 128, b.y - 32 * 256}, d.param);
    } else if (dropsRockAt(s->timer)) {
        // Keeps rocks off the ends of the rectangle. A width of 32 gives a bound of 5889, so r
        // reaches 23 pixels and the rock starts 5 to 28 pixels from the left. The width must be at
        // least 9 for a positive bound.
        const int32_t r = korri::utils::randomBelow(b.w * 256 - 2303);
        const int32_t vx = korri::utils::randomBelow(769) - 384;
        const int32_t vy = korri::utils::randomBelow(257) - 256;
        systems::debris::createSmallRumblyJungleDebris({b.x + 5 * 256 + r, b.y}, {vx, vy}, kRubbleGraphic);
    }
}

void nothing(Actor*) {}

}  // namespace

constexpr drune::systems::SystemProcs kEarthquakeProcs = {
    .update = sysUpdate, .close = sysClose, .suspend = sysSuspend, .resume = sysResume, .getName = sysName};

constexpr ActorImpl RubbleDispenserImpl = {
    .getName = dispenserName,
    .create = dispenserCreate,
    .destroy = nothing,
    .update = dispenserUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

void enableTimedEarthquakes() {
    // A repeated trigger keeps the running cycle instead of restarting it.
    if (!state.earthquakeSys) openEarthquakeSys();
}

void enableTimedEarthquakesFast() {
    if (!state.earthquakeSys) {
        openEarthquakeSys();
        startRumbling(state.earthquakeSys);
        // The next update steps to 40 and begins the strong phase at once. The case for
        // kShakeStart is passed over, which is why the sound is started here.
        state.earthquakeSys->timer = 39;
    }
    state.boulderChaseActive = 1;
}

void disableTimedEarthquakes() {
    // close clears the pointer, so a second call does nothing.
    if (state.earthquakeSys) state.earthquakeSys->procs->close(state.earthquakeSys);
}

void checkBoulderChase() {
    if (savedata::isMainCampaign() && state.boulderChaseActive) korri::platform::setAchievement(kChaseAchievement);
}

void cancelBoulderChase() { state.boulderChaseActive = 0; }

void moduleInit() { state = {}; }
WENDLE_MODULE(524, actors_earthquakes, moduleInit)
WENDLE_MODULE_STATE(actors_earthquakes, state)

}  // namespace actors::earthquakes

void openEarthquakeSys() {
    namespace eq = actors::earthquakes;
    eq::EarthquakeSys* s = drune::systems::newSystem<eq::EarthquakeSys>(&eq::kEarthquakeProcs);
    s->order = 150;
    // Made before the system is added, because sysUpdate sets this rumble.
    s->rumble = drune::systems::rumbler::createRumble(-1);
    eq::state.earthquakeSys = s;
    drune::systems::addSystem(s);
}
