// The string check in-process through the game's own frame: every dialogue
// line in turn in the box, sample values where a line takes them, and the
// debug menu at the end; the samples put in a line's format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booted_game_test.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "scenes/debug.h"
#include "scenes/stringcheck.h"
#include "scriptstarters.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"

namespace {

namespace cs = systems::cutscene;
namespace steps = scripts::steps;
namespace tr = drune::translations;

struct Line {
    uint8_t avatar;
    int32_t text;
    std::string shown;
};
std::vector<Line> said;

class StringCheck : public test::BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        said.clear();
        steps::observeLines([](uint8_t avatar, int32_t text, const char* shown) { said.push_back({avatar, text, shown}); });
    }
    void TearDown() override {
        steps::observeLines(nullptr);
        BootedGameTest::TearDown();
    }
    // Frames until the box waits on a line revealed in full, then the
    // confirm that takes it on; false when none came within the limit.
    bool advanceLine() {
        namespace box = systems::overlay::dialogue;
        for (int i = 0; i < 2000; ++i) {
            if (cs::bools & cs::cbWaitingForAdvance && !box::state.isRevealing) {
                confirm();
                return true;
            }
            frame();
        }
        return false;
    }
};

// Every dialogue line, in id order across the dialogue categories, the
// ones that take values with samples; then the debug menu.
TEST_F(StringCheck, ShowsEveryDialogueLineInTurnThenTheDebugMenu) {
    std::vector<int32_t> expected;
    for (int c : scenes::stringcheck::kDialogueCategories)
        for (int32_t id = tr::textCategories[c].first; id <= tr::textCategories[c].last; ++id) expected.push_back(id);
    ASSERT_EQ(expected.front(), 218);

    drune::scenes::setScene(&scenes::stringcheck::StringCheck);
    frame();
    ASSERT_EQ(drune::scenes::currentScene, &scenes::stringcheck::StringCheck);
    for (size_t n = 0; n < expected.size(); ++n) ASSERT_TRUE(advanceLine()) << "line " << n << " of " << expected.size();
    for (int i = 0; i < 120 && drune::scenes::currentScene != &scenes::debug::Debug; ++i) frame();
    EXPECT_EQ(drune::scenes::currentScene, &scenes::debug::Debug);

    std::vector<int32_t> ids;
    for (const Line& l : said) ids.push_back(l.text);
    EXPECT_EQ(ids, expected);
    for (const Line& l : said) {
        EXPECT_EQ(l.avatar, steps::kDeduver) << l.text;
        EXPECT_FALSE(l.shown.empty()) << l.text;
    }
    const auto shown = [](int32_t text) {
        for (const Line& l : said)
            if (l.text == text) return l.shown;
        return std::string("(not shown)");
    };
    EXPECT_EQ(shown(831), "Insert 10 Shards");
    EXPECT_EQ(shown(832), "HISCORE: 10");
    EXPECT_EQ(shown(1828), "You've found 10 of the 10\nsongs so far. Keep looking!\n");
    EXPECT_EQ(shown(1881), "Level complete! You've\n100%'ed fishing.\n");
}

TEST_F(StringCheck, ItsScriptIsTheStartersAllDialogue) {
    const starters::StartProc run = starters::findStarter("runAllDialogue");
    ASSERT_NE(run, nullptr);
    run();
    EXPECT_TRUE(cs::scriptInProgress());
    for (int i = 0; i < 600 && said.empty(); ++i) frame();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front().text, 218);
}

TEST(StringCheckSamples, EachValueALineTakesGetsASample) {
    struct Case {
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {"Insert %d Shards", "Insert 10 Shards"},
        {"HISCORE: %l", "HISCORE: 10"},
        {"%s and %s", "ABC and ABC"},
        {"%c!", "A!"},
        {"%05d points, %-3i left", "10 points, 10 left"},
        {"100%% sure", "100%% sure"},
        {"a lone sign at the end %", "a lone sign at the end %%"},
        {"no values", "no values"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(steps::withSamples(c.format), c.shown) << c.format;
}

}  // namespace
