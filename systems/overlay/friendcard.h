// The friend card's layer (background 0, screen block 4, character block 2):
// the pictures of the card, the strip and the side panels copied into it,
// and the texts written over them (the card's heading, number, name,
// description and life goal, the strip's count, the "New friend!" banner).
// The popup (friendpopup.cpp) moves and shows what these write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "friends.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "systems/overlay/overlaycommon.h"

uint8_t getLanguage();

namespace systems::overlay::friendpopup::card {

inline constexpr int kClearTile = 304;
inline constexpr int kTileBytes = 32;
inline constexpr int kScreenBlock = 4;
inline constexpr int kMapWidth = 32;
inline constexpr int kRainbowBank = 15;
inline constexpr int kFriendTotal = friends::kFriendCount;

// Text regions of a card and of the strip.
inline constexpr int kRegionHeading = 0, kRegionNumber = 1, kRegionName = 2, kRegionGoal = 3;
inline constexpr int kStripRegionLabel = 0, kStripRegionCount = 1;
// The banner's line over the card, wide enough for the longest language's.
inline constexpr overlaycommon::PixelRect kBannerRect = {64, 16, 175, 30};
inline constexpr int kBannerCentre = 56;

inline uint8_t language() {
    const uint8_t l = getLanguage();
    return l < shared::langs::kLanguageCount ? l : 0;
}
inline bool rtl() { return shared::langs::isRightToLeft(language()); }
inline const char* text(uint16_t id) { return drune::translations::getText(id, language()); }

inline uint16_t* screenBlocks() { return korriGetSeMem() + kScreenBlock * 0x400; }
inline uint16_t* bgBank(int bank) { return korri::kit::pal_manager::colorBuf + 16 * bank; }

// Unpacks or copies a picture's tiles to `tile` of char block 2; returns how
// many tiles it has.
int loadTiles(uint16_t id, int tile);
// Copies a 32-wide picture's map into map rows from `row` on, each cell's
// tile moved by `tileOffset` and its bank given by `bankOf` (of the cell's own).
void copyMap(uint16_t id, int row, int tileOffset, int (*bankOf)(int));
void loadPalette(uint16_t id, int bank);

// The strip's label and the count of friends made.
void writeStrip();
// Friend `id`'s card texts over the card's picture.
void writeCard(int id);
// The banner's cells cleared, or the banner written in rainbow tiles from
// `firstTile`.
void clearBanner();
void writeBanner(int firstTile);

}  // namespace systems::overlay::friendpopup::card
