// The far end of Wytchberg in the booted game: Wilbo stopping the hero at
// his post (small every time, big only before they have met), his ignored
// warning, the talk by how far the story has come and the signpost's
// hand-over that sends him off duty; Velsa by the hero's size and progress;
// Chip's card and his garden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wytchberg_fixture.h"

namespace {

using test::Wytchberg;
namespace steps = scripts::steps;
namespace player = systems::player;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

constexpr int32_t kThePost = 483, kBelowVelsasHouse = 481, kVelsasHill = 482, kBesideChip = 474;
constexpr int32_t kWytchbergLevel = 46;
constexpr unsigned kWilboMet = 10;

void setFlag(unsigned bit) { savedata::sav.wytchbergFlags = static_cast<uint16_t>(savedata::sav.wytchbergFlags | 1u << bit); }
void carry(uint8_t kind) { savedata::setBit(savedata::sav.pickupHave, kind); }

// ---------------------------------------------------------------- Wilbo

TEST_F(Wytchberg, WalkingPastWilboSmallStopsTheHeroEveryTimeBigOnlyBeforeTheyMeet) {
    struct Case {
        const char* name;
        bool small, met, signpostBack;
        Ids lines;
    };
    const Ids firstTalk = range(1616, 1621);
    const Case cases[] = {
        {"small, before they meet", true, false, false, {1630, 1631}},
        {"small, once met", true, true, false, {1630, 1631}},
        {"big, before they meet", false, false, false, join({{1632}, firstTalk})},
        {"big, once met", false, true, false, {}},
        {"small, the signpost back", true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kThePost, [&] {
            if (c.met) setFlag(kWilboMet);
            if (c.signpostBack) setQuestDone({75, 76});
        });
        if (c.small) ::player_minimise();
        for (int pass = 0; pass < 2; ++pass) {
            const Ids lines = run("runWalkPastWilbo");
            // Met now, the big hero walks on the second time.
            EXPECT_EQ(lines, pass == 0 || c.small ? c.lines : Ids{});
        }
        if (!c.lines.empty() && c.small) {
            settleScripts();
            EXPECT_LE(steps::playerCentre().x, 84);  // sent back before the post
        }
        EXPECT_EQ(flag(kWilboMet), c.met || (!c.small && !c.lines.empty()));
    }
    // The first meeting opens the signpost's quest and books the talk.
    enterAt(kThePost);
    run("runWalkPastWilbo");
    EXPECT_TRUE(questActive(75));
    EXPECT_TRUE(questDone(161));
    for (const Line& l : said) EXPECT_EQ(l.avatar, 52) << l;
}

TEST_F(Wytchberg, WilbosIgnoredWarningPlaysOncePerRunNeverSmallNeverAfterTheSignpost) {
    const Ids grumble{1633, 1634};
    enterAt(kThePost);
    ::player_minimise();
    EXPECT_EQ(run("runWilboIgnored"), Ids{});
    EXPECT_FALSE(scripts::wytchbergscripts::state.alreadyIgnoredWilbo);  // a small pass uses nothing up
    enterAt(kThePost);
    EXPECT_EQ(run("runWilboIgnored"), grumble);
    EXPECT_EQ(run("runWilboIgnored"), Ids{});
    enterAt(kThePost);
    EXPECT_EQ(run("runWilboIgnored"), Ids{});  // the same run: not again
    scripts::wytchbergscripts::moduleInit();  // a new run of the game
    EXPECT_EQ(run("runWilboIgnored"), grumble);
    scripts::wytchbergscripts::moduleInit();
    enterAt(kThePost, [] { setQuestDone({75, 76}); });
    EXPECT_EQ(run("runWilboIgnored"), Ids{});
}

TEST_F(Wytchberg, WilbosTalkFollowsTheStory) {
    struct Case {
        const char* name;
        int32_t at;
        bool met;
        std::vector<unsigned> done;
        Ids lines;
    };
    const Case cases[] = {
        {"the first meeting", kThePost, false, {}, range(1616, 1621)},
        {"met again", kThePost, true, {}, {1622, 1619, 1620, 1621}},
        {"off duty", kBelowVelsasHouse, true, {75, 76}, {1623}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(c.at, [&] {
            if (c.met) setFlag(kWilboMet);
            for (unsigned q : c.done) setQuestDone({q});
        });
        Actor* wilbo = steps::firstOfKind(&actors::npcs::WilboImpl);
        ASSERT_NE(wilbo, nullptr);
        EXPECT_EQ(wilbo->as<actors::npcs::Npc>().variant, c.done.empty() ? 0 : 1);
        EXPECT_EQ(run("runTalkToWilbo"), c.lines);
        EXPECT_TRUE(flag(kWilboMet));
        EXPECT_TRUE(questDone(161));
        EXPECT_EQ(questActive(75), !c.met);  // the first warning opens the signpost's quest
        settleScripts();
        // Beside him, turned towards him.
        const int32_t x = steps::playerCentre().x;
        if (c.done.empty()) {
            EXPECT_GE(x, 70);
            EXPECT_LE(x, 78);
            EXPECT_FALSE(player::state.hflip);
        } else {
            EXPECT_GE(x, 2036);
            EXPECT_LE(x, 2044);
            EXPECT_TRUE(player::state.hflip);
        }
    }
}

// Bringing the signpost back: his card, the sign booked as handed over
// (held or not), the Power Gem, the NuYu hint only while it helps, and the
// village entered again by the old post with the respawn point untouched.
TEST_F(Wytchberg, WilboTakesTheSignpostGivesTheGemAndGoesOffDuty) {
    struct Case {
        const char* name;
        bool signHeld, nuyuMet, gemDelivered;
        bool nuyuHint;
    };
    const Case cases[] = {
        {"NuYu not met", true, false, false, false},
        {"NuYu met", true, true, false, true},
        {"the gem already delivered", true, true, true, false},
        {"the sign reached without holding it", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kThePost, [&] {
            setFlag(kWilboMet);
            setQuestDone({75});
            savedata::setBit(savedata::sav.questActive, 76);
            if (c.signHeld) carry(110);
            if (c.nuyuMet) savedata::sav.echelonFlags |= 1u << 14;
            if (c.gemDelivered) setQuestDone({77});
        });
        const player::State before = player::state;
        const Ids lines = run("runTalkToWilbo");
        Ids want = join({{1624}, range(1625, 1627), {1628}});
        if (c.nuyuHint) want.push_back(1629);
        EXPECT_EQ(lines, want);
        EXPECT_TRUE(friendMade(24));
        EXPECT_TRUE(steps::hasPickup(110));
        EXPECT_TRUE(steps::pickupUsed(110));
        EXPECT_TRUE(steps::hasPickup(111));
        EXPECT_TRUE(questDone(76));
        EXPECT_TRUE(questActive(77));
        // Back in the village by the old post, Wilbo off duty far to the right.
        EXPECT_EQ(systems::world::state.currentLevelId, kWytchbergLevel);
        EXPECT_LE(std::abs(steps::playerCentre().x - 74), 8);
        Actor* wilbo = steps::firstOfKind(&actors::npcs::WilboImpl);
        EXPECT_TRUE(!wilbo || wilbo->as<actors::npcs::Npc>().variant == 1);
        EXPECT_EQ(player::state.spawnLevel, before.spawnLevel);
        EXPECT_EQ(player::state.spawnMode, before.spawnMode);
        EXPECT_EQ(player::state.scriptedSpawnPos, before.scriptedSpawnPos);
        EXPECT_EQ(player::state.scriptedSpawnHFlip, before.scriptedSpawnHFlip);
    }
    // The signpost now stands at the old post and can be read; walking past
    // it stops nobody.
    ASSERT_NE(steps::firstOfKind(&actors::npcs::DavoSignImpl), nullptr);
    EXPECT_EQ(run("runReadWurmsign"), (Ids{1635, 1636}));
    EXPECT_EQ(run("runWalkPastWilbo"), Ids{});
}

// ---------------------------------------------------------------- Velsa and Chip

TEST_F(Wytchberg, VelsaTalksByTheHerosSizeAndProgress) {
    struct Case {
        const char* name;
        bool small, bollyActive, bollyDone, noGun, shrinkBought, hasCard;
        Ids lines;
        bool talkedTo;
    };
    const Case cases[] = {
        {"small, whatever the story", true, true, false, false, true, false, {1198}, false},
        {"small, nothing done", true, false, false, true, false, false, {1198}, false},
        {"back from the bolly nests", false, true, false, false, true, false, {1649, 1650, 1651}, true},
        {"the bolly quest done, her card held", false, false, true, true, false, true, {1649, 1650, 1651}, true},
        {"no blaster", false, false, false, true, true, false, {1637, 1638}, false},
        {"no Shrink Module", false, false, false, false, false, false, {1639, 1640, 1641}, false},
        {"the Shrink Module bought", false, false, false, false, true, false, range(1642, 1648), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kVelsasHill, [&] {
            if (c.bollyActive) savedata::setBit(savedata::sav.questActive, 41);
            if (c.bollyDone) setQuestDone({41});
            if (c.shrinkBought) setQuestDone({40});
            if (c.hasCard) savedata::setBit(savedata::sav.friendBits, 26);
        });
        player::setState(c.noGun ? player::psNoGun : player::psAll);
        if (c.small) ::player_minimise();
        EXPECT_EQ(run("runTalkToVelsa"), c.lines);
        EXPECT_EQ(questDone(163), c.talkedTo);
        EXPECT_EQ(friendMade(26), c.talkedTo || c.hasCard);
        for (const Line& l : said) EXPECT_EQ(l.avatar, l.text == 1641 || l.text == 1648 ? 1 : 86) << l;
    }
}

TEST_F(Wytchberg, ChipOffersHisGardenAndHisCardThenGreetsAFriend) {
    enterAt(kBesideChip);
    EXPECT_EQ(run("runTalkToChip"), range(1652, 1656));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{53, 53, 53, 1, 53}));
    EXPECT_TRUE(friendMade(25));
    EXPECT_TRUE(questDone(162));
    settleScripts();
    EXPECT_GE(steps::playerCentre().x, 275);
    EXPECT_LE(steps::playerCentre().x, 290);
    EXPECT_TRUE(player::state.hflip);
    EXPECT_EQ(run("runTalkToChip"), Ids{1657});
}

}  // namespace
