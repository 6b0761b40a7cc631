// The fixture of the penitentiary's script tests: a place of the prison
// entered with the day's save fields as the test sets them (the day card
// taken as shown, so that cell B does not leave for it), the scripts run to
// their end with every line and card confirmed.
#pragma once

#include <functional>

#include "actors/shard/shard.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/lunarmine.h"

namespace test {

class LunarPen : public test::StoryTest {
protected:
    // Level points: cell B from the halls; the halls by the mine's exit;
    // the mine's entrance; cell A and cell C from the halls; the vents.
    static constexpr int32_t kCellB = 277, kAfterShift = 266, kMineEntrance = 271, kCellA = 275, kCellC = 278,
                             kHallsByCellB = 267, kVents = 287;
    static constexpr int32_t kMineReturn = 264;
    static constexpr uint8_t kWarden = 76, kDeduver = 1;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::lunarpenscripts::state = {};
    }
    void enterAt(int32_t point, uint16_t day, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, [&] {
            savedata::sav.lunarPenStage = 1;
            savedata::sav.prisonDay = day;
            savedata::sav.prisonDayFlags = scripts::lunarpenscripts::kThingsConfiscated | scripts::lunarpenscripts::kDayBegun;
            scenes::prison_day::state.hasShownDay = true;
            if (prepare) prepare();
        });
        said.clear();
    }
    static uint8_t flags() { return savedata::sav.prisonDayFlags; }
    static int count(const systems::actors::ActorImpl* kind) {
        int n = 0;
        for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == kind;
        return n;
    }
};

}  // namespace test
