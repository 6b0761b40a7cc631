/*
 * Steps a fade level towards its target once a frame and rewrites palette memory from the shadow
 * colours in colorBuf, blended by that level. The fade and darken calls only set target, speed and
 * colour in the shared state; update does the stepping, and flushPalsWithFade, installed as the
 * palette copier on opening, makes it visible. The shadow is only read here, so a fade can be
 * undone without loss.
 */
#include "drune/systems/fader.h"

#include <algorithm>

#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/video.h"
#include "main.h"

namespace drune::systems::fader {

constinit FaderState state;

namespace {

using korri::kit::pal_manager::colorBuf;
using korri::kit::pal_manager::kColorCount;
constexpr int kBankSize = 16;

// Palette memory: 768 colours from block + 0x400.
uint16_t* paletteMemory() { return korriGetBgPalMem(); }

// The exclusion bits count only while allowExclusions is set, so a full fade can cover those banks
// without their bits being cleared.
bool excluded(int bank) { return allowExclusions && (fadeExclusions >> bank & 1); }

// Nothing is masked, so each part must already lie in 0..31 or it spills into its neighbour.
uint16_t rgb(int32_t r, int32_t g, int32_t b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

// Writes every colour through f, banks in fadeExclusions copied unchanged
// when exclusions are allowed.
template <class F>
void copyEach(F f) {
    uint16_t* dst = paletteMemory();
    for (int bank = 0; bank < kBankCount; ++bank) {
        const int first = bank * kBankSize;
        const bool keep = excluded(bank);
        for (int i = first; i < first + kBankSize; ++i) dst[i] = keep ? colorBuf[i] : f(colorBuf[i]);
    }
}

void sysUpdate(System*) { update(); }
void sysClose(System* sys) {
    sys->procs = nullptr;
    faderSys = nullptr;
}
const char* getName() { return "faderSys"; }
constexpr SystemProcs faderSys_Procs = {.update = sysUpdate, .close = sysClose, .getName = getName};

}  // namespace

bool isOpen() { return faderSys != nullptr; }

void fadeOut(int32_t speed, uint16_t color, bool exclusions) {
    fadeTarget = 256;
    fadeSpeed = speed;
    allowExclusions = exclusions;
    if (!lockFadeColor) fadeColor = color;
}

void fadeIn(int32_t speed, bool exclusions) {
    fadeTarget = 0;
    fadeSpeed = speed;
    allowExclusions = exclusions;
}

// Moving both leaves update nothing to do, and fadeComplete holds at once.
void setFade(int32_t value) { fadeValue = fadeTarget = value; }

void darkenBgs(int32_t amount, int32_t speed) {
    allowExclusions = true;
    fadeTarget = amount;
    fadeSpeed = speed;
    if (!lockFadeColor) fadeColor = 0;
}

void undarkenBgs(int32_t speed) {
    // Exclusions stay on while the level falls, or the banks kept bright would turn dark for the
    // way back.
    allowExclusions = true;
    fadeTarget = 0;
    fadeSpeed = speed;
}

void flushPalsWithFade() {
    // Scales 0..256 to 0..32: level 128 gives 16, and a level below 8 gives 0.
    const auto alpha = static_cast<uint32_t>((fadeValue * 32) >> 8);
    uint16_t* dst = paletteMemory();
    if (!allowExclusions) {
        korri::video::clrFadeFast(colorBuf, fadeColor, dst, kColorCount, alpha);
        return;
    }
    for (int bank = 0; bank < kBankCount; ++bank) {
        const int first = bank * kBankSize;
        if (fadeExclusions >> bank & 1)
            std::copy_n(colorBuf + first, kBankSize, dst + first);
        else
            korri::video::clrFadeFast(colorBuf + first, fadeColor, dst + first, kBankSize, alpha);
    }
}

void flushPalsGreyscale() {
    copyEach([](uint16_t c) {
        // Dividing by 4 rather than 3 darkens the picture: white gives 93 >> 2 = 23, not 31.
        const int32_t grey = ((c & 31) + (c >> 5 & 31) + (c >> 10 & 31)) >> 2;
        return rgb(grey, grey, grey);
    });
}

void flushPalsPink1() {
    uint16_t* dst = paletteMemory();
    for (int i = 0; i < kColorCount; ++i) dst[i] = rgb(31, 10 + std::min(colorBuf[i] >> 5 & 31, 21), 31);
}

void flushPalsPink2() {
    uint16_t* dst = paletteMemory();
    for (int i = 0; i < kColorCount; ++i) {
        const uint16_t c = colorBuf[i];
        // Each cap plus its offset makes 31, so no part overflows its five bits.
        dst[i] = rgb(std::min(c & 31, 19) + 12, std::min(c >> 5 & 31, 26) + 5, std::min(c >> 10 & 31, 19) + 12);
    }
}

void update() {
    // The clamp lands the last step exactly on the target: from 256 to 0 at speed 25, ten frames
    // reach 6 and the eleventh reaches 0.
    if (fadeTarget > fadeValue)
        fadeValue = std::min(fadeValue + fadeSpeed, fadeTarget);
    else
        fadeValue = std::max(fadeValue - fadeSpeed, fadeTarget);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(270, drune_systems_fader, moduleInit)
WENDLE_MODULE_STATE(drune_systems_fader, state)

}  // namespace drune::systems::fader

void openFaderSys() {
    using namespace drune::systems;
    System* sys = newSystem<System>(&fader::faderSys_Procs);
    sys->order = 130;
    sys->flags = sfGlobal;
    // Starts wholly in the fade colour with the target at 0, so the picture fades in without a
    // further call.
    fader::fadeValue = 256;
    fader::fadeTarget = 0;
    fader::fadeSpeed = fader::kDefaultSpeed;
    fader::allowExclusions = false;
    customPaletteCopier = fader::flushPalsWithFade;
    fader::faderSys = sys;
    addSystem(sys);
}
