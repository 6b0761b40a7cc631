// Sprite entries and affine matrices handed out afresh every frame: entries
// from 255 down, matrices from 0 up; the end-of-frame pass hides entries that
// the previous frame used and this one did not.
#pragma once

#include <cstdint>

namespace drune::objs {

inline constexpr int64_t kObjCount = 256;
inline constexpr int64_t kFreeAffines = 58;  // 58..63 hold preset directions

struct ObjsState {
    int64_t objNum = kObjCount;
    int64_t objNumPrev = kObjCount;
    int64_t objAffCount = 0;
    bool operator==(const ObjsState&) const = default;
};
extern ObjsState state;

inline constexpr auto& objNum = state.objNum;
inline constexpr auto& objNumPrev = state.objNumPrev;
inline constexpr auto& objAffCount = state.objAffCount;

int64_t objAlloc();
int64_t objAlloc(int64_t n);
int64_t objAffAlloc();
void oamUpdate();

// Hides every entry and writes the preset matrices (once per load).
void moduleInit();

}  // namespace drune::objs
