// Confetti: up to 40 paper flakes falling down the screen with a sideways
// sway, for celebrations. Scenes and scripts open it, say how many flakes
// should be falling and how fast, and ask how many still fall. Flakes live
// in screen coordinates; the camera does not move them.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"

namespace systems::confetti {

// Entries live in the zeroed system record.
struct FlakeKind {
    uint32_t attr0, attr1, attr2;  // 16 x 16, own tiles
    drune::anims::AnimState anim;  // shared by every flake of the kind
};

struct Flake {
    int32_t x, y;    // 24.8 screen position
    int32_t baseX;   // x without the sway
    uint32_t phase;  // sway offset
    uint8_t kind;    // 0..3
    uint8_t hflip;
};

inline constexpr int kKinds = 4;
inline constexpr int64_t kMaxFlakes = 40;

struct ConfettiSys : drune::systems::System {
    FlakeKind kinds[kKinds];
    Flake flakes[kMaxFlakes];  // the live ones first
    int64_t count;             // flakes falling now
    int32_t fallSpeed;         // 24.8 per frame
    uint8_t nextKind;
    int64_t target;      // how many should be falling (at most 40 are made)
    int64_t spawnTimer;  // frames until the next flake may start
    uint32_t time;       // sway clock
};

struct State {
    ConfettiSys* confettiSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& confettiSys = state.confettiSys;

// Opens the system (order 100) with its flakes at OBJ priority 0..3.
void open(uint32_t priority);
void setConfettiCount(int64_t n);
void setConfettiFallingSpeed(int32_t v);
int64_t getActiveConfettiCount();

}  // namespace systems::confetti

void openConfettiSys(uint32_t priority);
