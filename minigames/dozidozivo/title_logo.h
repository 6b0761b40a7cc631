// The pieces of the shooter's attract screen that slide in and out: the
// word mark (three wide sprites, a strip under them and a glint at the
// end), the hidden mode's caption and its sticker. Each eases toward its
// target by an eighth of the way a frame; the word mark and caption come in
// the language's own drawing (Arabic has its own).
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace minigames::dozidozivo::title_logo {

using drune::types::Vec2i;

struct LogoPiece {
    uint32_t attr0, attr1, attr2;  // the three 64 x 32 sprites (96 tiles)
    uint32_t bottomAttr0, bottomAttr1, bottomAttr2;  // six 32 x 8 (24 tiles)
    uint32_t extraAttr0, extraAttr1, extraAttr2;     // one 8 x 16 (2 tiles)
    int tile, bottomTile, extraTile;  // -1: no tiles were free
    int bank;                         // -1: no palette bank was free
    Vec2i position, target;           // 24.8
};

struct AndDeduverPiece {
    uint32_t attr0, attr1, attr2;  // five 32 x 32 sprites (80 tiles)
    int tile, bank;
    Vec2i position, target;
};

struct MaxStickerPiece {
    uint32_t attr0, attr1, attr2;  // one 64 x 64 sprite (64 tiles)
    int tile, bank;
    Vec2i position, target;
};

inline constexpr uint16_t kPaletteId = 318;
inline constexpr uint32_t kColoursOffset = 8624;  // byte offset in the sprite palette data
inline constexpr int kColours = 15;

// By language (Arabic, 6, has its own).
extern const uint16_t logoGraphics[8];
extern const uint16_t logoBottomGraphics[8];
extern const uint16_t logoExtraGraphics[8];
extern const uint16_t andDeduverGraphics[8];

// A coordinate eased toward its target: an eighth of the difference,
// rounded toward minus infinity, while they differ.
int32_t ease(int32_t position, int32_t target);

void init(LogoPiece* p, Vec2i position);
void init(AndDeduverPiece* p, Vec2i position);
void init(MaxStickerPiece* p, Vec2i position);
void setTarget(LogoPiece* p, Vec2i target);
void setTarget(AndDeduverPiece* p, Vec2i target);
void setTarget(MaxStickerPiece* p, Vec2i target);
void update(LogoPiece* p);
void update(AndDeduverPiece* p);
void update(MaxStickerPiece* p);
void draw(const LogoPiece* p);
void draw(const AndDeduverPiece* p);
void draw(const MaxStickerPiece* p);
void destroy(LogoPiece* p);
void destroy(AndDeduverPiece* p);
void destroy(MaxStickerPiece* p);

}  // namespace minigames::dozidozivo::title_logo
