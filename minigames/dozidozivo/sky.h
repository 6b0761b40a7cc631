// The sky over the shooter's floor: a 512 x 256 map on a regular layer whose
// four quarters are the four frames of its animation, scrolled with the
// camera's yaw, sideways position, depth and horizon.
#pragma once

#include <cstdint>

namespace minigames::dozidozivo::sky {

struct Sky {
    int32_t x, y;        // scroll of our own, 24.8
    int64_t frameTimer;  // updates left on the frame
    int64_t frame;       // 0..3
    int64_t bg;          // the layer's number
    bool operator==(const Sky&) const = default;
};

struct Offset {
    int32_t x, y;
};
// Where each frame lies in the map, in pixels.
inline constexpr Offset skyAnimOffset[4] = {{0, 0}, {256, 0}, {0, 128}, {256, 128}};
inline constexpr int64_t kFrameUpdates = 7;

struct SkyState {
    Sky sky = {};
    bool made = false;
    bool operator==(const SkyState&) const = default;
};
extern SkyState state;
inline constexpr auto& sky = state.sky;

// A new sky on layer bg (the older one is replaced): the layer set up, the
// picture's tiles, map and colours (16..31) loaded.
void initSky(int64_t bg);
// Scrolls by d (24.8).
void translateSky(int32_t dx, int32_t dy);
// Each frame shows for 7 updates, then the next (the fourth wraps to the first).
void updateSky();
// The layer's scroll from the frame, the camera and the horizon.
void drawSky();
// Takes the camera's share of the scroll into our own, so that a jump of
// the camera does not move the picture.
void bakeCamera3dIntoSkyOffset();

void moduleInit();

}  // namespace minigames::dozidozivo::sky
