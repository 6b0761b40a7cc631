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

extern System* faderSys;
extern int32_t fadeValue;   // 0 colours unchanged .. 256 all fade colour
extern int32_t fadeTarget;
extern int32_t fadeSpeed;
extern uint16_t fadeColor;  // 15-bit colour, 0 black
extern bool lockFadeColor;  // fadeOut and darkenBgs leave fadeColor alone
extern bool allowExclusions;
extern uint64_t fadeExclusions;  // bit b: bank b (colours 16b..16b+15) copied unfaded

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
