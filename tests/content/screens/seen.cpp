#include "tests/content/screens/seen.h"

#include <memory>

#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "tools/levels/reach/traversal.h"

namespace screens {

StandsOn standingPlaces(int level) {
    const auto verdict = levelreach::check(*systems::levels::levelList[level], levelchecks::levelChecks[level]);
    auto stands = std::make_shared<std::vector<levelreach::Stand>>(verdict.stands);
    stands->insert(stands->end(), verdict.jetStands.begin(), verdict.jetStands.end());
    // Where the player arrives counts too (an arrival in free fall has no
    // standing place under it).
    namespace lv = systems::levels;
    for (int p = 1; p < lv::kLevelPointCount; ++p)
        if (lv::levelPointLevels[p] == level) stands->push_back({lv::levelPoints[p].x - 7, lv::levelPoints[p].y + 16});
    // The player's body is 14 x 27 pixels; its middle on the screen counts.
    return [stands](int32_t left, int32_t top) {
        for (const auto& s : *stands) {
            const int32_t x = s.x + 7, y = s.feet - 13;
            if (x >= left && x < left + kScreenW && y >= top && y < top + kScreenH) return true;
        }
        return false;
    };
}

}  // namespace screens
