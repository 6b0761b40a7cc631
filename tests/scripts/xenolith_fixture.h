// The fixture of Xenolith's script tests: the dark planet entered at a level
// point with the save record as the test sets it, the scripts run to their
// end with every line and card confirmed, and the xenos the level and the
// scripts hold.
#pragma once

#include <functional>
#include <vector>

#include "actors/creatures/xeno.h"
#include "savedata.h"
#include "scripts/xenolithscripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/spawners.h"

namespace test {

class Xenolith : public test::StoryTest {
protected:
    // The arrival's save point; the arena's left side; the way to the
    // chase; left of Petrias.
    static constexpr int32_t kArrivalSave = 523, kArenaLeft = 525, kHallWest = 530, kBesidePetrias = 536;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::xenolithscripts::state = {};
        actors::xeno::state = {};
    }
    void enterAt(int32_t point, uint8_t stage, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, [&] {
            savedata::sav.xenolithStage = stage;
            if (prepare) prepare();
        });
        said.clear();
    }
    static uint8_t stage() { return savedata::sav.xenolithStage; }

    static std::vector<systems::actors::Actor*> xenos() {
        std::vector<systems::actors::Actor*> out;
        for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::xeno::XenoImpl) out.push_back(a);
        return out;
    }
    // Every xeno gone, the level's records of them retired.
    static void removeXenos() {
        namespace sp = systems::spawners;
        for (int64_t i = 0; i < sp::spawnerCount(); ++i)
            if (sp::state.spawners[i].impl == &actors::xeno::XenoImpl) ++sp::state.spawners[i].disabledCount;
        for (systems::actors::Actor* a : xenos()) systems::actors::destroyActor(a);
    }
};

}  // namespace test
