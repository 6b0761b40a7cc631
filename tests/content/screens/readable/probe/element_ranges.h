// Inside a probe module: where an element of the screen lies in video
// memory, for readableElement (probe_words.h Element): the byte ranges of
// its sprites' tiles, or of the surface its texts are written on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "drune/labels.h"
#include "drune/systems/onegraphic.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/oam.h"
#include "korri/kit/surface.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"

namespace readable::probe {

inline constexpr uint8_t kSpriteSize[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}}, {{16, 8}, {32, 8}, {32, 16}, {64, 32}}, {{8, 16}, {8, 32}, {16, 32}, {32, 64}}};

// The tiles of a sprite of these attribute words (4-bit; none for the
// forbidden shape).
inline int tilesOf(uint32_t attr0, uint32_t attr1) {
    const uint32_t shape = (attr0 >> 14) & 3, size = (attr1 >> 14) & 3;
    if (shape == 3) return 0;
    return kSpriteSize[shape][size][0] * kSpriteSize[shape][size][1] / 64 * ((attr0 & 0x2000) ? 2 : 1);
}

class Ranges {
public:
    // `count` sprite tiles from `first`.
    void tiles(int first, int count) {
        if (first < 0 || count <= 0) return;
        add(korri::kit::obj_tile_manager::objTileMem(first), static_cast<size_t>(count) * 32);
    }
    // The sprite's tiles: `count` from its first (attribute 2).
    void obj(uint32_t attr2, int count) { tiles(static_cast<int>(attr2 & 0x7FF), count); }
    void obj(const OBJ_ATTR& o, int count) { obj(o.attr2, count); }
    // A sprite holding frames of a graphic: as many tiles as `frames` of it.
    void graphic(uint32_t attr2, uint16_t graphic, int frames = 1) {
        const auto& g = korri::graphics::staticGfxData[graphic];
        obj(attr2, static_cast<int>(g.frameSize * 4 / 32) * frames);
    }
    // A sprite entry's own tiles (its shape and size); nothing for words
    // all zero (a template not set up).
    void entry(uint32_t attr0, uint32_t attr1, uint32_t attr2) {
        if (attr0 | attr1 | attr2) obj(attr2, tilesOf(attr0, attr1));
    }
    // A text layer's surface.
    void surface(const TSurface& s) {
        if (s.data) add(s.data, static_cast<size_t>(s.pitch) * (s.width / 8));
    }
    void sprite(const drune::systems::onegraphic::Sprite& s) {
        if (s.active) graphic(s.attr2, s.graphic);
    }
    void label(const drune::labels::Label& l) {
        if (l.tilesPerSprite) obj(l.attr2, (l.spriteCount & 63) * l.tilesPerSprite);
    }
    // Bytes of video memory by their offset (a text's first pixel).
    void at(uint32_t offset, uint32_t bytes = 1) { list_.emplace_back(offset, offset + bytes); }
    // Any bytes of video memory (a text surface's tiles).
    void add(const void* begin, size_t bytes) {
        const auto* b = static_cast<const uint8_t*>(begin);
        const uint8_t* vram = korriMem()->vram;
        if (!b || b < vram || b >= vram + sizeof korriMem()->vram) return;
        const auto first = static_cast<uint32_t>(b - vram);
        list_.emplace_back(first, first + static_cast<uint32_t>(bytes));
    }
    // Into the caller's pairs; returns how many there are.
    int32_t copy(uint32_t* out, int32_t max) const {
        int32_t n = 0;
        for (const auto& [begin, end] : list_) {
            if (n < max) out[2 * n] = begin, out[2 * n + 1] = end;
            ++n;
        }
        return n;
    }

private:
    std::vector<std::pair<uint32_t, uint32_t>> list_;
};

// The sprites of the sprite table whose tiles hold a frame of one of the
// graphics (or a piece of one: its tiles, from a tile of the frame on), for
// figures whose tiles only their own code knows (a level's actors, a
// minigame's performers).
inline void showing(std::initializer_list<uint16_t> graphics, Ranges& out) {
    namespace gfx = korri::graphics;
    const OBJ_ATTR* oam = korri::kit::oamMem();
    for (int i = 0; i < 256; ++i) {
        const OBJ_ATTR& o = oam[i];
        const int tiles = tilesOf(o.attr0, o.attr1);
        if ((o.attr0 & 0x300) == 0x200 || !tiles) continue;
        const uint8_t* mine = korri::kit::obj_tile_manager::objTileMem(static_cast<int>(o.attr2 & 0x7FF));
        const size_t bytes = static_cast<size_t>(tiles) * 32;
        bool blank = true;
        for (size_t k = 0; k < bytes && blank; ++k) blank = mine[k] == 0;
        if (blank) continue;  // (a clear sprite shows nothing of anything)
        for (const uint16_t id : graphics) {
            const gfx::GfxData& g = gfx::staticGfxData[id];
            const uint8_t* data = korriGfxImgData + g.imageOffset;
            const size_t size4 = static_cast<size_t>(g.imageSize) * 4;
            bool found = false;
            for (size_t at = 0; at + bytes <= size4 && !found; at += 32) found = std::memcmp(data + at, mine, bytes) == 0;
            if (found) {
                out.obj(o.attr2, tiles);
                break;
            }
        }
    }
}

}  // namespace readable::probe
