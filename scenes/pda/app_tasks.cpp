/*
 * Runs a scrolling task list in a sliding window, with text on the background and sprites for
 * icons, bars, badges and the scroll knob. show builds the record, sorts the tasks once and takes
 * the sprites; update steps the window's phases, and draw places the window and sprites from the
 * same record until close gives everything back. Row text is written again only when the redraw
 * flag asks for it, while the sprites are put at each draw. The scroll offset lives outside the
 * record, so it outlasts close.
 */
#include "scenes/pda/app_tasks.h"

#include <algorithm>
#include <cstring>

#include "drune/audio/sounds.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::pda::app_tasks {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace langs = shared::langs;
using korri::backgrounds::bgPdaTasks;

constexpr int32_t kWindowX = 40, kWindowY = 10;
constexpr int kWidth = 240, kHeight = 120;
// The window's text regions: the list of rows, the heading.
constexpr int kListRegion = 0, kTitleRegion = 1;
// A row, from its plate's top edge: the title and count 2 pixels down (the
// dialogue font's whole cell), the subtitle 15 (the small font's), the
// progress bar's sprites 22 (their four rows from 23), the task's icon 3;
// each clear of the others and of the plate's edges; the rows 29 apart.
// The row sprites' y is the plate's screen y + 2.
constexpr int kRowTop = 32, kRowPitch = 29;
constexpr int kTitleDown = 2, kSubtitleDown = 15, kBarDown = 20;
// The title this far in from the list's left side, clear of a finished
// task's badge (its glyphs may start at their cell's first column).
constexpr int kTitleIn = 2;
// The count's right edge, and the right-to-left count's left edge, this far
// in from the list's sides.
constexpr int kCountInset = 6;

// Needs a live record: show makes one first, and update, draw and close test state.vars before
// coming here.
TasksVars& v() { return *state.vars; }

tasks::TaskStats statsOf(int task) {
    tasks::TaskStats s{};
    tasks::getStatsSafe(tasks::taskManagerEntries[task], &s);
    return s;
}

// With a target of 0, a progress of 0 already counts as complete.
bool complete(const tasks::TaskStats& s) { return s.progress >= s.target; }

// Caches the bar length of each visible row, so it must run again when the scroll offset moves.
// Rows past the list's end keep 0, and a target of 1 gets no bar.
void computeTicks() {
    TasksVars& a = v();
    for (int r = 0; r < kRows; ++r) {
        const int64_t i = state.scrollOffset + r;
        a.ticks[r] = 0;
        a.barShown[r] = 0;
        if (i >= tasks::kTaskCount) continue;
        const tasks::TaskStats s = statsOf(a.list[i]);
        a.ticks[r] = ticksOf(s.progress, s.target);
        a.barShown[r] = s.target > 1;
    }
}

void writeRtl(const char* text, int x, int y) {
    tte_set_pos(x, y);
    tte_write_rtl(text);
}

void writeRow(int r) {
    const int64_t i = state.scrollOffset + r;
    if (i >= tasks::kTaskCount) return;
    const int task = v().list[i];
    const tasks::TaskStats s = statsOf(task);
    const bool done = complete(s), known = s.discovered != 0;
    // A finished task is written even if it was never discovered; one that is neither leaves its
    // row blank.
    if (!done && !known) return;
    const bool rtl = aw::rightToLeft();

    oc::initMainText(bgPdaTasks, kListRegion, 0, aw::screenMap());
    TTC* tc = tte_get_context();
    const int top = tc->marginTop + kRowPitch * r;
    tte_set_ink(done ? 12 : 13);
    tte_set_shadow(11);
    if (rtl)
        writeRtl(aw::text(s.title), tc->marginRight - 4, top + kTitleDown);
    else {
        tte_set_pos(tc->marginLeft + kTitleIn, top + kTitleDown);
        tte_write(aw::text(s.title));
    }
    if (s.target >= 2 && tasks::taskManagerEntries[task].variant == 0) {
        // The count reads left to right in every language; right to left it
        // stands at the row's other end.
        char count[32];
        // Left to right, the count's measured width is taken off its right edge, so longer numbers
        // grow towards the title and the edge stays put.
        tte_set_ink(14);
        tte_set_shadow(11);
        korri::posprintf::format(count, sizeof count, "%d/%d", static_cast<int>(s.progress), static_cast<int>(s.target));
        if (rtl)
            tte_set_pos(tc->marginLeft + kCountInset, top + kTitleDown);
        else
            tte_set_pos(tc->marginRight - kCountInset - tte_get_text_size(count).x, top + kTitleDown);
        tte_write(count);
    }

    // The subtitle needs the other font, so the context is set up and fetched again before its
    // margins are used.
    oc::initSmallText(bgPdaTasks, kListRegion, 0, aw::screenMap());
    tc = tte_get_context();
    tte_set_ink(5);
    tte_set_shadow(4);
    const int y = tc->marginTop + kRowPitch * r + kSubtitleDown;
    if (rtl)
        writeRtl(aw::text(s.subtitle), tc->marginRight - 6, y);
    else {
        tte_set_pos(tc->marginLeft + 6, y);
        tte_write(aw::text(s.subtitle));
    }
}

void writeRows() {
    // The picture must be loaded before the text, which is written over it.
    aw::loadWindow(bgPdaTasks);
    aw::writeTitle(bgPdaTasks, kTitleRegion, txtTasksTitle, {.chineseDrop = 1});
    for (int r = 0; r < kRows; ++r) writeRow(r);
}

void scroll() {
    // The offset is passed by reference and stepList changes it in place. Only a real scroll needs
    // new bars and text; a refused press leaves both alone.
    if (aw::stepList({.offset = state.scrollOffset, .lastOffset = v().maxScroll, .pitch = 1024, .refuse = true}) !=
        aw::lsScrolled)
        return;
    computeTicks();
    v().redraw = 1;
}

}  // namespace

void resetTaskManagerScrollPosition() {
    state.scrollOffset = 0;
    state.cursorIndex = 0;
}

void sortByKeys(const int64_t (&keys)[tasks::kTaskCount], uint8_t (&out)[tasks::kTaskCount]) {
    for (int t = 0; t < tasks::kTaskCount; ++t) out[t] = static_cast<uint8_t>(t);
    for (int i = 1; i < tasks::kTaskCount; ++i) {
        const uint8_t t = out[i];
        int j = i;
        // The strict comparison keeps equal keys in index order: if the first three keys are 5, 9,
        // 5, those tasks come out as 1, 0, 2.
        while (j > 0 && keys[out[j - 1]] < keys[t]) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = t;
    }
}

void sortTasks(uint8_t (&out)[tasks::kTaskCount]) {
    int64_t keys[tasks::kTaskCount];
    // Keys are computed once per task up front, so the sort does not fetch stats at each
    // comparison.
    for (int t = 0; t < tasks::kTaskCount; ++t) keys[t] = tasks::sortKey(t, statsOf(t));
    sortByKeys(keys, out);
}

int64_t ticksOf(int64_t progress, int64_t target) {
    if (target <= 0) return 0;
    // Adding target before dividing by 2 * target rounds to nearest: 1 of 3 gives 43 / 6 = 7, and
    // 1 of 8 gives 48 / 16 = 3. The clamp holds progress beyond the target at 20.
    return std::clamp<int64_t>((40 * progress + target) / (2 * target), 0, kSegments - 1);
}

int barFrame(int i, int64_t n) {
    const int last = kSegments - 1;
    // Segments before n are filled, segment n is the boundary and later ones are empty, with
    // separate frames at both ends. For n = 7, segment 0 has frame 0, 1 to 6 frame 2, 7 frame 6, 8
    // to 19 frame 5 and 20 frame 4.
    if (i < n) return i == 0 ? 0 : i == last ? 1 : 2;
    if (i == n) return n == 0 ? 3 : n == last ? 1 : 6;
    return i == 0 ? 3 : i == last ? 4 : 5;
}

void show(uint8_t style) {
    // A record still open is closed first, so its sprite tiles and palettes go back before new
    // ones are taken.
    if (state.vars) close();
    state.vars = std::make_unique<TasksVars>();
    TasksVars& a = v();
    sortTasks(a.list);
    common::appIsBusy = true;
    a.redraw = 1;
    a.phase = 1;
    // Two sets of seven frames; draw picks the second set by adding 7.
    a.bar = aw::takeSprite(gfx::gfxPdaTaskBar, 14);
    a.icons = aw::takeSprite(gfx::gfxPdaTaskIcons, 46);
    a.badge = aw::takeSprite(gfx::gfxPdaTaskBadge, 1);
    a.tick = aw::takeSprite(gfx::gfxPdaTaskTick, 1);
    a.knob = aw::takeSprite(gfx::gfxPdaKnob, 1);
    computeTicks();
    int64_t n = 0;
    for (int t = 0; t < tasks::kTaskCount; ++t) n += tasks::isShownDiscovered(statsOf(t));
    // Scrolling ends with the last listed task in the bottom row: 10 listed tasks give 7, and 3 or
    // fewer give 0.
    a.maxScroll = std::max<int64_t>(n, kRows) - kRows;
    state.scrollOffset = std::clamp<int64_t>(state.scrollOffset, 0, a.maxScroll);
    // Slide positions carry 8 fraction bits, hence the factor 256 here and the shift by 8 in draw.
    common::init(&a.slide, style, kWindowX * 256, kWindowY * 256);
    aw::setStatboxPercent(txtAppTasksStat, static_cast<int>(tasks::getCompletionPct()));
}

void hide(uint8_t style) { aw::hideWindow(state.vars.get(), style); }

void update() {
    if (!state.vars) return;
    aw::stepListWindow(v(), v().redraw, writeRows, scroll);
}

void draw() {
    if (!state.vars) return;
    TasksVars& a = v();
    // Before phase 3 the window's picture and rows have not been written.
    if (a.phase < 3) return;
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    aw::placeWindow(x, y, kWidth, kHeight, 1);
    if (a.redraw) {
        a.redraw = 0;
        writeRows();
    }
    const int shift = aw::rightToLeft() || aw::language() == langs::langChineseSimplified ? 7 : 0;
    for (int r = 0; r < kRows; ++r) {
        const int64_t i = state.scrollOffset + r;
        if (i >= tasks::kTaskCount) continue;
        const int task = a.list[i];
        const tasks::TaskStats s = statsOf(task);
        const bool done = complete(s), listed = tasks::isShownDiscovered(s);
        const int rowY = y + kRowTop + kRowPitch * r;
        if (listed && a.barShown[r]) {
            // Segments stand 7 pixels apart but are 8 wide, so neighbours share a column.
            for (int k = 0; k < kSegments; ++k)
                aw::put(aw::objOf(a.bar, parts::kSquare, 0, barFrame(k, a.ticks[r]) + shift), x + 58 + 7 * k,
                        rowY + kBarDown, 8, 8);
        }
        // Later entries lie above earlier ones: the icon, its badge, the tick.
        if (listed) {
            // Only 46 icon frames were taken, so a higher icon number is held at the last one.
            const int frame = std::min<int>(tasks::taskManagerEntries[task].icon, 45);
            aw::put(aw::objOf(a.icons, parts::kSquare, 1, frame), x + 30, rowY + 1, 16, 16);
        }
        if (done) {
            aw::put(aw::objOf(a.badge, parts::kSquare, 1, 0), x + 37, rowY + 7, 16, 16);
            aw::put(aw::objOf(a.tick, parts::kSquare, 1, 0), x + 40, rowY + 10, 16, 16);
        }
    }
    // The knob travels 50 pixels: offset 4 of 7 puts it at 43 + 200 / 7 = 71. The test also avoids
    // dividing by 0 when nothing scrolls.
    const int knobY = a.maxScroll > 0 ? 43 + static_cast<int>(50 * state.scrollOffset / a.maxScroll) : 43;
    aw::put(aw::objOf(a.knob, parts::kSquare, 1, 0), x + 12, y + knobY, 16, 16);
    // Phase 6 means the window has slid out, so it must not be switched on again.
    if (a.phase != 6) aw::windowOn();
}

void close() {
    if (!state.vars) return;
    TasksVars& a = v();
    aw::endWindow(state.vars, {&a.bar, &a.icons, &a.badge, &a.tick, &a.knob});
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_tasks, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_tasks, state)

}  // namespace scenes::pda::app_tasks
