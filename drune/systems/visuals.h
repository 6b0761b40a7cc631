// What the engine keeps for the area visuals behind the playfield: the hook
// the vertical blank runs before the scene is drawn (a visual's per-line
// table request), the two per-line scroll tables, the drift counter, the
// blend amount scripts set and the level's visual condition.
#pragma once

#include <cstdint>

namespace drune::systems::visuals {

inline constexpr int kTableLines = 180;

struct State {
    void (*vblank)() = nullptr;                    // run by the vertical blank before the scene draw
    uint16_t hofsTables[2][kTableLines] = {};      // one horizontal offset a screen line
    uint16_t hofsTableIndex = 0;                   // the table being filled and sent
    uint32_t autoscroll = 0;                       // advanced only by the visuals; wraps, never reset
    int32_t additiveAlpha = 256;                   // 0..256, blends the visuals' blended layers
    uint32_t (*visualCond)() = nullptr;            // the level's visual condition, or none
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& vblank = state.vblank;
inline constexpr auto& hofsTables = state.hofsTables;
inline constexpr auto& hofsTableIndex = state.hofsTableIndex;
inline constexpr auto& autoscroll = state.autoscroll;
inline constexpr auto& additiveAlpha = state.additiveAlpha;
inline constexpr auto& visualCond = state.visualCond;

// Module start.
void moduleInit();

}  // namespace drune::systems::visuals
