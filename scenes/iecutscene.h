// What the in-engine cutscene scenes share. Each such scene draws its own
// backgrounds and sprites instead of a level, and a script on the cutscene
// runner sets its pace. The scene keeps its record in a module global
// (zeroed by show, zeroed again by hide) and uses the pieces below as it
// needs them:
//
//   show:   loadLayer() for each picture, setDisplay(), sprite tiles and
//           palettes (takeTiles, copyFrame, takePalette), then
//           startScript(body)
//   script: fadeIn, fadeOut, wait, say, closeDialogue, the camera's own
//           looks (drune::systems::camera), sounds and songs, and at its
//           end the scene-glue successor
//   update: the scene's own motion
//   draw:   view() (camera centre + shake) with the scene's parallax into
//           setOffset(); putSprite() for pieces written straight to the
//           sprite table
//   hide:   freeTiles, releasePalette, then finish()
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "drune/anims.h"
#include "drune/lib/lcoro.h"
#include "drune/types.h"
#include "objresources.h"

namespace scenes::iecutscene {

using drune::types::Vec2i;

// ---- Layers

// Display bits.
inline constexpr uint16_t kShowBg0 = 0x0100, kShowBg1 = 0x0200, kShowBg2 = 0x0400, kShowBg3 = 0x0800;
inline constexpr uint16_t kShowSprites = 0x1000, kShowWindow1 = 0x4000;

// Layer sizes for bgControl.
enum LayerSize : uint16_t { ls32x32 = 0, ls64x32 = 1, ls32x64 = 2, ls64x64 = 3 };

// A layer's control value: its screen block, character block, priority and
// size.
constexpr uint16_t bgControl(int screen, int charBlock, int priority, LayerSize size = ls32x32) {
    return static_cast<uint16_t>((priority & 3) | (charBlock & 3) << 2 | (screen & 31) << 8 | size << 14);
}

// Writes the layer's control and loads the picture through it: tiles into
// the layer's character block at the picture's first tile, the map into its
// screen block, the colours into the picture's bank.
void loadLayer(int bg, uint16_t control, uint16_t picture);
// Clears a whole character block (tiles a scene leaves blank).
void clearCharBlock(int block);
// Display shadow = the given layer bits with one-dimensional sprite mapping;
// the blend registers and both windows off.
void setDisplay(uint16_t shown);
// The layer's scroll registers (16-bit values; larger ones wrap).
void setOffset(int bg, int32_t x, int32_t y);
// Camera centre plus the camera's shake offset, in pixels: what draw
// procedures scroll by.
Vec2i view();

// ---- Sprites written straight to the sprite table

// A run of `count` sprite tiles (-1 when none could be had); freeTiles
// gives a run back and sets the holder to -1 (nothing for -1).
int takeTiles(int count);
void freeTiles(int& tile);
// Frame `frame` of a graphic into the tiles from `tile` on.
void copyFrame(int tile, uint16_t graphic, int frame);
// The sprite palette bank of a graphic's palette, shared by every user of
// its palette id (the first user copies the colours); releasePalette
// removes one user.
int takePalette(uint16_t graphic);
void releasePalette(uint16_t graphic);

// One piece, shaped as `graphic` is, its top-left at screen (x, y). It is
// written only when it overlaps the 320 x 180 screen and an entry is free
// (entries are taken from the top of the free range). attr0 and attr1 carry
// extra bits (semi-transparency 0x400, flips 0x1000 / 0x2000). True when it
// was written.
struct Piece {
    uint16_t graphic;
    int tile;
    int bank;
    int priority = 0;
    uint16_t attr0 = 0;
    uint16_t attr1 = 0;
};
bool putSprite(const Piece& piece, int32_t x, int32_t y);

// An animation of a scene's own (frame numbers and durations as in the
// game's table); true when the update entered a new frame.
bool advance(drune::anims::AnimState& anim);
inline int frameOf(const drune::anims::AnimState& anim) {
    return drune::anims::frameNumber(drune::anims::currentEntry(anim));
}

// ---- The script

// Opens the camera, the overlay and the cutscene runner (each when it is not
// already open) and starts the body on the runner's script, run at once up
// to its first wait.
void startScript(drune::lib::lcoro::CoroProc body);
// Script steps.
void fadeIn(int32_t speed);   // the opening fade
void fadeOut(int32_t speed);  // the closing fade
void wait(int16_t frames);
void say(uint8_t avatar, uint16_t text);
void closeDialogue();  // the overlay goes to none

// ---- Establishing shots
//
// A shot of a place from afar (the planet, the observatory): pictures on
// layers the scene scrolls itself, sprites from the sprite list, a script of
// its own on the cutscene runner, the camera without bounds.

// The scene's record made afresh (every sprite tile and palette given back
// first).
template <class Vars>
Vars& freshShot(std::unique_ptr<Vars>& vars) {
    utils::deallocAllObjTilesAndPalettes();
    vars = std::make_unique<Vars>();
    return *vars;
}
// A layer of the shot: its number, control value and picture.
struct ShotLayer {
    int bg;
    uint16_t control;
    uint16_t picture;
};
// The layers scrolled to 0 and loaded in order, the first (the farthest)
// also the backdrop; blending off, the display shadow `display`; the sprite
// list taken.
void openShot(std::initializer_list<ShotLayer> layers, uint16_t display);
// The camera opened without bounds (looking at `look` when given), the
// cutscene runner opened when it is not, the script started.
void rollShot(drune::lib::lcoro::CoroProc script, const drune::types::Vec2f* look = nullptr);
// The scene's record gone (its sprite references with it), the sprite list
// given back.
void releaseShotSprites();
template <class Vars>
void endShot(std::unique_ptr<Vars>& vars) {
    vars.reset();
    releaseShotSprites();
}

// ---- Hide

// The blend registers and windows off.
void finish();

}  // namespace scenes::iecutscene
