/*
 * Draws one numbered picture into the shared hardware block, straight from the generated graphics
 * tables. Each call starts from nothing: draw wipes the block, makes a Writer with its counters at
 * zero, lets one scene function fill palettes, tiles and sprite entries, and sets the display
 * control register last. The scenes that go through Writer take tiles and entries in order from
 * those counters, so entry order is call order. The two palette scenes write their colour banks by
 * number themselves and leave the bank counter alone.
 */
#include "tests/content/gfx/probe/showcase.h"

#include <cstring>
#include <vector>

#include "drune/animdata.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "systems/playerpalettes.h"

namespace showcase {
namespace {

constexpr std::uint32_t kSpriteTiles = 0x20000;  // sprite tiles in video memory
constexpr int kCardScreenBlock = 28;
namespace gfx = korri::graphics;
constexpr std::uint16_t kIconSets[8] = {gfx::gfxIconSet0, gfx::gfxIconSet1, gfx::gfxIconSet2, gfx::gfxIconSet3,
                                        gfx::gfxIconSet4, gfx::gfxIconSet5, gfx::gfxIconSet6, gfx::gfxIconSet7};

// The next free tile, sprite entry and palette bank of one scene. The counters only go up, so a
// scene has to fit the 256 entries that clear hides.
struct Writer {
    hw::SharedHardwareBlock& b;
    int nextTile = 0;
    int nextEntry = 0;
    int nextBank = 0;

    // Loads a graphic's colours into the next palette bank.
    int bank(const korri::graphics::GfxData& g) {
        // Banks start sixteen colours apart and the counter moves on by one whatever the count, so
        // a longer palette would be overwritten by the next bank loaded.
        std::memcpy(b.objPalMem + 16 * nextBank, korri::graphics::paletteColours(g),
                    2 * static_cast<std::size_t>(korri::graphics::colourCountOf(g)));
        return nextBank++;
    }

    // Copies frame `frame` of graphic `g` into fresh tiles and shows it at (x, y).
    void sprite(const korri::graphics::GfxData& g, int frame, int x, int y, int palBank) {
        // frameSize counts 4-byte words and a tile is 32 bytes: a 16 x 16 frame of 32 words is 4
        // tiles.
        const int tiles = g.frameSize / 8;
        std::memcpy(b.vram + kSpriteTiles + 32 * nextTile, korri::graphics::frameWords(g, frame), 4u * g.frameSize);
        // The upper two bits of sizeCode are the shape and the lower two the size: code 1 gives
        // shape 0 and size 1, a 16 x 16 square.
        const std::uint32_t a0 = (std::uint32_t(std::uint16_t(y)) << 16) | ((g.sizeCode >> 2) << 14);
        const std::uint32_t a1 = (std::uint32_t(std::uint16_t(x)) << 16) | ((g.sizeCode & 3) << 14);
        const std::uint32_t a2 = std::uint32_t(nextTile) | (std::uint32_t(palBank) << 16);
        // Entries lie 16 bytes apart, but only the first 12 are written here.
        std::uint8_t* e = b.oam + 16 * nextEntry++;
        std::memcpy(e, &a0, 4);
        std::memcpy(e + 4, &a1, 4);
        std::memcpy(e + 8, &a2, 4);
        nextTile += tiles;
    }
};

// The handheld's run-length stream into `out`.
void unpack(const std::uint8_t* s, std::uint8_t* out) {
    // The size is 24 bits, low byte first, after one header byte that is skipped. It alone ends
    // the loop, and it also cuts short a run that would pass it.
    const std::size_t size = s[1] | (s[2] << 8) | (s[3] << 16);
    std::size_t n = 0;
    for (std::size_t i = 4; n < size;) {
        const int f = s[i];
        // A control byte below 0x80 copies that many bytes plus one: 0x02 copies three and moves
        // on four. Otherwise the next byte is repeated: 0x82 writes it five times.
        if (f < 0x80) {
            for (int k = 0; k <= f && n < size; ++k) out[n++] = s[i + 1 + k];
            i += 2 + f;
        } else {
            for (int k = 0; k < (f & 0x7F) + 3 && n < size; ++k) out[n++] = s[i + 1];
            i += 2;
        }
    }
}

// Loads a background picture as the load step does: tiles into character
// block 0 from its first tile, map into a screen block, colours into its bank.
void background(hw::SharedHardwareBlock& b, std::uint16_t id, int screenBlock) {
    const auto& bg = korri::backgrounds::staticBgData[id];
    // The first tile counts in steps of 32 bytes, or 64 when kind is set: tile 10 starts at byte
    // 320 or 640.
    std::uint8_t* tiles = b.vram + 32u * bg.firstTile * (bg.kind ? 2 : 1);
    const auto* src = reinterpret_cast<const std::uint8_t*>(korriBgImgData[id]);
    if (bg.tileCompression) {
        unpack(src, tiles);
    } else {
        std::memcpy(tiles, src, 4u * bg.tileLength);
    }
    // Screen blocks are 0x800 bytes each, so block 28 puts the map at 0x3E000.
    std::uint8_t* map = b.vram + 0x30000 + 0x800u * screenBlock;
    const auto* msrc = reinterpret_cast<const std::uint8_t*>(korriBgMapData[id]);
    if (bg.mapCompression) {
        unpack(msrc, map);
    } else {
        std::memcpy(map, msrc, 4u * bg.mapLength);
    }
    std::memcpy(b.bgPalMem + 16 * bg.paletteBank, korriBgPalData[id], 2u * bg.paletteLength);
    // The backdrop is colour 0 of bank 0, which the copy above misses when the picture's bank is
    // another one.
    b.bgPalMem[0] = korriBgPalData[id][0];
}

void clear(hw::SharedHardwareBlock& b) {
    std::memset(b.ioRegisters, 0, 0x60);
    // One call wipes both palettes, which relies on objPalMem following bgPalMem directly in the
    // block.
    std::memset(b.bgPalMem, 0, sizeof b.bgPalMem + sizeof b.objPalMem);
    std::memset(b.vram, 0, sizeof b.vram);
    std::memset(b.oam, 0, sizeof b.oam);
    for (int i = 0; i < 256; ++i) {
        // A zeroed entry would still count as shown, so each one needs this bit until a scene
        // overwrites it.
        const std::uint32_t hidden = 0x200;
        std::memcpy(b.oam + 16 * i, &hidden, 4);
    }
    b.bgPalMem[0] = 0x2108;  // dark grey backdrop
}

void iconSets(Writer& w, int firstSet) {
    for (int s = 0; s < 4; ++s) {
        const auto& g = korri::graphics::staticGfxData[kIconSets[firstSet + s]];
        // The plain 0 holds because the first set takes the first bank of a fresh Writer.
        const int palBank = s == 0 ? w.bank(g) : 0;  // all sets share one palette
        // Frame 13 of the second set lands at (30, 68): second column, second row, 44 lines below
        // the first set's.
        for (int k = 0; k < g.frameCount; ++k)
            w.sprite(g, k, 4 + (k % 12) * 26, 4 + s * 44 + (k / 12) * 20, palBank);
    }
}

void keysAndPrompt(Writer& w) {
    const auto& keys = korri::graphics::staticGfxData[korri::graphics::gfxKeyboardKeys];
    const int keyBank = w.bank(keys);
    for (int k = 0; k < keys.frameCount; ++k) w.sprite(keys, k, (k % 20) * 16, 4 + (k / 20) * 18, keyBank);
    const auto& prompt = korri::graphics::staticGfxData[korri::graphics::gfxOverlayButton];
    const int promptBank = w.bank(prompt);
    for (int k = 0; k < prompt.frameCount; ++k) w.sprite(prompt, k, 140 + k * 24, 120, promptBank);
}

void figureOnCard(Writer& w) {
    background(w.b, korri::backgrounds::bgTestCard, kCardScreenBlock);
    // The map is looked up in the block named here, so it must be the one passed to background
    // above.
    w.b.reg16(hw::reg::BG0CNT) = std::uint16_t((kCardScreenBlock << 8) | 3);
    // Negative scrolls wrap to 16 bits and move the card 32 pixels right and 10 down.
    w.b.reg16(hw::reg::BG0HOFS) = std::uint16_t(-32);
    w.b.reg16(hw::reg::BG0VOFS) = std::uint16_t(-10);
    const auto& fig = korri::graphics::staticGfxData[korri::graphics::gfxTestSprite];
    const int bank = w.bank(fig);
    const auto& walk = zudoAnimData[korri::graphics::animTestSprite];
    // The frame number is the low half of each animation word. A frame that comes twice gets its
    // tiles copied twice.
    for (int i = 0; i < walk.count; ++i) w.sprite(fig, int(walk.frames[i] & 0xFFFF), 56 + i * 40, 130, bank);
}

// The player standing and running in each palette of the picker, in the
// picker's order, eight to a row.
void playerPalettes(Writer& w) {
    const auto& sheet = korri::graphics::staticGfxData[korri::graphics::gfxPlayer];
    for (int i = 0; i < systems::playerpalettes::kPlayerPaletteCount; ++i) {
        // Bank i holds palette i, so the loop index serves as the bank of both sprites below.
        std::memcpy(w.b.objPalMem + 16 * i, systems::playerpalettes::playerColours(i), 32);
        const int x = 8 + (i % 8) * 39, y = 4 + (i / 8) * 58;
        w.sprite(sheet, 0, x, y, i);
        w.sprite(sheet, 5, x, y + 26, i);
    }
}

// Each of the second player's palettes as a row of its fifteen colours.
void secondPlayerPalettes(Writer& w) {
    std::uint8_t* tiles = w.b.vram + kSpriteTiles;
    // Tile c is filled with colour c in both halves of each byte, 0x33 for colour 3. These tiles
    // bypass nextTile, so Writer::sprite would overwrite them in this scene.
    for (int c = 1; c < 16; ++c) std::memset(tiles + 32 * c, c | c << 4, 32);
    for (int p = 0; p < systems::playerpalettes::kRorovazePaletteCount; ++p) {
        std::memcpy(w.b.objPalMem + 16 * p, systems::playerpalettes::rorovazeColours(p), 32);
        for (int j = 0; j < 8; ++j) {  // 16 x 8 sprites: two colours each
            const std::uint32_t a0 = (std::uint32_t(4 + p * 9) << 16) | (1u << 14);
            const std::uint32_t a1 = std::uint32_t(96 + j * 16) << 16;
            // Sprite j shows tiles 1 + 2j and the one after. The last pairs tile 15 with tile 16,
            // which stays clear, hence fifteen colours.
            const std::uint32_t a2 = std::uint32_t(1 + 2 * j) | (std::uint32_t(p) << 16);
            std::uint8_t* e = w.b.oam + 16 * w.nextEntry++;
            std::memcpy(e, &a0, 4);
            std::memcpy(e + 4, &a1, 4);
            std::memcpy(e + 8, &a2, 4);
        }
    }
}

}  // namespace

void draw(hw::SharedHardwareBlock& block, int scene) {
    clear(block);
    Writer w{block};
    // Writer lays a frame's tiles one after another, which the one-dimensional mapping needs.
    std::uint16_t dispcnt = 0x1040;  // sprites on, one-dimensional tile mapping
    switch (scene) {
    case 0: iconSets(w, 0); break;
    case 1: iconSets(w, 4); break;
    case 2: keysAndPrompt(w); break;
    case 4: playerPalettes(w); break;
    case 5: secondPlayerPalettes(w); break;
    // Scene 3, and also any number without a case of its own.
    default:
        figureOnCard(w);
        dispcnt |= 0x0100;  // background 0 on
        break;
    }
    block.reg16(hw::reg::DISPCNT) = dispcnt;
}

}  // namespace showcase
