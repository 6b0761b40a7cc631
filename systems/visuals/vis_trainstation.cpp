/*
 * Runs two trains as small state machines and shows either light shafts or one of the trains on
 * BG1, with a far hall on BG3. Each update takes step one loading stage further, moves both trains
 * if a picture is up and the game is not paused, and recolours the train layer; draw turns the
 * result into scroll, blend and window registers. The trains steer the door module and wait for
 * its answers. Scripts must place a train after opened, which resets both records.
 */
#include "systems/visuals/vis_trainstation.h"

#include <cstring>

#include "actors/trainstationdoor.h"
#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::visuals::vis_trainstation {

constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace cam = drune::systems::camera;
namespace door = ::actors::trainstationdoor;

constexpr int32_t kPx = 256;
constexpr int32_t kLine = 2048 * kPx;            // the wrapping line a train runs on
constexpr int32_t kBrakeDistance = 25599;        // just under 100 pixels
constexpr int32_t kSpeedStep = 25;
constexpr int32_t kCreep = 128;                  // the last stretch into the platform
constexpr int32_t kMotionStep = 2;
constexpr int32_t kFadeStep = 25;
constexpr int64_t kDoorDelay = 31;               // frames stopped before the doors open
constexpr unsigned kStationRepaired = 5;         // bit of echelonFlags
constexpr int kLiveryColour = 160;               // colours 160..191
constexpr drune::audio::Sfx kSfxBrake = 162;
constexpr drune::audio::Sfx kSfxLeave = 164;

void showLayers(uint16_t on, uint16_t off) {
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~off) | on);
}

bool repaired() { return (savedata::sav.echelonFlags >> kStationRepaired & 1) != 0; }

// Two units a frame, so going from 256 to 0 takes 128 frames. It has to be called every frame,
// which is why each phase ends with it.
void motionToward(Train& t, int32_t target) { t.motion = stepToward(t.motion, target, kMotionStep); }

// At the platform: standing still, the doors' wait begins (motion toward 0);
// told to leave: cruise on.
void settle(Train& t) {
    // Checked before the arrival test, so an order to leave also cancels a brake phase that the
    // caller has just set.
    if (!t.stopping) {
        t.phase = tpCruise;
        motionToward(t, 256);
        return;
    }
    if (t.pos == t.stopX) {
        t.phase = tpStopped;
        t.speed = 0;
        t.timer = 0;
    }
    motionToward(t, 0);
}

}  // namespace

// Replaces the whole records, so position, speed and phase return to zero as well: both trains
// begin cruising from pos 0.
void init() {
    state.trainPurple = {.topY = 0x22000 - 0x6F00, .dir = 1024, .stopX = 0x7D000, .trackY = 0x22000, .motion = 256};
    state.trainGreen = {.topY = 0x37000 - 0x6F00, .dir = -1024, .stopX = 0x16000, .trackY = 0x37000, .motion = 256};
}

void setPos(Train& train, int32_t pos) { train.pos = pos; }
void setStopping(Train& train, uint8_t flag) { train.stopping = flag; }

void moveToStop(Train& train) {
    train.pos = train.stopX;
    train.speed = 0;
    train.phase = tpOpen;
    door::trainDoorOpenImmediate();
    train.motion = 0;
    // Without this flag the open phase would close the doors on the next update and send the train
    // off.
    train.stopping = 1;
}

void trainStationCustomOpen() {
    // Each range reaches from just under 96 pixels above a train's trackY to just under 16 below
    // it: 448 to 560 around 544 for purple, 784 to 896 around 880 for green. At other heights
    // neither train is moved.
    const int32_t top = systems::player::state.body.y;
    if (top >= 0x1C001 && top <= 0x22FFF)
        moveToStop(state.trainPurple);
    else if (top >= 0x31001 && top <= 0x37FFF)
        moveToStop(state.trainGreen);
}

void updateTrain(Train& t) {
    switch (t.phase) {
        case tpCruise: {
            t.speed = stepToward(t.speed, t.dir, kSpeedStep);
            t.pos += t.speed;
            // A stop is only begun while the platform still lies ahead. A train that has passed it
            // runs on, wraps and stops on the next round.
            const bool nearSide = t.dir > 0 ? t.pos <= t.stopX : t.pos >= t.stopX;
            if (t.stopping && nearSide) {
                t.phase = tpApproach;
                motionToward(t, 0);
            } else {
                motionToward(t, 256);
            }
            break;
        }
        case tpApproach: {
            // For purple, stopX is 512000, so braking starts at pos 486401. On that frame the
            // train does not move; only the phase changes, which also makes the sound play once.
            const bool close = t.dir > 0 ? t.pos >= t.stopX - kBrakeDistance : t.pos <= t.stopX + kBrakeDistance;
            if (close) {
                drune::audio::playSound(kSfxBrake, 1024, 256, 128);
                t.phase = tpBrake;
            } else {
                t.speed = stepToward(t.speed, t.dir, kSpeedStep);
                t.pos += t.speed;
            }
            settle(t);
            break;
        }
        case tpBrake: {
            // From 1024 the speed falls to 128 in 36 frames, covering 20218 units. That is less
            // than kBrakeDistance, so the train creeps over the remainder.
            t.speed = stepToward(t.speed, t.dir > 0 ? kCreep : -kCreep, kSpeedStep);
            const int32_t step = t.speed < 0 ? -t.speed : t.speed;
            // stepToward ends exactly on stopX instead of passing it, and settle relies on that
            // because it tests for equality. It takes the step as a size, hence the absolute
            // speed.
            t.pos = stepToward(t.pos, t.stopX, step);
            settle(t);
            break;
        }
        case tpStopped:
            t.timer += 1;
            // Comes before the timer test, so a train told to leave during the wait goes without
            // opening its doors.
            if (!t.stopping) {
                t.phase = tpCruise;
                motionToward(t, 256);
                break;
            }
            if (t.timer >= kDoorDelay) {
                door::trainDoorOpen();
                t.phase = tpOpening;
            }
            motionToward(t, 0);
            break;
        case tpOpening:
            // stopping is not looked at here; an order to leave while the doors open takes effect
            // in the open phase.
            if (door::trainDoorOpenComplete()) t.phase = tpOpen;
            motionToward(t, 0);
            break;
        case tpOpen:
            if (door::trainDoorIsManuallyClosed()) {
                // Makes a closing by hand count as an order to leave, so the train also passes
                // this platform on later rounds until setStopping asks again.
                t.stopping = 0;
                door::trainDoorClose();
                t.phase = tpClosing;
            } else if (!t.stopping) {
                door::trainDoorClose();
                t.phase = tpClosing;
            }
            motionToward(t, 0);
            break;
        case tpClosing:
            if (door::trainDoorCloseComplete()) {
                drune::audio::playSound(kSfxLeave);
                t.phase = tpCruise;
                motionToward(t, 256);
            } else {
                motionToward(t, 0);
            }
            break;
        default:
            break;
    }
    // Applies in every phase. One correction is enough for a moving train, whose step is at most
    // 1024 units.
    if (t.pos > 0x80000)
        t.pos -= kLine;
    else if (t.pos < 0)
        t.pos += kLine;
}

void step() {
    const uint32_t cond = visualCondition();
    switch (state.state) {
        case 0:
            // BG1 is hidden before its tiles and map are replaced, so the half-loaded stages are
            // not seen.
            showLayers(0, kShowBg1);
            state.state = cond == 1 ? 1 : repaired() ? 4 : 7;
            break;
        case 1:
            korri::reg16(hw::reg::BG1CNT) = 0x5C05;
            loadTiles(1, bg::bgLightshafts);
            state.state = 2;
            break;
        case 2:
            loadMap(1, bg::bgLightshafts);
            loadColours(bg::bgLightshafts);
            state.state = 3;
            break;
        case 3:
            if (state.canShowLights) showLayers(kShowBg1, 0);
            if (cond == 1) {
                // Eleven steps reach full strength: ten give 250 and the last is capped at 256.
                // Fading out also takes eleven, and the update after that leaves the state.
                if (state.fadeAmount <= 255) state.fadeAmount = state.fadeAmount + kFadeStep > 256 ? 256 : state.fadeAmount + kFadeStep;
            } else if (state.fadeAmount > 0) {
                state.fadeAmount = state.fadeAmount - kFadeStep < 0 ? 0 : state.fadeAmount - kFadeStep;
            } else {
                state.state = 0;
                // Runs state 0 in the same frame to choose the next picture. State 0 does not call
                // step, so the recursion is one level deep.
                step();
            }
            break;
        case 4:
            korri::reg16(hw::reg::BG1CNT) = 0x5C07;
            loadTiles(1, bg::bgStationTrain);
            state.state = 5;
            break;
        case 5:
            loadMap(1, bg::bgStationTrain);
            loadColours(bg::bgStationTrain);
            // Ends the blending that draw switched on for the light shafts.
            korri::reg16(hw::reg::BLDCNT) = 0;
            state.state = 6;
            break;
        case 6:
            showLayers(kShowBg1, 0);
            if (cond == 1) {
                // Lets the light shafts fade in from nothing when they are next loaded.
                state.fadeAmount = 0;
                state.state = 0;
                step();
            }
            break;
        case 7:
            // Window 0 goes too, since the train picture may have left it on.
            showLayers(0, kShowBg1 | kShowWin0);
            if (cond == 1)
                state.state = 1;
            else if (repaired())
                state.state = 4;
            break;
        default:
            break;
    }
}

namespace {

// The resting states, which end the loading loops in opened and resume. From state 0, three steps
// at most reach one of them.
bool settled() { return state.state == 3 || state.state == 6 || state.state == 7; }

// The layers of the open step and the resume.
void layers() {
    korri::reg16(hw::reg::BG1CNT) = 0x5C07;
    korri::reg16(hw::reg::BG3CNT) = 0x5A07;
    loadBackground(3, bg::bgStationFar);
    state.state = 0;
    setBackdrop(bg::bgStationFar);
    showLayers(kShowBg3, 0);
}

void update(System*) {
    step();
    // opened clears sfPausable, so this test is what holds the trains during a pause while step
    // carries on. They also run unseen behind the light shafts, but stand still during loading.
    if ((state.state == 3 || state.state == 6) && drune::systems::pauseVal <= 0) {
        updateTrain(state.trainPurple);
        updateTrain(state.trainGreen);
    }
    if (state.state != 6) return;
    // Both trains share one picture; only these 32 colours tell them apart. They are copied again
    // every frame, so a change of condition shows without reloading.
    uint16_t* livery = korri::kit::pal_manager::colorBuf + kLiveryColour;
    if (visualCondition() == 2) {
        std::memcpy(livery, spriteColours(gfx::gfxTrainLiveryGreen), 32 * 2);
        if (door::trainDoorSystemOpen()) door::trainDoor_setToGreen();
    } else {
        std::memcpy(livery, spriteColours(gfx::gfxTrainLiveryPurple), 32 * 2);
        if (door::trainDoorSystemOpen()) door::trainDoor_setToPurple();
    }
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG3HOFS, static_cast<int32_t>((int64_t{224} * c.x) >> 8));
    setReg(hw::reg::BG3VOFS, static_cast<int32_t>((int64_t{192} * c.y) >> 8));
    if (state.state == 3 && state.canShowLights) {
        setReg(hw::reg::BG1HOFS, static_cast<int32_t>((int64_t{384} * c.x) >> 8));
        korri::reg16(hw::reg::BG1VOFS) = 0;
        korri::reg16(hw::reg::BLDCNT) = 0x3C42;
        auto& winOut = korri::reg16(hw::reg::WINOUT);
        winOut = static_cast<uint16_t>((winOut & 0xFF00) | 0x3E);
        // The strength cycles through 16, 15, 14 and 13, scaled by the fade: at fadeAmount 128, 16
        // becomes 8.
        const auto flicker = static_cast<int32_t>(16 - systems::world::state.globalTimer % 4);
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(static_cast<uint16_t>((flicker * state.fadeAmount) >> 8) | 16 << 8);
        showLayers(0, kShowWin0);
    } else if (state.state == 6) {
        const Train& t = visualCondition() == 2 ? state.trainGreen : state.trainPurple;
        const Vec2i off = cam::cameraOffset;
        // A quarter of the camera's distance from the track, at most 64 pixels, scaled by motion.
        // With the centre 100 pixels below trackY, v is 6912: a cruising train shifts 27 pixels, a
        // standing one none, so it lines up with its platform.
        const int64_t v = clampTo((int64_t{cam::cameraCenter.y} * kPx - t.trackY + 2048) / 4, -16384, 16384);
        const int64_t sy = (((v * t.motion) >> 8) + t.topY - int64_t{off.y} * kPx) >> 8;
        setReg(hw::reg::BG1HOFS, off.x + ((-t.pos) >> 8));
        setReg(hw::reg::BG1VOFS, static_cast<int32_t>(128 - sy));
        int64_t sx = (t.pos >> 8) - off.x;
        // Takes the shorter way round the wrapping line. A train at 10 with the camera at 1900
        // gives -1890, which becomes 158 and is on screen.
        if (sx > 1536) sx -= 2048;
        if (sx < -1536) sx += 2048;
        auto& winIn = korri::reg16(hw::reg::WININ);
        winIn = static_cast<uint16_t>((winIn & 0xFF00) | 0x3F);
        auto& winOut = korri::reg16(hw::reg::WINOUT);
        // 0x3D lacks bit 1, BG1's, which 0x3F has, so the train layer appears only inside the
        // window.
        winOut = static_cast<uint16_t>((winOut & 0xFF00) | 0x3D);
        showLayers(kShowWin0, 0);
        korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(clampTo(sx, 0, 320));
        korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(clampTo(sx + 512, 0, 320));
        korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(clampTo(sy, 0, 180));
        korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(clampTo(sy + 128, 0, 180));
    }
}

void suspend(System*) { korri::reg16(hw::reg::BLDCNT) = 0; }
void resume(System*) {
    // Loads every stage at once. init is not called, so the trains go on from where they were.
    layers();
    while (!settled()) step();
}
void close(System* sys) {
    door::closeTrainStationDoorSys();
    closeVisual(sys, state.vis_station_sys, nullptr, true);
}
const char* getName() { return "vis_station_sys"; }

}  // namespace

void opened(System* sys) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
    layers();
    // Read once at opening. When it is 0, state 3 is still reached, but BG1 stays hidden.
    state.canShowLights = static_cast<uint8_t>(1 - (savedata::sav.modeFlags & 1));
    init();
    while (!settled()) step();
}

const SystemProcs vis_station_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_trainstation, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_trainstation, state)

}  // namespace systems::visuals::vis_trainstation

void openVis_station_sys() {
    namespace v = systems::visuals::vis_trainstation;
    v::state.vis_station_sys = systems::visuals::openVisual(&v::vis_station_sys_Procs, v::opened);
}
