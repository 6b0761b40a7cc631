// One burger item: its kind, its state, how it moves in each state (falling
// from the top of the screen, riding a hand's stack on a spring, tumbling
// away), its flashing and its sprite. The module also holds the sprite
// templates of the eleven kinds, the two flash palettes, the sparks a
// flashing bomb throws off and the rule that picks the next filling. The
// hands own the items; the module owns the templates and the sparks.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/onegraphic.h"

namespace minigames::burgergame::burger_food {

enum BurgerFoodKind : uint8_t {
    bfTopBun = 0,
    bfEgg = 1,
    bfCheese = 2,
    bfMeltedCheese = 3,
    bfPatty = 4,
    bfTomato = 5,
    bfMiddleBun = 6,
    bfOnion = 7,
    bfPickles = 8,
    bfBottomBun = 9,
    bfBomb = 10,
};
inline constexpr int kKindCount = 11;

enum BurgerFoodState : uint8_t {
    fsResting = 0,
    fsFalling = 1,
    fsStacked = 2,
    fsStackedMissed = 3,   // only a missed top bun
    fsPopScheduled = 4,
    fsPopNoReward = 5,     // a former fsStackedMissed
    fsTumbling = 6,
};

struct BurgerFood {
    int32_t x = 0, y = 0;      // 24.8, top left before the x offset
    int32_t velocity = 0;      // 24.8 a frame: across when stacked, down when falling or tumbling
    int64_t angle = 0;         // 0x10000 a turn
    int64_t direction = 0;     // +1 or -1, the side it tumbles to
    int64_t flashTimer = 0, flashCount = 0, flashPalette = 0;
    int64_t xOffset = 0;       // whole pixels added when drawn
    int64_t popDelay = 0;
    bool flashing = false;
    bool heavy = false;        // the whole stack toppled: falls faster
    uint8_t kind = 0;
    uint8_t state = 0;
    bool operator==(const BurgerFood&) const = default;
};

// Rows of the sprite where the item's top and bottom edges are.
extern const int16_t foodTop[kKindCount];
extern const int16_t foodBottom[kKindCount];

inline constexpr int kSparkPool = 30;
struct BurgerSpark {
    drune::systems::onegraphic::Sprite sprite;
    bool owned = false;
    drune::anims::AnimState anim{};
    bool operator==(const BurgerSpark&) const = default;
};

struct BurgerFoodModule {
    bool live = false;
    drune::systems::onegraphic::Sprite templates[kKindCount];
    uint16_t frameCounter = 0;
    BurgerSpark sparks[kSparkPool];
    int sparkCount = 0;
    int burgerFoodGreenPalette = 0;  // sprite palette banks
    int burgerFoodRedPalette = 0;
    bool operator==(const BurgerFoodModule&) const = default;
};
extern BurgerFoodModule vars;
extern const drune::anims::AnimData sparkAnim;

void setupBurgerFoodModule();
void destroyBurgerFoodModule();

BurgerFood initBurgerFood(int32_t x, int32_t y, uint8_t kind, uint8_t state, int64_t xOffset);
void setKind(BurgerFood* item, uint8_t kind);
struct Pos {
    int32_t x, y;
};
Pos getPos(const BurgerFood* item);
int32_t getTop(const BurgerFood* item);
int32_t getBottom(const BurgerFood* item);
void setState(BurgerFood* item, uint8_t state);
// Joins the stack on top of the item at topX.
void stackFood(BurgerFood* item, int32_t topX, uint8_t state);
// Tumbles away from referenceX.
void dropFood(BurgerFood* item, int32_t referenceX);
void schedulePop(BurgerFood* item, int64_t delay);
bool popReady(const BurgerFood* item);
bool popFinished(const BurgerFood* item);
void flash(BurgerFood* item, int64_t paletteBank, int64_t count);
void updateFlash(BurgerFood* item);
// Fallen below the screen.
bool markedForDeath(const BurgerFood* item);
// Off the screen at a side (left of -32 or right of 320 pixels).
bool offScreenSide(const BurgerFood* item);
void update(BurgerFood* item, int32_t targetX, int32_t stiffness);
void draw(const BurgerFood* item);
uint8_t getFillingByPattern(uint8_t lastKind, bool bombsAllowed);
void addSpark(int32_t x, int32_t y);

void updateBurgerFoodModule();
void drawBurgerFoodModule();

}  // namespace minigames::burgergame::burger_food
