/*
 * Hands out sprite entries and matrices by moving counters, so nothing is freed singly: oamUpdate
 * must run once a frame to start them afresh.
 */
#include "drune/objs.h"

#include <algorithm>

#include "korri/kit/oam.h"
#include "korri/modules.h"

namespace drune::objs {

constinit ObjsState state;

int64_t objAlloc() {
    if (objNum <= 0) return 0;
    return --objNum;
}

// Returns the lowest index of the block: with objNum at 256, n = 4 gives 252 for entries 252 to
// 255.
int64_t objAlloc(int64_t n) {
    objNum = std::max<int64_t>(objNum - n, 0);
    return objNum;
}

int64_t objAffAlloc() {
    if (objAffCount >= kFreeAffines) return 0;
    return objAffCount++;
}

void oamUpdate() {
    OBJ_ATTR* oam = korri::kit::oamMem();
    // With 250 last frame and 253 now, entries 250 to 252 are hidden.
    for (int64_t i = std::max<int64_t>(objNumPrev, 0); i < objNum; ++i) oam[i].attr0 = ATTR0_HIDE;
    objNumPrev = objNum;
    objNum = kObjCount;
    objAffCount = 0;
}

void moduleInit() {
    state = {};
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (int i = 0; i < kObjCount; ++i) oam[i].attr0 = ATTR0_HIDE;
    struct Preset {
        int32_t pa, pb, pc, pd;
    };
    // In 8.8 fixed point 256 is 1.0, and 181 is about 256 x cos 45°.
    constexpr Preset kPresets[6] = {
        {181, 181, -181, 181}, {0, 256, -256, 0},    {-181, 181, 181, 181},
        {-181, -181, -181, 181}, {0, -256, 256, 0}, {181, -181, 181, 181},
    };
    OBJ_AFFINE* aff = korri::kit::affineMem();
    for (int m = 0; m < 6; ++m) {
        aff[58 + m].pa = kPresets[m].pa;
        aff[58 + m].pb = kPresets[m].pb;
        aff[58 + m].pc = kPresets[m].pc;
        aff[58 + m].pd = kPresets[m].pd;
    }
}
WENDLE_MODULE(200, drune_objs, moduleInit)
WENDLE_MODULE_STATE(drune_objs, state)

}  // namespace drune::objs
