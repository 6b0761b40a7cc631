// The power-ups and pawstars of two-player levels: what each power-up leaves
// the player with, who takes one when both touch it, the wait for a script,
// the collected table across a checkpoint, the pawstar's count and its blink.
#include "actors/multiplayer/powerup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "actors/shard/shard.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "missions.h"
#include "pickup_level.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "tests/actors/multiplayer/floor_players.h"
#include "tests/support/two_players.h"
#include "toasts.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace pw = actors::multiplayer::powerup;
namespace ps = actors::multiplayer::pawstar;
namespace player = systems::player;
using actors::multiplayer::Floater;
using pickuptest::entity;
using pickuptest::px;
using pickuptest::TestLevel;
using systems::actors::Actor;

constexpr uint16_t kPowerup = 225, kPawstar = 226;
using floorplayers::kFloor;
constexpr uint32_t kResting = 1u << 10;
constexpr uint32_t power(uint32_t kind) { return kind << 2 | kResting; }

class Floaters : public floorplayers::FloorPlayersTest {
protected:
    void SetUp() override {
        FloorPlayersTest::SetUp();
        standAt(0, 100);
        standAt(1, 120);
    }
    // The toasts waiting, oldest first.
    static std::vector<toasts::Toast> waitingToasts() {
        std::vector<toasts::Toast> out;
        const auto& q = toasts::toastQueue;
        for (int64_t i = 0; i < q.count; ++i) out.push_back(q.entries[(q.read + i) % toasts::kQueueSize]);
        return out;
    }
};

// ---------------------------------------------------------------- what a power-up gives

TEST_F(Floaters, APowerUpLeavesThePlayerWithItsWeaponAlone) {
    const struct {
        uint8_t kind;
        uint8_t owned;  // chargeKindsOwned after it
        bool sword;
        uint16_t text;
        uint8_t icon;
        const char* name;
    } cases[] = {
        {pw::pwSword, 0, true, txtPkSword, 9, "pwSword"},
        {pw::pwShrink, 1u << mp::ckShrinkRay, false, txtCmShrink, 7, "pwShrink"},
        {pw::pwTeleport, 1u << mp::ckWarpBolt, false, txtCmTeleport, 6, "pwTeleport"},
        {pw::pwObsidian, 1u << mp::ckPowerShot, false, txtCmObsidian, 4, "pwObsidian"},
        {pw::pwDrill, 1u << mp::ckDrill, false, txtCmDrill, 5, "pwDrill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        testsupport::two_players::reset();
        mp::MPlayer& p = rec(1);
        p.chargeKindsOwned = 0xF;  // everything before
        p.powerFlags = c.sword ? 0 : mp::pwSword;
        pw::applyPowerup(p, c.kind, true);
        EXPECT_EQ(p.chargeKindsOwned, c.owned);
        EXPECT_EQ((p.powerFlags & mp::pwSword) != 0, c.sword);
        EXPECT_TRUE(host.logged(std::string("Giving powerup ") + c.name + " to player 1"));
        const auto t = waitingToasts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_STREQ(t[0].text, drune::translations::getText(c.text));
        EXPECT_EQ(t[0].icon, c.icon);
        EXPECT_EQ(t[0].tag, toasts::kTagWeaponMode);
        EXPECT_EQ(t[0].duration, 160);
    }
    // An altar's power-up comes without its announcement; kind 0 only logs.
    restartModules();
    pw::applyPowerup(rec(0), pw::pwDrill, false);
    pw::applyPowerup(rec(0), pw::pwUnused, true);
    EXPECT_TRUE(waitingToasts().empty());
    EXPECT_TRUE(host.logged("Giving powerup pwUnused to player 0"));
    EXPECT_EQ(rec(0).chargeKindsOwned, 1u << mp::ckDrill);
}

TEST_F(Floaters, ALaterPowerUpReplacesTheWeaponBefore) {
    pw::applyPowerup(rec(0), pw::pwDrill, true);
    pw::applyPowerup(rec(0), pw::pwShrink, true);
    EXPECT_EQ(rec(0).chargeKindsOwned, 1u << mp::ckShrinkRay);
    EXPECT_EQ(rec(0).chargeKind, mp::ckShrinkRay);
    EXPECT_STREQ(waitingToasts().back().text, "Shrink Ray");
}

// ---------------------------------------------------------------- taking one

TEST_F(Floaters, WhoTakesAPowerUp) {
    const struct {
        const char* name;
        int32_t x0, x1;  // where the players stand; the power-up is at 300
        int taker;       // -1 none
    } cases[] = {
        {"both on it", 300, 302, 0},
        {"player 1 alone", 100, 300, 1},
        {"nobody", 100, 120, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        testsupport::two_players::reset();
        TestLevel level(4, {entity(300, kFloor - 8, kPowerup, power(pw::pwDrill))});
        standAt(0, c.x0);
        standAt(1, c.x1);
        level.open(300, 300, false, true);
        frame();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(rec(i).chargeKindsOwned == 1u << mp::ckDrill, i == c.taker) << "player " << i;
        if (c.taker >= 0) {
            EXPECT_TRUE(host.logged("Giving powerup pwDrill to player " + std::to_string(c.taker)));
            // Announced: the counter has taken the weapon mode's toast, or it still waits.
            const auto waiting = waitingToasts();
            EXPECT_TRUE(toasts::currentToastTag == toasts::kTagWeaponMode ||
                        (!waiting.empty() && waiting.back().tag == toasts::kTagWeaponMode));
        }
    }
}

// Touched while a script runs, it waits for the script's end.
TEST_F(Floaters, APowerUpTouchedDuringAScriptWaitsForItsEnd) {
    TestLevel level(4, {entity(300, kFloor - 8, kPowerup, power(pw::pwSword))});
    standAt(0, 300);
    level.open(300, 300, false, true);
    systems::cutscene::bools |= systems::cutscene::cbDialogueOpen;
    frames(10);
    EXPECT_FALSE(rec(0).powerFlags & mp::pwSword);
    systems::cutscene::bools &= static_cast<uint16_t>(~systems::cutscene::cbDialogueOpen);
    frame();
    EXPECT_TRUE(rec(0).powerFlags & mp::pwSword);
    // It flashes, rises and vanishes, and is gone for the rest of the visit.
    frames(12);
    EXPECT_TRUE(live(&actors::multiplayer::PowerupImpl).empty());
}

// A checkpoint keeps the level's collected table: a power-up taken before it
// stays taken when the level opens again from it, one taken after it is back.
TEST_F(Floaters, APowerUpTakenBeforeACheckpointStaysTakenAfterTheRestart) {
    TestLevel level(4, {entity(300, kFloor - 8, kPowerup, power(pw::pwDrill)),
                        entity(500, kFloor - 8, kPowerup, power(pw::pwShrink))});
    standAt(0, 300);
    level.open(400, 300, false, true);
    frames(15);
    ASSERT_EQ(live(&actors::multiplayer::PowerupImpl).size(), 1u);
    mp::saveMCheckpointData(17, 23);
    standAt(0, 500);
    frames(15);
    ASSERT_TRUE(live(&actors::multiplayer::PowerupImpl).empty());

    for (auto& p : mp::mplayers) p.spawnMode = player::smSavePoint;
    standAt(0, 100);
    level.open(400, 300, false, true);
    const auto back = live(&actors::multiplayer::PowerupImpl);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(systems::actors::dataOf<pw::Powerup>(back[0]).powerupKind, pw::pwShrink);
}

// ---------------------------------------------------------------- pawstars

TEST_F(Floaters, ThePawstarsToastCountsTheMissionsFoundOfItsTotal) {
    missions::beginMission(1);  // seven pawstars
    for (int k : {0, 1, 5, 6}) missions::markPawstarFound(1, k);  // four found in earlier runs
    missions::beginMission(1);
    TestLevel level(4, {entity(300, kFloor - 8, kPawstar, 4u << 2 | kResting)});
    level.open(300, 300, false, true);
    // The counter busy with another notice, so the pawstar's toast waits where it can be read.
    toasts::showToast(600, "busy", false, toasts::kTagOneOff, 0);
    frame();
    ASSERT_TRUE(waitingToasts().empty());
    standAt(1, 300);
    frame();
    const auto t = waitingToasts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_STREQ(t[0].text, "5/7");
    EXPECT_EQ(t[0].icon, 3);
    EXPECT_EQ(t[0].duration, 300);
    EXPECT_TRUE(missions::pawstarFound(1, 4));
    EXPECT_TRUE(missions::pawstarFoundThisRun(4));
}

// The count keeps its numbers in reading order in every language: the
// right-to-left toast is what lays them down for Arabic.
TEST_F(Floaters, ThePawstarCountHoldsItsNumbersInReadingOrder) {
    const struct {
        int64_t found, total;
        const char* text;
    } cases[] = {{5, 7, "5/7"}, {12, 14, "12/14"}};
    for (const auto& c : cases) {
        char out[16] = {};
        ps::formatCount(out, sizeof out, c.found, c.total);
        EXPECT_STREQ(out, c.text) << c.found << "/" << c.total;
    }
}

// One found in an earlier run blinks (drawn every other frame) until it is
// taken again; then it flashes and vanishes without blinking.
TEST_F(Floaters, APawstarFoundBeforeBlinksUntilTakenAgain) {
    missions::beginMission(3);
    missions::markPawstarFound(3, 2);
    missions::beginMission(3);
    TestLevel level(4, {entity(300, kFloor - 8, kPawstar, 2u << 2 | kResting),
                        entity(340, kFloor - 8, kPawstar, 3u << 2 | kResting)});
    level.open(300, 300, false, true);
    const auto stars = live(&actors::multiplayer::PawstarImpl);
    ASSERT_EQ(stars.size(), 2u);
    const auto shown = [](Actor* a) {
        const int tile = actors::prop::tileOf(systems::actors::dataOf<ps::Pawstar>(a).sprite);
        int n = 0;
        for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i)
            n += static_cast<int>(korri::kit::oamMem()[i].attr2 & 0x7FF) == tile;
        return n;
    };
    std::string before, fresh;
    for (int f = 0; f < 6; ++f) {
        frame();
        before += shown(stars[0]) ? 'x' : '.';
        fresh += shown(stars[1]) ? 'x' : '.';
    }
    EXPECT_EQ(before, "x.x.x.");
    EXPECT_EQ(fresh, "xxxxxx");
    standAt(0, 300);
    std::string taken;
    for (int f = 0; f < 6; ++f) {
        frame();
        taken += shown(stars[0]) ? 'x' : '.';
    }
    EXPECT_EQ(taken, "xxxxxx");
    EXPECT_TRUE(missions::pawstarFoundThisRun(2));
}

}  // namespace
