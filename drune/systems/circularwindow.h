// The circular window: window 0 shaped as a circle, one scanline at a time.
// The draw sets line 0; the horizontal-blank handler sets every next line's
// left and right edge from the circle's squared radius and centre.
#pragma once

#include <array>
#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace drune::systems::circularwindow {

enum Mode : uint8_t { cwStill = 0, cwOpening = 1, cwClosing = 2, cwWobbling = 3 };

inline constexpr int32_t kFullRadius = 53760;  // 210 px in 24.8: reaches every corner of the screen
inline constexpr int kSqrtLutSize = 4096;

struct CircularWindow : System {
    uint8_t mode;
    int32_t radius;       // 24.8 pixels
    int32_t radiusSpeed;  // 24.8 pixels per frame
    const types::Vec2i* followed;  // pixels, or none
    uint64_t wobblePhase;
    uint64_t wobbleSpeed;
    int32_t focusX;
    int32_t focusY;
    int64_t radiusSquared;  // pixels²
};

struct CircularWindowState {
    CircularWindow* circularWindowSys = nullptr;
    // Latched at the last draw for the horizontal-blank handler.
    int64_t radiusSquared = 0;
    int32_t circularWindowFocusX = 0;
    int32_t circularWindowFocusY = 0;
    uint8_t circularwindow_win0cnt = 0x3F;
    uint8_t circularwindow_winoutcnt = 0x01;
    uint8_t circularwindow_winobjcnt = 0x10;
    bool operator==(const CircularWindowState&) const = default;
};
extern CircularWindowState state;

inline constexpr auto& circularWindowSys = state.circularWindowSys;
inline constexpr auto& radiusSquared = state.radiusSquared;
inline constexpr auto& circularWindowFocusX = state.circularWindowFocusX;
inline constexpr auto& circularWindowFocusY = state.circularWindowFocusY;
inline constexpr auto& circularwindow_win0cnt = state.circularwindow_win0cnt;
inline constexpr auto& circularwindow_winoutcnt = state.circularwindow_winoutcnt;
inline constexpr auto& circularwindow_winobjcnt = state.circularwindow_winobjcnt;
extern const std::array<uint8_t, kSqrtLutSize> sqrtLut;  // entry i = ⌊√(8i)⌋

void open();
void setFocus(types::Vec2i point);          // clamped to 60..260, 40..140
void setFocus(const types::Vec2i* followed);  // follow a point, or none: the screen centre
void updateRadius();

// The window-0 edges of line y written into the registers.
void setLineBounds(int32_t y);
void hblank();

void moduleInit();

}  // namespace drune::systems::circularwindow

void openCircularWindowSys();
