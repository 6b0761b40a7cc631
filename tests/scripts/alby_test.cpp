// Alby and Bolly Brain in the booted game. Alby's eight visits: the lines of
// each, the counter, the storefront's stat and achievement, the walk-up in
// front of him, the leaving sequence taking him and his ship away with the
// flash, the banana discovery with his card, and the three talks after the
// last visit. Bolly Brain: the first talk with the quests and the card, a
// later one with two lines less.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "actors/npcs/alby.h"
#include "drune/systems/fader.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "rewards.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/player.h"

namespace {

namespace steps = scripts::steps;
using test::StoryTest;

constexpr int32_t kOutpostGarden = 339;  // beside the ship's garden, right of Alby
constexpr int32_t kResidentialStreet = 155;  // on the street east of Alby and his ship
constexpr int kBollyZone = 1;

bool present(const systems::actors::ActorImpl* kind) { return steps::firstOfKind(kind) != nullptr; }

class Alby : public StoryTest {
protected:
    void atTheOutpost(uint8_t visits) {
        enterLevelPoint(kOutpostGarden, [visits] {
            savedata::sav.outpostStage = 14;
            savedata::sav.albyVisits = visits;
        });
    }
};

// Every visit before the last by its own starter: what is said before and
// after Alby leaves, the face of each line, the counter and the stat.
TEST_F(Alby, EachVisitSaysItsLinesAndCountsItself) {
    struct Case {
        const char* starter;
        Ids ids;
        std::vector<uint8_t> faces;  // only where not Alby's (88) or Deduver's (1)
    };
    const Case cases[] = {
        {"runTalkToAlby_Outpost", join({range(1340, 1347)})},
        {"runTalkToAlby_Zandunia", range(1348, 1353)},
        {"runTalkToAlby_RumblyJungle", range(1354, 1360)},
        {"runTalkToAlby_Croxco", range(1361, 1365)},
        {"runTalkToAlby_Resonarion", range(1366, 1372)},
        {"runTalkToAlby_Wytchberg", join({range(1373, 1380), {2253}})},
        {"runTalkToAlby_Totummy", range(1381, 1387)},
    };
    atTheOutpost(8);  // Alby is elsewhere: every visit plays without him and his ship
    for (uint8_t v = 0; v < std::size(cases); ++v) {
        SCOPED_TRACE(cases[v].starter);
        savedata::sav.albyVisits = v;
        host.storefront.clear();
        EXPECT_EQ(run(cases[v].starter), cases[v].ids);
        EXPECT_EQ(savedata::sav.albyVisits, v + 1);
        EXPECT_EQ(storefront(), (std::vector<std::string>{"STA_ALBY_VISITED=" + std::to_string(v + 1)}));
    }
}

TEST_F(Alby, TheLinesOfEachVisitAlternateBetweenAlbyAndTheHero) {
    atTheOutpost(8);
    savedata::sav.albyVisits = 5;
    run("runTalkToAlby_Wytchberg");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{88, 1, 88, 88, 3, 88, 88, 88, 1})) << "the shout is his angry face";
    savedata::sav.albyVisits = 0;
    run("runTalkToAlby_Outpost");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{88, 88, 88, 88, 1, 88, 1, 1}));
}

// The first visit through the talk: from 48 px the walk-up to 30-34 px in front of him,
// the flash, Alby and his ship gone, the hero's closing remark after.
TEST_F(Alby, TheFirstMeetingEndsWithAlbyAndHisShipGoneInAFlash) {
    atTheOutpost(0);
    systems::actors::Actor* a = steps::firstOfKind(&actors::npcs::AlbyImpl);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(present(&actors::npcs::AlbyShipImpl));
    const int32_t albyX = steps::centreOf(a).x;
    const int32_t front = actors::npcs::alby::facingLeft(a) ? -32 : 32;
    steps::placePlayer(albyX + 3 * front / 2, (a->body.y >> 8) + a->body.h);  // beside him, too far
    frame();
    bool whiteSeen = false, goneBeforeTheRemark = false;
    int32_t standX = 0;
    start("runTalkToAlby");
    confirmLines(3000, [&] {
        namespace fader = drune::systems::fader;
        whiteSeen |= fader::state.fadeColor == 0x7FFF && fader::fadeValue > 0;
        if (said.size() == 1) standX = steps::playerCentre().x;
        if (said.size() == 7) goneBeforeTheRemark = !present(&actors::npcs::AlbyImpl) && !present(&actors::npcs::AlbyShipImpl);
    });
    EXPECT_EQ(ids(), range(1340, 1347));
    EXPECT_NEAR(standX - albyX, front, 2) << "in front of him before the first line is confirmed";
    EXPECT_TRUE(whiteSeen);
    EXPECT_TRUE(goneBeforeTheRemark);
    EXPECT_EQ(savedata::sav.albyVisits, 1);
    EXPECT_EQ(inputLock(), 0);
}

TEST_F(Alby, WithoutFlashingTheLeavingFadesToASofterWhite) {
    atTheOutpost(0);
    savedata::opts.flashing = false;
    uint16_t colour = 0;
    start("runTalkToAlby");
    confirmLines(3000, [&] {
        if (drune::systems::fader::fadeValue > 0) colour = drune::systems::fader::state.fadeColor;
    });
    savedata::opts.flashing = true;
    EXPECT_EQ(colour, 0x7FFB);
}

// The eighth visit: the turns, the shock, the card, the achievement and the
// stat of 8, then the leaving with nothing said after it.
TEST_F(Alby, TheEighthVisitFindsTheBananasAndGivesHisCard) {
    enterLevelPoint(kResidentialStreet, [] { savedata::sav.albyVisits = 7; });
    ASSERT_TRUE(present(&actors::npcs::AlbyImpl));
    EXPECT_EQ(run("runTalkToAlby"), range(1388, 1397));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 88, 2, 88, 88, 88, 88, 2, 88, 88}));
    EXPECT_TRUE(friendMade(62));
    EXPECT_EQ(savedata::sav.albyVisits, 8);
    EXPECT_EQ(test::rewardsOf(storefront()),
              (std::vector<std::string>{"STA_FRIENDS=1", "ACH_FRIENDS_ALBY", "STA_ALBY_VISITED=8"}));
    EXPECT_FALSE(present(&actors::npcs::AlbyImpl));
    EXPECT_FALSE(present(&actors::npcs::AlbyShipImpl));
}

// After the last visit: one of three talks by the shared generator, and no
// save change; past 8 nothing is said.
TEST_F(Alby, AfterTheLastVisitHeHasThreeShortTalks) {
    const Ids talks[] = {range(1398, 1399), range(1400, 1402), range(1403, 1405)};
    atTheOutpost(8);
    ASSERT_TRUE(present(&actors::npcs::AlbyImpl));
    for (int32_t want = 0; want < 3; ++want) {
        SCOPED_TRACE(want);
        uint32_t seed = 1;
        for (;; ++seed) {
            korri::utils::prngState = seed;
            if (korri::utils::randomBelow(3) == want) break;
        }
        korri::utils::prngState = seed;
        const savedata::SaveRecord before = savedata::sav;
        EXPECT_EQ(run("runTalkToAlby"), talks[want]);
        EXPECT_EQ(std::memcmp(&before, &savedata::sav, sizeof before), 0) << "the talks change no save data";
        EXPECT_TRUE(storefront().empty());
    }
    savedata::sav.albyVisits = 9;
    EXPECT_EQ(run("runTalkToAlby"), Ids{});
}

class BollyBrain : public StoryTest {};

TEST_F(BollyBrain, TheFirstTalkClosesTheQuestsAndGivesTheCardALaterOneOnlyGreets) {
    enterLevel(kBollyZone, [] { setQuestDone({40, 54, 55}); });
    EXPECT_EQ(run("runTalkToBollybrain"), range(2609, 2613));
    EXPECT_TRUE(friendMade(66));
    for (unsigned q : {41u, 50u, 51u, 52u, 53u}) EXPECT_TRUE(questDone(q)) << q;
    for (unsigned q : {40u, 54u, 55u}) EXPECT_TRUE(questDone(q)) << q << ": the bits around them are kept";
    for (unsigned q : {42u, 49u}) EXPECT_FALSE(questDone(q)) << q;
    EXPECT_TRUE(savedata::sav.wytchbergFlags & 1u << 14);
    const savedata::SaveRecord before = savedata::sav;
    EXPECT_EQ(run("runTalkToBollybrain"), (Ids{2609, 2610, 2613}));
    EXPECT_EQ(std::memcmp(&before, &savedata::sav, sizeof before), 0);
}

TEST_F(BollyBrain, AFriendMadeAnotherWayClosesNoQuests) {
    enterLevel(kBollyZone, [] { savedata::setBit(savedata::sav.friendBits, 66); });
    EXPECT_EQ(run("runTalkToBollybrain"), (Ids{2609, 2610, 2613}));
    for (unsigned q : {41u, 50u, 51u, 52u, 53u}) EXPECT_FALSE(questDone(q)) << q;
}

}  // namespace
