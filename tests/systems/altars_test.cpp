// Altars: walking in and back out, walking through (the ability taken, the
// other altars closed with solid beams), the exits (the path recorded, the
// save point, the beams reopened, all gates open once), the planets whose
// paths never lock, the wildcard's shuffle, the follow-up quests, and the
// respawn at the altar after a death.
#include "systems/altars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/altars/altarexit.h"
#include "actors/shard/shard.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "output/scenes/levelscenes.h"
#include "pickup_level.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/planets.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace {

namespace al = systems::altars;
namespace player = systems::player;
namespace world = systems::world;
using pickuptest::entity;
using pickuptest::px;
using pickuptest::TestLevel;
using savedata::sav;

constexpr uint16_t kGunAltar = 11, kJetpackAltar = 12, kShieldAltar = 13, kExit = 14, kWildcard = 15;
constexpr uint32_t kFacesRight = 1;
constexpr int32_t kFloor = 320;  // the levels' floor top (row 20)

uint32_t exitTo70() { return 70; }
uint32_t exitNowhere() { return 0; }
systems::levels::EntityProc proc(uint32_t (*f)()) { return reinterpret_cast<systems::levels::EntityProc>(f); }

class Altars : public test::GameTest {
protected:
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    // The player standing on the floor with its centre at x.
    static void standAt(int32_t x) {
        player::state.body = {px(x - 7), px(kFloor - 27), 14, 27};
        player::state.center = {x, kFloor - 14};
    }
    // Walks the player from x0 to x1, two pixels a frame.
    static void walk(int32_t x0, int32_t x1) {
        const int step = x1 > x0 ? 2 : -2;
        for (int32_t x = x0; x != x1; x += step) {
            standAt(x);
            frame();
        }
        standAt(x1);
        frame();
    }
    // The 2 x 4 beam cells of an altar at x are all of that kind.
    static bool beamCells(int32_t x, uint8_t kind) {
        for (int64_t r = (kFloor - 64) >> 4; r < ((kFloor - 64) >> 4) + 4; ++r)
            for (int64_t c = (x - 12) >> 4; c < ((x - 12) >> 4) + 2; ++c)
                if (world::cellAt(c, r) != kind) return false;
        return true;
    }
    static int altarTilesFrame() { return drune::systems::animtiles::state.altarAnimTiles->frame; }
};

// A level of planet 3 (all three paths, none free): the gun's altar at 300
// facing right, the shield's at 600 and the jetpack's at 900, an exit at 150.
struct Croxco : TestLevel {
    Croxco()
        : TestLevel(4, {entity(100, kFloor - 14, 0), entity(300, kFloor, kGunAltar, kFacesRight),
                        entity(600, kFloor, kShieldAltar, kFacesRight), entity(900, kFloor, kJetpackAltar, kFacesRight),
                        entity(150, kFloor, kExit, 0, proc(exitTo70))}) {}
};

TEST_F(Altars, WalkingInAndBackOutTakesNothingWalkingThroughTakesTheAbility) {
    Croxco level;
    standAt(340);
    level.open(300, 300, true);
    ASSERT_EQ(al::state.count, 3);
    EXPECT_FALSE(beamCells(600, 1));

    walk(340, 302);  // in from the side it faces
    EXPECT_EQ(al::current(), &al::state.altars[0]);
    EXPECT_EQ(altarTilesFrame(), 1);
    walk(302, 340);  // and back out there
    EXPECT_FALSE(al::itemTaken);
    EXPECT_EQ(al::current(), nullptr);
    EXPECT_EQ(altarTilesFrame(), 0);
    EXPECT_EQ(player::getState(), player::psAll);

    walk(340, 270);  // through to the other side
    EXPECT_TRUE(al::itemTaken);
    EXPECT_EQ(player::getState(), player::psNoGun);
    EXPECT_EQ(player::state.spawnMode, player::smAltar);
    EXPECT_EQ(player::state.altarSpawnPos.x, px(300 - 8 + 2));
    EXPECT_EQ(player::state.altarSpawnPos.y, px(kFloor - 28));
    EXPECT_TRUE(player::state.altarSpawnHFlip);
    EXPECT_EQ(drune::systems::fader::fadeTarget, 153);
    // Every altar is closed by a solid beam now.
    for (int32_t x : {300, 600, 900}) EXPECT_TRUE(beamCells(x, 1)) << x;
    EXPECT_EQ(altarTilesFrame(), 1);
}

TEST_F(Altars, TheExitGivesTheAbilityBackRecordsThePathAndSaves) {
    Croxco level;
    standAt(340);
    level.open(300, 300, true);
    walk(340, 270);
    ASSERT_TRUE(al::itemTaken);
    host.writes.clear();
    walk(270, 180);
    EXPECT_TRUE(al::itemTaken);  // not there yet
    walk(180, 160);
    EXPECT_FALSE(al::itemTaken);
    EXPECT_EQ(player::getState(), player::psAll);
    EXPECT_EQ(sav.altarPathBits[3], 1);
    EXPECT_EQ(sav.savePoint, 70);
    EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "wendle.sav"), 1);
    // The gun's path is used: its beam stays until every path is; the others open.
    EXPECT_TRUE(beamCells(300, 1));
    EXPECT_TRUE(beamCells(600, 0));
    EXPECT_TRUE(beamCells(900, 0));
    EXPECT_EQ(altarTilesFrame(), 0);
}

TEST_F(Altars, TheLastPathOpensEveryGateWithItsToastOnce) {
    Croxco level;
    sav.altarPathBits[3] = 0b011;  // the gun's and the shield's paths are used
    standAt(940);
    level.open(900, 300, true);
    EXPECT_TRUE(beamCells(300, 1));
    EXPECT_TRUE(beamCells(600, 1));
    EXPECT_FALSE(beamCells(900, 1));
    walk(940, 870);  // through the jetpack's altar
    ASSERT_TRUE(al::itemTaken);
    al::exitAltar(nullptr);

    EXPECT_EQ(sav.altarPathBits[3], 7);
    for (int32_t x : {300, 600, 900}) EXPECT_TRUE(beamCells(x, 0)) << x;
    ASSERT_EQ(toasts::toastQueue.count, 1);
    const toasts::Toast& t = toasts::toastQueue.entries[toasts::toastQueue.read];
    EXPECT_STREQ(t.text, drune::translations::getText(txtAllGatesNowOpen));
    EXPECT_EQ(t.duration, 210);
    EXPECT_EQ(t.tag, toasts::kTagOneOff);
    EXPECT_EQ(t.icon, 0);
    // Another exit with every path used: no second toast.
    al::itemTaken = true;
    al::exitAltar(nullptr);
    EXPECT_EQ(toasts::toastQueue.count, 1);
}

TEST_F(Altars, OnPlanetsWithFreePathsBeamsShowOnlyWhileAnAbilityIsTaken) {
    // Levels 43, 15 and 12 lie on planets 7, 11 and 12, whose paths never lock.
    for (auto [levelId, planet] : {std::pair{43, 7}, std::pair{15, 11}, std::pair{12, 12}}) {
        SCOPED_TRACE(levelId);
        restartModules();
        TestLevel level(levelId, {entity(100, kFloor - 14, 0), entity(300, kFloor, kGunAltar, kFacesRight),
                                  entity(600, kFloor, kShieldAltar, kFacesRight)});
        ASSERT_TRUE(planets::planetOf(planet).freeAltarPaths);
        sav.altarPathBits[planet] = 0b010;  // the shield's path used: it would lock elsewhere
        standAt(340);
        level.open(300, 300, true);
        EXPECT_TRUE(beamCells(300, 0));
        EXPECT_TRUE(beamCells(600, 0));
        walk(340, 270);
        ASSERT_TRUE(al::itemTaken);
        EXPECT_TRUE(beamCells(600, 1));
        al::exitAltar(nullptr);
        EXPECT_TRUE(beamCells(300, 0));
        EXPECT_TRUE(beamCells(600, 0));
        EXPECT_EQ(toasts::toastQueue.count, 0);  // no gates to open here
    }
}

TEST_F(Altars, AWildcardShufflesEveryEighthFrameAndNeverToALockedKind) {
    struct Case {
        uint8_t used;                // paths used on planet 3
        uint8_t start;               // the wildcard's kind
        std::set<uint8_t> reachable; // kinds it takes
    };
    const Case cases[] = {
        {0b001, 1, {1, 2}},  // the gun's path is locked
        {0b100, 0, {0, 1}},  // the jetpack's
        {0b110, 0, {0}},     // every other kind locked: it keeps its kind
        {0b000, 2, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.used));
        restartModules();
        TestLevel level(4, {entity(100, kFloor - 14, 0), entity(300, kFloor, kWildcard)});
        sav.altarPathBits[3] = c.used;
        al::state.wildcardLastKind = c.start;
        standAt(800);
        level.open(300, 300, true);
        ASSERT_EQ(al::state.altars[0].kind, c.start);
        std::set<uint8_t> kinds;
        int changes = 0;
        uint8_t last = c.start;
        for (int i = 0; i < 400; ++i) {
            frame();
            const uint8_t k = al::state.altars[0].kind;
            kinds.insert(k);
            if (k != last) {
                ++changes;
                EXPECT_EQ(al::state.wildcardTimer & 7, 0);
            }
            last = k;
        }
        EXPECT_EQ(kinds, c.reachable);
        if (c.reachable.size() > 1) {
            EXPECT_GT(changes, 10);
        }
    }
}

TEST_F(Altars, TheSwitchCyclesAWildcardToItsNextOpenKind) {
    TestLevel level(4, {entity(100, kFloor - 14, 0), entity(300, kFloor, kWildcard, kFacesRight)});
    sav.altarPathBits[3] = 0b010;  // the shield's path is locked
    al::state.wildcardLastKind = 0;
    standAt(340);
    level.open(300, 300, true);
    walk(340, 302);
    ASSERT_TRUE(al::state.altars[0].playerInside);
    al::state.altars[0].kind = 0;  // it has been shuffling while the player came
    WildcardAltarCycle();
    EXPECT_EQ(al::state.altars[0].kind, 2);  // past the locked shield
    EXPECT_EQ(al::state.wildcardLastKind, 2);
    WildcardAltarCycle();
    EXPECT_EQ(al::state.altars[0].kind, 0);
}

TEST_F(Altars, UsingEveryPathOfTheirPlanetsStartsTheFollowUpQuests) {
    struct Case {
        uint8_t bits[8];  // altarPathBits of planets 0..7
        bool q139, q141;
    };
    const Case cases[] = {
        {{0, 0, 0, 7, 7, 7, 0, 0}, true, false},
        {{0, 0, 0, 7, 7, 3, 7, 7}, false, true},
        {{0, 0, 0, 7, 7, 7, 7, 3}, true, false},
    };
    for (const Case& c : cases) {
        restartModules();
        Croxco level;
        std::copy(std::begin(c.bits), std::end(c.bits), sav.altarPathBits);
        standAt(100);
        level.open(300, 300, true);
        al::exitAltar(exitNowhere);
        EXPECT_EQ(savedata::testBit(sav.questActive, 139), c.q139);
        EXPECT_EQ(savedata::testBit(sav.questActive, 140), c.q139);
        EXPECT_EQ(savedata::testBit(sav.questActive, 141), c.q141);
    }
}

TEST_F(Altars, AnExitWithNoAltarCurrentGivesTheAbilityBackAndRecordsNothing) {
    Croxco level;
    standAt(100);
    level.open(300, 300, true);
    al::itemTaken = true;
    player::setStateNoJet();
    host.logs.clear();
    al::exitAltar(nullptr);
    EXPECT_FALSE(al::itemTaken);
    EXPECT_EQ(player::getState(), player::psAll);
    EXPECT_EQ(sav.altarPathBits[3], 0);
    ASSERT_FALSE(host.logs.empty());
    EXPECT_NE(host.logs.back().find("no altar current"), std::string::npos);
}

// A body in the way is pushed out of the altar's zone when it closes.
const char* blockName() { return "Block"; }
void blockCreate(systems::actors::Actor* a, uint32_t) {
    a->body.w = 10;
    a->body.h = 10;
    a->flags = systems::actors::afObstructive;
}
void blockNothing(systems::actors::Actor*) {}
constexpr systems::actors::ActorImpl BlockImpl = {
    .getName = blockName, .create = blockCreate, .destroy = blockNothing, .update = blockNothing, .draw = blockNothing};

TEST_F(Altars, TakingTheAbilityPushesObstructiveActorsOutOfTheZone) {
    Croxco level;
    standAt(340);
    level.open(300, 300, true);
    auto* left = systems::actors::createImpl(&BlockImpl, {px(287), px(300)}, 0);   // centre 292, left of 300.5
    auto* right = systems::actors::createImpl(&BlockImpl, {px(302), px(300)}, 0);  // centre 307
    walk(340, 270);
    ASSERT_TRUE(al::itemTaken);
    EXPECT_EQ(left->body.x, px(285 - 11));  // the zone's left edge, its width and a pixel
    EXPECT_EQ(right->body.x, px(285 + 31));
}

TEST_F(Altars, DyingWithAnAbilityTakenRespawnsAtTheAltarWithItBack) {
    // Level 6 (planet 3) opens the altars with its scene.
    TestLevel level(6, {entity(100, kFloor - 14, 0), entity(300, kFloor, kGunAltar, kFacesRight),
                        entity(600, kFloor, kShieldAltar, kFacesRight)});
    player::state.spawnMode = player::smLevelStart;
    player::state.spawnLevel = 6;
    drune::scenes::setScene(output::scenes::scenesByLevelId[6]);
    drune::scenes::updateScene();
    ASSERT_NE(al::state.altarSys, nullptr);
    walk(340, 270);
    ASSERT_TRUE(al::itemTaken);
    EXPECT_TRUE(beamCells(600, 1));

    // The death's respawn: the spawn level's scene again, the spawn request unchanged.
    drune::scenes::setScene(output::scenes::scenesByLevelId[player::state.spawnLevel]);
    drune::scenes::updateScene();
    EXPECT_FALSE(al::itemTaken);
    EXPECT_EQ(player::getState(), player::psAll);
    EXPECT_EQ(player::state.body.x, px(300 - 8 + 2));
    EXPECT_TRUE(player::state.hflip);
    EXPECT_TRUE(beamCells(600, 0));
    // It stands in the altar it passed, which may be left either way again.
    EXPECT_EQ(al::current(), &al::state.altars[0]);
}

}  // namespace

namespace {

int usedTiles() {
    int n = 0;
    for (uint8_t mark : korri::kit::obj_tile_manager::objTiles) n += mark != korri::kit::obj_tile_manager::tileFree;
    return n;
}
int paletteUsers() {
    int n = 0;
    for (korri::graphics::PalUsage u : korri::graphics::palUsages) n += korri::graphics::palUsers(u);
    return n;
}

TEST_F(Altars, SuspendResumeAndCloseGiveBackEveryTileAndPalette) {
    // Beams, emblems, the counter's tiles, a big shard and a flashing shard.
    Croxco level;
    level.entities.push_back(entity(400, kFloor - 20, 214));
    level.entities.push_back(entity(420, kFloor - 20, 38, 124));
    level.level.spawns = level.entities.data();
    level.level.spawnCount = static_cast<int64_t>(level.entities.size());
    standAt(340);
    const int tilesBefore = usedTiles(), palettesBefore = paletteUsers();
    level.open(300, 300, true);
    walk(340, 270);
    ASSERT_TRUE(al::itemTaken);
    ASSERT_GT(al::state.beams.count, 0);
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl) actors::shard::flashWhite(a);
    const int tilesOpen = usedTiles(), palettesOpen = paletteUsers();
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(usedTiles(), tilesOpen);
    EXPECT_EQ(paletteUsers(), palettesOpen);
    frame();
    drune::systems::closeLocalSystems();
    EXPECT_EQ(usedTiles(), tilesBefore);
    EXPECT_EQ(paletteUsers(), palettesBefore);
    EXPECT_EQ(al::state.count, 0);
    EXPECT_TRUE(al::itemTaken);  // survives the level's close
}

}  // namespace
