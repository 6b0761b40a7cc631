// The train station's people and its arrival in the booted game: Sbooch's
// price, the payment and the way on after it, his look away from a
// hyperbeam once a run; Gee and Tuvek before and after the repair with their
// cards once; the shard-saving quests; and the arrival with the submarine,
// the price, and the payment at once for a hero who has the shards.
#include <gtest/gtest.h>

#include <vector>

#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "actors/trainstationdoor.h"
#include "drune/systems/fader.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"
#include "textids.h"
#include "trainstation_fixture.h"

namespace {

using test::TrainStation;
namespace ts = scripts::trainstationscripts;
namespace npcs = actors::npcs;
using Ids = std::vector<int32_t>;

const Ids kPriceExplained{txtsbooch_torepairthehyperdriveillneed10000shards,
                          txtdeduver_howamisupposedtogetthatkindofmoney,
                          txtsbooch_whynottryyourluckatcapitalisminthecity, txtsbooch_orcrimes};
const Ids kPriceReminded{txtsbooch_torepairthehyperdriveillneed10000shards};
const Ids kPayment{txtsbooch_youactuallycollected10000shardsjeezykid,
                   txtsbooch_ididntthinkyoudactuallycomeupwiththecash,
                   txtsbooch_youknowhyperdrivetechiscompletelybannedright,
                   txtsbooch_wellifyoureseriousaboutthis,
                   txtsbooch_youllneedtofindawaytogenerateahyperbeam,
                   txtsbooch_unfortunatelyyourbestbetforthatisechelonupper,
                   txtsbooch_takethetraintotheindustrialsector,
                   txtsbooch_theresaserviceelevatortothesurfacebut,
                   txtsbooch_nobodysevermadeiteverseriously,
                   txtsbooch_goodluckyoullneedthis};
const Ids kAfterPayment{txtsbooch_imabitlazysurebutimnotascammer, txtsbooch_takethetraintotheindustrialsector,
                        txtsbooch_thentheserviceelevatortoechelonupper,
                        txtsbooch_youneedtofindawaytogenerateahyperbeam};

// Sbooch by the shards the talk starts with and what came before: exactly
// 10,000 pays and leaves none, more leaves the rest, 9,999 explains the first
// time and reminds after; once paid, the way on.
TEST_F(TrainStation, SboochExplainsRemindsTakesThePaymentAndShowsTheWay) {
    struct Case {
        const char* what;
        uint32_t shards;
        bool spokenBefore, paidBefore;
        Ids ids;
        uint32_t shardsAfter;
    };
    const Case cases[] = {
        {"9,999, first talk", 9999, false, false, kPriceExplained, 9999},
        {"9,999, later talk", 9999, true, false, kPriceReminded, 9999},
        {"exactly 10,000", 10000, true, false, kPayment, 0},
        {"more than enough", 12345, false, false, kPayment, 2345},
        {"paid before", 500, false, true, kAfterPayment, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterStation(kLightShaft, [&c] {
            savedata::sav.shards = c.shards;
            if (c.paidBefore) setQuestDone({kPaymentQuest});
        });
        ts::state.alreadySpokenToSbooch = c.spokenBefore;
        ASSERT_NE(sbooch(), nullptr);
        EXPECT_EQ(run("runTalkToSbooch"), c.ids);
        EXPECT_EQ(savedata::sav.shards, c.shardsAfter);
        const bool pays = c.ids == kPayment;
        EXPECT_EQ(questDone(kPaymentQuest), pays || c.paidBefore);
        EXPECT_EQ(friendMade(kSboochCard), pays);
        EXPECT_EQ(pickupHeld(kYellowKeycard), pays);
        EXPECT_EQ((savedata::sav.questPathFlags & 4) != 0, pays);
        EXPECT_TRUE(ts::state.alreadySpokenToSbooch || pays || c.paidBefore) << "the long talk is given once a run";
        if (c.ids == kPriceExplained) {
            EXPECT_EQ(said[1].avatar, 4) << "the hero is shocked";
        }
    }
}

// The walk-up: to his right, facing him, unless the hero already stands there.
TEST_F(TrainStation, TheHeroWalksUpToSboochsRight) {
    enterStation(kLightShaft, [] { savedata::sav.shards = 0; });
    systems::actors::Actor* s = sbooch();
    ASSERT_NE(s, nullptr);
    const int32_t xc = scripts::steps::centreOf(s).x;
    run("runTalkToSbooch");
    for (int i = 0; i < 120; ++i) frame();
    const int32_t px = systems::player::state.center.x;
    EXPECT_GE(px, xc + 23);
    EXPECT_LE(px, xc + 41);
    EXPECT_TRUE(systems::player::state.hflip) << "facing left, towards him";
}

// After the payment a hyperbeam in his sight gets the pretend line, once a
// run; before the payment, or with no Sbooch in the level, nothing.
TEST_F(TrainStation, SboochLooksAwayFromAHyperbeamOnceARun) {
    enterStation(kLightShaft);
    EXPECT_EQ(run("runSboochDidNotSeeTheHyperbeam"), Ids{}) << "not paid yet";
    setQuestDone({kPaymentQuest});
    EXPECT_EQ(run("runSboochDidNotSeeTheHyperbeam"), Ids{txtmisc_imgoingtopretendididntseethat});
    EXPECT_EQ(said[0].avatar, 64);
    EXPECT_EQ(run("runSboochDidNotSeeTheHyperbeam"), Ids{}) << "once a run";

    enterStation(kLightShaft, [] {
        savedata::sav.modeFlags |= 1;  // the second character's mission: no Sbooch
        setQuestDone({kPaymentQuest});
    });
    ASSERT_EQ(sbooch(), nullptr);
    EXPECT_EQ(run("runSboochDidNotSeeTheHyperbeam"), Ids{});
    EXPECT_FALSE(ts::state.sboochAlreadyIgnoredTheHyperbeam);
}

// Gee and Tuvek by the repair: before it their complaints; after it their
// thanks with the card once. Gee finds the three connectors realigned even
// when the repair scene did not mark the station repaired, and marks it.
TEST_F(TrainStation, GeeAndTuvekTalkByTheRepair) {
    const Ids geeBefore{txtgee_dontinvolvemeinwhateverthisis, txtgee_ivegottagetbacktofixingthisstupidtrainstation,
                        txtgee_actuallywhydontyoudoitivegotaheadache,
                        txtgee_goallthewaydowntofindthemaintenancehatch};
    const Ids geeAfter{txtgee_goodworkthetrainsarerunningagain, txtgee_andmostimportantlyididnthavetodoanything};
    const Ids tuvekBefore{txttuvek_ohhotbeansimthreedayslateforwork, txttuvek_therudemechanicneverfixesthesetrains,
                          txttuvek_canyoufigureouthowtogetthisplacerunning};
    const Ids tuvekAfter{txttuvek_coolbeansyougotthetrainsrunning, txttuvek_ohnonowihavetogotoworksucks,
                         txttuvek_maybeillfinishdaydreamingmynextartpiecefirst};
    struct Case {
        const char* what;
        uint32_t switches;  // switch groups on
        bool repaired, friends;
        bool after;
    };
    const Case cases[] = {
        {"nothing realigned", 0, false, false, false},
        {"two of three", 0x6, false, false, false},
        {"all three, not marked", 0xE, false, false, true},
        {"repaired", 0, true, false, true},
        {"repaired, friends already", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto prepare = [&c] {
            if (c.repaired) savedata::sav.echelonFlags |= kRepaired;
            if (c.friends) {
                savedata::setBit(savedata::sav.friendBits, kGeeCard);
                savedata::setBit(savedata::sav.friendBits, kTuvekCard);
            }
        };
        enterStation(kGreenHall, prepare);
        systems::world::state.switchCurr = systems::world::state.switchNext = c.switches;
        EXPECT_EQ(run("runTalkToGee"), c.after ? geeAfter : geeBefore);
        EXPECT_EQ((savedata::sav.echelonFlags & kRepaired) != 0, c.after);
        EXPECT_TRUE(savedata::sav.echelonFlags & kGeeMet);
        EXPECT_EQ(questDone(kGeeThanks), c.after);
        EXPECT_EQ(friendMade(kGeeCard), c.after || c.friends);

        enterStation(kEastConcourse, prepare);
        systems::world::state.switchCurr = systems::world::state.switchNext = c.switches;
        EXPECT_EQ(run("runTalkToTuvek"), c.repaired ? tuvekAfter : tuvekBefore) << "Tuvek reads only the mark";
        EXPECT_TRUE(savedata::sav.echelonFlags & kTuvekMet);
        EXPECT_EQ(questDone(kTuvekThanks), c.repaired);
        EXPECT_EQ(friendMade(kTuvekCard), c.repaired || c.friends);
    }
}

// The shard-saving quests: the payment once the price is known and 10,000
// are there; the Tele-GPS purchase once the zookeeper is met and the module
// owned with 400 (whichever rule reads it). Bits are only ever set.
TEST_F(TrainStation, TheMoneyQuestsFollowThePurse) {
    struct Case {
        const char* what;
        bool reached;
        uint32_t shards;
        bool zookeeperMet, module;
        bool payment, teleGps;
    };
    const Case cases[] = {
        {"10,000 before the arrival", false, 10000, true, true, false, true},
        {"10,000 before the arrival, zoo unknown", false, 10000, false, true, false, false},
        {"10,000 after the arrival", true, 10000, true, true, true, true},
        {"10,000 after the arrival, no module", true, 10000, true, false, true, false},
        {"9,999 after the arrival", true, 9999, true, true, false, true},
        {"399", true, 399, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savedata::reset(false);
        savedata::sav.echelonFlags = c.reached ? kReached : 0;
        savedata::sav.shards = c.shards;
        savedata::sav.zootelFlags = c.zookeeperMet ? 1 : 0;
        savedata::sav.upgradeBits = c.module ? 2 : 0;
        ts::updateMoneyQuests();
        EXPECT_EQ(questActive(kPaymentQuest), c.payment);
        EXPECT_EQ(questActive(kTeleGpsQuest), c.teleGps);
        savedata::sav.shards = 0;
        ts::updateMoneyQuests();
        EXPECT_EQ(questActive(kPaymentQuest), c.payment) << "never cleared";
        EXPECT_EQ(questActive(kTeleGpsQuest), c.teleGps) << "never cleared";
    }
}

// ---- the arrival

class Arrival : public TrainStation {
protected:
    // The station before the arrival with the hero standing at x (clear of
    // the trigger) until the companions stand about him.
    void standBefore(int32_t x, const std::function<void()>& prepare) {
        enterStation(kTicketHall, prepare, true);
        scripts::steps::placePlayer(x, 288);
        systems::player::resetCamera();
        ASSERT_GE(framesUntil([] { return companions() == 4; }, 120), 0) << "the four companions spawned";
    }
    static int companions() {
        int n = 0;
        for (const auto* kind : {&npcs::KlikImpl, &npcs::SpatchiImpl, &npcs::VororeImpl, &npcs::RudodirImpl})
            n += scripts::steps::firstOfKind(kind) != nullptr;
        return n;
    }
};

const Ids kArrivalLines{txtsbooch_holyrolypolyashipthisfarunderground,
                        txtsbooch_howdidyouevenbreachechelonuppersecurity,
                        txtdeduver_sayidontsupposeyouhaveahyperdrive,
                        txtsbooch_huhiwasactuallyahyperdrivetechnician,
                        txtsbooch_beforethecouncillockedeveryoneunderground,
                        txtmamacuda_didsomebodycallforascberrideallaboard,
                        txtdeduver_ithinkillstayheretogetmyhyperdriverepaired,
                        txtmamacuda_suityourselfsecurityaregoingcrazyupthere,
                        txtmamacuda_andimprettysureididntleadthemrighthere,
                        txtsbooch_iguessicouldrepairyourhyperdrivebutitllcost,
                        txtsbooch_illneed10000shards};
const Ids kShort{txtdeduver_howamisupposedtogetthatkindofmoney, txtsbooch_whynottryyourluckatcapitalisminthecity,
                 txtsbooch_orcrimes, txtdeduver_sigh};

// The arrival by the purse and the cloaking device: 10,000 or more, the sigh
// and the payment at once (card and keycard); fewer, the four-line exchange
// and no payment quest. The device is kept or given silently, marked used
// either way. The pirates take the companions; the doors open at the end.
TEST_F(Arrival, ThePriceAndThePaymentByThePurse) {
    struct Case {
        uint32_t shards;
        bool hadDevice;
        Ids ids;
    };
    const Case cases[] = {
        {9999, false, join({kArrivalLines, kShort})},
        {10000, true, join({kArrivalLines, {txtdeduver_sigh}, kPayment})},
        {30000, false, join({kArrivalLines, {txtdeduver_sigh}, kPayment})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shards);
        standBefore(1150, [&c] {
            savedata::sav.shards = c.shards;
            if (c.hadDevice) savedata::addPickup(kCloakingDevice);
        });
        EXPECT_EQ(run("runTrainstationIntro"), c.ids);
        const bool paid = c.shards >= 10000;
        EXPECT_EQ(savedata::sav.shards, paid ? c.shards - 10000 : c.shards);
        EXPECT_EQ(questDone(kPaymentQuest), paid);
        EXPECT_EQ(questActive(kPaymentQuest), paid) << "the quest needs more than 9,999";
        EXPECT_EQ(friendMade(kSboochCard), paid);
        EXPECT_EQ(pickupHeld(kYellowKeycard), paid);
        EXPECT_TRUE(pickupHeld(kCloakingDevice));
        EXPECT_TRUE(pickupMarkedUsed(kCloakingDevice));
        EXPECT_EQ(savedata::sav.echelonFlags & (kReached | kArrived), kReached | kArrived);
        EXPECT_TRUE(savedata::sav.questPathFlags & 4);
        EXPECT_EQ(companions(), 0) << "carried off";
        EXPECT_EQ(scripts::steps::firstOfKind(&actors::mamacuda::MamacudaImpl), nullptr);
        EXPECT_TRUE(actors::trainstationdoor::trainDoorSystemOpen());
        EXPECT_EQ(drune::systems::fader::fadeTarget, 0);
    }
}

// The hero walks up beside the submarine's landing unless he already stands
// between 1184 and 1202, where he only turns right; and the scene plays once.
TEST_F(Arrival, TheHeroRunsOnlyWhenOutsideHisPlaceAndTheScenePlaysOnce) {
    for (const int32_t x : {1150, 1186}) {
        SCOPED_TRACE(x);
        standBefore(x, [] {});
        // From the pirate's first line to the hero's answer.
        bool ran = false, facedRight = false;
        int32_t last = 0;
        run("runTrainstationIntro", [&] {
            if (said.size() != 6) return;
            ran = ran || systems::player::scripted.forceRunToEnabled;
            facedRight = facedRight || !systems::player::state.hflip;
            last = systems::player::state.center.x;
        });
        EXPECT_TRUE(facedRight) << "turned towards the submarine";
        EXPECT_EQ(ran, x == 1150);
        if (ran) {
            EXPECT_GE(last, 1191);
            EXPECT_LE(last, 1195);
        }
        EXPECT_EQ(run("runTrainstationIntro"), Ids{}) << "once per save";
    }
}

}  // namespace
