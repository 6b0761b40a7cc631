// The thefts' pieces: the altar exit that gives the abilities back, the
// stolen item's picture and the bridge's two pictures.
#include <gtest/gtest.h>

#include "actors/biggie/items.h"
#include "biggie_fixture.h"
#include "systems/cutscene.h"

namespace biggietest {
namespace {

constexpr uint16_t kAltar = 169, kBridge = 217;
int gRecovered = 0;
void recovered() { ++gRecovered; }

class ItemsTest : public BiggieTest {
protected:
    void SetUp() override {
        BiggieTest::SetUp();
        // The count is global and outlives a test, so each test starts it again from zero.
        gRecovered = 0;
    }
};

TEST_F(ItemsTest, TheAltarShowsTheMissingItemGivesEverythingBackAndRecoversOnceNoScriptRuns) {
    add(kAltar, 300, 192, 0, proc(recovered));
    openArena(200);
    Actor* altar = actorOf(0);
    ASSERT_NE(altar, nullptr);
    player::setStateAll();
    frame();
    EXPECT_TRUE(altar->flags & systems::actors::afNoDraw);  // nothing missing: hidden
    EXPECT_EQ(bg::itemOf(altar), -1);
    player::setStateNoShield();
    // The script yields five times, so the player touches the altar while it is still running: the
    // abilities return on that frame, but the altar's procedure has to wait. Ten more frames
    // outlast the script, and a count of 1 shows the procedure ran once though the player was not
    // moved away.
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        for (int i = 0; i < 5; ++i) systems::cutscene::yieldSafe();
    });
    standPlayer(300, 184);  // in the altar's body
    frame();
    EXPECT_EQ(bg::itemOf(altar), 1);
    EXPECT_EQ(player::getState(), player::psAll);  // at once
    EXPECT_EQ(gRecovered, 0);                        // but not while the script runs
    frames(10);
    EXPECT_EQ(gRecovered, 1);
}

TEST_F(ItemsTest, TheStolenItemWaitsForAMissingAbilityAndBobs) {
    openArena(200);
    player::setStateNoJetOrShield();
    Actor* item = make(&bg::StolenPlayerItemImpl, 250, 120);
    // Making the item is what starts the fight's darkening timer.
    EXPECT_EQ(sys().darkenTimer, 30);
    frames(3);
    EXPECT_EQ(bg::itemOf(item), -1);
    player::setStateNoJet();
    frame();
    EXPECT_EQ(bg::itemOf(item), 2);
}

TEST_F(ItemsTest, ABridgeMadeInTheThirdPhaseShowsItsSecondPictureAndOneMadeEarlierKeepsTheFirst) {
    add(kBridge, 300, 150);
    openArena(250);
    Actor* early = actorOf(0);
    ASSERT_NE(early, nullptr);
    // The phase changes only after the first bridge is made, and a frame then leaves its picture
    // at 0: the picture is chosen at creation and does not follow the phase.
    bg::state.biggiePhase = 3;
    frame();
    EXPECT_EQ(bg::bridgePicture(early), 0);
    Actor* late = make(&bg::BiggieBridgeImpl, 300, 100);
    EXPECT_EQ(bg::bridgePicture(late), 1);
}

}  // namespace
}  // namespace biggietest
