// The level procedures of the game's own level descriptions: what each
// telling guard, door, ship, altar exit, interactable, checkpoint and icon
// answers in the game states that matter, and the icons the level records
// carry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "actors/tentacore_chaser/chaser.h"
#include "actors/biggie/biggie.h"
#include "actors/dabomb.h"
#include "actors/door.h"
#include "actors/pickup.h"
#include "game_test.h"
#include "levelprocs_gen.h"
#include "output/levelprocs/levelprocs.h"
#include "output/levelprocs/links.h"
#include "scripts/multiplayerscripts.h"
#include "output/levelprocs/terms.h"
#include "scriptstarters.h"
#include "scripts/rumblyjunglescripts.h"
#include "systems/actors.h"
#include "systems/altars.h"
#include "scripts/totummyscripts.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "tests/systems/spawn_level.h"
#include "wendle/savedata.h"

namespace {

namespace lp = levelprocs;
using savedata::sav;
using systems::levels::SpawnInfo;

// Bits are numbered from the lowest bit of byte 0: n >> 3 picks the byte and n & 7 the bit in it.
// Quest 29 is byte 3, mask 0x20. The other bits of the byte are kept, so several calls add up, and
// n has to lie within the array it is used on.
void setBit(uint8_t* bytes, int n) { bytes[n >> 3] = static_cast<uint8_t>(bytes[n >> 3] | 1 << (n & 7)); }
void quest(int id) { setBit(sav.questDone, id); }
// Writes the possession bit straight into the save, unlike savedata::addPickup, which the pickup
// icon test calls to receive a pickup. A case that needs just the bit uses this.
void give(int kind) { setBit(sav.pickupHave, kind); }
void befriend(int id) { setBit(sav.friendBits, id); }

// The player's body with its top-left at (x, y) pixels.
void placePlayer(int32_t x, int32_t y) {
    // Body positions are fixed point with eight fraction bits, so pixel 943 is stored as 241408.
    // The cases that sit exactly on a limit, such as 943 against 944, count on this scale.
    systems::player::state.body.x = x * 256;
    systems::player::state.body.y = y * 256;
}

// Creates the actor directly from the kind table at the origin, with no level record or spawner
// behind it. The guards that look for a living actor need one to exist; where it stands plays no
// part in these cases.
systems::actors::Actor* spawn(int entityKind, uint32_t param = 0) {
    return systems::actors::createImpl(systems::spawnkinds::kindImpls[entityKind], {0, 0}, param);
}
// The pickup kind sits above the two lowest bits of the parameter, so kind 110 is passed as 440.
// The icon tests build their pickup entities with the same shift.
systems::actors::Actor* spawnPickup(int kind) {
    return systems::actors::createImpl(&actors::pickup::PickupItemImpl, {0, 0}, static_cast<uint32_t>(kind) << 2);
}

// Indices into kindImpls, used both to create actors and as the kind of a level record. They have
// to stay in step with the order of that table.
constexpr int kAstronomer = 80, kMamacuda = 94, kChopo = 122, kKarl = 201, kVorore = 48;

class LevelProcsTest : public test::GameTest {};

// One question to one guard. The setup runs on freshly restarted modules, and spawns is the answer
// expected: true lets the entity appear, false keeps it away.
struct GuardCase {
    const char* what;
    bool (*guard)();
    std::function<void()> setup;
    bool spawns;
};

// Most guards appear at least twice, on either side of the condition they test, so that a guard
// which gives a constant answer fails one of its rows.
TEST_F(LevelProcsTest, TellingGuardsAnswerAsTheStoryStands) {
    // Rows sit close to the limits on purpose. The value 0xFFEF sets all sixteen bits but bit 4,
    // so dry ground still spawning shows that the other bits do not matter. For the prison bot,
    // placePlayer(221, 1123) puts the body's centre at (228, 1136), 4 pixels right of (224, 1136),
    // which still keeps it away; 5 pixels lets it spawn. The repel box has open edges: x = 392 *
    // 256 counts as outside and one unit more as inside.
    const GuardCase cases[] = {
        {"easiest difficulty keeps the saw away", lp::Echelon_Industrial_Sawblade_Guard831,
         [] { savedata::opts.difficulty = 0; }, false},
        {"normal difficulty lets it spawn", lp::Echelon_Industrial_Sawblade_Guard831,
         [] { savedata::opts.difficulty = 1; }, true},
        {"the easy-only creature on easy", lp::Croxco_Core_Ensis_Guard448, [] { savedata::opts.difficulty = 0; }, true},
        {"the easy-only creature on hard", lp::Croxco_Core_Ensis_Guard448, [] { savedata::opts.difficulty = 2; }, false},
        {"mission-only in the mission", lp::Echelon_Industrial_Shard_Guard1138, [] { sav.modeFlags = 1; }, true},
        {"mission-only in the campaign", lp::Echelon_Industrial_Shard_Guard1138, [] {}, false},
        {"campaign-only in the mission", lp::Echelon_Council_Room_StaticSprite_Guard244, [] { sav.modeFlags = 1; }, false},
        {"campaign-only in the campaign", lp::Echelon_Council_Room_StaticSprite_Guard244, [] {}, true},
        {"mode bit 6", lp::RudodirLevel13_Trapdoor_Guard571, [] { sav.modeFlags = 0x41; }, true},
        {"mode bit 6 clear", lp::RudodirLevel13_Trapdoor_Guard571, [] { sav.modeFlags = 1; }, false},
        {"dry ground before outpost bit 4", lp::Outpost_Basement_DryGround_Guard468, [] { sav.outpostFlags = 0xFFEF; }, true},
        {"dry ground gone with bit 4", lp::Outpost_Basement_DryGround_Guard468, [] { sav.outpostFlags = 0x10; }, false},
        {"ending with outpost bit 9", lp::Outpost_Observatory_OstrovanEnding_Guard314, [] { sav.outpostFlags = 0x200; }, true},
        {"ship at stage 13", lp::Outpost_Outside_AlbyShip_Guard274, [] { sav.outpostStage = 13; }, false},
        {"ship at stage 14", lp::Outpost_Outside_AlbyShip_Guard274, [] { sav.outpostStage = 14; }, true},
        {"rock after quest 29", lp::Croxco_Core_Hardrock_Guard436, [] { quest(29); }, true},
        {"rock before quest 29", lp::Croxco_Core_Hardrock_Guard436, [] { quest(28); }, false},
        {"cactus after all three quests", lp::Resonarion_CaspenCactus_Guard449, [] { quest(68); quest(69); quest(70); }, true},
        {"cactus after two of three", lp::Resonarion_CaspenCactus_Guard449, [] { quest(68); quest(70); }, false},
        {"escape Klik at stage 7", lp::LunarPen_Escape_Klik_Guard308, [] { sav.lunarPenStage = 7; }, false},
        {"escape Klik at stage 8", lp::LunarPen_Escape_Klik_Guard308, [] { sav.lunarPenStage = 8; }, true},
        {"escape Klik at stage 9", lp::LunarPen_Escape_Klik_Guard308, [] { sav.lunarPenStage = 9; }, true},
        {"escape Klik at stage 10", lp::LunarPen_Escape_Klik_Guard308, [] { sav.lunarPenStage = 10; }, false},
        {"bomb carrier with no companion at stage 3", lp::LunarPen_Vorore_Guard179, [] { sav.lunarPenStage = 3; }, true},
        {"bomb carrier while the companion lives", lp::LunarPen_Vorore_Guard179,
         [] { sav.lunarPenStage = 3; spawn(kVorore); }, false},
        {"bomb carrier at stage 4", lp::LunarPen_Vorore_Guard179, [] { sav.lunarPenStage = 4; }, false},
        {"cell B after the bomb (5)", lp::LunarPen_Cell_B_Vorore_Guard257, [] { actors::dabomb::daBombState = 5; }, true},
        {"cell B twin after the bomb (5)", lp::LunarPen_Cell_B_Vorore_Guard249, [] { actors::dabomb::daBombState = 5; }, false},
        {"cell B twin before it (4)", lp::LunarPen_Cell_B_Vorore_Guard249, [] { actors::dabomb::daBombState = 4; }, true},
        {"Klik while gathering for the bomb", lp::LunarPen_Klik_Guard171,
         [] { sav.lunarPenStage = 3; }, true},
        {"Klik otherwise", lp::LunarPen_Klik_Guard171, [] {}, false},
        {"shards during the chaser fight", lp::RudodirLevel13_Shard_Guard545,
         [] { systems::actors::createImpl(&actors::tentacore_chaser::TentacoreChaserImpl, {0, 0}, 0); }, true},
        {"shards with no chaser", lp::RudodirLevel13_Shard_Guard545, [] {}, false},
        {"core sprite in boss phase 3", lp::Echelon_ArtificialCore_StaticSprite_Guard497,
         [] { actors::biggie::state.biggiePhase = 3; }, true},
        {"core sprite in boss phase 2", lp::Echelon_ArtificialCore_StaticSprite_Guard497,
         [] { actors::biggie::state.biggiePhase = 2; }, false},
        {"Karl once the temple ride started", lp::Totummy_Temple_Karl_Guard662,
         [] { scripts::totummyscripts::state.TotummyLeafRideStarted = true; }, true},
        {"Karl not for the jungle ride", lp::Totummy_Temple_Karl_Guard662,
         [] { scripts::rumblyjunglescripts::state.RumblyJungleLeafRideStarted = true; }, false},
        {"slide block not moved", lp::MP_Wytchberg_Slideblock_Guard1090, [] {}, true},
        {"slide block moved", lp::MP_Wytchberg_Slideblock_Guard1090,
         [] { scripts::multiplayerscripts::state.specialBlockHasMoved = true; }, false},
        {"ability set 2", lp::Wytchberg_Yaomo_Guard494, [] { systems::player::setState(2); }, true},
        {"ability set 3", lp::Wytchberg_Yaomo_Guard494, [] { systems::player::setState(3); }, false},
        {"ability set 2 or 3: 3", lp::Wytchberg_Ensis_Guard996, [] { systems::player::setState(3); }, true},
        {"ability set 2 or 3: 0", lp::Wytchberg_Ensis_Guard996, [] { systems::player::setState(0); }, false},
        {"drill rock without pickup 13", lp::Echelon_Industrial_Shardrock_Guard553, [] {}, true},
        {"drill rock with 13, set 2, left of 944", lp::Echelon_Industrial_Shardrock_Guard553,
         [] { give(13); systems::player::setState(2); placePlayer(943, 0); }, true},
        {"drill rock with 13, set 2, at 944", lp::Echelon_Industrial_Shardrock_Guard553,
         [] { give(13); systems::player::setState(2); placePlayer(944, 0); }, false},
        {"drill rock with 13, set 0, left of 944", lp::Echelon_Industrial_Shardrock_Guard553,
         [] { give(13); placePlayer(100, 0); }, false},
        {"astronomer at stage 6, none alive", lp::Outpost_Basement_Astronomer_Guard926, [] { sav.outpostStage = 6; }, true},
        {"astronomer at stage 8 while one lives", lp::Outpost_Basement_Astronomer_Guard926,
         [] { sav.outpostStage = 8; spawn(kAstronomer); }, false},
        {"astronomer at stage 9", lp::Outpost_Basement_Astronomer_Guard926, [] { sav.outpostStage = 9; }, false},
        {"worm pickup after the checkpoint", lp::Wytchberg_Davo_PickupItem_Guard386, [] { sav.wytchbergFlags = 4; }, true},
        {"worm pickup while one carrying 110 lies there", lp::Wytchberg_Davo_PickupItem_Guard386,
         [] { sav.wytchbergFlags = 4; spawnPickup(110); }, false},
        {"worm pickup while another kind lies there", lp::Wytchberg_Davo_PickupItem_Guard386,
         [] { sav.wytchbergFlags = 4; spawnPickup(109); }, true},
        {"warehouse pickup", lp::Zandunia_warehouse_PickupItem_Guard73, [] { sav.zanduniaFlags = 1 << 10; }, true},
        {"warehouse pickup already held", lp::Zandunia_warehouse_PickupItem_Guard73,
         [] { sav.zanduniaFlags = 1 << 10; give(100); }, false},
        {"warehouse pickup during the fight", lp::Zandunia_warehouse_PickupItem_Guard73,
         [] { sav.zanduniaFlags = 1 << 10; spawn(kMamacuda); }, false},
        {"repel box: spawn point outside", lp::Croxco_Cave_RepelBox_Guard566,
         [] { systems::player::state.scriptedSpawnPos = {392 * 256, 900 * 256}; }, true},
        {"repel box: spawn point just inside", lp::Croxco_Cave_RepelBox_Guard566,
         [] { systems::player::state.scriptedSpawnPos = {392 * 256 + 1, 1008 * 256 - 1}; }, false},
        {"repel box: on the far edge", lp::Croxco_Cave_RepelBox_Guard566,
         [] { systems::player::state.scriptedSpawnPos = {520 * 256, 900 * 256}; }, true},
        {"prison bot: player 4 px away", lp::LunarPen_PrisonBot_Guard121,
         [] { placePlayer(224 - 7 + 4, 1136 - 13); }, false},  // body 14 x 27: centre (x + 7, y + 13)
        {"prison bot: player 5 px away", lp::LunarPen_PrisonBot_Guard121,
         [] { placePlayer(224 - 7, 1136 - 13 + 5); }, true},
        {"jungle creature away from save point 376", lp::Rumbly_Jungle_Ensis_Guard969, [] { sav.savePoint = 375; }, true},
        {"jungle creature at save point 376", lp::Rumbly_Jungle_Ensis_Guard969, [] { sav.savePoint = 376; }, false},
        {"crate with pickup 10", lp::Echelon_Industrial_Crate_Guard916, [] { give(10); }, true},
    };
    // All rows run in one test and are checked with EXPECT, so a wrong answer does not hide the
    // rows after it.
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before the setup, which would otherwise be undone, and has to be repeated
        // for each row. Rows with an empty setup depend on it: the campaign row of the shard guard
        // follows one that set modeFlags to 1 and needs that gone.
        restartModules();
        c.setup();
        EXPECT_EQ(c.guard(), c.spawns);
    }
}

// Collects the days on which each guard says no, so one string shows the whole pattern. The days
// are single digits, which is why they need no separator: "369" means days 3, 6 and 9.
TEST_F(LevelProcsTest, PrisonDayGuardsFollowTheDayNumber) {
    // Both values are needed for the day to count. The end of the test takes them away one at a
    // time: first the flag, then the stage.
    sav.lunarPenStage = 1;
    sav.prisonDayFlags = 1 << 4;
    std::string klikAway, spatchiAway;
    for (int day = 1; day <= 9; ++day) {
        sav.prisonDay = static_cast<uint16_t>(day);
        if (!lp::LunarPen_Cell_A_Klik_Guard253()) klikAway += std::to_string(day);
        if (!lp::LunarPen_Spatchi_Guard165()) spatchiAway += std::to_string(day);
    }
    EXPECT_EQ(klikAway, "369");
    EXPECT_EQ(spatchiAway, "2367");
    sav.prisonDayFlags = 0;  // without the flag the day does not matter
    // Day 6 is one of the days that kept Klik away above, so the true answer that follows comes
    // from the cleared flag and not from a harmless day.
    sav.prisonDay = 6;
    EXPECT_TRUE(lp::LunarPen_Cell_A_Klik_Guard253());
    // The flag is still clear here, so the stage by itself turns the answer to false.
    sav.lunarPenStage = 2;
    EXPECT_FALSE(lp::LunarPen_Cell_A_Klik_Guard253());
}

// A switch-group guard and a point-relative guard, as the expressions write them.
TEST_F(LevelProcsTest, SwitchAndPointTerms) {
    // One bit per switch. Only bit 15 is set, so asking for its neighbour 14 catches a term that
    // is off by one or tests the whole word.
    systems::world::state.switchCurr = 1u << 15;
    EXPECT_TRUE(lp::terms::switchOn(15));
    EXPECT_FALSE(lp::terms::switchOn(14));
    systems::world::state.switchCurr = 0;
    EXPECT_FALSE(lp::terms::switchOn(15));
    placePlayer(100, 0);
    // The body is 14 pixels wide, so a left edge at 100 gives a centre of 100 + 7 = 107.
    EXPECT_EQ(lp::terms::playerCentreX(), 107);
    EXPECT_EQ(lp::terms::pointX(507), systems::levels::levelPoints[507].x);
    // Compared with a literal 0 and not with the table, so that the test itself does not index
    // levelPoints with such a number. The term has to answer 0 for it.
    EXPECT_EQ(lp::terms::pointX(9999), 0);
}

// What a door or ship procedure leaves behind: whether the entity may exist, and the level point
// it leads to. The two are independent. A closed station door gives true with point 0, and cell B
// after stage 2 gives false with point 277.
struct Destination {
    bool ok;
    uint32_t point;
};
using DestProc = void (*)(bool*, uint32_t*);
// Calls the procedure the way its kind does, with the flag already holding the kind's starting
// value. A procedure that does not write the flag therefore returns the preset, and one that does
// not write the point returns 0.
Destination ask(DestProc proc, bool preset) {
    Destination d{preset, 0};
    proc(&d.ok, &d.point);
    return d;
}

// As GuardCase, but with two results, and with the starting flag as part of the input because it
// decides the answer of a procedure that leaves the flag alone.
struct DoorCase {
    const char* what;
    DestProc proc;
    bool preset;  // doors true, temple doors and ships false
    std::function<void()> setup;
    Destination expect;
};

TEST_F(LevelProcsTest, DoorsAndShipsWriteTheirFlagAndPoint) {
    // The preset is chosen so that a write can be told from no write where it matters. The
    // treasure room's temple door starts false and ends true, so it must set the flag itself; cell
    // B after stage 2 starts true and ends false, so it must clear it. A plain door that ends true
    // may have left the flag untouched.
    const DoorCase cases[] = {
        {"plain door", lp::Rumbly_Jungle_Core_DoorFromRJCoreToRumblyJungle_Fn411, true, [] {}, {true, 372}},
        {"temple door sets its flag", lp::Totummy_Treasure_Room_DoorTotummyHardEntrance_Fn82, false, [] {}, {true, 423}},
        {"station door closed", lp::Echelon_Residential_DoorStationInC_Fn242, true, [] {}, {true, 0}},
        {"station door open", lp::Echelon_Residential_DoorStationInC_Fn242, true,
         [] { sav.echelonFlags = 1 << 5; }, {true, 210}},
        {"station A", lp::Echelon_Residential_DoorStationInA_Fn240, true, [] { sav.echelonFlags = 1 << 5; }, {true, 209}},
        {"station B", lp::Echelon_Residential_DoorStationInB_Fn241, true, [] { sav.echelonFlags = 1 << 5; }, {true, 208}},
        {"station 1", lp::Echelon_Industrial_DoorFromL3ToStation1_Fn378, true, [] { sav.echelonFlags = 1 << 5; }, {true, 211}},
        {"station 2", lp::Echelon_Industrial_DoorFromL3ToStation2_Fn180, true, [] { sav.echelonFlags = 1 << 5; }, {true, 207}},
        {"station 3", lp::Echelon_Industrial_DoorFromL3ToStation3_Fn380, true, [] { sav.echelonFlags = 1 << 5; }, {true, 212}},
        {"elevator door before bit 7", lp::Echelon_Industrial_DoorFromEchelonL3ToElevator_Fn183, true, [] {}, {true, 258}},
        {"elevator door after bit 7", lp::Echelon_Industrial_DoorFromEchelonL3ToElevator_Fn183, true,
         [] { sav.echelonFlags = 1 << 7; }, {true, 237}},
        {"mission door in the campaign", lp::Echelon_Industrial_DoorFromIndustrialToRudodirLevel_Fn1135, true, [] {},
         {true, 0}},
        {"mission door in the mission", lp::Echelon_Industrial_DoorFromIndustrialToRudodirLevel_Fn1135, true,
         [] { sav.modeFlags = 1; }, {true, 29}},
        {"dark core door after quest 26", lp::Rumbly_Jungle_Core_DoorFromRJCoreDarkToRumblyJungle_Fn231, true,
         [] { quest(26); }, {true, 370}},
        {"orange island without the pickup", lp::Outpost_Outside_DoorToOrangeIsland_Fn281, true, [] {}, {true, 0}},
        {"orange island with pickup 99", lp::Outpost_Outside_DoorToOrangeIsland_Fn281, true, [] { give(99); }, {true, 307}},
        {"zoo lift, nothing captured", lp::Zootel_DoorZootelLiftRU0to1_Fn978, true, [] {}, {true, 0}},
        {"zoo lift, one species", lp::Zootel_DoorZootelLiftRU0to1_Fn978, true, [] { sav.captureCount = 1; }, {true, 594}},
        {"aquarium with a fish", lp::Zootel_DoorFromZootelToAquarium_Fn1206, true, [] { sav.fishKindsCaught = 4; },
         {true, 613}},
        {"warehouse: bit 0 set, bit 1 clear", lp::Zandunia_warehouse_DoorAtStartOfWarehouse_Fn31, true,
         [] { sav.zanduniaFlags = 1; }, {true, 545}},
        {"warehouse: both bits", lp::Zandunia_warehouse_DoorAtStartOfWarehouse_Fn31, true,
         [] { sav.zanduniaFlags = 3; }, {true, 0}},
        {"cell A while gathering", lp::LunarPen_DoorFromLunarPenToCellA_Fn129, true,
         [] { sav.lunarPenStage = 2; }, {true, 0}},
        {"cell A otherwise", lp::LunarPen_DoorFromLunarPenToCellA_Fn129, true, [] {}, {true, 275}},
        {"cell B at stage 2", lp::LunarPen_DoorFromLunarPenToCellB_Fn126, true, [] { sav.lunarPenStage = 2; }, {true, 277}},
        {"cell B after stage 2", lp::LunarPen_DoorFromLunarPenToCellB_Fn126, true, [] { sav.lunarPenStage = 3; },
         {false, 277}},
        {"escape at stage 2", lp::LunarPen_DoorFromLunarPenToEscape_Fn176, true, [] { sav.lunarPenStage = 2; }, {false, 296}},
        {"escape at stage 3", lp::LunarPen_DoorFromLunarPenToEscape_Fn176, true, [] { sav.lunarPenStage = 3; }, {true, 296}},
        {"mamacuda door: 12 set, 14 clear", lp::Totummy_Temple_DoorForTotummyMamacudaFight_Fn667, false,
         [] { sav.totummyFlags = 1 << 12; }, {true, 0}},
        {"mamacuda door: 12 and 14", lp::Totummy_Temple_DoorForTotummyMamacudaFight_Fn667, false,
         [] { sav.totummyFlags = 1 << 12 | 1 << 14; }, {false, 0}},
        {"treasure door: fight under way", lp::Totummy_Temple_DoorFromTotummyOutsideToTotummyTreasureRoomEntrance_Fn194,
         false, [] { sav.totummyFlags = 1 << 12 | 1 << 11; }, {false, 461}},
        {"treasure door: bit 11", lp::Totummy_Temple_DoorFromTotummyOutsideToTotummyTreasureRoomEntrance_Fn194, false,
         [] { sav.totummyFlags = 1 << 11; }, {true, 461}},
        {"treasure door: before bit 11", lp::Totummy_Temple_DoorFromTotummyOutsideToTotummyTreasureRoomEntrance_Fn194,
         false, [] {}, {true, 0}},
        {"ship always there", lp::Croxco_Junkyard_Ship_Fn228, false, [] {}, {true, 64}},
        {"station ship in the mission", lp::Echelon_Trainstation_Ship_Fn241, false, [] { sav.modeFlags = 1; }, {false, 194}},
        {"outpost ship at stage 11", lp::Outpost_Outside_Ship_Fn228, false, [] { sav.outpostStage = 11; }, {false, 341}},
        {"outpost ship at stage 12", lp::Outpost_Outside_Ship_Fn228, false, [] { sav.outpostStage = 12; }, {true, 341}},
        {"xenolith ship at stage 5", lp::Xenolith_Ship_Fn1116, false, [] { sav.xenolithStage = 5; }, {true, 524}},
        {"xenolith ship at stage 4", lp::Xenolith_Ship_Fn1116, false, [] { sav.xenolithStage = 4; }, {false, 524}},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from restarted modules for the same reason as the guard rows: the closed
        // station door and the campaign's mission door have empty setups and need the flags at
        // their starting values.
        restartModules();
        c.setup();
        const Destination d = ask(c.proc, c.preset);
        EXPECT_EQ(d.ok, c.expect.ok);
        EXPECT_EQ(d.point, c.expect.point);
    }
}

// The point cycles through four values as the day rises: day 1 gives 260, day 2 261, day 3 262,
// day 4 263, and day 5 is back at 260. Day 0 falls on 263, the end of the cycle. The sequence
// equals 260 + (day + 3) % 4.
TEST_F(LevelProcsTest, TheMineDoorTakesTheNextMineEachDay) {
    std::string mines;
    for (int day = 0; day <= 5; ++day) {
        sav.prisonDay = static_cast<uint16_t>(day);
        // A separator follows every number, the last one included, so the expected string ends in
        // a space.
        mines += std::to_string(ask(lp::LunarPen_DoorFromLunarPenToLunarMine_Fn155, true).point) + " ";
    }
    EXPECT_EQ(mines, "263 260 261 262 263 260 ");
}

// The door kind spawns by the flag its procedure leaves.
TEST_F(LevelProcsTest, ADoorWhoseProcedureClearsTheFlagIsNeverMade) {
    SpawnInfo door{};
    door.kind = 16;
    // The record holds one general procedure type for all kinds, while a door procedure takes a
    // flag and a point. The cast only stores the address; the door kind must call it through its
    // real signature, so the kind and the procedure in a record have to match.
    door.spawnProc = reinterpret_cast<systems::levels::EntityProc>(&lp::LunarPen_DoorFromLunarPenToCellB_Fn126);
    // A door's flag starts true. At stage 2 the procedure leaves it true and the door may be made;
    // at stage 3 it clears it, although it still names point 277.
    sav.lunarPenStage = 2;
    EXPECT_TRUE(actors::door::DoorImpl.canSpawn(&door));
    sav.lunarPenStage = 3;
    EXPECT_FALSE(actors::door::DoorImpl.canSpawn(&door));
}

// These procedures return the point to leave to, but some also change the world as they run.
// Calling one is therefore not a mere query, and the order of the calls below matters.
TEST_F(LevelProcsTest, AltarExitsGiveTheirPointAndRunTheirSteps) {
    EXPECT_EQ(lp::Echelon_Residential_Mall_AltarExit_Fn901(), 172u);
    EXPECT_EQ(lp::Echelon_Residential_AltarExit_Fn409(), 151u);
    EXPECT_EQ(lp::Echelon_Residential_AltarExit_Fn410(), 153u);
    EXPECT_EQ(lp::Echelon_Residential_AltarExit_Fn411(), 152u);
    // A result of 0 means there is no point to go to. This exit answers 0 until quest 71 is done,
    // and the next test shows what exitAltar makes of that.
    EXPECT_EQ(lp::Resonarion_AltarExit_Fn296(), 0u);
    quest(71);
    EXPECT_EQ(lp::Resonarion_AltarExit_Fn296(), 348u);

    // The switch is turned on first so that the exit has something to turn off; with the bit
    // already clear, the check two lines down would prove nothing.
    systems::world::setSwitch(15, true);
    EXPECT_EQ(lp::Echelon_Industrial_AltarExit_Fn200(), 136u);
    // Reads bit 15 of switchNext, the word that holds the change, whereas terms::switchOn answers
    // from switchCurr. The shift binds tighter than the &, so this is the single bit.
    EXPECT_EQ(systems::world::state.switchNext >> 15 & 1, 0u);

    // The jungle's two bring back the drilled shard rocks: their records are
    // armed again.
    systems::levels::SpawnInfo rock{};
    // Kind 57 is what the two jungle exits look for among the spawners; the rest of the record can
    // stay zero.
    rock.kind = 57;
    systems::spawners::Spawner* drilled = systems::spawners::createSpawner(&rock, nullptr);
    // Stands for a rock that has been drilled away. The exit has to bring the count back to 0 for
    // the record to be armed.
    drilled->disabledCount = 1;
    EXPECT_EQ(lp::Rumbly_Jungle_AltarExit_Fn978(), 365u);
    EXPECT_EQ(drilled->disabledCount, 0);
    // Disabled again because the first exit has already set the count to 0. Without this line the
    // second exit would pass its check without doing anything.
    drilled->disabledCount = 1;
    EXPECT_EQ(lp::Rumbly_Jungle_AltarExit_Fn528(), 366u);
    EXPECT_EQ(drilled->disabledCount, 0);

    // The basement's exits run the outpost's scripts, which move the story
    // on: the jetpack back, then the gates open again.
    sav.outpostStage = 9;
    // The two exits build on each other: the first moves the stage from 9 to 10, the second from
    // 10 to 11. Swapping them, or leaving out the stage set above, changes what their scripts
    // start from.
    EXPECT_EQ(lp::Outpost_Basement_AltarExit_Fn243(), 323u);
    EXPECT_EQ(sav.outpostStage, 10);
    EXPECT_EQ(lp::Outpost_Basement_AltarExit_Fn840(), 313u);
    EXPECT_EQ(sav.outpostStage, 11);
}

// Covers both sides of the zero result with the same exit: first refused, then, once quest 71 is
// done, accepted with point 348.
TEST_F(LevelProcsTest, AnAltarExitThatGivesNoPointNeitherSavesNorMovesTheSavePoint) {
    sav.savePoint = 355;
    // Drops whatever the host recorded during the set-up, so that an empty list afterwards speaks
    // for exitAltar alone.
    host.writes.clear();
    systems::altars::exitAltar(lp::Resonarion_AltarExit_Fn296);
    EXPECT_EQ(sav.savePoint, 355);
    // An unchanged save point is not enough, since the old one could have been saved again. The
    // empty write list shows that no save took place.
    EXPECT_TRUE(host.writes.empty());
    quest(71);
    systems::altars::exitAltar(lp::Resonarion_AltarExit_Fn296);
    EXPECT_EQ(sav.savePoint, 348);
    // The counterpart of the empty list above: it proves that a save would have shown up in
    // host.writes.
    EXPECT_FALSE(host.writes.empty());
}

// An interactable procedure returns the address of the script to start, or null when there is
// nothing to start for now. The first five answer on a fresh save; the next three give null until
// their condition holds.
TEST_F(LevelProcsTest, InteractablesHandOverTheirScriptAndTheCheckpointSetsItsFlag) {
    namespace s = starters::scripts;
    EXPECT_EQ(lp::Resonarion_Tower_Interactable_Fn239(), &s::Rezid_Woofer_Before);
    EXPECT_EQ(lp::Resonarion_Tower_Interactable_Fn240(), &s::Gramma_Tweeter_Before);
    EXPECT_EQ(lp::Totummy_Puzzle_2_Interactable_Fn108(), &s::TalkToTotummyPuzzle2);
    EXPECT_EQ(lp::MP_Totummy_Puzzle_2_Interactable_Fn123(), &s::MpTalkToTotummyPuzzle2);
    EXPECT_EQ(lp::VegetableSamurai_Interactable_Fn8(), &s::StartVegetableSamurai);
    EXPECT_EQ(lp::Echelon_Residential_Interactable_Fn781(), nullptr);
    EXPECT_EQ(lp::LunarPen_Cell_B_Interactable_Fn253(), nullptr);
    EXPECT_EQ(lp::Echelon_Upper_Interactable_Fn297(), nullptr);
    // The conditions of all three are met together, so the checks below show that each
    // interactable opens but not which of these values opens which.
    quest(91);
    quest(84);
    sav.prisonDayFlags = 1 << 4;
    EXPECT_EQ(lp::Echelon_Residential_Interactable_Fn781(), &s::BurgerGame_Before);
    EXPECT_EQ(lp::LunarPen_Cell_B_Interactable_Fn253(), &s::UsePrisonBed);
    EXPECT_EQ(lp::Echelon_Upper_Interactable_Fn297(), &s::EnterHeavensGate);

    lp::Wytchberg_Davo_Checkpoint_Fn384();
    // Compared as a whole value, so no other bit may be set. Bit 2 is the value 4 that the worm
    // pickup's guard rows set by hand, which ties the checkpoint to that pickup.
    EXPECT_EQ(sav.wytchbergFlags, 1 << 2);
}

// ---- map icons

SpawnInfo entity(int kind, uint32_t param = 0, systems::levels::EntityProc proc = nullptr) {
    // Fields not passed in stay zero, and by default the procedure is null, which makes a bare
    // entity with no condition of its own.
    SpawnInfo info{};
    info.kind = static_cast<systems::levels::SpawnKind>(kind);
    info.spawnParam = param;
    info.spawnProc = proc;
    return info;
}
// Guards, door procedures and ship procedures have different signatures, but a record stores them
// as one type. The result is good for storing and comparing; before a call it has to be turned
// back into the function's own type.
template <class F>
systems::levels::EntityProc procOf(F f) {
    return reinterpret_cast<systems::levels::EntityProc>(f);
}

TEST_F(LevelProcsTest, SharedIconsShowTheFrameOfWhatTheyMark) {
    // The parameter's layout depends on the kind. The box carries its number above the two lowest
    // bits, so box 5 is 20; the checkpoint carries its number from bit 18 up, here 9. Reading
    // either with the other's shift would look up the wrong saved bit.
    const SpawnInfo box = entity(74, 5 << 2), checkpoint = entity(126, 9u << 18);
    EXPECT_EQ(lp::getNoMapIcon(&box), 0);
    // The door icon is asked with a shard box and still gives 21, because its frame does not
    // depend on the entity. The same goes for the empty icon above, which gives 0.
    EXPECT_EQ(lp::getDoorMapIcon(&box), 21);
    EXPECT_EQ(lp::getShardboxMapIcon(&box), 19);
    EXPECT_EQ(lp::getCheckpointMapIcon(&checkpoint), 16);
    // Box 5 and checkpoint 9 are the numbers packed into the parameters above. Each icon then
    // moves to the next frame: 19 to 20 and 16 to 17.
    savedata::shardBoxBreak(5);
    sav.checkpointsActivated = 1u << 9;
    EXPECT_EQ(lp::getShardboxMapIcon(&box), 20);
    EXPECT_EQ(lp::getCheckpointMapIcon(&checkpoint), 17);

    struct AltarCase {
        int kind;
        int pathBit;  // altar kind whose path is used on the current planet, -1 none
        int64_t frame;
    };
    // Entity kind 11 answers to path bit 0, kind 13 to bit 1 and kind 12 to bit 2. The row {12, 1,
    // 8} sets another kind's bit and must keep the unused frame 8. Kind 15 shows 12 whether or not
    // bit 0 is set, and kind 40 loses its icon once bit 0 is.
    const AltarCase altars[] = {{11, -1, 8}, {11, 0, 9}, {13, 1, 10}, {12, 2, 11}, {12, 1, 8},
                                {15, -1, 12}, {15, 0, 12}, {40, -1, 8}, {40, 0, 0}};
    for (const AltarCase& c : altars) {
        SCOPED_TRACE(testing::Message() << "altar entity kind " << c.kind << ", path " << c.pathBit);
        systems::world::state.currentPlanet = 3;
        // The bits are kept per planet, so the index has to match currentPlanet. The whole byte is
        // written for each row, which clears the bit of the row before without a restart, and -1
        // is handled apart because a shift by a negative count is undefined.
        sav.altarPathBits[3] = c.pathBit < 0 ? 0 : static_cast<uint8_t>(1 << c.pathBit);
        const SpawnInfo altar = entity(c.kind);
        EXPECT_EQ(lp::getAltarMapIcon(&altar), c.frame);
    }
}

TEST_F(LevelProcsTest, APickupIconIsGoneOnceItsKindIsReceived) {
    // Two separate records share kind 20 and a third has kind 21. The icon goes by the kind and
    // not by the record, so receiving the kind once must clear the first two and leave the third.
    const SpawnInfo first = entity(33, 20 << 2), second = entity(33, 20 << 2), other = entity(33, 21 << 2);
    EXPECT_EQ(lp::getPickupMapIcon(&first), 13);
    savedata::addPickup(20);  // picked up elsewhere: both entities of the kind lose their icon
    EXPECT_EQ(lp::getPickupMapIcon(&first), 0);
    EXPECT_EQ(lp::getPickupMapIcon(&second), 0);
    EXPECT_EQ(lp::getPickupMapIcon(&other), 13);

    const SpawnInfo orange = entity(33, 40 << 2), disk = entity(33, 70 << 2);
    EXPECT_EQ(lp::getOrangeMapIcon(&orange), 0);  // before the oranges matter
    EXPECT_EQ(lp::getCassettediskMapIcon(&disk), 0);
    // Both conditions are met at once, so the checks below show the icons coming up but not which
    // value belongs to which. The kinds are not yet held, and holding them takes the icons away
    // again.
    sav.outpostFlags = 1 << 7;
    quest(72);
    EXPECT_EQ(lp::getOrangeMapIcon(&orange), 7);
    EXPECT_EQ(lp::getCassettediskMapIcon(&disk), 6);
    give(40);
    give(70);
    EXPECT_EQ(lp::getOrangeMapIcon(&orange), 0);
    EXPECT_EQ(lp::getCassettediskMapIcon(&disk), 0);
}

// The icon depends on two things: whether the entity's own procedure lets the ship be there, and
// whether the level being shown is the one that holds the saved ship point.
TEST_F(LevelProcsTest, TheShipIconShowsWhereTheShipIsParked) {
    // Point 64 is the one the junkyard ship's procedure gives. Point 487 serves as any point in a
    // different level.
    const int junkyard = systems::levels::levelPointLevels[64];
    const int elsewhere = systems::levels::levelPointLevels[487];
    // The checks below expect opposite answers for the two levels. If both points lay in one level
    // they would contradict each other, so the test stops here.
    ASSERT_NE(junkyard, elsewhere);
    const SpawnInfo ship = entity(1, 0, procOf(&lp::Croxco_Junkyard_Ship_Fn228));
    const SpawnInfo outpostShip = entity(1, 0, procOf(&lp::Outpost_Outside_Ship_Fn228));
    const SpawnInfo bare = entity(1);
    systems::world::state.currentLevelId = junkyard;
    EXPECT_EQ(lp::getShipMapIcon(&ship), 14);  // no ship point saved: wherever it is visible
    EXPECT_EQ(lp::getShipMapIcon(&bare), 14);
    EXPECT_EQ(lp::getShipMapIcon(&outpostShip), 0);  // outpost stage 0: not visible
    // From here the saved point decides. Point 64 lies in the current level and keeps the icon;
    // point 487 lies in the other and removes it, even from the bare entity that has no procedure
    // to refuse it.
    sav.shipPoint = 64;
    EXPECT_EQ(lp::getShipMapIcon(&ship), 14);
    sav.shipPoint = 487;
    EXPECT_EQ(lp::getShipMapIcon(&ship), 0);
    EXPECT_EQ(lp::getShipMapIcon(&bare), 0);
    // The saved point is still 487; only the level shown has changed, and the bare ship's icon is
    // back.
    systems::world::state.currentLevelId = elsewhere;
    EXPECT_EQ(lp::getShipMapIcon(&bare), 14);
}

TEST_F(LevelProcsTest, AnAltarExitShowsThePathOfTheAbilitySet) {
    const SpawnInfo exit = entity(14);
    // Pairs of ability set and frame. Sets 1, 2 and 3 have a frame each, and not in rising order
    // by set: 23, 22, 24. Sets 0 and 4 share the plain exit frame 15.
    const std::pair<uint8_t, int64_t> cases[] = {{1, 23}, {3, 24}, {2, 22}, {0, 15}, {4, 15}};
    for (const auto& [set, frame] : cases) {
        // The set is a uint8_t, which a stream would print as a character; int{set} makes the
        // message show the number.
        SCOPED_TRACE(testing::Message() << "ability set " << int{set});
        systems::player::setState(set);
        EXPECT_EQ(lp::getAltarExitMapIcon(&exit), frame);
    }
}

TEST_F(LevelProcsTest, CharacterIconsFollowFriendshipGuardsAndPlaces) {
    // An entity without a procedure, used wherever the icon function takes its answer from the
    // save or from living actors and not from the entity.
    const SpawnInfo none = entity(18);
    // Frame 2 is a character not yet befriended, 3 a friend. Setting the friend bit is the only
    // change between the two checks.
    EXPECT_EQ(lp::getIconFrame(12), 2);
    EXPECT_EQ(lp::Croxco_Junkyard_Crox_MapIconFn349(&none), 2);
    befriend(12);
    EXPECT_EQ(lp::getIconFrame(12), 3);
    EXPECT_EQ(lp::Croxco_Junkyard_Crox_MapIconFn349(&none), 3);
    quest(29);  // Crox has left his yard, but his icon stays
    EXPECT_EQ(lp::Croxco_Junkyard_Crox_MapIconFn349(&none), 3);
    EXPECT_EQ(lp::Totummy_Temple_Bell_MapIconFn242(&none), 2);
    EXPECT_EQ(lp::Echelon_Trainstation_Vorore_MapIconFn343(&none), 0);

    // A guarded character: no icon while the guard keeps it away.
    const SpawnInfo klik = entity(20, 0, procOf(&lp::LunarPen_Escape_Klik_Guard308));
    // The same guard as in the guard table, where it says no at stage 7 and yes at stage 8. The
    // icon reaches it through the record's procedure, so the icon and the character appear
    // together.
    sav.lunarPenStage = 7;
    EXPECT_EQ(lp::LunarPen_Escape_Klik_MapIconFn308(&klik), 0);
    sav.lunarPenStage = 8;
    EXPECT_EQ(lp::LunarPen_Escape_Klik_MapIconFn308(&klik), 2);
    befriend(41);
    EXPECT_EQ(lp::LunarPen_Escape_Klik_MapIconFn308(&klik), 3);
    EXPECT_EQ(lp::getIconFrame(&none, 41), 3);  // an entity without a guard

    // Characters at several places: the live one's place byte decides.
    EXPECT_EQ(lp::Totummy_Temple_Karl_MapIconFn654(&none), 2);  // no Karl lives
    EXPECT_EQ(lp::Totummy_Temple_Karl_MapIconFn662(&none), 0);
    EXPECT_EQ(lp::Zandunia_Chopo_MapIconFn665(&none), 0);
    // The place is stored above the two lowest bits of the parameter, so this Karl is at place 1
    // and the Chopo below at place 0. With Karl alive his icon moves from the first function to
    // the second, while Chopo's appears only once he lives.
    spawn(kKarl, 1 << 2);
    spawn(kChopo, 0);
    EXPECT_EQ(lp::Totummy_Temple_Karl_MapIconFn654(&none), 0);
    EXPECT_EQ(lp::Totummy_Temple_Karl_MapIconFn662(&none), 2);
    EXPECT_EQ(lp::Zandunia_Chopo_MapIconFn665(&none), 2);

    EXPECT_EQ(lp::Totummy_Temple_MamacudaOutside_MapIconFn227(&none), 2);
    sav.totummyFlags = 1 << 12;
    EXPECT_EQ(lp::Totummy_Temple_MamacudaOutside_MapIconFn227(&none), 0);

    EXPECT_EQ(lp::getAlbyMapIcon(&none), 0);
    // Stage 14 is also where the guard table first lets Alby's ship spawn. It is not enough for
    // the icon, which stays off until albyVisits changes as well.
    sav.outpostStage = 14;
    systems::world::state.currentPlanet = 4;
    EXPECT_EQ(lp::getAlbyMapIcon(&none), 0);  // not on this planet
    sav.albyVisits = 1;
    EXPECT_EQ(lp::getAlbyMapIcon(&none), 2);
    befriend(62);
    EXPECT_EQ(lp::getAlbyMapIcon(&none), 3);
}

// Every level record lists its icons with their entity and procedure, and
// the entities' procedures are the generated ones.
TEST_F(LevelProcsTest, TheLevelRecordsCarryTheirIconsAndProcedures) {
    // Counted over all levels, so that an empty or unfilled list cannot pass just because its loop
    // never ran.
    int64_t icons = 0;
    bool crox = false, mine = false;
    for (const auto* level : systems::levels::levelList) {
        for (int64_t i = 0; i < level->minimapIconCount; ++i) {
            const auto& icon = level->minimapIcons[i];
            ASSERT_NE(icon.icon, nullptr);
            // The icon must point into the spawn array of its own level. Together with the next
            // check this gives the half-open range from spawns to spawns + spawnCount, so an icon
            // tied to another level's entity or to the end of the array is caught.
            ASSERT_GE(icon.spawn, level->spawns);
            ASSERT_LT(icon.spawn, level->spawns + level->spawnCount);
            crox |= icon.icon == &lp::Croxco_Junkyard_Crox_MapIconFn349;
            ++icons;
        }
        for (int64_t i = 0; i < level->spawnCount; ++i)
            mine |= level->spawns[i].spawnProc == procOf(&lp::LunarPen_DoorFromLunarPenToLunarMine_Fn155);
    }
    // A lower bound rather than an exact count, so levels may gain or lose an icon without
    // touching this test.
    EXPECT_GT(icons, 200);
    EXPECT_TRUE(crox);
    EXPECT_TRUE(mine);
}

// The stand-in kinds ask their entity's procedure as the built kinds do.
TEST_F(LevelProcsTest, StandInKindsSpawnByTheirEntitysProcedure) {
    const auto* impls = systems::spawnkinds::kindImpls;
    // Uses Guard925 and not the Guard926 of the table above: this one says no at stage 2 and yes
    // at stage 4.
    SpawnInfo astronomer = entity(kAstronomer, 0, procOf(&lp::Outpost_Basement_Astronomer_Guard925));
    sav.outpostStage = 2;
    EXPECT_FALSE(impls[kAstronomer]->canSpawn(&astronomer));
    sav.outpostStage = 4;
    EXPECT_TRUE(impls[kAstronomer]->canSpawn(&astronomer));
    // With no procedure there is nothing to refuse the entity, so the kind lets it spawn. The
    // outpost stage is still 4, but it plays no part without the guard.
    const SpawnInfo bare = entity(kAstronomer);
    EXPECT_TRUE(impls[kAstronomer]->canSpawn(&bare));

    const SpawnInfo ship = entity(1, 0, procOf(&lp::Outpost_Outside_Ship_Fn228));
    EXPECT_FALSE(impls[1]->canSpawn(&ship));  // the flag starts false: stage 4 is before the repair
    sav.outpostStage = 12;
    EXPECT_TRUE(impls[1]->canSpawn(&ship));

    // Temple doors start with the flag false, unlike the doors of kind 16, so their procedure has
    // to set it before one can be made.
    constexpr int kTempleDoor = 98;
    const SpawnInfo templeDoor = entity(kTempleDoor, 0, procOf(&lp::Totummy_Temple_DoorForTotummyMamacudaFight_Fn667));
    EXPECT_FALSE(impls[kTempleDoor]->canSpawn(&templeDoor));  // its procedure leaves the flag false
    // Bit 12 set and bit 14 clear is the one combination in the door table that gives this
    // procedure a true flag.
    sav.totummyFlags = 1 << 12;
    EXPECT_TRUE(impls[kTempleDoor]->canSpawn(&templeDoor));
}

// A guard over a live actor changes its answer when the actor goes, but the
// spawner asks again only once the camera has left the far rectangle and
// come back near.
TEST_F(LevelProcsTest, AGuardOverALiveActorIsAskedAgainOnlyAsTheSpawnerSays) {
    spawntest::SpawnLevel level{128, 32};
    // The procedure is attached to the record before the level is opened, so the spawner has its
    // guard from the first update.
    level.add(spawntest::entity(300, 200, kAstronomer)).spawnProc = procOf(&lp::Outpost_Basement_Astronomer_Guard926);
    level.open();
    // Stage 7 lies inside the guard's range, so from here on the answer depends only on whether an
    // astronomer lives.
    sav.outpostStage = 7;
    // Made by hand and not through the record, so the record's own actor stays null while this one
    // blocks the guard.
    auto* other = spawn(kAstronomer);  // the astronomer already walking about
    spawntest::cameraAt(300, 200);
    drune::systems::updateSystems();
    EXPECT_EQ(spawntest::record(0).actor, nullptr);
    // The refusal leaves a delay of 1 on the record, and it is this state, not the guard, that
    // keeps the entity away in the loop below.
    EXPECT_EQ(spawntest::record(0).respawnDelay, 1);
    systems::actors::destroyActor(other);
    // The guard has already changed its mind here. That makes the null actor after the next ten
    // updates the spawner's doing and not the guard's.
    EXPECT_TRUE(lp::Outpost_Basement_Astronomer_Guard926());
    for (int i = 0; i < 10; ++i) drune::systems::updateSystems();
    EXPECT_EQ(spawntest::record(0).actor, nullptr);  // not asked while the camera stays
    spawntest::cameraAt(1500, 200);
    // The update between the two camera moves is needed: the spawner has to run once with the
    // camera far away to see that it left. Moving out and straight back would look as if the
    // camera had stayed.
    drune::systems::updateSystems();
    spawntest::cameraAt(300, 200);
    drune::systems::updateSystems();
    EXPECT_NE(spawntest::record(0).actor, nullptr);
}

}  // namespace
