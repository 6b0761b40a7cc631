// The palette fader: fades the whole palette towards one colour and back, and
// darkens the backgrounds behind menus while chosen banks stay bright. It
// owns the per-frame palette copy from the shadow into palette memory; the
// greyscale and pink copiers give special looks to the modules that install
// them.
#pragma once

#include <cstdint>

#include "drune/systems.h"

void openFaderSys();

namespace drune::systems::fader {

inline constexpr int kBankCount = 48;  // 16 background banks, then 32 sprite banks
inline constexpr int32_t kDefaultSpeed = 25;

struct FaderState {
    System* faderSys = nullptr;
    int32_t fadeValue = 0;   // 0 colours unchanged .. 256 all fade colour
    int32_t fadeTarget = 0;
    int32_t fadeSpeed = kDefaultSpeed;
    uint16_t fadeColor = 0;  // 15-bit colour, 0 black
    bool lockFadeColor = false;  // fadeOut and darkenBgs leave fadeColor alone
    bool allowExclusions = false;
    uint64_t fadeExclusions = 0;  // bit b: bank b (colours 16b..16b+15) copied unfaded
    bool operator==(const FaderState&) const = default;
};
extern FaderState state;

inline constexpr auto& faderSys = state.faderSys;
inline constexpr auto& fadeValue = state.fadeValue;
inline constexpr auto& fadeTarget = state.fadeTarget;
inline constexpr auto& fadeSpeed = state.fadeSpeed;
inline constexpr auto& fadeColor = state.fadeColor;
inline constexpr auto& lockFadeColor = state.lockFadeColor;
inline constexpr auto& allowExclusions = state.allowExclusions;
inline constexpr auto& fadeExclusions = state.fadeExclusions;

bool isOpen();
void fadeOut(int32_t speed, uint16_t color, bool exclusions);
void fadeIn(int32_t speed, bool exclusions);
void setFade(int32_t value);
void darkenBgs(int32_t amount, int32_t speed);
void undarkenBgs(int32_t speed);
inline bool fadeComplete() { return fadeValue == fadeTarget; }

// Palette copiers: each writes all 768 colours of palette memory from the shadow.
void flushPalsWithFade();
void flushPalsGreyscale();
void flushPalsPink1();
void flushPalsPink2();

void update();
void moduleInit();

}  // namespace drune::systems::fader
