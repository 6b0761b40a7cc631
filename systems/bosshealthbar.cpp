/*
 * Draws boss bars from sprite tiles and slides them between a shown and a hidden row. open fills a
 * system record with a sprite template, takes four tiles and a palette bank for it and publishes
 * the record in state. show, setValue and hide then only edit the record; update moves currentY
 * toward targetY, and draw reads the result. Suspending gives tiles and bank back and resuming
 * takes them anew, so the numbers packed in attr2 can change during the system's life.
 */
#include "systems/bosshealthbar.h"

#include <algorithm>

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::bosshealthbar {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

constexpr uint8_t kOrder = 175;
constexpr int kTiles = 4;
constexpr uint32_t kPriority1 = 0x800;
constexpr uint32_t kHFlip = 0x1000;
constexpr uint32_t kTileMask = 0x7FF;
constexpr int64_t kUnit = 4;       // pixels per unit
constexpr int64_t kSegment = 8;    // pixels per segment (two units)
constexpr int64_t kGap = 10;       // pixels between bars
constexpr int64_t kScreenMid = 160;
constexpr int64_t kSlide = 2;      // pixels a frame

enum Frame : uint32_t { fCap = 0, fFull = 1, fHalf = 2, fEmpty = 3 };

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxBossHealthbar]; }
gfx::PalUsage& palette() { return gfx::palUsages[graphic().paletteId]; }

// Four tiles and the palette, written into the template; the frames copied.
void take(BossHealthbarSys* s) {
    const int tile = tiles::allocObjTiles(kTiles, 0);
    const int bank = gfx::acquireObjPal(&palette(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic()));
    // The tile number goes in bits 0-10 and the bank in bits 16-20. The old values are cleared
    // first because resume comes through here with stale ones; the priority bits between them
    // survive.
    s->attr2 = (s->attr2 & ~(kTileMask | 0x1F0000u)) | static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16;
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(graphic(), 0), kTiles * 8);
    s->held = true;
}

void give(BossHealthbarSys* s) {
    // A close that follows a suspend finds nothing held, so the tiles and the palette user are not
    // released twice.
    if (!s->held) return;
    gfx::releaseObjPal(&palette());
    tiles::freeObjTiles(static_cast<int>(s->attr2 & kTileMask));
    s->held = false;
}

void put(const BossHealthbarSys* s, int64_t x, int64_t y, uint32_t frame, uint32_t flip = 0) {
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // Positions sit in the upper 16 bits; the shift keeps the low 16 bits of a negative
    // coordinate.
    e.attr0 = (s->attr0 & 0xFFFF) | static_cast<uint32_t>(y) << 16;
    e.attr1 = (s->attr1 & 0xFFFF) | flip | static_cast<uint32_t>(x) << 16;
    e.attr2 = (s->attr2 & ~kTileMask) | ((s->attr2 & kTileMask) + frame);
}

// The frame of segment i (units 2i and 2i + 1) of a bar.
uint32_t segmentFrame(const HealthBar& b, int64_t i, bool lastOfOdd) {
    const int64_t j = 2 * i;
    // This segment's left half covers unit j - 1 and its right half unit j. With maximum 5 the
    // last segment has j = 4: value 5 is full, 4 half, 3 empty.
    if (lastOfOdd) return b.value > j ? fFull : b.value == j ? fHalf : fEmpty;
    return b.value >= j + 2 ? fFull : b.value == j + 1 ? fHalf : fEmpty;
}

void drawBar(const BossHealthbarSys* s, const HealthBar& b) {
    if (b.maximum == 0) return;
    const int64_t segments = (b.maximum + 1) / 2, y = s->currentY;
    put(s, b.x - kSegment, y, fCap);
    for (int64_t i = 0; i < segments; ++i) {
        // The last segment of an odd bar shows one unit: it is drawn half a
        // segment further left, over the right half of the one before.
        const bool lastOfOdd = i == segments - 1 && (b.maximum & 1);
        put(s, b.x + kSegment * i - (lastOfOdd ? kUnit : 0), y, segmentFrame(b, i, lastOfOdd));
    }
    // With maximum 5 and x = 150 the segments start at 150, 158 and 162, and the right cap lands
    // at 170, flush with the last one.
    put(s, b.x + kUnit * b.maximum, y, fCap, kHFlip);
}

void draw(System* base) {
    const auto* s = static_cast<const BossHealthbarSys*>(base);
    for (int64_t i = 0; i < std::min<int64_t>(s->barCount, kMaxBars); ++i) drawBar(s, s->bars[i]);
}

void update(System* base) {
    auto* s = static_cast<BossHealthbarSys*>(base);
    // min and max stop the step at the target, so the bars cannot overshoot and jitter; 180 to 170
    // takes five frames.
    if (s->currentY < s->targetY) s->currentY = std::min(s->currentY + kSlide, s->targetY);
    else if (s->currentY > s->targetY) s->currentY = std::max(s->currentY - kSlide, s->targetY);
}

void close(System* base) {
    give(static_cast<BossHealthbarSys*>(base));
    base->procs = nullptr;
    // Cleared only if it still names this record, so that closing an older one leaves a newer one
    // reachable.
    if (state.bossHealthbarSys == base) state.bossHealthbarSys = nullptr;
}

void suspend(System* base) { give(static_cast<BossHealthbarSys*>(base)); }

void resume(System* base) {
    auto* s = static_cast<BossHealthbarSys*>(base);
    if (!s->held) take(s);
}

const char* getName() { return "bossHealthbarSys"; }

constexpr drune::systems::SystemProcs bossHealthbarSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void setBar(HealthBar& b, int64_t length, int64_t x) {
    b.maximum = b.value = static_cast<uint16_t>(std::clamp<int64_t>(length, 0, 0xFFFF));
    b.x = x;
}

}  // namespace

void open() {
    auto* s = drune::systems::newSystem<BossHealthbarSys>(&bossHealthbarSys_Procs);
    s->order = kOrder;
    s->attr0 = 0;
    s->attr1 = 0;
    s->attr2 = kPriority1;
    // take keeps the priority bits of attr2, so the template has to be set before this call.
    take(s);
    s->currentY = s->targetY = kHiddenY;
    state.bossHealthbarSys = s;
    drune::systems::addSystem(s);
}

void show(int64_t length) {
    BossHealthbarSys* s = state.bossHealthbarSys;
    if (!s) return;
    s->barCount = 1;
    s->targetY = kShownY;
    // A length of 20 is 80 pixels wide and starts at 160 - 40 = 120.
    setBar(s->bars[0], length, kScreenMid - length * kUnit / 2);
}

void show(std::span<const int64_t> lengths) {
    BossHealthbarSys* s = state.bossHealthbarSys;
    if (!s) return;
    s->barCount = 0;
    int64_t x = 0, end = 0;
    // Laid out from column 0 first, since the total width is known only after the loop. Lengths 10
    // and 6 start at 0 and 50 and end at 74; the shift of 160 - 37 then puts them at 123 and 173.
    for (size_t i = 0; i < lengths.size() && i < kMaxBars; ++i) {
        setBar(s->bars[i], lengths[i], x);
        end = x + lengths[i] * kUnit;
        x = end + kGap;
        s->barCount = static_cast<int64_t>(i) + 1;
    }
    for (int64_t i = 0; i < s->barCount; ++i) s->bars[i].x += kScreenMid - end / 2;
    s->targetY = kShownY;
}

void setValue(int64_t value) { setValue(value, 0); }

void setValue(int64_t value, int64_t bar) {
    BossHealthbarSys* s = state.bossHealthbarSys;
    if (!s || bar < 0 || bar >= kMaxBars) return;
    HealthBar& b = s->bars[bar];
    // Before a show the maximum is 0, so the value is held at 0; show also refills the bar, so
    // values have to be set after it.
    b.value = static_cast<uint16_t>(std::clamp<int64_t>(value, 0, b.maximum));
}

void hide() {
    if (state.bossHealthbarSys) state.bossHealthbarSys->targetY = kHiddenY;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(570, systems_bosshealthbar, moduleInit)
WENDLE_MODULE_STATE(systems_bosshealthbar, state)

}  // namespace systems::bosshealthbar

void openBossHealthbarSys() { systems::bosshealthbar::open(); }
