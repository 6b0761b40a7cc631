// The burger-stacking scene: the restaurant counter, the cook's picture
// leaning behind two paws, the score bar and a countdown (or, in the endless
// level, three strikes), and the two hands. Scripts set the level and the
// completion procedure and switch to "BurgerGame"; when the level ends the
// scene stores the score, raises the level's best score and played bit when
// beaten, and fades out into the completion procedure.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/scenes.h"
#include "drune/systems/onegraphic.h"
#include "minigames/burgergame/burger_hand.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/general/minigame_timer.h"

namespace scenes::burger_game {

inline constexpr int kStrikeCount = 3;

struct BurgerGameVars {
    minigames::general::minigame_scorebar::MinigameScorebar scorebar;
    minigames::general::minigame_timer::MinigameTimer timer;
    minigames::burgergame::burger_hand::BurgerHand hands[2];  // left, right
    int32_t counterX = 96 * 256, counterY = 43 * 256;         // 24.8
    int32_t playerX = -48 * 256, playerY = 313 * 256;         // 24.8
    uint8_t level = 0;
    int64_t endDelay = 60;
    bool ending = false;  // the level is over, waiting for the end delay
    bool ended = false;   // the results are stored
    int64_t strikes = 0;
    int32_t strikeShake = 0;  // 24.8
    drune::systems::onegraphic::Sprite strikeGrey, strikeRed;
    int32_t screenShake = 0;  // 24.8
    bool paused = false;
    drune::systems::onegraphic::Sprite resumeSign, exitSign;
    void (*keptCopier)() = nullptr;
    bool operator==(const BurgerGameVars&) const = default;
};

// What the scripts set and read.
struct BurgerGameState {
    uint8_t nextBurgerMinigameLevel = 0;  // 0, 1 or 2 (endless)
    void (*burgerMinigameCallback)() = nullptr;
    bool burgerMinigameBailed = false;
    int32_t burgerMinigameLastScore = 0;  // 256ths
    bool burgerMinigameLastScoreWasHighScore = false;
    std::unique_ptr<BurgerGameVars> vars;
    bool operator==(const BurgerGameState&) const;
};
extern BurgerGameState state;

inline constexpr auto& nextBurgerMinigameLevel = state.nextBurgerMinigameLevel;
inline constexpr auto& burgerMinigameCallback = state.burgerMinigameCallback;
inline constexpr auto& burgerMinigameBailed = state.burgerMinigameBailed;
inline constexpr auto& burgerMinigameLastScore = state.burgerMinigameLastScore;
inline constexpr auto& burgerMinigameLastScoreWasHighScore = state.burgerMinigameLastScoreWasHighScore;

extern const drune::scenes::SceneObj BurgerGame;

// The hands' score callback: never below 0.
void changeScore(int32_t delta);
void startLevel(uint8_t level);
void endLevel();
void setPlayerDeduver();
void setPlayerBreka();
void updatePlayerPosition();
void updateNormalShake(minigames::burgergame::burger_hand::BurgerHand* hand);
void updateEndless(minigames::burgergame::burger_hand::BurgerHand* hand);

}  // namespace scenes::burger_game
