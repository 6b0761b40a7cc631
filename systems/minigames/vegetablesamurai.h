// The vegetable-slicing game, played inside its level: five cannons at the
// bottom of the arena lob vegetables in volleys for a minute and the player
// cuts them down, a point each, with a short hit-stop and a shake. The game
// lasts until the timer has run out and the last vegetable has landed or
// been cut. The level opens the system; a script starts each game.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "minigames/general/minigame_timer.h"
#include "systems/actors.h"

namespace systems::minigames::vegetablesamurai {

inline constexpr int kCannonCount = 5;
inline constexpr int64_t kGameFrames = 3600;
inline constexpr int64_t kFirstVolley = 30, kVolleyInterval = 120;
inline constexpr int32_t kFallenY = 0x1D000;  // 464 pixels: fallen out of the arena
inline constexpr int32_t kViewLift = -7680;   // the camera looks 30 pixels higher while a game runs

extern const drune::types::Vec2f cannonPositions[kCannonCount];
extern const drune::types::Vec2i scoreLabelPos;

struct VegetableSamuraiSys : drune::systems::System {
    systems::actors::Actor* cannons[kCannonCount];
    ::minigames::general::minigame_timer::MinigameTimer timer;
    bool running;
    int64_t score;
    int64_t volleyDelay;
    char scoreText[24];
    drune::labels::Label scoreLabel;
};

struct State {
    VegetableSamuraiSys* vegetableSamuraiSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vegetableSamuraiSys = state.vegetableSamuraiSys;

// Starts a game: a minute on the clock, the score 0, the first volley in 30
// frames; switch group 0 on while it runs.
void vegetableSamurai_start();
void redrawScore();

void moduleInit();

}  // namespace systems::minigames::vegetablesamurai

void openVegetableSamuraiSystem();
void openVegetableSamuraiSys();
