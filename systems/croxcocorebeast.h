// The core beast awakening in the Croxco core after the laser-drill fight: a
// tall core-shard sprite, a semi-transparent eye sprite and three fades that
// ease toward targets the script sets: the beast fade blends a background
// palette, the shard fade the shard's sprite palette (fully lit by each
// lightning flash), and the eye fade the eye's blend weight.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::croxcocorebeast {

struct BeastSprite {
    uint32_t attr[3];  // attribute words; the screen position goes into the high halves when drawn
    int32_t x, y;      // world pixels
};

struct Fade {
    int32_t value;  // 0..256
    int32_t target;
};

struct CoreBeastSys : drune::systems::System {
    BeastSprite shard;
    BeastSprite eye;
    Fade beast;
    Fade shardFade;
    Fade eyeFade;
};

inline constexpr int32_t kFadeStep = 4;

struct State {
    CoreBeastSys* croxcoCoreBeastSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& croxcoCoreBeastSys = state.croxcoCoreBeastSys;

// Targets 0..256 (nothing happens while the system is closed).
void setCoreBeastFadeTarget(int32_t value);
void setCoreShardFadeTarget(int32_t value);
void setEyeFadeTarget(int32_t value);
// The eye's fade value at once.
void setEyeFadeValue(int32_t value);
// Hides the shard sprite (for good: resuming keeps it hidden).
void hideCoreShard();
void close();

void moduleInit();

}  // namespace systems::croxcocorebeast

void openCroxcoCoreBeastSys();
