/*
 * Links what the two players do in different places to a shared result. The monitor decodes its
 * groups and hold time once, from its parameter; each update then reads the switch states from the
 * world, picks the lamp animations and sets or clears group C, and drawing shows the frames those
 * animations have reached. The geyser trigger stores only a polyline index and acts on the shared
 * player records, so it can fire again for a later wait.
 */
#include "actors/multiplayer/switchmonitor.h"

#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/propgfx.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::multiplayer {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace ids = ::actors::multiplayer::propgfx;
namespace world = systems::world;
using switchmonitor::DoubleSwitchMonitor;
using switchmonitor::MpGeyserTrigger;

constexpr uint16_t kLampGraphic = ids::gfxSwitchMonitorLamp;
constexpr uint8_t kMonitorLayer = 50;
constexpr drune::audio::Sfx kTickSound = 32;
constexpr int64_t kTickEvery = 32;

// ---------------------------------------------------------------- the monitor

DoubleSwitchMonitor& monitor(Actor* a) { return actorsys::dataOf<DoubleSwitchMonitor>(a); }

// Must stay paired with giveLamps: create and resume take the graphic once for each sprite,
// suspend and destroy give it back.
void takeLamps(DoubleSwitchMonitor& m) {
    for (int i = 0; i < 2; ++i) prop::takeGraphicsShowing(m.sprites[i], kLampGraphic, 2, m.lamps[i]);
}

void giveLamps(DoubleSwitchMonitor& m) {
    for (auto& w : m.sprites) prop::giveGraphics(w, kLampGraphic);
}

// A lamp's animation restarts only when it changes.
void show(DoubleSwitchMonitor& m, int lamp, uint16_t anim) {
    if (prop::animId(m.lamps[lamp]) != anim) prop::startAnim(m.lamps[lamp], anim);
}

const char* monitorName() { return "DoubleSwitchMonitor"; }

// Bits 2-6 hold group A, 7-12 group B, 13-17 group C and 18-26 the hold time in steps of 8 frames:
// a field of 15 gives 120, and the longest hold is 4088.
void monitorCreate(Actor* actor, uint32_t param) {
    DoubleSwitchMonitor& m = actorsys::startData<DoubleSwitchMonitor>(actor);
    m.groupA = static_cast<uint8_t>(param >> 2 & 0x1F);
    m.groupB = static_cast<uint8_t>(param >> 7 & 0x3F);
    m.groupC = static_cast<uint8_t>(param >> 13 & 0x1F);
    m.holdTime = static_cast<int64_t>(param >> 18 & 0x1FF) * 8;
    // Positions are in 1/256 pixel and sizes in pixels; moving back by half of 32 by 16 centres
    // the body on the entity's point.
    actor->body.x -= 16 * 256;
    actor->body.y -= 8 * 256;
    actor->body.w = 32;
    actor->body.h = 16;
    actor->layer = kMonitorLayer;
    for (int i = 0; i < 2; ++i) {
        prop::startAnim(m.lamps[i], ids::animMonitorLampOff);
        m.sprites[i] = prop::spriteWords(kLampGraphic, 2, i == 1);
    }
    takeLamps(m);
}

void monitorDestroy(Actor* actor) {
    DoubleSwitchMonitor& m = monitor(actor);
    giveLamps(m);
    // A and B go off too, although the update only reads them.
    for (uint8_t g : {m.groupA, m.groupB, m.groupC}) world::setSwitch(g, false);
}

void monitorSuspend(Actor* actor) { giveLamps(monitor(actor)); }
void monitorResume(Actor* actor) { takeLamps(monitor(actor)); }

void monitorUpdate(Actor* actor) {
    DoubleSwitchMonitor& m = monitor(actor);
    const bool a = world::switchIsOn(m.groupA), b = world::switchIsOn(m.groupB);
    if (a && b) {
        show(m, 0, ids::animMonitorLampBoth);
        show(m, 1, ids::animMonitorLampBoth);
        // The timer is filled only at the moment C goes on, and this branch returns before the
        // countdown, so the hold time doesn't run while both groups are on.
        if (!world::switchIsOn(m.groupC)) {
            actor->flags |= switchmonitor::kHoldingC;
            world::setSwitch(m.groupC, true);
            m.holdTimer = m.holdTime;
        }
        return;
    }
    show(m, 0, a ? ids::animMonitorLampOn : b ? ids::animMonitorLampWaiting : ids::animMonitorLampOff);
    show(m, 1, b ? ids::animMonitorLampOn : a ? ids::animMonitorLampWaiting : ids::animMonitorLampOff);
    // Without a hold time the monitor leaves C on until it is destroyed. With one of 64, the timer
    // counts down over 64 updates and the next one switches C off.
    if (m.holdTime > 0) {
        if (m.holdTimer > 0) {
            // Tested before the decrement: a hold of 64 ticks at 64 and 32 but not at 0, and a
            // hold of 40 first ticks after eight silent updates.
            if (m.holdTimer % kTickEvery == 0) drune::audio::playSound(kTickSound, 1024, 204, 128);
            --m.holdTimer;
        } else if (world::switchIsOn(m.groupC)) {
            actor->flags &= ~switchmonitor::kHoldingC;
            world::setSwitch(m.groupC, false);
        }
    }
    for (auto& l : m.lamps) drune::anims::update(l);
}

void monitorDraw(Actor* actor) {
    DoubleSwitchMonitor& m = monitor(actor);
    // Comes before the early return below, so the lamps' frames are handled off the screen too.
    for (int i = 0; i < 2; ++i) prop::copyFrameWhenStarted(m.sprites[i], kLampGraphic, m.lamps[i]);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = ((actor->body.x >> 8) + actor->body.w / 2) - camera.x;
    const int32_t y = ((actor->body.y >> 8) + actor->body.h / 2) - 8 - camera.y;
    const int32_t x = cx - 16;
    // The lamps are drawn as a pair or not at all, hence the demand for two objects.
    if (x < -32 || x >= 320 || y + 8 >= 196 || drune::objs::objNum < 2) return;
    prop::putSprite(m.sprites[0], x, y);
    prop::putSprite(m.sprites[1], x + 16, y);
}

// ---------------------------------------------------------------- the geyser trigger

MpGeyserTrigger& trigger(Actor* a) { return actorsys::dataOf<MpGeyserTrigger>(a); }

const char* triggerName() { return "MpGeyserTrigger"; }

void triggerCreate(Actor* actor, uint32_t param) {
    MpGeyserTrigger& t = actorsys::startData<MpGeyserTrigger>(actor);
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    // The top four bits choose the polyline, 0 to 15; the update checks the index against the
    // level.
    t.polyline = param >> 28 & 15;
    actor->flags |= actorsys::afNotObstacle;
}

void nothing(Actor*) {}

void triggerUpdate(Actor* actor) {
    if (!world::state.mpMode) return;
    const systems::levels::LevelData* level = world::state.level;
    const int64_t index = trigger(actor).polyline;
    // An empty polyline has to be turned away here, because its last point would be read at index
    // -1.
    if (!level || index >= level->polylineCount || level->polylines[index].count <= 0) return;
    const systems::levels::Polyline& line = level->polylines[index];
    const systems::levels::Polypoint end = line.points[line.count - 1];
    if (!prop::playerInPlace(actor)) return;
    for (auto& p : mplayer::mplayers) {
        // A waiting player whose camWeight isn't 0 yet keeps polyWait, so a later update can still
        // bring them. Clearing the flag below makes each wait end only once.
        if (!p.polyWait || p.camWeight != 0) continue;
        p.polyWait = false;
        // Polyline points are in pixels and camPos in 1/256 pixel: x 120 becomes 30720.
        p.camPos = {static_cast<int32_t>(end.x * 256), static_cast<int32_t>(end.y * 256)};
        mplayer::arriveInGeyser(p);
    }
}

}  // namespace

constexpr actorsys::ActorImpl DoubleSwitchMonitorImpl = {
    .getName = monitorName,
    .create = monitorCreate,
    .destroy = monitorDestroy,
    .update = monitorUpdate,
    .draw = monitorDraw,
    .suspend = monitorSuspend,
    .resume = monitorResume,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr actorsys::ActorImpl MpGeyserTriggerImpl = {
    .getName = triggerName,
    .create = triggerCreate,
    .destroy = nothing,
    .update = triggerUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::multiplayer
