// The fixture of the jungle's script tests: a level of the jungle entered at
// a level point with the save record as the test sets it, scripts run to
// their end with every line, card and item confirmed, frames played while
// confirming lines, and the story bits read and set.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "savedata.h"
#include "scripts/rumblyjunglescripts.h"
#include "story_test.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace test {

class RumblyJungle : public test::StoryTest {
protected:

    void SetUp() override {
        StoryTest::SetUp();
        scripts::rumblyjunglescripts::state = {};
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }
    // Frames, confirming every line said, until the condition holds (at
    // most `limit`); the ids said meanwhile.
    Ids playUntil(const std::function<bool()>& done, int limit = 900) {
        said.clear();
        for (int n = 0; n < limit && !done(); ++n) {
            if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing())
                confirm();
            else
                frame();
        }
        EXPECT_TRUE(done());
        return ids();
    }
    Ids playFor(int frames) {
        int n = 0;
        return playUntil([&] { return n++ >= frames; }, frames + 1);
    }
    // A script run while the player rides a leaf (or does not).
    Ids runRiding(const char* starter, bool onTheLeaf) {
        auto& mode = systems::player::state.mode;
        const auto before = mode;
        if (onTheLeaf) mode = systems::player::pmRidingLeaf;
        Ids ids = run(starter);
        mode = before;
        return ids;
    }
    static void placePlayerAt(int32_t centreX) {
        auto& b = systems::player::state.body;
        b.x = (centreX - b.w / 2) * 256;
        systems::player::state.oldPos.x = b.x;
    }
};

}  // namespace test
