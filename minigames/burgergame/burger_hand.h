// One of the burger game's two hands: a plate of stacked items that moves
// between two spots on the player's presses, drops items from the top of
// the screen according to its wave list, catches or misses each as it
// lands, serves a finished burger for points and, in the endless level,
// loses its stack to bombs. Points go to the scene through a callback.
#pragma once

#include <cstdint>

#include "drune/systems/onegraphic.h"
#include "drune/systems/rumbler.h"
#include "minigames/burgergame/burger_food.h"
#include "minigames/general/minigame_indicator.h"

namespace minigames::burgergame::burger_hand {

inline constexpr int kMaxItems = 20;
inline constexpr int32_t kCatchReach = 2559;  // 24.8: ten pixels is a miss

struct BurgerHand {
    drune::systems::onegraphic::Sprite sprite;  // the paws
    int32_t x = 0, y = 0;                       // 24.8
    int32_t stableX = 0, stableY = 0;           // follows the spot without overshoot
    uint8_t spot = 0;                           // 0 left, 1 right
    int32_t velocity = 0;
    int32_t exitX = 0;
    int64_t hold = 0;
    bool served = false;
    uint16_t toppleCountdown = 0;
    bool perfect = false;
    int32_t leftSpotX = 0, rightSpotX = 0;
    minigames::general::minigame_indicator::MinigameIndicator indicator;
    burger_food::BurgerFood items[kMaxItems];
    int itemCount = 0;
    int64_t spawnSide = 1;
    int64_t waveIndex = -1;
    uint8_t handIndex = 0;
    int64_t itemsLeft = 0, startDelay = 0, spawnTimer = 0, interval = 0;
    uint8_t level = 0;
    bool exhausted = false;
    // Raised for the scene, which clears each as it reads it.
    bool hurt = false, perfectBurger = false, bombCaught = false;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    void (*scoreCallback)(int32_t delta) = nullptr;
    bool operator==(const BurgerHand&) const = default;
};

// Positions in 24.8.
void init(BurgerHand* hand, int32_t x, int32_t y, int32_t leftSpotX, int32_t rightSpotX, uint32_t pawFrame,
          bool flip, int32_t exitX, uint8_t handIndex, void (*scoreCallback)(int32_t));
void setFrame(BurgerHand* hand, uint32_t pawFrame);
void startLevel(BurgerHand* hand, uint8_t level);
void switchState(BurgerHand* hand, uint8_t spot);
void update(BurgerHand* hand);
void updateWave(BurgerHand* hand);
void draw(BurgerHand* hand);
void topple(BurgerHand* hand);
void kill(BurgerHand* hand);
void addFood(BurgerHand* hand, uint8_t kind);
void resetStack(BurgerHand* hand);
void startNextWave(BurgerHand* hand);
void finishBurger(BurgerHand* hand);
// Pops what is ready; true once every item has popped (or none is held).
bool updateStackPopAndReturnComplete(BurgerHand* hand);
void updateBurgerStack(BurgerHand* hand, int32_t targetX);
uint8_t getLastFoodType(const BurgerHand* hand);
int32_t getTopOfStack(const BurgerHand* hand);
burger_food::BurgerFood getTopOfStackFood(const BurgerHand* hand);
int32_t stableDistanceToLeftLimit(const BurgerHand* hand);
int32_t stableDistanceToRightLimit(const BurgerHand* hand);
bool checkGoodStack(const BurgerHand* hand, const burger_food::BurgerFood* item);
bool getStackOffscreen(const BurgerHand* hand);
bool burgerIsFinished(const BurgerHand* hand);
void destroy(BurgerHand* hand);

}  // namespace minigames::burgergame::burger_hand
