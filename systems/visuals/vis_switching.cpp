/*
 * Runs three visuals that swap their backgrounds while the level is being played. Two of them
 * share a small state machine that loads a look in two stages and holds it until visualCondition
 * asks for the other; the third has its own, choosing between a dark and a light cave from a save
 * flag and the player's position. Opening steps the machine until a look is held, and resuming
 * opens again. After that, update takes one step each time and draw sets the scroll for the look.
 */
#include "systems/visuals/vis_switching.h"

#include "drune/scenes.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/player.h"

namespace systems::visuals {

namespace {
namespace bg = korri::backgrounds;
namespace shared = drune::systems::visuals;

// Bits are cleared before others are set, so a layer named in both arguments ends up shown.
void showLayers(uint16_t on, uint16_t off) {
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~off) | on);
}
// A visual that switches between two looks as the visual condition asks:
// each look loads in two stages (a frame each), then holds until the
// condition asks for the other. States: 0 choosing, 1 and 2 the first look's
// stages, 3 holding it, 4 and 5 the second's, 6 holding it. `backAtOnce`: the
// first look's first stage runs in the frame the condition comes back.
struct TwoLooks {
    // Entry 0 is run by states 1 and 4, entry 1 by states 2 and 5.
    void (*first[2])();
    void (*second[2])();
    bool backAtOnce;
};

// The condition is read only when choosing or holding. A change during loading is noticed once the
// look is complete, so a half-loaded look is always finished first.
void stepTwoLooks(uint8_t& state, bool first, const TwoLooks& looks) {
    switch (state) {
        case 0: state = first ? 1 : 4; break;
        case 1:
        case 2:
            looks.first[state - 1]();
            ++state;
            break;
        case 3:
            if (first) break;
            state = 4;
            // Running the second look's first stage now leaves the state at 5 rather than 4. The
            // recursion goes one level deep, since a loading state just runs its stage.
            stepTwoLooks(state, first, looks);
            break;
        case 4:
        case 5:
            looks.second[state - 4]();
            ++state;
            break;
        case 6:
            if (!first) break;
            state = 1;
            // Without backAtOnce the state waits at 1 and the first stage runs on the next step.
            if (looks.backAtOnce) stepTwoLooks(state, first, looks);
            break;
        default: break;
    }
}

// Steps until one of the looks is held.
void settleTwoLooks(uint8_t& state, void (*step)()) {
    // Starting from 0 takes three steps: choose, first stage, second stage. The step passed in
    // must advance this same state variable, or the loop would not end.
    state = 0;
    while (state != 3 && state != 6) step();
}

void markOpen(System* sys) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
}
}  // namespace

// ---------------------------------------------------------------- basement

namespace vis_basement_and_cave {

constinit State state;

// Does nothing when run; it serves as the hook identity passed on suspend and close.
void hdmaRequest() {}

constexpr TwoLooks kLooks = {
    {[] {  // the cave
         shared::state.vblank = nullptr;
         korri::reg16(hw::reg::BG1CNT) = 0x5A07;
         loadBackground(1, bg::bgOutpostSubterrain);
         korri::reg16(hw::reg::BG3CNT) = 0x5C07;
         showLayers(kShowBg1 | kShowBg3, 0);
     },
     [] {
         loadMap(1, bg::bgOutpostSubterrain);
         loadColours(bg::bgOutpostSubterrain);
         setBackdrop(bg::bgOutpostSubterrain);
     }},
    {[] {  // the storeroom
         korri::reg16(hw::reg::BG3CNT) = 0x5A07;
         // BG1 carries only the cave, so it goes off as the storeroom starts to load.
         showLayers(kShowBg3, kShowBg1);
         loadTiles(3, bg::bgObservatoryStoreroom);
     },
     [] {
         shared::state.vblank = nullptr;
         loadMap(3, bg::bgObservatoryStoreroom);
         loadColours(bg::bgObservatoryStoreroom);
         setBackdrop(bg::bgObservatoryStoreroom);
     }},
    false};

void step() { stepTwoLooks(state.state, visualCondition() == 1, kLooks); }

void opened(System* sys) {
    markOpen(sys);
    settleTwoLooks(state.state, step);
}

namespace {

void update(System*) { step(); }

void draw(System*) {
    // Scroll registers are left alone while a look is loading.
    if (state.state != 3 && state.state != 6) return;
    const Vec2i c = cameraPosition();
    if (visualCondition() == 1) {
        // The cave's BG1 moves at twice the rate of BG3 on both axes: at x = 800 they stand at 200
        // and 100. The storeroom has BG3 alone, at the faster rate.
        setReg(hw::reg::BG1HOFS, c.x / 4);
        setReg(hw::reg::BG1VOFS, c.y / 8);
        setReg(hw::reg::BG3HOFS, c.x / 8);
        setReg(hw::reg::BG3VOFS, c.y / 16);
    } else {
        setReg(hw::reg::BG3HOFS, c.x / 4);
        setReg(hw::reg::BG3VOFS, c.y / 8);
    }
}

void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_basement_and_cave_sys, hdmaRequest, false); }
const char* getName() { return "vis_basement_and_cave_sys"; }

}  // namespace

const SystemProcs vis_basement_and_cave_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_basement_and_cave, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_basement_and_cave, state)

}  // namespace vis_basement_and_cave

// ---------------------------------------------------------------- zoo hotel

namespace vis_zootel {

constinit State state;

constexpr TwoLooks kLooks = {
    {[] {  // the sky
         korri::reg16(hw::reg::BG3CNT) = 0x1A07;
         loadBackground(3, bg::bgZootelSky);
     },
     [] {
         loadMap(3, bg::bgZootelSky);
         loadColours(bg::bgZootelSky);
         setBackdrop(bg::bgZootelSky);
         // The room layer is hidden only in this last stage, once the sky's map and colours are in
         // place.
         showLayers(kShowBg3, kShowBg1);
     }},
    {[] {  // the room behind its glass
         korri::reg16(hw::reg::BG1CNT) = 0x5A07;
         loadBackground(1, bg::bgZootelRoom);
         korri::reg16(hw::reg::BG3CNT) = 0x1C06;
         loadBackground(3, bg::bgZootelGlass);
     },
     [] {
         loadMap(1, bg::bgZootelRoom);
         loadColours(bg::bgZootelRoom);
         loadMap(3, bg::bgZootelGlass);
         loadColours(bg::bgZootelGlass);
         // Both layers appear only after the room and the glass have their maps and colours.
         showLayers(kShowBg1 | kShowBg3, 0);
     }},
    true};

void step() { stepTwoLooks(state.state, visualCondition() == 1, kLooks); }

void opened(System* sys) {
    markOpen(sys);
    // BG1 is switched on up front; if the sky is chosen, its second stage switches it off again.
    drune::scenes::display |= kShowBg1;
    settleTwoLooks(state.state, step);
}

namespace {

void update(System*) {
    shared::state.autoscroll += 32;
    step();
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    // The sky's scroll also applies while either look is loading, and blending stays off until the
    // room is held.
    if (state.state != 6) {
        korri::reg16(hw::reg::BLDCNT) = 0;
        // The drift adds a pixel every 8 updates, 32 / 256 each.
        korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(c.x / 2 + (shared::state.autoscroll >> 8));
        setReg(hw::reg::BG3VOFS, c.y / 2);
        return;
    }
    korri::reg16(hw::reg::BLDCNT) = 0x3248;
    korri::reg16(hw::reg::BLDALPHA) = 0x1001;
    // 320 / 256 is 1.25 times the camera, so the glass passes faster than the level and reads as
    // nearer; at x = 400 it stands at 500. The room behind moves at half speed.
    setReg(hw::reg::BG3HOFS, static_cast<int32_t>((int64_t{320} * c.x) >> 8));
    setReg(hw::reg::BG3VOFS, static_cast<int32_t>((int64_t{320} * c.y) >> 8));
    setReg(hw::reg::BG1HOFS, c.x / 2 + 8);
    setReg(hw::reg::BG1VOFS, c.y / 2 + 72);
}

// No hook is installed by this visual, so blending is all there is to undo.
void suspend(System*) { korri::reg16(hw::reg::BLDCNT) = 0; }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_zootel_sys, nullptr, true); }
const char* getName() { return "vis_zootel_sys"; }

}  // namespace

const SystemProcs vis_zootel_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_zootel, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_zootel, state)

}  // namespace vis_zootel

// ---------------------------------------------------------------- jungle cave

namespace vis_rumbly_cave {

constinit State state;

namespace {
constexpr unsigned kBulbGiven = 6;  // bit of rumblyFlags
}  // namespace

// Tests the centre of the player's body, in 1/256 pixel: half the width is w * 128. The rectangle,
// borders included, spans pixels 688 to 2000 across and 704 to 1008 down.
bool shouldIgnoreBulb() {
    const auto& b = systems::player::state.body;
    const int64_t cx = int64_t{b.x} + int64_t{b.w} * 128, cy = int64_t{b.y} + int64_t{b.h} * 128;
    return cx >= 0x2B000 && cx <= 0x7D000 && cy >= 0x2C000 && cy <= 0x3F000;
}

// Inside that rectangle the cave is light whether or not the flag is set.
bool isLight() { return (savedata::sav.rumblyFlags >> kBulbGiven & 1) != 0 || shouldIgnoreBulb(); }

namespace {
void loadCave(uint16_t picture) {
    korri::reg16(hw::reg::BG1CNT) = 0x9A07;
    loadBackground(1, picture);
    korri::reg16(hw::reg::BG3CNT) = 0x9C07;
    showLayers(kShowBg1 | kShowBg3, 0);
    setBackdrop(picture);
}
}  // namespace

// States 1 and 3 load the dark and the light cave, 2 and 4 hold them, 0 chooses. A change of light
// sets the loading state and calls step again, so the new cave is loaded in the same call.
void step() {
    const bool light = isLight();
    switch (state.state) {
        case 0:
        case 2:
        case 4:
            if (state.state == 2 && !light) break;
            if (state.state == 4 && light) break;
            state.state = light ? 3 : 1;
            step();
            break;
        case 1:
            loadCave(bg::bgRumblyCaveDark);
            state.state = 2;
            break;
        case 3:
            loadCave(bg::bgRumblyCaveLight);
            state.state = 4;
            break;
        default:
            break;
    }
}

void opened(System* sys) {
    sys->order = 190;
    // Assigns the whole flag byte, where markOpen clears a single bit.
    sys->flags = 0x01;
    state.state = 0;
    while (state.state != 2 && state.state != 4) step();
}

namespace {

void update(System*) {
    step();
    const int32_t y = cameraPosition().y;
    // The limit of 60 lets the recent climb add at most 20 pixels either way after draw's division
    // by 3.
    state.moveY = clampTo(state.moveY + (int64_t{y} - state.lastY), -60, 60);
    state.lastY = y;
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    // Three quarters of the camera's x, counted from 200: x = 600 gives 300.
    setReg(hw::reg::BG1HOFS, static_cast<int32_t>((int64_t{192} * c.x - 38400) >> 8));
    // Heights above row 400 count as 400, so even with moveY at -60 the offset is -60 / 3 + 20 = 0
    // and never negative.
    const int64_t y = c.y > 400 ? c.y : 400;
    setReg(hw::reg::BG1VOFS, static_cast<int32_t>((y - 400 + state.moveY) / 3 + 20));
    setReg(hw::reg::BG3HOFS, c.x / 2);
    setReg(hw::reg::BG3VOFS, c.y / 3);
}

void suspend(System*) {}
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_rumbly_cave_sys, nullptr, false); }
const char* getName() { return "vis_rumbly_cave_sys"; }

}  // namespace

const SystemProcs vis_rumbly_cave_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

// Taking lastY from the camera keeps the first update from counting the camera's whole height as a
// climb.
void moduleInit() { state = {.lastY = cameraPosition().y}; }
WENDLE_MODULE(710, systems_visuals_vis_rumbly_cave, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_rumbly_cave, state)

}  // namespace vis_rumbly_cave

}  // namespace systems::visuals

void openVis_basement_and_cave_sys() {
    namespace v = systems::visuals::vis_basement_and_cave;
    v::state.vis_basement_and_cave_sys = systems::visuals::openVisual(&v::vis_basement_and_cave_sys_Procs, v::opened);
}

void openVis_zootel_sys() {
    namespace v = systems::visuals::vis_zootel;
    v::state.vis_zootel_sys = systems::visuals::openVisual(&v::vis_zootel_sys_Procs, v::opened);
}

void openVis_rumbly_cave_sys() {
    namespace v = systems::visuals::vis_rumbly_cave;
    v::state.vis_rumbly_cave_sys = systems::visuals::openVisual(&v::vis_rumbly_cave_sys_Procs, v::opened);
}
