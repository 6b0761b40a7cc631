// The fish of the basin: how one is made where its kind lives, how it
// wanders, notices the hook in front of it, nibbles, bites, fights and flies
// into the display box, how it is drawn, and the fish palettes: a kind never
// caught wears a pale blue-green tint of its colours, a caught kind its
// colours. The small and middle fish bite the bare hook; the predators only
// go for a small fish already on it, eat it and take its place.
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
// Entry actions of the state (its animation, timer, palette, sounds), then
// the state stored.
void setState(Fish* fish, uint8_t state);
// The hook lies within 20 px up or down and 64 px across, not behind the fish.
bool hookWithinRange(const Fish* fish);
// Colour when the kind has been caught, else the tint.
void setPaletteBasedOnCaught(Fish* fish);
void setToColourPalette(Fish* fish);
// The fish's animation, its kind's behaviour (`index`: its place in the
// game's list, which the hook names), then its thought bubble.
void update(Fish* fish, int64_t index);
void draw(Fish* fish);
// Gives back the sprite tiles when it holds them, and the bubble's.
void destroy(Fish* fish);
void suspend(Fish* fish);
// The bubble's graphics again and the palette of its state.
void resume(Fish* fish);

}  // namespace minigames::fishinggame::fishing_fish
