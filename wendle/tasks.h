// The task list of the handheld menu and the overall completion percentage,
// computed from the save record on demand; nothing about tasks is stored.
#pragma once

#include <cstdint>

namespace tasks {

struct TaskStats {
    uint16_t title;      // TextId
    uint16_t subtitle;   // TextId
    int64_t progress;
    int64_t target;      // finished when progress >= target
    uint8_t discovered;  // the player has heard of the task
    int64_t importance;  // sort weight in the task app; larger is more urgent
};

struct TaskEntry {
    uint8_t icon;     // picture beside the task
    uint8_t variant;  // 1 for tasks 28 and 37
    void (*stats)(TaskStats* out);
};

inline constexpr int kTaskCount = 50;
extern const TaskEntry taskManagerEntries[kTaskCount];

// The pickup kinds the fruit counter counts: the first eight fruit.
struct KindRange {
    uint8_t first, last;
};
inline constexpr KindRange frogappleSlice = {38, 45};

// Fills out (zeroed by the caller) and lowers progress to the target.
void getStatsSafe(const TaskEntry& entry, TaskStats* out);
// Finished tasks x 100 / 50.
int64_t getCompletionPct();
// How the task app lists a task: shown as discovered when discovered or
// finished; sorted by -9999 when neither, index - 49 when finished (last,
// in table order), else by importance.
bool isShownDiscovered(const TaskStats& stats);
int64_t sortKey(int index, const TaskStats& stats);

}  // namespace tasks
