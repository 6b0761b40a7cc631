#include "drune/systems/circularwindow.h"

#include <algorithm>

#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace drune::systems::circularwindow {

constinit CircularWindowState state;

namespace {

constexpr uint8_t isqrt(int n) {
    int r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return static_cast<uint8_t>(r);
}
constexpr std::array<uint8_t, kSqrtLutSize> makeSqrtLut() {
    std::array<uint8_t, kSqrtLutSize> t{};
    // Entry i holds the rounded-down root of 8i, so the table is indexed by a square divided by 8.
    for (int i = 0; i < kSqrtLutSize; ++i) t[i] = isqrt(8 * i);
    return t;
}

constexpr uint16_t kWin0On = 1u << 13;
constexpr uint16_t kObjWinOn = 1u << 15;
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 180;

// Takes a radius with 8 fraction bits and returns whole square pixels: 12800 (50 pixels) gives
// 2500.
int64_t squared(int64_t r) { return ((r >> 8) * r) >> 8; }

// Each register holds two windows' settings, so the other byte is read and written back.
void setLowByte(uint32_t reg, uint8_t v) { korri::reg16(reg) = static_cast<uint16_t>((korri::reg16(reg) & 0xFF00) | v); }
void setHighByte(uint32_t reg, uint8_t v) {
    korri::reg16(reg) = static_cast<uint16_t>((korri::reg16(reg) & 0x00FF) | v << 8);
}

void sysUpdate(System* s) {
    auto* w = static_cast<CircularWindow*>(s);
    int64_t used = w->radius;
    switch (w->mode) {
        case cwClosing:
            // The shrinking slows by 53 per update but never below 256, one pixel, so the radius
            // is sure to reach 0.
            w->radiusSpeed = std::min(w->radiusSpeed + 53, -256);
            w->radius = std::max(w->radius + w->radiusSpeed, 0);
            used = w->radius;
            break;
        case cwOpening:
            // Growth slows by 23 per update down to the same one pixel, and stops at the full
            // radius.
            w->radiusSpeed = std::max(w->radiusSpeed - 23, 256);
            w->radius = std::min(w->radius + w->radiusSpeed, kFullRadius);
            used = w->radius;
            break;
        case cwWobbling:
            w->wobblePhase += w->wobbleSpeed;
            // A full turn is 65536. Each completed turn draws a new speed from 4000 to 8000, so
            // the next lasts roughly 8 to 16 updates.
            if (w->wobblePhase > 65535) {
                w->wobblePhase -= 65536;
                w->wobbleSpeed = ((korri::utils::prngStep() & 0x7FFF) * 4001u >> 15) + 4000;
            }
            // Only the radius used for drawing wobbles; the stored one stays as the middle value.
            used = w->radius + ((int64_t{sin_lut[(w->wobblePhase >> 7) & 511]} * 21) >> 8);
            break;
        default:
            break;
    }
    // The followed point is read through its pointer on each update, so it must stay alive until
    // setFocus replaces it or the system closes.
    if (w->followed) {
        w->focusX = std::clamp(w->followed->x + 16, 60, 260);
        w->focusY = std::clamp(w->followed->y + 15, 40, 140);
    }
    w->radiusSquared = squared(used);
}

void sysDraw(System* s) {
    auto* w = static_cast<CircularWindow*>(s);
    // The window spans the full height; the circle comes from the side edges alone.
    korri::reg16(hw::reg::WIN0T) = 0;
    korri::reg16(hw::reg::WIN0B) = kScreenHeight;
    setLowByte(hw::reg::WININ, circularwindow_win0cnt);
    setLowByte(hw::reg::WINOUT, circularwindow_winoutcnt);
    setHighByte(hw::reg::WINOUT, circularwindow_winobjcnt);
    radiusSquared = w->radiusSquared;
    circularWindowFocusX = w->focusX;
    circularWindowFocusY = w->focusY;
    setLineBounds(0);
}

void sysSuspend(System*) { korri::irq::del(korri::irq::iiHBlank); }
void sysResume(System*) { korri::irq::put(korri::irq::iiHBlank, hblank); }
void sysClose(System* s) {
    scenes::display &= static_cast<uint16_t>(~(kWin0On | kObjWinOn));
    korri::irq::del(korri::irq::iiHBlank);
    s->procs = nullptr;
    circularWindowSys = nullptr;
}
const char* getName() { return "circularWindowSys"; }
constexpr SystemProcs circularWindowSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = getName,
};

}  // namespace

constexpr std::array<uint8_t, kSqrtLutSize> sqrtLut = makeSqrtLut();

void setLineBounds(int32_t y) {
    const int64_t d = y - circularWindowFocusY;
    // The clamp makes lines outside the circle 0 wide and keeps the index at 4095 or less. With
    // radius 50 and d = 30, v is 1600, entry 200 is 40, and the window reaches 40 pixels to each
    // side.
    const int64_t v = std::clamp<int64_t>(radiusSquared - d * d, 0, 32760);
    const int32_t half = sqrtLut[static_cast<size_t>(v >> 3)];
    int32_t left = circularWindowFocusX - half;
    int32_t right = circularWindowFocusX + half;
    if (left <= 0) left = 0;
    if (right >= kScreenWidth) right = kScreenWidth;
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(left);
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(right);
}

void hblank() {
    const int32_t vcount = korri::reg16(hw::reg::VCOUNT);
    setLineBounds(vcount >= 181 ? 0 : vcount + 1);
}

void open() {
    auto* w = newSystem<CircularWindow>(&circularWindowSys_Procs);
    w->order = 10;
    w->flags = sfSuspendable | sfPausable;
    scenes::display |= kWin0On | kObjWinOn;
    circularwindow_win0cnt = 0x3F;
    circularwindow_winoutcnt = 0x01;
    circularwindow_winobjcnt = 0x10;
    // The new record is zeroed, so the circle starts closed at radius 0.
    w->radius = std::clamp(w->radius + w->radiusSpeed, 0, kFullRadius);
    w->wobbleSpeed = 3000;
    // Set before the handler goes in, so it does not draw with the previous circle's radius.
    radiusSquared = w->radiusSquared;
    korri::irq::put(korri::irq::iiHBlank, hblank);
    circularWindowSys = w;
    addSystem(w);
}

// While a point is followed, the next update overwrites this focus.
void setFocus(types::Vec2i point) {
    if (!circularWindowSys) return;
    circularWindowSys->focusX = std::clamp(point.x, 60, 260);
    circularWindowSys->focusY = std::clamp(point.y, 40, 140);
}

void setFocus(const types::Vec2i* followed) {
    if (!circularWindowSys) return;
    circularWindowSys->followed = followed;
    if (!followed) setFocus(types::Vec2i{160, 90});
}

// Lets a radius written directly into the record count at the next draw without waiting for an
// update.
void updateRadius() {
    if (circularWindowSys) circularWindowSys->radiusSquared = squared(circularWindowSys->radius);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(280, drune_systems_circularwindow, moduleInit)
WENDLE_MODULE_STATE(drune_systems_circularwindow, state)

}  // namespace drune::systems::circularwindow

void openCircularWindowSys() { drune::systems::circularwindow::open(); }
