// The residential block's info terminals, the mall's music switches, Plug
// and the twins' party in the booted game: the terminals' introduction once
// a run and the restaurant's advert, the remix and its achievement, Plug's
// talk by friendship, remix and first talk, Banban and Tootie by the story
// state, and the party hats: the decoys, the hidden hat's draw, the side the
// hero takes and Tootie found (also without a free actor slot for him).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/npcs/partyhat.h"
#include "actors/npcs/posers.h"
#include "drune/audio/songs.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/mallcounting.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace er = scripts::echelonresidentialscripts;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace steps = scripts::steps;
using systems::actors::Actor;
using test::StoryTest;

constexpr int32_t kOutOfTheArcade = 155, kByPlug = 183, kPartyCorner = 167;
constexpr uint8_t kInfoExe = 62, kBanban = 78, kTootie = 79, kPlug = 97;
constexpr uint8_t kTwinsCard = 50, kPlugCard = 57;
constexpr int32_t kHatX = 1400, kHatY = 1752;  // on the party corner's floor

class Party : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        er::state = {};
    }
    void enterHere(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        er::state = {};
        npcs::partyHatState = {};
        said.clear();
    }
    static void befriend(uint8_t card) { savedata::setBit(savedata::sav.friendBits, card); }
    // The mall's beasties gone (they would set upon the hero by Plug).
    static void mallCleared() { savedata::sav.echelonFlags |= 1u << systems::mallcounting::kClearedBit; }
    static void remix(bool on) {
        auto& w = systems::world::state;
        w.switchNext = on ? w.switchNext | 8u : w.switchNext & ~8u;
        w.switchCurr = w.switchNext;
    }
    // A party hat of that index on the party corner's floor.
    static Actor* hat(int index, bool leftFree = true, bool rightFree = true) {
        const uint32_t param = static_cast<uint32_t>(index) << 2 | uint32_t{leftFree} << 10 | uint32_t{rightFree} << 11;
        return systems::actors::createImpl(&npcs::PartyHatImpl, {kHatX * 256, kHatY * 256}, param);
    }
    static int hatsAlive() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &npcs::PartyHatImpl;
        return n;
    }
    // The hero searches the hat; the ids said until the script has ended.
    Ids search(Actor* h, const std::function<void()>& eachFrame = {}) {
        said.clear();
        h->impl->interact(h);
        confirmLines(3000, eachFrame);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        return ids();
    }
    static bool decoyLine(const Ids& said) { return said.size() == 1 && said[0] >= 2305 && said[0] <= 2308; }
};

// The introduction comes with the first terminal of a run, whichever it is;
// the bottom one adds the advert once the Burgerdog is open.
TEST_F(Party, TerminalsIntroduceThemselvesOnceAndAdvertiseTheOpenBurgerdog) {
    struct Case {
        const char* starter;
        bool introduced, open;
        Ids ids;
    };
    const Case cases[] = {
        {"runTalkToInfoPoint1", false, false, {2293, 2294}},
        {"runTalkToInfoPoint1", true, false, {2294}},
        {"runTalkToInfoPoint2", false, true, {2293, 2295}},
        {"runTalkToInfoPoint3", false, false, {2293, 2296}},
        {"runTalkToInfoPoint3", true, false, {2296}},
        {"runTalkToInfoPoint3", true, true, {2296, 2297}},
        {"runTalkToInfoPoint3", false, true, {2293, 2296, 2297}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << c.introduced << c.open);
        enterHere(kOutOfTheArcade, [&c] {
            if (c.open) setQuestDone({91});
        });
        er::state.alreadySpokenToInfoPoint = c.introduced;
        EXPECT_EQ(run(c.starter), c.ids);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(c.ids.size(), kInfoExe));
        EXPECT_TRUE(er::state.alreadySpokenToInfoPoint);
    }
    // Once a run: the second terminal talked to keeps quiet about itself.
    enterHere(kOutOfTheArcade);
    EXPECT_EQ(run("runTalkToInfoPoint1"), (Ids{2293, 2294}));
    EXPECT_EQ(run("runTalkToInfoPoint3"), (Ids{2296}));
}

// The middle street's terminal: the hero walks up to it and faces it.
TEST_F(Party, TheHeroStepsUpToTheTerminal) {
    enterHere(kOutOfTheArcade);
    ASSERT_LT(steps::playerCentre().x, 795);
    run("runTalkToInfoPoint1");
    EXPECT_GE(framesUntil([] { return player::state.vel.x == 0 && steps::playerCentre().x >= 795; }, 120), 0);
    EXPECT_GE(steps::playerCentre().x, 795);
    EXPECT_LE(steps::playerCentre().x, 810);
    EXPECT_FALSE(player::state.hflip);
}

// The remix switch plays the remix and sends the achievement at every press;
// the other switch brings the mall's song back.
TEST_F(Party, TheRemixSwitchPlaysTheRemixAndSendsItsAchievementEachTime) {
    enterHere(kByPlug, mallCleared);
    const auto requested = [] { return drune::audio::songState.nextMusic.song; };
    start("runmallMusicChange2Callback");
    EXPECT_EQ(requested(), 67);
    start("runmallMusicChange2Callback");
    EXPECT_EQ(requested(), 67);
    start("runmallMusicChangeCallback");
    EXPECT_EQ(requested(), 66);
    EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_MISC_MALLREMIX", "ACH_MISC_MALLREMIX"}));
    EXPECT_FALSE(scriptRunning());
}

// Plug befriends the hero only while his remix plays; the first talk of a
// run is the long one.
TEST_F(Party, PlugTalksByFriendshipRemixAndFirstTalk) {
    struct Case {
        bool friendAlready, remixOn, spokenBefore;
        Ids ids;
        bool card;
    };
    const Case cases[] = {
        {false, false, false, {2392, 2393, 2394, 2395, 2396}, false},
        {false, false, true, {2392, 2397}, false},
        {false, true, false, {2392, 2393, 2394, 2399}, true},
        {false, true, true, {2398, 2399}, true},
        {true, true, false, {2398}, false},
        {true, false, true, {2400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.friendAlready << c.remixOn << c.spokenBefore);
        enterHere(kByPlug, [&c] {
            mallCleared();
            if (c.friendAlready) befriend(kPlugCard);
        });
        remix(c.remixOn);
        er::state.alreadySpokenToPlug = c.spokenBefore;
        EXPECT_EQ(run("runTalkToPlug"), c.ids);
        EXPECT_EQ(friendMade(kPlugCard), c.friendAlready || c.card);
        EXPECT_EQ(questDone(185) && questDone(186), c.remixOn) << "the remix heard";
        EXPECT_EQ(er::state.alreadySpokenToPlug, c.spokenBefore || !c.friendAlready);
        EXPECT_EQ(said[0].avatar, c.ids[0] == 2395 ? 1 : kPlug);
    }
}

TEST_F(Party, BanbanAndTootieTalkByTheHideAndSeek) {
    struct Case {
        const char* starter;
        bool started, found, friends;
        Ids ids;
        std::vector<uint8_t> avatars;
    };
    const Case cases[] = {
        {"runTalkToBanban", false, false, false, {2298, 2299, 2300, 2301, 2302, 2303}, {78, 78, 78, 78, 1, 78}},
        {"runTalkToBanban", true, false, false, {2304}, {78}},
        {"runTalkToBanban", true, true, false, {2311, 2313}, {78, 79}},
        {"runTalkToBanban", true, true, true, {2311, 2313}, {78, 79}},
        {"runTalkToTootie", true, true, false, {2313, 2311}, {79, 78}},
        {"runTalkToTootie", true, true, true, {2313, 2311}, {79, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << c.started << c.found << c.friends);
        enterHere(kPartyCorner, [&c] {
            if (c.started) savedata::setBit(savedata::sav.questActive, 88);
            if (c.found) setQuestDone({88});
            if (c.friends) befriend(kTwinsCard);
        });
        EXPECT_EQ(run(c.starter), c.ids);
        EXPECT_EQ(avatars(), c.avatars);
        EXPECT_TRUE(questActive(88)) << "the game begins with Banban's first talk";
        EXPECT_EQ(friendMade(kTwinsCard), c.found);
        EXPECT_EQ(questDone(178), std::string(c.starter) == "runTalkToBanban");
    }
}

TEST(PartyHats, TheHiddenHatIsDrawnEvenlyAmongThoseNotSearched) {
    struct Case {
        uint16_t searched;
        int64_t only;  // the one index left, or -1 for seven
    };
    for (const Case& c : {Case{0b11, -1}, Case{0b10001000, -1}, Case{0b101111111, 7}, Case{0x1FF, -1}}) {
        SCOPED_TRACE(c.searched);
        korri::utils::prngState = korri::utils::kPrngSeed;
        if (c.searched == 0x1FF) {
            EXPECT_EQ(er::drawCorrectHatIndex(c.searched), -1) << "nowhere left";
            continue;
        }
        std::array<int, 9> seen{};
        constexpr int kDraws = 7000;
        for (int i = 0; i < kDraws; ++i) {
            const int64_t k = er::drawCorrectHatIndex(c.searched);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, 9);
            ++seen[static_cast<size_t>(k)];
        }
        for (int k = 0; k < 9; ++k) {
            if (c.searched >> k & 1)
                EXPECT_EQ(seen[k], 0) << "hat " << k << " was searched";
            else if (c.only >= 0)
                EXPECT_EQ(seen[k], kDraws);
            else
                EXPECT_NEAR(seen[k], kDraws / 7, kDraws / 7 / 6) << "hat " << k;  // about 1/7 each
        }
    }
}

// The first and the second hat searched are decoys whatever the index held;
// the second draws Tootie's hat among those not searched.
TEST_F(Party, TheFirstTwoHatsSearchedAreDecoys) {
    struct Case {
        uint16_t searchedBefore;
        int hat;
    };
    for (const Case& c : {Case{0, 4}, Case{1u << 2, 4}}) {
        SCOPED_TRACE(c.searchedBefore);
        enterHere(kPartyCorner);
        npcs::interactedHats = c.searchedBefore;
        er::state.correctHatIndex = c.hat;
        Actor* h = hat(c.hat);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(decoyLine(search(h)));
        EXPECT_EQ(hatsAlive(), 0) << "the decoy flew off";
        EXPECT_FALSE(questDone(88));
        if (c.searchedBefore) {
            EXPECT_NE(er::state.correctHatIndex, 2);
            EXPECT_NE(er::state.correctHatIndex, 4);
        }
    }
}

// The hero walks to the hat's side he comes from when he may stand there,
// else round to the other, and faces the hat.
TEST_F(Party, EachHatsFlagsChooseTheSideTheHeroTakes) {
    struct Case {
        bool fromTheRight, leftFree, rightFree, rightSide;
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, true, false, false},
        {false, false, true, true},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromTheRight << c.leftFree << c.rightFree);
        enterHere(kPartyCorner);  // right of the hat
        if (!c.fromTheRight) {
            steps::placePlayer(kHatX - 70, 1760);
            for (int i = 0; i < 5; ++i) frame();
        }
        Actor* h = hat(3, c.leftFree, c.rightFree);
        ASSERT_NE(h, nullptr);
        const int32_t centre = steps::centreOf(h).x;
        search(h);
        const int32_t x = steps::playerCentre().x;
        if (c.rightSide) {
            EXPECT_GE(x, centre + 23);
            EXPECT_LE(x, centre + 41);
        } else {
            EXPECT_GE(x, centre - 41);
            EXPECT_LE(x, centre - 23);
        }
        EXPECT_EQ(player::state.hflip, c.rightSide) << "facing the hat";
    }
}

// Tootie's hat: he pops up, the room is set back with the hero between the
// twins, the card, the hero kept from harm meanwhile and given back after.
TEST_F(Party, TootieFoundUnderHisHatJoinsBanban) {
    enterHere(kPartyCorner, [] { savedata::setBit(savedata::sav.questActive, 88); });
    npcs::interactedHats = 0b11;
    er::state.correctHatIndex = 6;
    Actor* h = hat(6);
    Actor* other = hat(7);
    ASSERT_TRUE(h && other);
    bool tootieShowed = false;
    int64_t lock = 0;
    const Ids found = search(h, [&] {
        tootieShowed |= steps::firstOfKind(&npcs::TootieImpl) != nullptr;
        lock = std::max(lock, player::state.invincibilityLock);
    });
    EXPECT_EQ(found, (Ids{2309, 2310, 2311, 2312}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{kTootie, kBanban, kTootie, kTootie}));
    EXPECT_TRUE(tootieShowed);
    EXPECT_EQ(lock, 1);
    EXPECT_EQ(player::state.invincibilityLock, 0);
    EXPECT_TRUE(questDone(88));
    EXPECT_TRUE(friendMade(kTwinsCard));
    EXPECT_EQ(hatsAlive(), 0) << "every hat cleared away";
    EXPECT_NEAR(steps::playerCentre().x, 1264, 1);
    EXPECT_FALSE(player::state.hflip);
}

// With every actor slot taken Tootie cannot show; he is found all the same.
TEST_F(Party, WithoutARoomForTootieTheFindingGoesOnWithoutHim) {
    enterHere(kPartyCorner, [] { savedata::setBit(savedata::sav.questActive, 88); });
    npcs::interactedHats = 0b11;
    er::state.correctHatIndex = 5;
    Actor* h = hat(5);
    ASSERT_NE(h, nullptr);
    while (hat(12)) {
    }
    EXPECT_EQ(search(h), (Ids{2309, 2310, 2311, 2312}));
    EXPECT_TRUE(host.loggedContaining("no actor slot for Tootie"));
    EXPECT_TRUE(questDone(88));
    EXPECT_TRUE(friendMade(kTwinsCard));
    EXPECT_EQ(hatsAlive(), 0);
}

}  // namespace
