// The spooky cave in the booted game: Aelia's talks by the babies found and
// home when the talk starts, the achievement and the stat on every talk; the
// babies' hiding places before and after the hunt has started; leaving the
// cave losing the babies not yet home; the ghost hunter's one sighting.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/npcs/aelia.h"
#include "croxco_fixture.h"
#include "output/scenes/level_hooks.h"
#include "savedata.h"
#include "scripts/croxcoscripts.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/cutscene.h"

namespace {

using Said = test::Croxco::Said;
using systems::actors::Actor;

constexpr int32_t kChapel = 54, kNook = 58;  // by Aelia, by the fourth baby
// Flags of croxcoFlags, one 16-bit word. Bit 0 and bit 11 are both set by the first talk with
// Aelia, and bit 13 by the ghost hunter's sighting.
constexpr uint16_t kQuest = 1u << 0, kMet = 1u << 11, kSighting = 1u << 13;
// Bits 1 to 4 mark a baby found and bits 5 to 8 the same baby home, so found(2) is 1 << 2 = 4 and
// home(2) is 1 << 6 = 64. All eight together make the 0x1FE used below.
constexpr uint16_t found(int baby) { return static_cast<uint16_t>(1u << baby); }       // babies 1..4
constexpr uint16_t home(int baby) { return static_cast<uint16_t>(1u << (baby + 4)); }  // babies 1..4

class CroxcoCave : public test::Croxco {
protected:
    static uint16_t flags() { return savedata::sav.croxcoFlags; }
    // Counts the babies walking behind the player by going through the live actor list, so it
    // checks what is in the level and not what the flags claim.
    static int following() {
        int n = 0;
        // The impl is compared first because babyOf is meant only for a baby; the && keeps it from
        // being applied to any other actor.
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &actors::npcs::AeliaBabyImpl &&
                 actors::npcs::aelia::babyOf(a).state == actors::npcs::bsFollowing;
        return n;
    }
};

// Each case puts one set of flags in place, runs one whole talk and compares the lines, the flags
// afterwards and the exact, ordered list of storefront reports. The number in "Still lost" is four
// less the babies home after the talk: with 1 and 3 just found, two are home and the line says 2.
TEST_F(CroxcoCave, AeliaThanksByTheBabiesStillMissingAndReportsTheOnesHome) {
    struct Case {
        const char* name;
        uint16_t before;
        bool friendBefore;
        Said lines;
        const char* lastLine;  // the last line as said (nullptr: not checked)
        uint16_t after;
        std::vector<std::string> reports;
    };
    const uint16_t met = kQuest | kMet;
    const Case cases[] = {
        {"the first talk", 0, false, {{42, 1169}, {1, 1170}, {42, 1171}, {1, 1172}, {42, 1173}}, nullptr, met,
         {"STA_DELIVEREDGHOSTS=0"}},
        {"none found", met, false, {{42, 1177}, {42, 1178}}, nullptr, met, {"STA_DELIVEREDGHOSTS=0"}},
        {"one found, none home", met | found(2), false, {{42, 1175}}, "My baby! You brought one home!\nStill lost: 3.\n",
         met | found(2) | home(2), {"STA_DELIVEREDGHOSTS=1"}},
        {"two found at once", met | found(1) | found(3), false, {{42, 1176}},
         "My babies! Thank you so much!\nStill lost: 2.\n", met | found(1) | found(3) | home(1) | home(3),
         {"STA_DELIVEREDGHOSTS=2"}},
        {"babies home, none new", met | found(1) | home(1), false, {{42, 1176}},
         "My babies! Thank you so much!\nStill lost: 3.\n", met | found(1) | home(1), {"STA_DELIVEREDGHOSTS=1"}},
        {"the last one found", met | found(1) | found(2) | found(3) | found(4) | home(1) | home(2) | home(3), false,
         {{42, 1179}}, nullptr, met | 0x1FE, {"STA_FRIENDS=1", "ACH_MISC_FINDGHOSTS", "STA_DELIVEREDGHOSTS=4"}},
        {"after the hunt", met | 0x1FE, true, {{42, 1180}}, nullptr, met | 0x1FE,
         {"ACH_MISC_FINDGHOSTS", "STA_DELIVEREDGHOSTS=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (Set once in the cave: leaving it for the next case loses the
        // babies not yet home.)
        enterAt(kChapel, [&] {
            // The friend bit is seeded by hand, without quest 39 being marked done; the check of
            // questDone(39) below depends on that.
            if (c.friendBefore) savedata::setBit(savedata::sav.friendBits, 10);
        });
        savedata::sav.croxcoFlags = c.before;
        runAll("runTalkToAelia");
        EXPECT_EQ(saidWithSpeakers(), c.lines);
        // The pairs above compare only speaker and text id, so the count filled into the line has
        // to be checked on the formatted text.
        if (c.lastLine) {
            EXPECT_EQ(said.back().formatted, c.lastLine);
        }
        EXPECT_EQ(flags(), c.after);
        EXPECT_EQ(storefront(), c.reports);
        EXPECT_TRUE(questDone(150));
        // Quest 39 opens in the first talk only. The other cases start from flags with no quest
        // bit seeded, so it stays inactive there.
        EXPECT_EQ(questActive(39), c.before == 0);
        // True only for the case that brings the fourth baby home. In "after the hunt" the flags
        // are full too, but that talk must not finish the quest again. This needs enterAt to drop
        // the quest bits of the case before.
        EXPECT_EQ(questDone(39), c.after == (met | 0x1FE) && !c.friendBefore);
        EXPECT_EQ(friendMade(10), c.after == (met | 0x1FE));
    }
}

// Finding a baby depends on the talk flags and on its own found bit. A repeat must add neither a
// line nor a second follower.
TEST_F(CroxcoCave, ABabyFollowsOnlyOnceTheHuntHasStartedAndOnlyOnce) {
    enterAt(kNook);
    runAll("runFoundGhost1");
    EXPECT_TRUE(said.empty()) << "before the first talk with Aelia";
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(following(), 0);

    // The flags the first talk leaves are set directly, so the hunt is under way without playing
    // the talk.
    savedata::sav.croxcoFlags = kQuest | kMet;
    runAll("runFoundGhost1");
    EXPECT_EQ(saidWithSpeakers(), (Said{{1, 1174}}));
    EXPECT_EQ(flags(), kQuest | kMet | found(1));
    EXPECT_EQ(following(), 1);
    runAll("runFoundGhost1");
    EXPECT_TRUE(said.empty()) << "found already";
    EXPECT_EQ(following(), 1);
    // A second baby adds its bit and keeps the first one's.
    runAll("runFoundGhost4");
    EXPECT_EQ(flags(), kQuest | kMet | found(1) | found(4));

    // Taken home: they go to their mother and stay found.
    runAll("runTalkToAelia");
    EXPECT_EQ(saidWithSpeakers(), (Said{{42, 1176}}));
    // Both babies stop following once they are delivered, while their found bits stay set, and
    // that is why the hiding place stays quiet below.
    EXPECT_EQ(following(), 0);
    runAll("runFoundGhost4");
    EXPECT_TRUE(said.empty()) << "home already";
}

TEST_F(CroxcoCave, LeavingTheCaveLosesTheBabiesNotYetHomeUntilAeliaIsAFriend) {
    const uint16_t met = kQuest | kMet;
    for (const bool friendMadeBefore : {false, true}) {
        SCOPED_TRACE(friendMadeBefore ? "Aelia a friend" : "the hunt under way");
        enterAt(kChapel, [&] {
            if (friendMadeBefore) savedata::setBit(savedata::sav.friendBits, 10);
        });
        // Baby 1 is found and home, baby 3 only found. Leaving turns 0x82B into 0x823: bit 3 goes,
        // while baby 1 keeps both its bits. With Aelia a friend the word stays as it was.
        savedata::sav.croxcoFlags = met | found(1) | found(3) | home(1);
        // The hook is called directly, so the flags can be read at once with no change of level.
        output::scenes::hooks::exitSpookyCave();
        EXPECT_EQ(flags(), friendMadeBefore ? met | found(1) | found(3) | home(1) : met | found(1) | home(1));
    }
}

TEST_F(CroxcoCave, TheGhostHunterSeesAGhostOnceWhileABabyIsAbout) {
    enterAt(kNook, [] { savedata::sav.croxcoFlags = kQuest | kMet; });
    // With no baby following, the hunter gives her greeting and her card but leaves the sighting
    // bit clear, so the sighting is still to come.
    runAll("runTalkToGirl");
    EXPECT_EQ(saidWithSpeakers(), (Said{{98, 1198}, {98, 1199}, {98, 1200}, {98, 1203}}));
    EXPECT_EQ(said.front().formatted, "Oh my gosh, a puppy!");
    EXPECT_TRUE(friendMade(11));
    EXPECT_TRUE(questDone(151));
    EXPECT_FALSE(flags() & kSighting);

    runAll("runFoundGhost4");
    // The next talk means nothing without a follower, so the test stops here if there is none.
    ASSERT_EQ(following(), 1);
    runAll("runTalkToGirl");
    EXPECT_EQ(saidWithSpeakers(), (Said{{98, 1199}, {98, 1200}, {98, 1201}, {98, 1202}, {98, 1203}}));
    EXPECT_TRUE(flags() & kSighting);
    // The baby still follows, but the sighting bit now cuts the talk down to its closing line.
    runAll("runTalkToGirl");
    EXPECT_EQ(saidWithSpeakers(), (Said{{98, 1203}}));
}

}  // namespace
