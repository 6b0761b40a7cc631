// The fishing game's per-kind tables that others read too (the aquarium's
// fish): the twelve fish kinds, numbered as the save's fishKindsCaught bits.
// Kinds 0-3 are the small fish, 4-7 the middle fish, 8-11 the predators.
// Also the basin's fixed numbers and the game record every fishing piece
// reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "abi/velmo_abi.h"
#include "drune/types.h"
#include "minigames/fishinggame/fishing_types.h"
#include "systems/player/motion.h"
#include "wendle/gameinput.h"
#include "textids.h"

namespace minigames::fishinggame {

// The water's surface for the hook, the scene and the line: 230 px.
inline constexpr int32_t kWaterLine = 230 * 256;

// The sprite graphic of each kind (9 pictures: swimming 0-5, turning 6-8).
inline constexpr uint16_t fishKindGraphics[kFishKindCount] = {262, 265, 270, 271, 263, 266,
                                                              273, 267, 264, 268, 269, 272};

// From the fish's position to its sprite's top-left, pixels: half the sprite.
inline constexpr drune::types::Vec2i fishKindSpriteOffsets[kFishKindCount] = {
    {8, 8}, {16, 16}, {16, 16}, {16, 8}, {16, 16}, {16, 16}, {32, 16}, {16, 16}, {16, 16}, {32, 16}, {16, 16}, {32, 16},
};

// The name on the fish card.
inline constexpr uint16_t fishKindName[kFishKindCount] = {
    txtsmallFish1, txtsmallFish2, txtsmallFish3, txtsmallFish4, txtmidFish1, txtmidFish2,
    txtmidFish3,   txtmidFish4,   txtbigFish1,   txtbigFish2,   txtbigFish3, txtbigFish4,
};
// Shards a catch pays.
inline constexpr int32_t fishKindValue[kFishKindCount] = {5, 5, 5, 10, 10, 15, 10, 10, 20, 25, 25, 30};
// How hard the fish pulls and how slowly it tires.
inline constexpr int32_t fishKindStrength[kFishKindCount] = {5, 5, 5, 5, 7, 8, 6, 7, 10, 10, 11, 12};
// The tug power the player must pass at the surface.
inline constexpr int32_t fishKindFinaleStrength[kFishKindCount] = {1536, 1536, 1536, 1536, 1728, 1728,
                                                                   1728, 1728, 1920, 1920, 1920, 1920};
// Rumble strength of the bite (0..256).
inline constexpr int32_t fishKindBiteRumble[kFishKindCount] = {102, 102, 102, 102, 153, 153,
                                                               153, 153, 204, 204, 204, 204};
// How far in front of the hook the fish stops before it bites, pixels.
inline constexpr int32_t fishKindApproachDistance[kFishKindCount] = {16, 16, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32};
// The mouth on the hook (x toward the facing side, y down), pixels.
inline constexpr drune::types::Vec2i fishKindMouthOffsets[kFishKindCount] = {
    {5, 6}, {7, 7}, {8, 7}, {7, 6}, {11, 5}, {9, 9}, {13, 11}, {10, 6}, {14, 3}, {7, 5}, {8, 9}, {14, 15},
};
// Where the fish settles to nibble, pixels.
inline constexpr drune::types::Vec2i fishKindBiteOffsets[kFishKindCount] = {
    {6, -3}, {9, 0}, {6, 0}, {6, 3}, {9, 3}, {9, 0}, {11, -2}, {7, 3}, {8, 3}, {16, 0}, {8, 4}, {9, 2},
};
// Which of the three fish palettes the kind wears.
inline constexpr uint8_t fishKindPaletteIndex[kFishKindCount] = {0, 0, 1, 1, 0, 1, 2, 1, 0, 1, 1, 2};

// The depth band a kind is made in (pixels) and the most of it alive at once.
struct SpawnLimits {
    int32_t minY;
    int32_t maxY;
    int32_t cap;
};
inline constexpr SpawnLimits fishKindSpawnLimits[kFishKindCount] = {
    {250, 500, 3}, {250, 500, 3}, {250, 500, 3}, {950, 1000, 1}, {500, 700, 2}, {500, 700, 2},
    {300, 800, 1}, {300, 800, 2}, {500, 650, 1}, {700, 800, 1},  {350, 450, 1}, {850, 900, 1},
};
// The kinds a kind eats: the predators eat the small fish.
inline constexpr uint16_t fishKindPrey[kFishKindCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0xF, 0xF, 0xF, 0xF};

struct ConstantsState {
    // The game of the scene that is showing (none outside it); a soft reset or
    // the module's unload frees one a scene left behind.
    std::unique_ptr<FishingGameRecord> game;
    bool operator==(const ConstantsState&) const = default;
};
extern ConstantsState constantsState;
inline constexpr auto& game = constantsState.game;

// Game key k held by player 0 this frame.
bool keyHeld(gameinput::GameKey k);
// Button b held on the first pad (false without a pad): the shoulder
// buttons steer the hook as the up and down keys do.
bool padHeld(hw::GamepadButton b);

// v moves toward t by s without passing it.
using systems::player::approach;
// The catch widgets' easing: v moves by ((t - v) x 25) >> 8 toward t.
inline int32_t easeToward(int32_t v, int32_t t) { return v + ((t - v) * 25 >> 8); }
// The language that reads right to left.
inline constexpr uint8_t kArabic = 6;
// A label's first sprite at screen (x, y).
void placeLabel(drune::labels::Label& label, int32_t x, int32_t y);
// Moves a label to row y, keeping its x.
void setLabelY(drune::labels::Label& label, int32_t y);
// A label's tiles to palette bank `bank`.
void setLabelBank(drune::labels::Label& label, int bank);

// A pixel x of the fish's and the junk's water: 100..320.
int32_t randomPointInHorizontalBounds();
// The fish the hook names.
Fish* getHookedFish(FishingGameRecord* g);

}  // namespace minigames::fishinggame
