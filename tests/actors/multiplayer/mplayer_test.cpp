// The two players' records: placement when a two-player level opens, the
// ability sets and equipment, the per-player accessors in both modes, the
// enemy bullets, and the two-player checkpoint.
#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/maltars.h"
#include "actors/multiplayer/mchargeshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/barkfx.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
#include "tests/support/world_map.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace mal = actors::multiplayer::maltars;
namespace mchargeshot = actors::multiplayer::mchargeshot;
namespace cs = actors::chargeshot;
namespace player = systems::player;
namespace world = systems::world;
namespace tp = testsupport::two_players;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::levels::SpawnInfo;
using worldtest::px;

// A player start as the level's table holds it. The low bit of `param` turns the player left, bit
// 2 starts it shrunk, the digit from bit 4 picks the ability set, and the bits from 0x80 to 0x800
// grant the sword and the charge kinds.
SpawnInfo start(int64_t x, int64_t y, uint32_t param) {
    SpawnInfo s{};
    s.x = x;
    s.y = y;
    s.kind = 0;
    s.spawnParam = param;
    return s;
}

// A 32 x 16 cell level, solid from row 12 down, with the spawn table a test gives.
class MPlayerTest : public test::GameTest {
protected:
    worldtest::Map map{32, 16};
    // The level points straight into this vector, so it has to be filled before open() and left
    // alone while that level runs.
    std::vector<SpawnInfo> spawns;

    void SetUp() override {
        test::GameTest::SetUp();
        // Both corners are included and cells are 16 pixels wide, so the floor's top lies at y =
        // 12 * 16 = 192.
        map.fill(0, 12, 31, 15, 1);
    }
    // Opens the level as a level scene does: the world in two-player mode,
    // then the single player's system, which opens the two players.
    void open(uint8_t spawnMode = player::smLevelStart, bool twoPlayer = true) {
        map.level.spawns = spawns.empty() ? nullptr : spawns.data();
        map.level.spawnCount = static_cast<int64_t>(spawns.size());
        // The level's number, 5, is what each record's spawnLevel must show afterwards, and what
        // scripted spawns for this level have to name.
        world::openWorldSys(&map.level, 5, twoPlayer);
        if (!drune::systems::rumbler::isOpen()) openRumblerSys(false);
        openPlayerInputSys();
        openCameraSys();
        openActorSys();
        // This has to come before openPlayerSys, because the players are placed while that call
        // runs.
        player::state.spawnMode = spawnMode;
        openPlayerSys();
    }
    // Plays a return to a checkpoint: the modules start over, and the kept records then decide the
    // placement, the abilities and the equipment.
    void reopen(uint8_t spawnMode) {
        restartModulesKeeping();
        open(spawnMode);
    }
    // A level restart: every module afresh but the records and their checkpoint.
    void restartModulesKeeping() {
        // A full copy by value, since restartModules resets the state it is taken from.
        const mp::State kept = mp::state;
        restartModules();
        mp::state = kept;
        // The restored copy still carries pointers from before the restart. They are cleared after
        // the assignment, which would otherwise bring them back, so that the next open() starts
        // without a system or rumble handles.
        mp::mplayerSys = nullptr;
        for (mp::MPlayer& p : mp::mplayers) p.rumble = nullptr;
    }
    static mp::MPlayer& rec(int i) { return mp::mplayers[i]; }
};

// ---------------------------------------------------------------- placement

TEST_F(MPlayerTest, TheLastStartPlacesPlayerZeroFacingAndAbilitiesFromTheParameter) {
    struct Case {
        uint32_t param0, param1;  // player 0's start is the last record
        bool hflip0, hflip1;
        uint8_t state0, state1;
    };
    // For example 0x41: the low bit is set, so the player faces left, and the upper digit 4
    // selects psNoJetOrShield. 0x10 leaves the low bit clear, so the player faces right, and its
    // digit 1 selects psNoGun.
    const Case cases[] = {
        {0, 0, false, false, player::psAll, player::psAll},
        {1, 0, true, false, player::psAll, player::psAll},
        {0x10, 0x41, false, true, player::psNoGun, player::psNoJetOrShield},
        {0x21, 0x31, true, true, player::psNoJet, player::psNoShield},
    };
    for (const Case& c : cases) {
        restartModules();
        // Player 1's start goes in first because the table is read from its end: the last record
        // is player 0's and the one before it player 1's.
        spawns = {start(96, 160, c.param1), start(300, 170, c.param0)};
        open();
        ASSERT_NE(mp::mplayerSys, nullptr);
        EXPECT_EQ(mp::mplayerSys->order, mp::kSystemOrder);
        // The start is turned into a top-left corner: half the 14 pixel width to the left, 300 - 7
        // = 293, then 13 up and 768 / 256 = 3 more, 170 - 13 - 3 = 154. Half the height down again
        // gives the centre checked below, 154 + 13 = 167.
        EXPECT_EQ(rec(0).body, (Body{px(300 - 7), px(170 - 13) - 768, 14, 27}));
        EXPECT_EQ(rec(1).body, (Body{px(96 - 7), px(160 - 13) - 768, 14, 27}));
        EXPECT_EQ(rec(0).center, (Vec2i{300, 167}));
        EXPECT_EQ(rec(1).center, (Vec2i{96, 157}));
        EXPECT_EQ(rec(0).hflip, c.hflip0);
        EXPECT_EQ(rec(1).hflip, c.hflip1);
        EXPECT_EQ(mp::mplayer_getState(rec(0)), c.state0);
        EXPECT_EQ(mp::mplayer_getState(rec(1)), c.state1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(rec(i).id, i);
            EXPECT_EQ(rec(i).spawnLevel, 5);
            // Auto fire belongs to both players although no parameter here grants a power.
            EXPECT_EQ(rec(i).powerFlags & mp::pwAutoFire, mp::pwAutoFire);
            EXPECT_EQ(rec(i).fadePalId, mp::kNoFadePal);
            // Each player's own charge shot, idle with a kind owned.
            EXPECT_EQ(rec(i).gun.chargeShotState, rec(i).chargeKindsOwned ? cs::csIdle : cs::csNone);
            EXPECT_NE(rec(i).gun.rumble, nullptr);
            EXPECT_NE(rec(i).rumble, nullptr);
        }
        // Bit 2 is clear in every parameter above, so neither player may have a shrunk form.
        EXPECT_FALSE(rec(0).mdodarov);
        EXPECT_FALSE(rec(1).mdodarov);
    }
}

TEST_F(MPlayerTest, EachPlayerHasItsOwnTilesBankAndChosenColours) {
    savedata::sav.playerPalette = 3;
    savedata::sav.player2Palette = 40;  // out of range: the first palette, the save kept
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    // Bits 16 to 20 of attr2 hold the sprite's palette bank.
    const uint32_t bank0 = rec(0).obj.attr2 >> 16 & 31, bank1 = rec(1).obj.attr2 >> 16 & 31;
    EXPECT_NE(bank0, bank1);
    EXPECT_NE(rec(0).spriteTile, rec(1).spriteTile);
    EXPECT_EQ(rec(0).spriteTile % 4, 0);
    // The flip bit, bit 12, is clear here because both starts face right.
    EXPECT_EQ(rec(0).obj.attr1, 0x8000u);
    // Sprite colours follow the first 256 entries, 16 to a bank, so bank 2 would begin at 256 + 2
    // * 16 = 288.
    const uint16_t* colours0 = &korri::kit::pal_manager::colorBuf[256 + bank0 * 16];
    const uint16_t* colours1 = &korri::kit::pal_manager::colorBuf[256 + bank1 * 16];
    EXPECT_TRUE(std::equal(colours0, colours0 + 16, systems::playerpalettes::playerColours(3)));
    EXPECT_TRUE(std::equal(colours1, colours1 + 16, systems::playerpalettes::rorovazeColours(0)));
    EXPECT_EQ(systems::playerpalettes::state.playerPaletteIndex, 3);
    // The index keeps the saved 40 as it is; only the lookup of the colours falls back to palette
    // 0. Code that reads this index must therefore expect values out of range.
    EXPECT_EQ(systems::playerpalettes::state.rorovazePaletteIndex, 40);
    EXPECT_EQ(savedata::sav.player2Palette, 40);
    ASSERT_NE(systems::barkfx::barkfxSys, nullptr);
    EXPECT_EQ(systems::barkfx::barkfxSys->palBank1, bank0);
    EXPECT_EQ(systems::barkfx::barkfxSys->palBank2, bank1);
    // Closing gives everything back.
    const int64_t freeBefore = std::count(std::begin(korri::kit::pal_manager::objPals),
                                          std::end(korri::kit::pal_manager::objPals), 0);
    // Closing also clears mplayerSys itself and marks the records: -1 for no sprite tiles, null
    // for the rumble handles, and no charge shot even if one was idle.
    mp::mplayerSys->procs->close(mp::mplayerSys);
    EXPECT_EQ(mp::mplayerSys, nullptr);
    EXPECT_EQ(rec(0).spriteTile, -1);
    EXPECT_EQ(rec(1).rumble, nullptr);
    EXPECT_GT(std::count(std::begin(korri::kit::pal_manager::objPals), std::end(korri::kit::pal_manager::objPals), 0),
              freeBefore);
    EXPECT_EQ(rec(1).gun.rumble, nullptr);
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csNone);
}

TEST_F(MPlayerTest, AStartWithBitTwoStartsThatPlayerShrunk) {
    // The parameter 4 sits in the first of two records, so it is player 1 that starts small.
    spawns = {start(96, 160, 4), start(300, 160, 0)};
    open();
    EXPECT_FALSE(rec(0).mdodarov);
    ASSERT_TRUE(rec(1).mdodarov);
    EXPECT_FALSE(rec(1).spawnMini);
    // Small at once: no intro, the full-size sprite gone, the small body 8
    // pixels below the start's centre.
    EXPECT_EQ(mp::shrunkFormState(rec(1)), 1);
    EXPECT_EQ(rec(1).scale, (Vec2i{0, 0}));
    // The timer starts at its full length straight away, since there is no shrinking intro to wait
    // for.
    EXPECT_EQ(rec(1).shrinkTimer, 420);
    EXPECT_EQ(rec(1).body.w, 10);
    EXPECT_EQ(rec(1).body.h, 12);
    // While a player is small its record carries the small actor's body, 10 by 12 instead of 14 by
    // 27, so code that reads the record's body needs no special case.
    EXPECT_EQ(rec(1).body, rec(1).mdodarov.get()->body);
}

TEST_F(MPlayerTest, OneStartPlacesBothPlayersThereAndMoreThanTwoUseTheLastTwo) {
    // With a single record both players share it and stand in the same spot; the level still opens
    // and the shortage is only logged.
    spawns = {start(200, 160, 1)};
    open();
    EXPECT_EQ(rec(1).body, rec(0).body);
    EXPECT_EQ(rec(1).body.x, px(200 - 7));
    EXPECT_TRUE(host.loggedContaining("has one player start"));

    restartModules();
    // Counted from the end: 300 goes to player 0, 96 to player 1, and the first record, 20, is not
    // used.
    spawns = {start(20, 160, 0), start(96, 160, 0), start(300, 160, 0)};
    open();
    EXPECT_EQ(rec(0).body.x, px(300 - 7));
    EXPECT_EQ(rec(1).body.x, px(96 - 7));
}

TEST_F(MPlayerTest, ScriptedAndCheckpointSpawnsPlaceByTheirOwnRecords) {
    // Scripted: the position and facing setSpawnPos stored.
    mp::setSpawnPos(rec(0), {120, 150}, 5, -1);
    // Both records are filled before the level opens. The spawn table stays empty in this test, so
    // the places can come from nowhere else.
    mp::setSpawnPos(rec(1), {140, 150}, 5, 1);
    open(player::smScripted);
    // The point is measured from the feet: x is 120 - 7 = 113, and the feet lie 16 below 150 at
    // 166, which puts the top at 166 - 27 = 139. A facing of -1 means left, hence the flip.
    EXPECT_EQ(rec(0).body.x, px(113));
    EXPECT_EQ(rec(0).body.y, px(139));
    EXPECT_TRUE(rec(0).hflip);
    EXPECT_EQ(rec(1).body.x, px(133));
    EXPECT_FALSE(rec(1).hflip);

    // A checkpoint of positions (an altar's exit): feet 16 below the point,
    // both facing left, the ability sets all, powers and charge kinds kept.
    rec(0).powerFlags = mp::pwSword;
    rec(1).chargeKindsOwned = 4;
    // One facing, -1, serves both players, and the last argument is the altar's index, which
    // lastMCheckpointAltarIndex hands back after the reopening.
    mp::saveMCheckpointData(Vec2i{100, 150}, Vec2i{130, 150}, -1, 2);
    reopen(player::smSavePoint);
    EXPECT_EQ(rec(0).body, (Body{px(93), px(150 + 16 - 27), 14, 27}));
    EXPECT_EQ(rec(1).body.x, px(123));
    EXPECT_TRUE(rec(0).hflip && rec(1).hflip);
    // Auto fire was not among the flags when the checkpoint was saved; opening the level adds it
    // to whatever the checkpoint restores.
    EXPECT_EQ(rec(0).powerFlags, mp::pwSword | mp::pwAutoFire);
    EXPECT_EQ(rec(1).chargeKindsOwned, 4);
    EXPECT_EQ(mp::lastMCheckpointAltarIndex(), 2);
}

// ---------------------------------------------------------------- equipment and ability sets

TEST_F(MPlayerTest, SpawnPowerupsApplyInOrderSoTheLastGrantedKindWins) {
    struct Case {
        uint32_t param;
        uint8_t powerFlags, kind, owned;
    };
    // A grant replaces what came before instead of adding to it. 0x80 | 0x100 ends with the shrink
    // ray alone, the sword flag gone, and 0x800 | 0x400 ends with the power shot's bit 1 and not 8
    // + 1 = 9. The first row also shows that chargeKind reads ckPowerShot while nothing is owned,
    // so only chargeKindsOwned tells whether a kind is there.
    const Case cases[] = {
        {0x80, mp::pwSword, mp::ckPowerShot, 0},
        {0x80 | 0x100, 0, mp::ckShrinkRay, 4},
        {0x200, 0, mp::ckWarpBolt, 2},
        {0x800, 0, mp::ckDrill, 8},
        {0x800 | 0x400, 0, mp::ckPowerShot, 1},
    };
    for (const Case& c : cases) {
        // Grants stay in the record, so each case needs a fresh one.
        tp::reset();
        mp::giveSpawnPowerups(rec(1), c.param);
        EXPECT_EQ(rec(1).powerFlags, c.powerFlags) << c.param;
        EXPECT_EQ(rec(1).chargeKind, c.kind) << c.param;
        EXPECT_EQ(rec(1).chargeKindsOwned, c.owned) << c.param;
        // A granted kind makes the charge shot idle; the sword alone leaves none.
        EXPECT_EQ(rec(1).gun.chargeShotState, c.owned ? cs::csIdle : cs::csNone) << c.param;
        // The grant is written to the checkpoint data too, under the player's own index.
        EXPECT_EQ(mp::checkpointData.chargeKindsOwned[1], c.owned) << c.param;
    }
}

TEST_F(MPlayerTest, AbilitySetsMapBackAndUnknownOnesChangeNothing) {
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    mp::MPlayer& p = rec(1);
    // A charge is set going first, so that the set without a gun has something to cancel. The kind
    // must be owned and refreshed to idle before the charge can begin.
    p.chargeKindsOwned = 1;
    mchargeshot::refreshChargeShot(p);
    mchargeshot::beginChargeShot(p);
    ASSERT_EQ(p.gun.chargeShotState, cs::csOpening);
    struct Case {
        uint8_t set;
        bool shield;
        uint8_t animSet;
    };
    // Five sets share three animation sets: the two without the jet look the same, and a missing
    // shield alone keeps the full one. The set can therefore not be told from animSet.
    const Case cases[] = {
        {player::psNoJetOrShield, false, player::asNoJet}, {player::psNoGun, true, player::asNoGun},
        {player::psNoJet, true, player::asNoJet},           {player::psNoShield, false, player::asFull},
        {player::psAll, true, player::asFull},
    };
    for (const Case& c : cases) {
        mp::setState(p, c.set);
        EXPECT_EQ(p.hasShield, c.shield);
        EXPECT_EQ(p.animSet, c.animSet);
        EXPECT_EQ(mp::mplayer_getState(p), c.set);
    }
    // The later sets give the gun back, yet the charge does not resume; it stays idle until it is
    // begun again.
    EXPECT_EQ(p.gun.chargeShotState, cs::csIdle);  // the gun went: the charge with it
    // Leaves the shield off, so that its return can be tested further down.
    mp::setStateNoJetOrShield(p);
    // The whole record is compared, so an unknown set may not touch even a timer or an animation
    // frame.
    const mp::MPlayer before = p;
    mp::setState(p, 5);
    mp::setState(p, 200);
    EXPECT_EQ(p, before);
    // The shield coming back shows as broken and returns 8 frames later.
    mp::setStateAll(p);
    // While this timer runs the shield does not protect yet; it is up once the timer reaches 0.
    EXPECT_EQ(p.shieldRegenTimer, 8);
    EXPECT_EQ(p.shieldAnim.frame, p.shieldAnim.anim->count - 1);
}

TEST_F(MPlayerTest, SetSpawnPosStoresAScriptedSpawnAndKeepsTheFacingForOtherValues) {
    struct Case {
        int64_t facing;
        bool hflipBefore, expected;
    };
    // Only -1 and 1 are directions. With 0 or 7 the record's present facing is copied into the
    // spawn, so that turning the player later does not alter it.
    const Case cases[] = {{-1, false, true}, {1, true, false}, {0, true, true}, {0, false, false}, {7, true, true}};
    for (const Case& c : cases) {
        rec(0).hflip = c.hflipBefore;
        mp::setSpawnPos(rec(0), {200, 100}, 12, c.facing);
        EXPECT_EQ(rec(0).scriptedSpawnHFlip, c.expected) << c.facing;
        // Stored as the body's corner and not as the point given: 200 - 7 = 193 and 100 + 16 - 27
        // = 89.
        EXPECT_EQ(rec(0).scriptedSpawnPos, (Vec2f{px(193), px(89)}));
        EXPECT_EQ(rec(0).spawnMode, player::smScripted);
        EXPECT_EQ(rec(0).spawnLevel, 12);
    }
}

// ---------------------------------------------------------------- accessors and hits

TEST_F(MPlayerTest, AccessorsAnswerForTheSinglePlayerOrTheRecordByMode) {
    namespace smp = systems::multiplayer;
    // Single-player mode: player 1 asks the single player.
    spawns = {start(96, 160, 0)};
    open(player::smLevelStart, false);
    // The unused record gets values of its own, so an accessor that read it in single-player mode
    // would be caught.
    rec(1).body.x = px(500);
    rec(1).hflip = true;
    EXPECT_EQ(smp::mplayerBody(1), player::state.body);
    EXPECT_EQ(smp::mplayerHFlip(1), player::state.hflip);
    EXPECT_EQ(smp::mplayerGetChargeShotPalGraphic(0), 161);
    EXPECT_EQ(smp::mplayerGetChargeShotPalGraphic(1), 161);
    EXPECT_EQ(smp::mplayerCount(), 1);

    // The mode is chosen when the world opens, so changing it takes a restart.
    restartModules();
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    rec(1).hflip = true;
    rec(1).vel = {300, -20};
    EXPECT_EQ(smp::mplayerBody(1), rec(1).body);
    EXPECT_TRUE(smp::mplayerHFlip(1));
    EXPECT_FALSE(smp::mplayerHFlip(0));
    EXPECT_EQ(smp::mplayerVel(1), (Vec2f{300, -20}));
    // In two-player mode the graphic depends on the player, 180 for player 0 and 181 for player 1,
    // where the single player has 161 for either index.
    EXPECT_EQ(smp::mplayerGetChargeShotPalGraphic(0), 180);
    EXPECT_EQ(smp::mplayerGetChargeShotPalGraphic(1), 181);
    EXPECT_EQ(smp::mplayerCount(), 2);
    smp::mplayerSetGeyserPolyline(1, 3);
    // The polyline goes into the first slot of that player's list; -1 marks an empty slot.
    EXPECT_EQ(rec(1).geyserPolylines[0], 3);
    EXPECT_EQ(rec(0).geyserPolylines[0], -1);
    tp::setShrunk(1, true);
    EXPECT_TRUE(smp::mplayerIsDodaRovwell(1));
    EXPECT_FALSE(smp::mplayerIsDodaRovwell(0));
}

TEST_F(MPlayerTest, AffectableAndDamageableFollowTheModeAndInvulnerability) {
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    // In these modes the player is out of play, so nothing may affect it, whatever its timers say.
    const player::PlayerMode out[] = {player::pmDead,       player::pmTeleporting, player::pmEnteringCrate,
                                      player::pmInCrate,    player::pmSubmerged,   player::pmEnteringDoor,
                                      player::pmPatPat};
    const player::PlayerMode in[] = {player::pmNormal, player::pmFloating, player::pmSlashing, player::pmDrilling,
                                     player::pmHeld,   player::pmLaunched, player::pmRidingLeaf, player::pmRolling,
                                     player::pmInGeyser};
    for (player::PlayerMode m : out) {
        rec(0).mode = m;
        EXPECT_FALSE(systems::multiplayer::mplayerIsAffectable(0)) << int(m);
        EXPECT_FALSE(systems::multiplayer::mplayerIsDamageable(0)) << int(m);
    }
    for (player::PlayerMode m : in) {
        rec(0).mode = m;
        EXPECT_TRUE(systems::multiplayer::mplayerIsAffectable(0)) << int(m);
        EXPECT_TRUE(systems::multiplayer::mplayerIsDamageable(0)) << int(m);
    }
    // The mode is still the last one of the loop, which allows both, so the difference below comes
    // from the timer alone: an invulnerable player can still be affected, only not damaged.
    rec(0).invulnTimer = 1;
    EXPECT_TRUE(systems::multiplayer::mplayerIsAffectable(0));
    EXPECT_FALSE(systems::multiplayer::mplayerIsDamageable(0));
    EXPECT_TRUE(systems::multiplayer::mplayerIsDamageable(1));
}

TEST_F(MPlayerTest, HitsOfKindsSixAndSevenHurtAndEightKills) {
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    struct Case {
        uint8_t kind;
        int hurts, deaths;
    };
    const Case cases[] = {{systems::actors::hkHurts, 1, 0},
                          {systems::actors::hkHurtsAndThrows, 1, 0},
                          {systems::actors::hkKills, 0, 1},
                          {systems::actors::hkShot, 0, 0},
                          {systems::actors::hkMeetsShot, 0, 0}};
    for (const Case& c : cases) {
        tp::reset();
        // A mode left by the case before, such as dead, is neither affectable nor damageable, so
        // each hit starts from the normal one.
        rec(1).mode = player::pmNormal;
        systems::multiplayer::mplayerHit(1, {c.kind, nullptr, 6, 1});
        EXPECT_EQ(tp::tally().hurts[1], c.hurts) << int(c.kind);
        EXPECT_EQ(tp::tally().deaths[1], c.deaths) << int(c.kind);
        EXPECT_EQ(tp::tally().hurts[0] + tp::tally().deaths[0], 0);
        if (c.hurts) {
            EXPECT_EQ(tp::tally().lastHurtKind[1], c.kind);
        }
        if (c.deaths) {
            EXPECT_EQ(rec(1).deathKind, player::dkPlain);
        }
    }
}

TEST_F(MPlayerTest, AnEnemyBulletHurtsEveryPlayerItTouchesAndReportsTheLastSeparation) {
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    // In pixels player 0 covers x 100 to 114 and y 100 to 127, player 1 x 108 to 122 and y 110 to
    // 137. The bullet, x 110 to 114 and y 112 to 116, overlaps both.
    rec(0).body = {px(100), px(100), 14, 27};
    rec(1).body = {px(108), px(110), 14, 27};
    rec(0).shieldRegenTimer = rec(1).shieldRegenTimer = 0;  // the shields up: the hits cost them
    systems::actors::Actor bullet{};
    bullet.body = {px(110), px(112), 4, 4};
    Vec2i separation = {1, 1};
    EXPECT_TRUE(systems::multiplayer::mplayerBulletCheck(&bullet, &separation));
    EXPECT_EQ(tp::tally().hurts[0], 1);
    EXPECT_EQ(tp::tally().hurts[1], 1);
    // The players are tested in order and each hit overwrites the separation, so player 1's
    // remains.
    EXPECT_EQ(separation, drune::types::getSeparation(bullet.body, rec(1).body));
    // Makes sure the two separations differ here; if they were equal, the check above could not
    // tell whose was reported.
    EXPECT_NE(separation, drune::types::getSeparation(bullet.body, rec(0).body));

    // Player 1 invulnerable: only player 0 (as if its shield had come back),
    // and its separation.
    rec(1).invulnTimer = 10;
    rec(0).invulnTimer = rec(0).shieldRegenTimer = 0;
    EXPECT_TRUE(systems::multiplayer::mplayerBulletCheck(&bullet, &separation));
    // The tally runs on from the first check: player 0 goes from 1 to 2, while player 1 stays at
    // 1.
    EXPECT_EQ(tp::tally().hurts[0], 2);
    EXPECT_EQ(tp::tally().hurts[1], 1);
    EXPECT_EQ(separation, drune::types::getSeparation(bullet.body, rec(0).body));

    // Touching edges do not overlap; out of reach is out of reach.
    rec(0).mode = player::pmEnteringDoor;
    // A marker value: a check that hits nobody must leave it as it is, so callers may use the
    // separation only after a true result.
    separation = {5, 5};
    EXPECT_FALSE(systems::multiplayer::mplayerBulletCheck(&bullet, &separation));
    bullet.body = {px(114), px(100), 4, 4};
    rec(0).mode = player::pmNormal;
    rec(0).body.x = px(100);  // right edge at 114
    rec(1).invulnTimer = 0;
    rec(1).body.x = px(118);  // left edge at 118
    EXPECT_FALSE(systems::multiplayer::mplayerBulletCheck(&bullet, &separation));
    EXPECT_EQ(separation, (Vec2i{5, 5}));
}

// ---------------------------------------------------------------- checkpoints

TEST_F(MPlayerTest, CheckpointsAreUsableOnlyInTwoPlayerPlayAfterALevelStartOrACheckpoint) {
    struct Case {
        bool twoPlayer;
        uint8_t spawnMode;
        bool usable;
    };
    const Case cases[] = {
        {false, player::smLevelStart, false}, {true, player::smLevelStart, true}, {true, player::smSavePoint, true},
        {true, player::smScripted, false},    {true, player::smAltar, false},
    };
    for (const Case& c : cases) {
        restartModules();
        world::state.mpMode = c.twoPlayer;
        // Player 0's record alone is given the mode, and that is enough for the answer.
        rec(0).spawnMode = c.spawnMode;
        EXPECT_EQ(mp::canUseMCheckpointData(), c.usable) << int(c.spawnMode);
    }
}

TEST_F(MPlayerTest, ACheckpointOfLevelPointsRoundTripsSwitchesAbilitiesAndCharges) {
    spawns = {start(96, 160, 0), start(300, 160, 0)};
    open();
    savedata::sav.switchFlags = 0x00A5;
    mp::setStateNoJet(rec(0));
    mp::setStateNoGun(rec(1));
    rec(0).powerFlags = mp::pwSword | mp::pwAutoFire;
    rec(1).chargeKindsOwned = 8;
    // The two numbers name points of the level, one for each player, and not positions. The
    // switches, ability sets, powers and charge kinds are stored along with them.
    mp::saveMCheckpointData(17, 23);
    EXPECT_EQ(mp::checkpointData.kind, 0);
    EXPECT_EQ(mp::lastMCheckpointAltarIndex(), -1);
    EXPECT_TRUE(mp::pointInMCheckpointData(17));
    EXPECT_TRUE(mp::pointInMCheckpointData(23));
    EXPECT_FALSE(mp::pointInMCheckpointData(18));
    // Saving also switches both records and the single player's state to the checkpoint mode, so
    // the next opening of the level returns there.
    EXPECT_EQ(rec(0).spawnMode, player::smSavePoint);
    EXPECT_EQ(rec(1).spawnMode, player::smSavePoint);
    EXPECT_EQ(player::state.spawnMode, player::smSavePoint);
    // The altars' state goes with it.
    EXPECT_EQ(mal::state.savedItemsTaken, 0);
    EXPECT_EQ(mal::state.savedCurrentMAltar, -1);

    // The switches changed after the checkpoint come back with the level.
    savedata::sav.switchFlags = 0xFFFF;
    reopen(player::smSavePoint);
    EXPECT_EQ(savedata::sav.switchFlags, 0x00A5u);
    EXPECT_EQ(mp::mplayer_getState(rec(0)), player::psNoJet);
    EXPECT_EQ(mp::mplayer_getState(rec(1)), player::psNoGun);
    EXPECT_EQ(rec(0).powerFlags, mp::pwSword | mp::pwAutoFire);
    EXPECT_EQ(rec(1).chargeKindsOwned, 8);

    // A checkpoint of positions never names a level point.
    mal::state.itemsTaken = 1;
    mal::state.currentMAltar = 0;
    mal::state.givenSlots[0] = 1;
    // The coordinates repeat the numbers 17 and 23 on purpose: only the checkpoint's kind keeps
    // them from being taken for level points.
    mp::saveMCheckpointData(Vec2i{17, 17}, Vec2i{23, 23}, 1, 0);
    EXPECT_FALSE(mp::pointInMCheckpointData(17));
    EXPECT_FALSE(mp::pointInMCheckpointData(23));
    // Player 0 still has no jet at this moment, but a checkpoint of positions stores the full set
    // instead of the current one.
    EXPECT_EQ(mp::checkpointData.states[0], player::psAll);
    // It gives every item back: none taken, no altar, the slots kept.
    EXPECT_EQ(mal::state.savedItemsTaken, 0);
    EXPECT_EQ(mal::state.savedCurrentMAltar, -1);
    EXPECT_EQ(mal::state.savedGivenSlots[0], 1);
    // One of level points keeps them as they are.
    mp::saveMCheckpointData(17, 23);
    // The live values set above, 1 and 0, are stored now, which also shows that the checkpoint of
    // positions changed only the saved copies.
    EXPECT_EQ(mal::state.savedItemsTaken, 1);
    EXPECT_EQ(mal::state.savedCurrentMAltar, 0);
}

}  // namespace
