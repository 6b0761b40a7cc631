/*
 * Drives the player's palette: each update moves the fade strength towards its target, then either
 * writes a tinted copy of the chosen colours into a separately allocated object bank or, with no
 * fade, gives that bank back and copies the plain colours into the player's own bank. The colour
 * lookups also serve a one-off recolouring of the whole palette buffer.
 */
#include "systems/playerpalettes.h"

#include <algorithm>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/video.h"

namespace systems::playerpalettes {

constinit State state;

// Graphics 45..67 hold the variants in the order of their names; the
// picker's order swaps two of them.
const PaletteInfo PlayerPaletteInfo[kPlayerPaletteCount] = {
    {1, 105},  {45, 106}, {46, 107}, {47, 108}, {48, 109}, {49, 110}, {50, 111}, {51, 112},
    {52, 113}, {53, 114}, {54, 115}, {55, 116}, {56, 117}, {57, 118}, {58, 119}, {60, 121},
    {59, 120}, {61, 122}, {62, 123}, {63, 124}, {64, 125}, {65, 126}, {66, 127}, {67, 128},
};

// The second player's palettes have no names (the empty text).
const PaletteInfo RorovazePaletteInfo[kRorovazePaletteCount] = {
    {1012, 95}, {1018, 95}, {1019, 95}, {1020, 95}, {1021, 95}, {1022, 95}, {1023, 95},
    {1024, 95}, {1025, 95}, {1026, 95}, {1027, 95}, {1028, 95}, {1029, 95}, {1030, 95},
    {1031, 95}, {1032, 95}, {1033, 95}, {1034, 95}, {1035, 95},
};

namespace {

namespace gfx = korri::graphics;
namespace pals = korri::kit::pal_manager;

constexpr int kColours = 16;
constexpr int kMarkColour = 13;    // the colour that tells one palette from another
constexpr int kSecondColour = 12;  // its companion

const uint16_t* coloursOf(uint16_t graphic) { return gfx::paletteColours(gfx::staticGfxData[graphic]); }

uint16_t* bankColours(int bank) { return &pals::colorBuf[pals::kObjPalBase + bank * kColours]; }

// Stops exactly on the target instead of overshooting: from 250 towards 256 by 10 gives 256. A
// step of 0 holds the value.
int32_t approach(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

void update(drune::systems::System*) {
    state.playerFadeAlpha = approach(state.playerFadeAlpha, state.playerFadeTarget, state.playerFadeSpeed);
    // The extra strength is added for this frame only and never stored in the fade alpha, so it
    // does not disturb the approach to the target.
    const int32_t a = std::min(state.playerFadeAlpha + state.playerFadeExtra, 256);
    if (a > 0) {
        // Allocated on the first faded frame and kept until the fade ends, so a long fade holds
        // one bank rather than taking a new one each frame.
        if (state.playerFadePalId == kNoFadeBank) state.playerFadePalId = static_cast<uint16_t>(pals::allocObjPal());
        // Strength 0..256 is scaled to 0..32, rounding down: 128 gives 16, while 1 to 7 give 0 yet
        // still keep the fade bank in use.
        korri::video::clrFadeFast(playerColours(state.playerPaletteIndex), state.playerFadeColor,
                                  bankColours(state.playerFadePalId), kColours, static_cast<uint32_t>(a * 32 / 256));
        return;
    }
    if (state.playerFadePalId != kNoFadeBank) {
        pals::freeObjPal(state.playerFadePalId);
        state.playerFadePalId = kNoFadeBank;
    }
    // Every frame without a fade, so a new choice shows on the next frame.
    const gfx::PalUsage own = gfx::palUsages[gfx::palPlayer];
    if (gfx::palUsers(own) > 0) applyPlayerPalette(gfx::palBank(own));
}

void close(drune::systems::System* sys) {
    // A fade may still be running at close, so its bank is returned here; no later update would do
    // it.
    if (state.playerFadePalId != kNoFadeBank) pals::freeObjPal(state.playerFadePalId);
    state.playerFadePalId = kNoFadeBank;
    sys->procs = nullptr;
    // The pointer is cleared only if it still names this system, so closing an older one leaves a
    // newer one registered.
    if (state.playerFaderSys == sys) state.playerFaderSys = nullptr;
}

const char* getName() { return "playerFaderSys"; }

constexpr drune::systems::SystemProcs playerFaderSys_Procs = {.update = update, .close = close, .getName = getName};

}  // namespace

const uint16_t* playerColours(int64_t index) {
    // An index outside the table falls back to the first palette, which keeps the table read in
    // bounds.
    if (index < 0 || index >= kPlayerPaletteCount) index = 0;
    return coloursOf(PlayerPaletteInfo[index].graphic);
}

const uint16_t* rorovazeColours(int64_t index) {
    if (index < 0 || index >= kRorovazePaletteCount) index = 0;
    return coloursOf(RorovazePaletteInfo[index].graphic);
}

void applyPlayerPalette(int bank) {
    std::copy_n(playerColours(state.playerPaletteIndex), kColours, bankColours(bank));
}

void openPlayerFaderSys() {
    auto* sys = drune::systems::newSystem<drune::systems::System>(&playerFaderSys_Procs);
    sys->order = 125;
    state.playerFaderSys = sys;
    state.playerFadePalId = kNoFadeBank;
    state.playerFadeColor = kWhite;
    state.playerFadeAlpha = state.playerFadeTarget = state.playerFadeSpeed = 0;
    drune::systems::addSystem(sys);
}

int fadeBank() { return state.playerFadePalId == kNoFadeBank ? -1 : state.playerFadePalId; }

// Recolours by value, not by position: any entry in the buffer equal to one of the default
// palette's two key colours is changed, whichever bank it lies in. When the chosen marking colour
// equals the default one, nothing is touched, not even the companion colour.
void replaceDeduverColours() {
    const uint16_t* fallback = playerColours(0);
    const uint16_t* chosen = playerColours(state.playerPaletteIndex);
    if (chosen[kMarkColour] == fallback[kMarkColour]) return;
    for (uint16_t& c : pals::colorBuf) {
        // The else matters: an entry just given the new marking colour is not tested again, even
        // if that colour equals the old companion.
        if (c == fallback[kMarkColour])
            c = chosen[kMarkColour];
        else if (c == fallback[kSecondColour])
            c = chosen[kSecondColour];
    }
}

void moduleInit() { state = {}; }
WENDLE_MODULE(385, systems_playerpalettes, moduleInit)
WENDLE_MODULE_STATE(systems_playerpalettes, state)

}  // namespace systems::playerpalettes
