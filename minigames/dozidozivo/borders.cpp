/*
 * Eases two edge heights toward their targets and turns them into a table of left and right window
 * limits, one packed word a line. update moves the edges and rebuilds the table, draw opens the
 * window, and hdmaRequest, hooked into the visual layer by init, points DMA channel 3 at the
 * table. draw and hdmaRequest only read the table, so init has to build it first.
 */
#include "minigames/dozidozivo/borders.h"

#include <algorithm>
#include <cstdlib>

#include "abi/velmo_abi.h"
#include "drune/systems/visuals.h"
#include "korri/block.h"
#include "korri/modules.h"

namespace minigames::dozidozivo::borders {

constinit BordersState state;

namespace {
namespace reg = hw::reg;

constexpr uint16_t kOneEntry = 1;
// Enabled, at each horizontal blank, 32-bit units, repeating, source up, target fixed.
constexpr uint16_t kHblankControl = 0xA640;

uint32_t* table() { return hwinTables[hwinTableIndex & 1]; }

// Moves an eighth of the remaining distance but at least 256, one pixel, so the glide slows yet
// still arrives; min and max stop it at the target. A gap of 2560 moves 320, a gap of 1000 moves
// 256.
int32_t approach(int32_t value, int32_t target) {
    const int32_t d = target - value;
    const int32_t step = std::max((std::abs(d) * 32) >> 8, 256);
    return d > 0 ? std::min(value + step, target) : std::max(value - step, target);
}

void setEdges(uint32_t entry) {
    korri::reg16(reg::WIN0L) = static_cast<uint16_t>(entry);
    korri::reg16(reg::WIN0R) = static_cast<uint16_t>(entry >> 16);
}

void buildTable(const LilacBorders* b) {
    const int32_t t = b->top >> 8;
    const int32_t s = std::max(b->top >> 8, b->bottom >> 8);
    int32_t left = std::clamp(8 * t + kWidth, 0, kWidth);
    int32_t right = std::clamp(8 * s + kWidth, 0, kWidth);
    uint32_t* out = table();
    for (int line = 0; line < kLines; ++line) {
        if (line >= t) left = std::max(left, 8) - 8;
        if (line >= s) right = std::max(right, 8) - 8;
        out[line] = static_cast<uint32_t>(left) | static_cast<uint32_t>(right) << 16;
    }
}
}  // namespace

void init(LilacBorders* b, int32_t top, int32_t bottom) {
    *b = {top, bottom, top, bottom};
    buildTable(b);
    drune::systems::visuals::vblank = hdmaRequest;
}

void setTopTarget(LilacBorders* b, int32_t top) { b->topTarget = top; }
void setBottomTarget(LilacBorders* b, int32_t bottom) { b->bottomTarget = bottom; }

void update(LilacBorders* b) {
    b->top = approach(b->top, b->topTarget);
    b->bottom = approach(b->bottom, b->bottomTarget);
    buildTable(b);
}

bool atTarget(const LilacBorders* b) { return b->top == b->topTarget && b->bottom == b->bottomTarget; }

void draw(const LilacBorders*) {
    korri::reg16(reg::WIN0T) = 0;
    korri::reg16(reg::WIN0B) = kLines;
    setEdges(table()[0]);
}

void destroy(LilacBorders*) {
    // Leaves the hook alone if something else has been installed since init.
    if (drune::systems::visuals::vblank == hdmaRequest) drune::systems::visuals::vblank = nullptr;
}

void hdmaRequest() {
    hw::SharedHardwareBlock* mem = korriMem();
    setEdges(table()[0]);
    hw::DmaChannel& channel = mem->dma(3);
    channel.source = reinterpret_cast<uint64_t>(table());
    channel.destination = reinterpret_cast<uint64_t>(&mem->reg16(reg::WIN0L));
    // One 32-bit unit fills WIN0L and WIN0R together, which relies on the two registers being
    // adjacent.
    channel.count = kOneEntry;
    channel.control = kHblankControl;
    if (mem->services.startDma) mem->services.startDma(&channel);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(562, minigames_dozidozivo_borders, moduleInit)
WENDLE_MODULE_STATE(minigames_dozidozivo_borders, state)

}  // namespace minigames::dozidozivo::borders
