// Bark bubbles of two-player mode: a short speech-bubble animation at the
// barking player and one of that player's two bark sounds at a random
// pitch, panned to where the bubble is on screen. Ten bubbles at most; the
// eleventh bark restarts the oldest in place.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace systems::barkfx {

using drune::types::Vec2i;

// Entries live in the zeroed system record.
struct Bubble {
    uint8_t active;
    uint8_t player;     // 0 or 1
    uint8_t needsCopy;  // the frame must reach the tiles at the next draw
    uint32_t attr0, attr1, attr2;
    drune::anims::AnimState anim;
    Vec2i pos;  // world pixels, the bubble's top-left
};

inline constexpr int kBubbles = 10;

struct BarkfxSys : drune::systems::System {
    Bubble bubbles[kBubbles];
    int64_t next;
    int64_t palBank1;  // sprite palette banks of player 1 and player 2
    int64_t palBank2;
};

struct State {
    BarkfxSys* barkfxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& barkfxSys = state.barkfxSys;

// The bubble graphic and the two bark sounds of each player.
extern const uint16_t gfxBark[2];
extern const int32_t sfxBark[2][2];

// Opens the system (order 118) with the players' palette banks.
void open(int64_t bank1, int64_t bank2);
// A bark of player 0 or 1 with its bubble's top-left at pos; high barks
// are pitched up.
void addBark(Vec2i pos, uint8_t player, uint8_t high);

}  // namespace systems::barkfx

void openBarkfxSys(int64_t bank1, int64_t bank2);
