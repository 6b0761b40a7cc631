// The fish of the basin: how one is made where its kind lives, how it is
// drawn, and the fish palettes: a kind never caught wears a pale blue-green
// tint of its colours, a caught kind its colours.
#pragma once

#include <cstdint>

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_fish {

// The three colour banks (palette ids 64, 65, 66) and their tinted copies.
// A tint that found no free bank is -1: those fish go without it.
struct FishPalettes {
    int16_t colour[3] = {-1, -1, -1};
    int16_t grey[3] = {-1, -1, -1};
    bool operator==(const FishPalettes&) const = default;
};
extern FishPalettes palettes;

// Takes the three fish palettes and makes a tinted bank of each (the
// scene's show and resume); destroy gives all six back (hide, suspend).
void setupFishModule();
void destroyFishModule();
// A new bank holding the colours of `colourBank` with colours 1..15 turned
// into the pale silhouette tint; -1 (nothing taken) when no bank is free.
int createGreyScalePalette(int colourBank);

// A fish of the kind at a random place of its depth band, swimming.
void initFish(FishKind kind, Fish* fish);
// The state stored, with the animation it plays.
void setState(Fish* fish, uint8_t state);
// Colour when the kind has been caught, else the tint.
void setPaletteBasedOnCaught(Fish* fish);
void setToColourPalette(Fish* fish);
void update(Fish* fish, int64_t index);
void draw(Fish* fish);
// Gives back the sprite tiles when it holds them.
void destroy(Fish* fish);

}  // namespace minigames::fishinggame::fishing_fish
