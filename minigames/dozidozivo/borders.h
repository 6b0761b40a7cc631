// The shooter's letterbox: window 0 shows the picture inside a band whose
// top and bottom edges are slanted, one table entry a line carried into the
// window's horizontal edges by the horizontal-blank DMA. The edges glide
// toward their targets; equal targets close the screen.
#pragma once

#include <cstdint>

namespace minigames::dozidozivo::borders {

struct LilacBorders {
    int32_t top, bottom, topTarget, bottomTarget;  // pixels x 256
    bool operator==(const LilacBorders&) const = default;
};

inline constexpr int kLines = 180;
inline constexpr int32_t kWidth = 320;

struct BordersState {
    uint32_t hwinTables[2][kLines] = {};  // left edge | right edge << 16, a line
    int64_t hwinTableIndex = 0;          // stays 0: only the first table is used
    bool operator==(const BordersState&) const = default;
};
extern BordersState state;
inline constexpr auto& hwinTables = state.hwinTables;
inline constexpr auto& hwinTableIndex = state.hwinTableIndex;

// Both edges and their targets, the table, and the per-frame table request.
void init(LilacBorders* b, int32_t top, int32_t bottom);
void setTopTarget(LilacBorders* b, int32_t top);
void setBottomTarget(LilacBorders* b, int32_t bottom);
// The edges move a step toward their targets, then the table is rebuilt.
void update(LilacBorders* b);
bool atTarget(const LilacBorders* b);
// Window 0 over every line, and line 0's edges.
void draw(const LilacBorders* b);
// Removes the table request.
void destroy(LilacBorders* b);
// The visual layer's per-frame request: line 0's edges now, the rest by DMA.
void hdmaRequest();

void moduleInit();

}  // namespace minigames::dozidozivo::borders
