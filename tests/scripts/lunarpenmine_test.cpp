// The mine shift: the entrance warden's lines by the day and the drill, the
// trapdoor, the results recorded once a day, the return scripts, the warden's
// comments by the streak and the shards he takes, and the wardens' rounds.
#include "actors/mech/trapdoor.h"
#include "actors/robots/prisonbot.h"
#include "actors/trigger.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "lunarpen_fixture.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace {

namespace lp = scripts::lunarpenscripts;
namespace mine = systems::lunarmine;
using test::LunarPen;

class MineShift : public LunarPen {
protected:
    // The lift's lock, which the return script gives back.
    static void comeUpOnTheLift() { ++systems::playerinput::inputLock; }
    // Back from the mine as the game brings him: out of the cage by the
    // exit warden, who waits there, and up the lift to the halls.
    void arriveByTheLift(const std::function<void()>& prepare = {}, uint16_t day = 2) {
        enterAt(kMineReturn, day, prepare);
        frames(2);
        scripts::steps::placePlayer(848, 928);
        frames(2);
    }
    Ids comeBack(uint8_t result, const std::function<void()>& eachFrame = {}) {
        mine::state.miningDayResult = result;
        comeUpOnTheLift();
        return run("runLunarPen_AfterLeavingMineshaft", eachFrame);
    }
};

TEST_F(MineShift, TheEntranceWardenSaysTheDaysQuotaAndOpensTheTrapdoor) {
    struct Case {
        const char* name;
        uint16_t day;
        bool drillOwned;
        Ids lines;
        const char* quotaLine;
    };
    const Case cases[] = {
        {"the first shift", 1, false, {2127, 2129, 2128}, "Today's quota: 100 shards.\nFill it in the mine below.\n"},
        {"day 1 again with the drill", 1, true, {2127, 2129, 2128}, nullptr},
        {"day 2", 2, true, {2130, 2131, 2132}, "Quota for today: 115 shards.\nSame mine. Same rules.\n"},
        {"day 4", 4, true, {2135, 2131, 2136}, "Quota: 140 shards. Hard\nwork builds character.\n"},
        {"day 5", 5, true, {2137, 2131, 2138}, "Quota: 100 shards. Digging\ncheerfully is required.\n"},
        {"day 7", 7, true, {2139}, "Quota: 125 shards.\nYou know the procedure.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kMineEntrance, c.day, [&] { savedata::sav.upgradeBits = c.drillOwned ? 1u << 3 : 0; });
        bool trapdoorOpened = false;
        EXPECT_EQ(run("runLunarPen_TalkToMineshaftEntranceWarden",
                      [&] { trapdoorOpened |= systems::world::switchIsOn(4); }),
                  c.lines);
        EXPECT_TRUE(trapdoorOpened) << "the mine trapdoor's group";
        if (c.quotaLine) {
            bool found = false;
            for (const Line& l : said) found |= l.formatted == c.quotaLine;
            EXPECT_TRUE(found) << c.quotaLine;
        }
        EXPECT_TRUE(savedata::sav.upgradeBits & 1u << 3);
        if (!c.drillOwned) {
            EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, 3));
        }
    }
}

TEST_F(MineShift, OneResultADay) {
    enterAt(kAfterShift, 3);
    mine::setLunarPenPlayerDied();
    EXPECT_EQ(mine::state.miningDayResult, mine::mrDied);
    EXPECT_EQ(flags() & (lp::kResultRecorded | lp::kVororeTalkDone), lp::kResultRecorded);
    // The teleport out of the mine afterwards keeps the death.
    savedata::sav.prisonDayFlags |= lp::kVororeTalkDone;
    mine::setLunarPenPlayerMissedQuota();
    EXPECT_EQ(mine::state.miningDayResult, mine::mrDied);
    EXPECT_TRUE(flags() & lp::kVororeTalkDone);
}

TEST_F(MineShift, TheQuotaFilledAndTheShaftsBottomTakeThePlayerBack) {
    struct Case {
        const char* starter;
        uint8_t result;
        Ids lines;
    };
    const Case cases[] = {{"runLunarPen_FilledQuota", mine::mrQuotaMet, {2140}},
                          {"runLunarPen_ReachedBottomOfMineshaft", mine::mrMissed, {2142, 2143}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        enterAt(kAfterShift, 2, [] {
            savedata::sav.shards = 117;
            savedata::sav.prisonDayFlags |= lp::kVororeTalkDone | lp::kResultRecorded;
        });
        mine::state.miningDayResult = mine::mrDied;
        EXPECT_EQ(run(c.starter), c.lines);
        if (c.result == mine::mrQuotaMet) {
            EXPECT_EQ(said[0].formatted, "Quota met: 117 shards.\nReturn to the surface.\n");
        }
        EXPECT_EQ(mine::state.miningDayResult, c.result);
        EXPECT_EQ(flags() & (lp::kResultRecorded | lp::kVororeTalkDone), lp::kResultRecorded);
        settle();
        EXPECT_EQ(systems::world::state.currentLevelId, 24);
        EXPECT_EQ(systems::player::state.center.x, 784);
    }
}

// The mines wrap sideways, and the wrap moves every actor by the level's
// width: the shaft's bottom must still end the shift for a player who crossed
// the side edge (either way) after its trigger came.
TEST_F(MineShift, TheShaftsBottomEndsTheShiftAfterTheSideEdgeWasCrossed) {
    constexpr int32_t kFirstMine = 20, kWidth = 512, kAboveTheBottom = 3846, kBottomTop = 3984;
    const auto bottomTrigger = [] {
        for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::trigger::TriggerImpl) return a;
        return static_cast<systems::actors::Actor*>(nullptr);
    };
    // He stops once across (by the edge, where the camera is over the
    // edge's band) or runs on until he lands (well inside the level).
    struct Way {
        const char* name;
        int32_t startX;
        int key;
        bool runsOn;
    };
    const Way ways[] = {{"leftwards, stops", 44, gameinput::gkLeft, false},
                        {"leftwards, runs on", 44, gameinput::gkLeft, true},
                        {"rightwards, stops", kWidth - 44, gameinput::gkRight, false},
                        {"rightwards, runs on", kWidth - 44, gameinput::gkRight, true}};
    for (int m = 0; m < 4; ++m)
        for (const Way& w : ways) {
            SCOPED_TRACE(testing::Message() << "mine " << m + 1 << ", " << w.name);
            enterLevel(kFirstMine + m, [&] {
                savedata::sav.lunarPenStage = 1;
                savedata::sav.prisonDay = static_cast<uint16_t>(m + 1);
                savedata::sav.prisonDayFlags = lp::kThingsConfiscated | lp::kDayBegun;
                scenes::prison_day::state.hasShownDay = true;
            });
            mine::state.miningDayResult = mine::mrDied;
            // Dropped into the bottom's room by the side edge, the camera
            // with him, and running across the edge: the bottom's trigger
            // comes before he crosses.
            scripts::steps::placePlayer(w.startX, kAboveTheBottom);
            systems::player::resetCamera();
            const int32_t wrapsBefore = drune::systems::camera::cameraAccumulatedWrap.x;
            bool triggerFirst = false;
            ASSERT_TRUE(holdKeys(
                w.key,
                [&] {
                    if (drune::systems::camera::cameraAccumulatedWrap.x != wrapsBefore) return true;
                    triggerFirst |= bottomTrigger() != nullptr;
                    return false;
                },
                120));
            ASSERT_TRUE(triggerFirst) << "the bottom's trigger came only after the wrap";
            ASSERT_LT(systems::player::state.body.y + systems::player::state.body.h, kBottomTop * 256)
                << "the player reached the bottom before he crossed the edge";
            ASSERT_FALSE(scriptRunning());
            // Down to the floor of the bottom (running on until he lands, or
            // not): the warden ends the shift.
            if (w.runsOn) holdKeys(w.key, [] { return scriptRunning() || systems::player::state.onFloor; }, 120);
            if (!holdKeys(-1, [] { return scriptRunning(); }, 120)) {
                ADD_FAILURE() << "still at the bottom at " << systems::player::state.center.x << ", "
                              << systems::player::state.center.y;
                continue;
            }
            confirmLines();
            settle();
            EXPECT_EQ(mine::state.miningDayResult, mine::mrMissed);
            EXPECT_EQ(systems::world::state.currentLevelId, 24);
        }
}

// Dropped straight down anywhere across the bottom's width (the mine keeps
// its actors in the copy of the level nearest the player), the shift ends.
TEST_F(MineShift, TheShaftsBottomEndsTheShiftWhereverHeLands) {
    for (int m = 0; m < 4; ++m)
        for (const int32_t x : {20, 100, 256, 300, 400, 490}) {
            SCOPED_TRACE(testing::Message() << "mine " << m + 1 << " at x " << x);
            enterLevel(20 + m, [&] {
                savedata::sav.lunarPenStage = 1;
                savedata::sav.prisonDay = static_cast<uint16_t>(m + 1);
                savedata::sav.prisonDayFlags = lp::kThingsConfiscated | lp::kDayBegun;
                scenes::prison_day::state.hasShownDay = true;
            });
            mine::state.miningDayResult = mine::mrDied;
            scripts::steps::placePlayer(x, 3846);
            systems::player::resetCamera();
            EXPECT_TRUE(holdKeys(-1, [] { return scriptRunning(); }, 200))
                << "still at the bottom at " << systems::player::state.center.x;
            confirmLines();
            settle();
            EXPECT_EQ(mine::state.miningDayResult, mine::mrMissed);
        }
}

// The warden's comments by the streak, every entry of the three tables, each
// said with the exit warden in view above the dialogue box (he keeps his desk
// by the lift's foot, under the view of its top where the player comes up),
// and the view back on the player once the shards are taken.
TEST_F(MineShift, TheWardenCommentsByTheStreakInView) {
    namespace cam = drune::systems::camera;
    namespace cs = systems::cutscene;
    const auto inView = [](const drune::types::Body& b) {
        const int x = (b.x >> 8) - cam::cameraOffset.x, y = (b.y >> 8) - cam::cameraOffset.y;
        return x >= 0 && x + b.w <= 320 && y >= 0 && y + b.h / 3 < systems::overlay::dialogue::kShownY;
    };
    const auto exitWarden = [] {
        return scripts::steps::nearestOfKind(&actors::prisonbot::PrisonBotImpl, scripts::steps::playerCentre());
    };
    std::vector<int32_t> unseen;
    size_t looked = 0;
    const auto look = [&] {
        if (!(cs::bools & cs::cbWaitingForAdvance) || revealing() || said.size() == looked) return;
        looked = said.size();
        const systems::actors::Actor* w = exitWarden();
        if (said.back().avatar == kWarden && (!w || !inView(w->body))) unseen.push_back(said.back().text);
    };
    arriveByTheLift({}, 8);
    systems::playerinput::inputLock = 0;  // the lift's, taken back: each shift below comes up with its own
    struct Shift {
        uint8_t result;
        Ids lines;
    };
    const Shift shifts[] = {
        {mine::mrQuotaMet, {2160, 2164}},
        {mine::mrQuotaMet, {2161, 2164}},
        {mine::mrQuotaMet, {2162, 2163, 2164}},
        {mine::mrQuotaMet, {2162, 2163, 2164}},
        {mine::mrMissed, {2151, 2159}},
        {mine::mrMissed, {2152, 2159}},
        {mine::mrMissed, {2153, 2154, 2155, 2159}},
        {mine::mrMissed, {2156, 2159}},
        {mine::mrMissed, {2158, 2159}},
        {mine::mrMissed, {2158, 2159}},
        {mine::mrQuotaMet, {2160, 2164}},
        {mine::mrDied, {2144, 2145, 2159}},
        {mine::mrDied, {2146, 2147, 2159}},
        {mine::mrDied, {2148, 2149, 2159}},
        {mine::mrDied, {2158, 2159}},
        {mine::mrDied, {2158, 2159}},
    };
    int n = 0;
    for (const Shift& s : shifts) {
        SCOPED_TRACE(++n);
        looked = 0;
        unseen.clear();
        EXPECT_EQ(comeBack(s.result, look), s.lines);
        EXPECT_EQ(unseen, Ids{}) << "the warden's lines said with him out of view";
        EXPECT_TRUE(inView(systems::player::state.body)) << "the view is not back on the player";
        EXPECT_EQ(said.back().avatar, kWarden);
        for (const Line& l : said)
            if (l.text == 2163) {
                EXPECT_EQ(l.formatted.substr(0, 6), "Day 8.");
            }
    }
    EXPECT_EQ(savedata::sav.savePoint, 266);
}

TEST_F(MineShift, WithoutTheLiftsLockTheReturnScriptDoesNothing) {
    enterAt(kAfterShift, 2, [] { savedata::sav.savePoint = 12; });
    mine::state.miningDayResult = mine::mrQuotaMet;
    EXPECT_EQ(run("runLunarPen_AfterLeavingMineshaft"), Ids{});
    EXPECT_EQ(savedata::sav.savePoint, 12);
    EXPECT_EQ(lp::state.drill_results_index, 0);
}

TEST_F(MineShift, TheWardenTakesTheShardsHeldSixAPiece) {
    struct Case {
        uint32_t shards;
        int pieces;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shards);
        arriveByTheLift([&] { savedata::sav.shards = c.shards; });
        int made = 0, before = 0;
        mine::state.miningDayResult = mine::mrQuotaMet;
        comeUpOnTheLift();
        said.clear();
        start("runLunarPen_AfterLeavingMineshaft");
        confirmLines(3000, [&] {
            const int now = count(&actors::shard::DepositedShardImpl);
            if (now > before) made += now - before;
            before = now;
        });
        EXPECT_EQ(made, c.pieces);
        ASSERT_GE(framesUntil([] { return count(&actors::shard::DepositedShardImpl) == 0; }, 300), 0);
        EXPECT_EQ(savedata::sav.shards, 0u);
    }
}

TEST_F(MineShift, ShardsPickedUpWhileThePiecesFlyStayWithThePlayer) {
    arriveByTheLift([] { savedata::sav.shards = 13; });
    mine::state.miningDayResult = mine::mrQuotaMet;
    comeUpOnTheLift();
    start("runLunarPen_AfterLeavingMineshaft");
    bool pickedUp = false;
    confirmLines(3000, [&] {
        if (pickedUp || count(&actors::shard::DepositedShardImpl) == 0) return;
        savedata::sav.shards += 4;
        pickedUp = true;
    });
    EXPECT_TRUE(pickedUp);
    ASSERT_GE(framesUntil([] { return count(&actors::shard::DepositedShardImpl) == 0; }, 300), 0);
    EXPECT_EQ(savedata::sav.shards, 4u);
}

TEST_F(MineShift, TheBarrierAndRudodirsWardensKeepTheirRounds) {
    struct Case {
        const char* starter;
        std::vector<Ids> rounds;
    };
    const Case cases[] = {
        {"runLunarPen_TalkToPrisonBarrierWarden",
         {{2169, 2170}, {2171}, {2172, 2173, 2174}, {2169, 2170}, {2171}}},
        {"runLunarPen_TalkToRudodirWarden", {{2166, 2167}, {2168}, {2166, 2167}}},
    };
    enterAt(kHallsByCellB, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        for (const Ids& round : c.rounds) {
            EXPECT_EQ(run(c.starter), round);
            lp::finishDay();  // the rounds go on whatever the day
        }
    }
    EXPECT_EQ(run("runLunarPen_TalkToMineshaftExitWarden"), Ids{2165});
}

}  // namespace
