// The talks the characters' own modules hold, against the real dialogue box
// in the booted game: the mechanic's (the walk-up, his five lines, the card
// on the first talk only, a talk cut short) and Teeko's greeting with her
// friendship card, with the box still up or already closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/npcs/mechanic.h"
#include "actors/npcs/storynpc.h"
#include "drune/translations/translations.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace {

namespace cs = systems::cutscene;
using systems::actors::Actor;

constexpr int32_t kObservatory = 33;
constexpr uint8_t kClunkee = 35, kDeduver = 1;

class NpcScripts : public test::StoryTest {
protected:
    Actor* mechanic = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        enterLevel(kObservatory, [] { savedata::sav.outpostStage = 13; });
        mechanic = scripts::steps::firstOfKind(&actors::npcs::MechanicImpl);
        said.clear();
    }
    // Runs the started script, confirming its lines and its card.
    void runOut(int limit = 3000) {
        confirmLines(limit);
        EXPECT_FALSE(scriptRunning());
    }
    static bool waitingForAdvance() { return cs::bools & cs::cbWaitingForAdvance && !revealing(); }
    static bool friendMade(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }
    static int32_t playerX() { return scripts::steps::playerCentre().x; }
};

TEST_F(NpcScripts, TheMechanicPlacesThePlayerSaysFiveLinesAndGivesHisCardOnce) {
    ASSERT_NE(mechanic, nullptr);
    const int32_t mx = scripts::steps::centreOf(mechanic).x;
    const bool facesRight = actors::npcs::mirrored(actors::npcs::npcFieldsOf(mechanic));
    const int side = facesRight ? 1 : -1;
    start("runTalkToMechanic");
    runOut();
    const std::vector<Line> first(said.begin(), said.end());
    ASSERT_EQ(first.size(), 6u);
    const uint8_t speakers[] = {kClunkee, kDeduver, kClunkee, kDeduver, kClunkee, kClunkee};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(first[i].avatar, speakers[i]) << i;
        EXPECT_EQ(first[i].text, 1043 + i) << i;
    }
    EXPECT_EQ(first[0].formatted, "You were blasted down by a\nbig ship! I saw it!\n");
    EXPECT_TRUE(friendMade(1));
    EXPECT_TRUE(savedata::testBit(savedata::sav.questDone, 145));
    frames(30);
    const int32_t d = (playerX() - mx) * side;
    EXPECT_GE(d, 30);
    EXPECT_LE(d, 34);
    EXPECT_EQ(systems::player::state.hflip != 0, facesRight) << "facing him";

    said.clear();
    start("runTalkToMechanic");
    runOut();
    std::vector<int32_t> ids;
    for (const Line& l : said) ids.push_back(l.text);
    EXPECT_EQ(ids, (std::vector<int32_t>{1043, 1044, 1045, 1046, 1047})) << "no card the second time";
}

TEST_F(NpcScripts, APlayerAlreadyInFrontOfTheMechanicOnlyTurns) {
    ASSERT_NE(mechanic, nullptr);
    const int32_t mx = scripts::steps::centreOf(mechanic).x;
    const int side = actors::npcs::mirrored(actors::npcs::npcFieldsOf(mechanic)) ? 1 : -1;
    auto& body = systems::player::state.body;
    body.x = (mx + 30 * side) * 256 - body.w * 128;
    frames(2);
    const int32_t before = playerX();
    start("runTalkToMechanic");
    frames(20);
    EXPECT_EQ(playerX(), before) << "no run";
    runOut();
}

TEST_F(NpcScripts, AMechanicTalkCutShortLeavesTheBoxToTheNextScript) {
    start("runTalkToMechanic");
    ASSERT_GE(framesUntil([] { return cs::bools & cs::cbWaitingForAdvance && !revealing(); }), 0);
    said.clear();
    start("runBreezy");  // started over it: the talk ends where it stood
    EXPECT_EQ(said.size(), 1u);
    confirmLines();
    frames(40);
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
    EXPECT_FALSE(friendMade(1));
}

// Her greeting is the table's line in the language chosen; her card waits
// for the box to slide out, or starts on the press itself when the box has
// already closed.
TEST_F(NpcScripts, TeekosGreetingThenHerCardWithTheBoxUpOrClosed) {
    namespace ov = systems::overlay::dialogue;
    for (const bool boxClosed : {false, true}) {
        for (const uint8_t language : {0, 3, 6}) {
            SCOPED_TRACE(testing::Message() << "language " << int{language} << (boxClosed ? ", box closed" : ""));
            savedata::opts.language = language;
            savedata::sav.friendBits[0] = 0;
            said.clear();
            start("runTeekoTest");
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], (Line{21, txtteeko_hithere, drune::translations::getText(txtteeko_hithere, language)}));
            if (language == 0) {
                EXPECT_EQ(said[0].formatted, "Hi there!");
            }
            ASSERT_GE(framesUntil(waitingForAdvance), 0);
            if (boxClosed) {
                ov::hide(nullptr);
                ASSERT_GE(framesUntil([] { return ov::state.dialogueState == ov::bsSlidOut; }, 120), 0);
            }
            confirm();
            EXPECT_EQ(friendMade(3), boxClosed) << "the card starts on the press only when the box is gone";
            ASSERT_GE(framesUntil([] { return (cs::bools & cs::cbFriendCard) != 0 && friendMade(3); }, 120), 0);
            runOut();
            EXPECT_TRUE(friendMade(3));
            EXPECT_EQ(inputLock(), 0);
        }
    }
}

}  // namespace
