/*
 * Moves the sprite entries of a popup's draw ahead of the others in the table. beginOwn and endOwn
 * bracket that draw and record the range it filled; the system's own draw, run later in the frame,
 * hands the range to bringForward and empties it, so that a range is applied once. Entries are
 * taken from high indices down, which is why the range starts at the later value of objNum.
 */
#include "systems/overlay/popupfront.h"

#include <array>

#include "drune/objs.h"
#include "korri/modules.h"
#include "systems/uibuttons.h"

namespace systems::overlay::popupfront {

constinit State state;

namespace {

namespace sys = drune::systems;

constexpr uint32_t kPriorityBits = 3u << 11;  // attribute 2 (bits 0 to 10: the first tile)
constexpr uint32_t kBehindPopup = 1u << 11;

void draw(sys::System*) {
    if (state.ownFirst < state.ownEnd)
        bringForward(korri::kit::oamMem(), drune::objs::objNum, drune::objs::kObjCount, state.ownFirst, state.ownEnd);
    state.ownFirst = state.ownEnd = 0;
}

void close(sys::System* s) {
    s->procs = nullptr;
    if (state.frontSys == s) state.frontSys = nullptr;
    state.ownFirst = state.ownEnd = 0;
}

const char* getName() { return "popupFrontSys"; }

constexpr sys::SystemProcs kProcs = {.draw = draw, .close = close, .getName = getName};

}  // namespace

void beginOwn() {
    state.drawFirst = drune::objs::objNum;
    state.drawIcons = uibuttons::iconCount;
}

void endOwn(bool popupShows) {
    if (!popupShows) {
        state.ownFirst = state.ownEnd = 0;
        return;
    }
    // Must come before objNum is read, or the icons' entries would fall outside the recorded
    // range.
    uibuttons::writeQueuedIcons(state.drawIcons);
    // With objNum 120 before the popup's draw and 112 after it, the range is [112, 120).
    state.ownFirst = drune::objs::objNum;
    state.ownEnd = state.drawFirst;
}

void bringForward(OBJ_ATTR* table, int64_t used, int64_t end, int64_t ownFirst, int64_t ownEnd) {
    if (ownFirst < used) ownFirst = used;
    if (ownEnd > end) ownEnd = end;
    if (ownFirst >= ownEnd) return;
    struct Words {
        uint32_t attr0, attr1, attr2;
    };
    // The drawn range is never longer than the sprite table.
    std::array<Words, drune::objs::kObjCount> order;
    size_t count = 0;
    // Collected in a buffer first because source and destination overlap: with used 100, end 128
    // and own [110, 114), the four land at 100 to 103 and the old 100 to 109 at 104 to 113.
    for (int64_t i = ownFirst; i < ownEnd; ++i) order[count++] = {table[i].attr0, table[i].attr1, table[i].attr2};
    for (int64_t i = used; i < end; ++i) {
        if (i >= ownFirst && i < ownEnd) continue;
        Words w = {table[i].attr0, table[i].attr1, table[i].attr2};
        if ((w.attr2 & kPriorityBits) == 0) w.attr2 |= kBehindPopup;
        order[count++] = w;
    }
    for (size_t k = 0; k < count; ++k) {
        OBJ_ATTR& e = table[used + static_cast<int64_t>(k)];
        e.attr0 = order[k].attr0;
        e.attr1 = order[k].attr1;
        e.attr2 = order[k].attr2;
    }
}

void open() {
    if (state.frontSys) return;
    sys::System* s = sys::newSystem<sys::System>(&kProcs);
    s->order = 252;
    s->flags = 0;
    state.frontSys = s;
    state.ownFirst = state.ownEnd = 0;
    sys::addSystem(s);
}

void moduleInit() { state = State{}; }
WENDLE_MODULE(370, systems_overlay_popupfront, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_popupfront, state)

}  // namespace systems::overlay::popupfront
