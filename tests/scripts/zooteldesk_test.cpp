// The Zootel's desk in the booted game: the bellhop's talk and the sale of
// the Tele-GPS Chip (the price, the module, the chip shown before the
// lesson), the capture lesson and its three endings, the payout for new
// guests and the occupancy (its numbers in Arabic), the full house with its
// card once, the reminder as the hero leaves, the notice at the closed zoo,
// and the scenes of the first capture and of the xeno with their
// achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/shard/shard.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "textids.h"
#include "zootel_fixture.h"

namespace {

using test::Zootel;
namespace zs = scripts::zootelscripts;
namespace steps = scripts::steps;
using Ids = std::vector<int32_t>;

constexpr uint8_t kArabic = 6;
constexpr uint16_t kTeleportModule = 1u << 1;

const Ids kFirstTalk{txtzookeeper_sighhmphdontmindmeim110depressed,
                     txtzookeeper_imclosingeverybodyknowstheresnothingdoing,
                     txtzookeeper_thisgrandhotelitslikearuin,
                     txtzookeeper_hangonwhydontwegointobusinesstogether,
                     txtdeduver_idontknowanythingaboutbusinessimadog,
                     txtzookeeper_businessiseasyyoujustneedacoolteleportgun};
const Ids kLessonTaught{txtzookeeper_allyouhavetodoisusetheteleportgunonbeasties,
                        txtzookeeper_butonlywhentheyrelowhealthenoughtoteleport,
                        txtzookeeper_theyllflashgreenwhenyoucancapturethem, txtzookeeper_tryitonthisguy};
// Taught with the capture shot not ready: the warp bolt's reminder follows.
const Ids kLesson = [] {
    Ids l = kLessonTaught;
    l.push_back(txtzookeeper_ahyoullneedtoequipthewarpboltfirst);
    return l;
}();
const Ids kOccupancy{txtzookeeper_ouroccupancyrateisnowddexciting};
const Ids kNoRooms{txtzookeeper_wedonthaveanyroomsavailablesir, txtzookeeper_becausewereatfulloccupancysuccess};
const Ids kFullHouse{txtzookeeper_deduverguesswhatwereatfulloccupancy,
                     txtzookeeper_andfrombusinesspartnerstofriendshippartners,
                     txtzookeeper_ihaventactuallyfiguredouthowtomonetiseyet,
                     txtzookeeper_thebankheardwereatfulloccupancyandloanedit,
                     txtzookeeper_souhhiftheycometorepossessyourship,
                     txtzookeeper_itsalwaysmorallycorrecttoblastthosecapitalistpigs,
                     txtzookeeper_iheardarumourtheyfundshadybioweaponlabs,
                     txtdeduver_fullofdangerousbeasties,
                     txtzookeeper_exactly};

// Before the business: the first talk and the repeat, the offer refused
// for want of shards or of the teleport module (the price formatted in),
// and the sale: exactly 400 shards paid, the chip shown in its popup before
// the lesson's first line, the lesson's practice creature made.
TEST_F(Zootel, TheBellhopSellsTheChipForFourHundredShardsAndTheModule) {
    struct Case {
        const char* name;
        bool metBefore;
        uint32_t shards;
        bool module;
        bool sells;
    };
    const Case cases[] = {
        {"399 shards and the module", false, 399, true, false},
        {"400 shards without the module", false, 400, false, false},
        {"met before, 399 shards", true, 399, true, false},
        {"400 shards and the module", false, 400, true, true},
        {"met before, 1000 shards and the module", true, 1000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([&] {
            savedata::sav.shards = c.shards;
            savedata::sav.upgradeBits = c.module ? kTeleportModule : 0;
            savedata::sav.zootelFlags = c.metBefore ? kMet : 0;
        });
        size_t linesBeforeChip = 0;
        bool chipShown = false;
        const Ids lines = run("runTalkToZookeeper", [&] {
            if (!chipShown && systems::cutscene::bools & systems::cutscene::cbItemPopup &&
                systems::cutscene::gift == kTeleGps) {
                chipShown = true;
                linesBeforeChip = said.size();
            }
        });
        const Ids opening = c.metBefore ? Ids{txtzookeeper_businessiseasyyoujustneedacoolteleportgun} : kFirstTalk;
        if (c.sells) {
            EXPECT_EQ(lines, join({opening, {txtzookeeper_anddshardswhichyouhave,
                                            txtzookeeper_readytolearnhowtobeanentrepreneur},
                                   kLessonTaught}));
            EXPECT_TRUE(systems::capture::captureShotReady()) << "the chip selects the warp bolt: no reminder";
            EXPECT_EQ(saidText(txtzookeeper_anddshardswhichyouhave), "...and 400 shards, which\nyou have!\n");
            EXPECT_TRUE(chipShown);
            EXPECT_EQ(linesBeforeChip, opening.size() + 1) << "the chip shows before the lesson";
            EXPECT_EQ(savedata::sav.shards, c.shards - 400);
            EXPECT_TRUE(steps::hasPickup(kTeleGps));
            EXPECT_TRUE(questDone(kBusinessQuest));
            EXPECT_EQ(flags(), kMet | kTutorialStarted);
            EXPECT_EQ(practiceCreatures(), 1);
        } else {
            EXPECT_EQ(lines, join({opening, {txtzookeeper_anddshardscomebackwhenyouhaveboth}}));
            EXPECT_EQ(saidText(txtzookeeper_anddshardscomebackwhenyouhaveboth),
                      "...and 400 shards.\nCome back when you have both!\n");
            EXPECT_FALSE(chipShown);
            EXPECT_EQ(savedata::sav.shards, c.shards);
            EXPECT_FALSE(steps::hasPickup(kTeleGps));
            EXPECT_FALSE(questDone(kBusinessQuest));
            EXPECT_EQ(flags(), kMet);
            EXPECT_EQ(practiceCreatures(), 0);
        }
        EXPECT_TRUE(questDone(kTalkedToQuest));
        for (const Line& l : said) {
            if (l.text != txtdeduver_idontknowanythingaboutbusinessimadog) {
                EXPECT_EQ(l.avatar, l.text <= txtzookeeper_anddshardswhichyouhave ? 70 : 68) << l;
            }
        }
    }
}

// The lesson's endings, started by the practice creature: hit too hard
// while strong (the creature hit is still there), destroyed (a new one is
// made), caught (250 a beastie, the lesson passed); and the desk while the
// lesson runs gives it again, making a creature only where none is left.
TEST_F(Zootel, TheLessonEndsThreeWaysAndTheDeskRepeatsIt) {
    struct Case {
        const char* name;
        const char* starter;
        bool creatureThere;
        Ids lines;
        int creaturesAfter;
        bool passed;
    };
    const Case cases[] = {
        {"too much health", "runZootelTutorialFailTooMuchHP", true,
         {txtzookeeper_yougottablasthimabitfirsthestoostrong}, 1, false},
        {"destroyed", "runZootelTutorialFailDestroyed", false, {txtzookeeper_oopsyoublastedtoomuch}, 1, false},
        {"caught", "runZootelTutorialSuccess", false,
         {txtzookeeper_woahitworkedillpayyoudshardsperbeastie, txtzookeeper_nowifyoullexcusemeivegottapreparetherooms},
         0, true},
        {"the desk during the lesson, the creature gone", "runTalkToZookeeper", false, kLesson, 1, false},
        {"the desk during the lesson, the creature there", "runTalkToZookeeper", true, kLesson, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([] {
            savedata::sav.zootelFlags = kMet | kTutorialStarted;
            savedata::setBit(savedata::sav.questDone, kBusinessQuest);
            savedata::setBit(savedata::sav.pickupHave, kTeleGps);
        });
        if (c.creatureThere) systems::actors::createImpl(&actors::fake_ensis::FakeEnsisImpl, {736 * 256, 1824 * 256}, 0);
        EXPECT_EQ(run(c.starter), c.lines);
        EXPECT_EQ(practiceCreatures(), c.creaturesAfter);
        EXPECT_EQ(flags(), kMet | kTutorialStarted | (c.passed ? kTutorialPassed : 0));
        if (c.passed) {
            EXPECT_EQ(said[0].formatted, "Woah, it worked! I'll pay you\n250 shards per beastie!\n");
        }
    }
}

// The warp bolt's reminder is said only while the capture shot is not ready.
TEST_F(Zootel, TheWarpBoltReminderOnlyWhileTheCaptureShotIsNotReady) {
    enterLobby();
    EXPECT_EQ(run("runZookeeper_remindAboutWarpBolt"), Ids{txtzookeeper_ahyoullneedtoequipthewarpboltfirst});
    EXPECT_FALSE(systems::capture::captureShotReady());
}

// Three species since the last payout: 3 new occupants, 750 shards of fees,
// paid; a second talk at once pays nothing and gives the occupancy only.
// The lifts' stops give the desk's talk too.
TEST_F(Zootel, NewGuestsArePaidForOnce) {
    for (uint8_t point : {0, 13, 20}) {
        SCOPED_TRACE("point " + std::to_string(point));
        enterLobby([] {
            inBusiness({0, 1, 2, 6}, {6});
            savedata::sav.shards = 100;
            savedata::setBit(savedata::sav.questActive, kNewGuestsQuest);
        });
        actors::npcs::zookeeper::setZooKeeperTarget(point);
        EXPECT_EQ(run("runTalkToZookeeper"),
                  join({{txtzookeeper_businessupdatenewoccupantsd, txtzookeeper_yourcapturefeesdtaxshhitsoursecret},
                        kOccupancy}));
        EXPECT_EQ(said[0].formatted, "Business update! New\noccupants: 3!\n");
        EXPECT_EQ(said[1].formatted, "Your capture fees: 750.\nTax? Shh! It's our secret.\n");
        EXPECT_EQ(said[2].formatted, "Our occupancy rate is now\n4/18! Exciting!\n");
        EXPECT_EQ(savedata::sav.shards, 850u);
        EXPECT_EQ(savedata::sav.paidGuests, savedata::sav.capturedSpecies);
        EXPECT_FALSE(questActive(kNewGuestsQuest));
        EXPECT_EQ(run("runTalkToZookeeper"), kOccupancy);
        EXPECT_EQ(savedata::sav.shards, 850u);
    }
}

// The occupancy reads guests over rooms in Arabic too: one number, its
// order kept, in a line read right to left.
TEST_F(Zootel, TheOccupancyReadsGuestsOverRoomsInArabicToo) {
    for (const auto& [language, expected] : {std::pair{0, "4/18"}, {kArabic, "4/18"}}) {
        SCOPED_TRACE(int{language});
        enterLobby([] { inBusiness({0, 1, 2, 6}, {0, 1, 2, 6}); });
        savedata::opts.language = language;
        EXPECT_EQ(run("runTalkToZookeeper"), kOccupancy);
        EXPECT_NE(said[0].formatted.find(expected), std::string::npos) << said[0].formatted;
    }
}

// The rooms: 18, and 19 once the xeno is in. A full house gives the card
// once (the chip booked as used), then the no-rooms lines; the door to the
// zoo talks business too.
TEST_F(Zootel, AFullHouseGivesTheCardOnce) {
    struct Case {
        const char* name;
        bool xeno;
        uint8_t count;
        bool isFriend;
        uint8_t point;
        Ids lines;
    };
    const Case cases[] = {
        {"18 guests, no xeno", false, 18, false, 0, kFullHouse},
        {"18 guests, no xeno, at the zoo's door", false, 18, false, 1, kFullHouse},
        {"18 guests, the card given", false, 18, true, 0, kNoRooms},
        {"18 guests and the xeno counted as one of 19", true, 18, false, 0, kOccupancy},
        {"19 with the xeno", true, 19, false, 0, kFullHouse},
        {"a guest, at the zoo's door", false, 1, false, 1, kOccupancy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([&] {
            inBusiness();
            catchAll(0, 17);
            if (c.xeno) catchAll(18, 18);
            savedata::sav.paidGuests = savedata::sav.capturedSpecies;
            savedata::sav.captureCount = c.count;
            if (c.isFriend) savedata::setBit(savedata::sav.friendBits, kZookeeperCard);
        });
        actors::npcs::zookeeper::setZooKeeperTarget(c.point);
        EXPECT_EQ(run("runTalkToZookeeper"), c.lines);
        if (c.lines == kOccupancy) {
            EXPECT_EQ(said[0].formatted, "Our occupancy rate is now\n" + std::to_string(c.count) +
                                             (c.xeno ? "/19" : "/18") + "! Exciting!\n");
        }
        if (c.lines == kFullHouse) {
            EXPECT_TRUE(friendMade(kZookeeperCard));
            EXPECT_TRUE(steps::hasPickup(kTeleGps));
            EXPECT_TRUE(steps::pickupUsed(kTeleGps));
            EXPECT_EQ(run("runTalkToZookeeper"), kNoRooms);
        }
    }
}

// The zoo's door before any guest: closed for rebranding; before the
// business the desk at the door says the same.
TEST_F(Zootel, TheZooIsClosedWithoutGuests) {
    enterLobby([] { inBusiness(); });
    actors::npcs::zookeeper::setZooKeeperTarget(1);
    EXPECT_EQ(run("runTalkToZookeeper"), (Ids{txtzookeeper_ohyoucantgoinhereyetimstillrebranding,
                                              txtzookeeper_gofindussomeguestswhileipreparetherooms}));
    actors::npcs::zookeeper::setZooKeeperTarget(0);
    EXPECT_EQ(run("runTalkToZookeeper"),
              (Ids{txtzookeeper_gofindsomeguests, txtzookeeper_zapemwithawarpboltonlyoncetheygogreen}));
}

// Leaving the hotel during the lesson: the reminder once, and only then.
TEST_F(Zootel, TheLeaveReminderOnlyDuringTheLessonAndOnce) {
    struct Case {
        const char* name;
        uint8_t flags;
        uint8_t count;
        bool reminds;
    };
    const Case cases[] = {
        {"the lesson running", kMet | kTutorialStarted, 0, true},
        {"reminded before", kMet | kTutorialStarted | kReminded, 0, false},
        {"the lesson passed", kMet | kTutorialStarted | kTutorialPassed, 0, false},
        {"no lesson yet", kMet, 0, false},
        {"a species caught", kMet | kTutorialStarted, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([&] {
            savedata::sav.zootelFlags = c.flags;
            savedata::sav.captureCount = c.count;
        });
        const Ids reminder{txtzookeeper_whereareyougoingohyoureinarush,
                           txtzookeeper_welldontforgetaboutcapturingthosebeasties};
        EXPECT_EQ(run("runZookeeperPlayerJustLeaves"), c.reminds ? reminder : Ids{});
        EXPECT_EQ(flags(), c.flags | (c.reminds ? kReminded : 0));
    }
}

// The door trigger: before the lesson's end he stays where he is; after it,
// with no guest, he walks to the door, the hero is held until he is there,
// and the notice is given once a run; with a guest he only walks there.
TEST_F(Zootel, TheDoorTriggerStopsTheHeroAtTheClosedZooOncePerRun) {
    struct Case {
        const char* name;
        uint8_t flags;
        uint8_t count;
        uint8_t pointAfter;
        bool notice;
    };
    const Case cases[] = {
        {"the lesson running", kMet | kTutorialStarted, 0, 0, false},
        {"the lesson passed, no guest", kMet | kTutorialStarted | kTutorialPassed, 0, 1, true},
        {"a guest", kMet | kTutorialStarted | kTutorialPassed, 1, 1, false},
        {"a guest caught before the lesson's end", kMet | kTutorialStarted, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([&] {
            savedata::sav.zootelFlags = c.flags;
            savedata::sav.captureCount = c.count;
        });
        bool heldUntilThere = true;
        const Ids lines = run("runZookeeperToDoorToZoo", [&] {
            if (!said.empty() && said.size() == 1 && !actors::npcs::zookeeper::atTarget(keeper())) heldUntilThere = false;
        });
        EXPECT_EQ(keeperPoint(), c.pointAfter);
        const Ids notice{txtzookeeper_ohyoucantgoinhereyetimstillrebranding,
                         txtzookeeper_gofindussomeguestswhileipreparetherooms};
        EXPECT_EQ(lines, c.notice ? notice : Ids{});
        EXPECT_TRUE(heldUntilThere);
        EXPECT_EQ(zs::state.stoppedAtDoor, c.notice);
        EXPECT_EQ(run("runZookeeperToDoorToZoo"), Ids{}) << "once a run";
    }
}

// The first capture's scene: its achievement and bit unless the hero is
// dead; the capture system starts it, and the xeno's scene for a new xeno.
TEST_F(Zootel, TheCaptureScenesAndTheirAchievements) {
    const Ids firstCapture{txtzookeeper_wowthatactuallyworked, txtzookeeper_wehaveanewguestinthezootel,
                           txtzookeeper_youshouldcomevisitsometime};
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        enterLobby([] { savedata::sav.zootelFlags = kMet | kTutorialStarted | kTutorialPassed; });
        said.clear();
        start("runZootelOnFirstCapture");
        // Dead as the last line is read: the scene's end finds him so.
        confirmLines(3000, [&] {
            if (dead && said.size() == 3) systems::player::state.mode = systems::player::pmDead;
        });
        EXPECT_EQ(ids(), firstCapture);
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{69, 69, 69}));
        const auto sent = storefront();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_ZOO_FIRSTCAPTURE"), dead ? 0 : 1);
        EXPECT_EQ(bool(flags() & kFirstCaptureSeen), !dead);
    }

    enterLobby([] { savedata::sav.zootelFlags = kMet | kTutorialStarted | kTutorialPassed; });
    said.clear();
    systems::capture::doCapture(0);
    confirmLines();
    EXPECT_EQ(ids(), firstCapture);
    said.clear();
    systems::capture::doCapture(1);
    confirmLines();
    EXPECT_EQ(ids(), Ids{}) << "the first capture's scene plays once";

    host.storefront.clear();
    said.clear();
    systems::capture::doCapture(18);
    confirmLines();
    EXPECT_EQ(ids(), (Ids{txtzookeeper_ohheckles, txtzookeeper_whatisthisnewguestimsurelygoingtodie,
                          txtzookeeper_okayguestcontainedwellthatwasexciting}));
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
    const auto sent = storefront();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_ZOO_PENTHOUSE"), 1);
}

// Xenolith's hide grants the penthouse achievement once a run, for a xeno
// caught; none without one.
TEST_F(Zootel, TheMissedPenthouseAchievementOnceForACaughtXeno) {
    enterLobby();
    zs::tryGiveMissedXenoAchievement();
    EXPECT_EQ(storefront(), std::vector<std::string>{});
    savedata::sav.capturedSpecies |= 1u << 18;
    zs::tryGiveMissedXenoAchievement();
    zs::tryGiveMissedXenoAchievement();
    EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_ZOO_PENTHOUSE"});
    zs::moduleInit();  // a soft reset
    zs::tryGiveMissedXenoAchievement();
    EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_ZOO_PENTHOUSE", "ACH_ZOO_PENTHOUSE"}));
}

}  // namespace
