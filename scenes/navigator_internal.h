// What the world map's three source files share: the sprite records, the
// ship, the pathways and the cursor move.
#pragma once

#include <cstdint>

#include "scenes/navigator.h"

namespace scenes::navigator::detail {

inline constexpr uint8_t kLowerCity = 10;
inline constexpr uint8_t kPrison = 9;
inline constexpr uint8_t kFishing = 6;
inline constexpr int32_t kFadeSpeed = 12;
inline constexpr int kScreenW = 320, kScreenH = 180;
inline constexpr int kPathsScreenBlock = 28;
inline constexpr uint16_t kCityGraphic = 660, kPoliceGraphic = 666, kPuffGraphic = 174, kShipGraphic = 663,
                          kCursorGraphic = 651;

// The cursor's point on the location (24.8).
drune::types::Vec2i pointOf(uint8_t location);
// The map's top-left corner on screen, in pixels.
int32_t scrollX();
int32_t scrollY();

// The pathways picture's entry at a cell (0 outside the 64 x 32 map).
uint16_t pathsEntry(int32_t cx, int32_t cy);
// Copies the pathway's cells onto the map layer in the palette bank.
void drawPathway(int k, int bank);

// The move of a direction key (0 up, 1 right, 2 down, 3 left).
void moveCursor(int direction, bool sound);
// Empties the reveal queue and fades out.
void fadeOutNow();

// Sprite records: set up (releasing what it held), animated, drawn centred
// on their map point, released.
void setUpSprite(NavSprite& s, uint16_t graphic, drune::types::Vec2i position, uint16_t animation);
void releaseSprite(NavSprite& s);
void animateSprite(NavSprite& s);
void drawSprite(NavSprite& s);

void createCity();
void createPolice();
void startPuff();
void setUpShip(uint8_t location);
void releaseShip();
void updateShip();
void drawShip();
void updatePolice();
void drawPolice();

}  // namespace scenes::navigator::detail
