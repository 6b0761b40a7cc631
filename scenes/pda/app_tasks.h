// The tasks app: the handheld menu's list of the game's fifty tasks, three
// rows at a time, known open tasks first by importance, then the finished
// ones, then those not heard of yet (blank rows). A row shows the task's
// icon, title, subtitle, a progress count and a 21-segment bar; a finished
// task gets a badge and a tick. The stat box shows the completion percent.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"
#include "tasks.h"

namespace scenes::pda::app_tasks {

inline constexpr int kRows = 3;
inline constexpr int kSegments = 21;

// The app's record, made by show and dropped by close.
struct TasksVars {
    uint8_t hiding = 0;
    uint8_t phase = 0;
    pdacommon::PdaSlide slide = {};
    appwindow::AppSprite bar = {};  // 14 pieces
    int64_t ticks[kRows] = {};
    uint8_t barShown[kRows] = {};
    uint8_t redraw = 0;
    appwindow::AppSprite icons = {}, badge = {}, tick = {}, knob = {};
    uint8_t list[tasks::kTaskCount] = {};
    int64_t count = 0;
    int64_t maxScroll = 0;
    uint64_t nextTile = 0;
};

struct State {
    std::unique_ptr<TasksVars> vars;
    int64_t scrollOffset = 0;  // first row shown
    int64_t cursorIndex = 0;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& scrollOffset = state.scrollOffset;
inline constexpr auto& cursorIndex = state.cursorIndex;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// The menu's show starts the list at the top.
void resetTaskManagerScrollPosition();

// The fifty task indices by descending key (a stable insertion sort), and
// the same by the tasks module's sort keys.
void sortByKeys(const int64_t (&keys)[tasks::kTaskCount], uint8_t (&out)[tasks::kTaskCount]);
void sortTasks(uint8_t (&out)[tasks::kTaskCount]);
// Filled ticks of a bar: progress / target x 20, a half rounded up.
int64_t ticksOf(int64_t progress, int64_t target);
// The frame of segment i of a bar with n filled ticks (before the
// right-to-left shift of 7).
int barFrame(int i, int64_t n);

void moduleInit();

}  // namespace scenes::pda::app_tasks
