// The layer drawers, each working on [spanStart, spanEnd) of the current line.
#pragma once

#include "renderer/scanline_renderer.h"

namespace ruvo {

void drawTextBackground(ScanlineRenderer* r, BackgroundState& bg, int y);
void drawAffineBackground(ScanlineRenderer* r, BackgroundState& bg, int y);
void drawBitmapMode3(ScanlineRenderer* r, BackgroundState& bg, int y);
void drawBitmapMode4(ScanlineRenderer* r, BackgroundState& bg, int y);
void drawBitmapMode5(ScanlineRenderer* r, BackgroundState& bg, int y);

// Sprites: the visible list, and one sprite's pixels for one span.
int buildSpriteList(const void* table, SpriteEntry* list);
// Files the entries of spriteList under each screen line they cover.
void indexSpritesByLine(ScanlineRenderer* r);
int drawSprite(ScanlineRenderer* r, const SpriteEntry& sprite, int y);
// Draws every sprite of line y into spriteWords; returns the priority mask.
unsigned drawSpritesOfLine(ScanlineRenderer* r, int y);

// Palette-index pixels of one span, merged into the line (shared by the
// tiled and paletted bitmap drawers). index[i] belongs to screen x spanStart + i;
// 0 means transparent.
void mergeIndexedSpan(ScanlineRenderer* r, const BackgroundState& bg, const uint16_t* index);
// Direct-colour pixels of one span; opaque[i] false means transparent.
void mergeColourSpan(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* colour, const uint8_t* opaque);

}  // namespace ruvo
