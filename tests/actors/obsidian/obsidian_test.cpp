#include "actors/obsidian/obsidian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "systems/cutscene.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace ob = actors::obsidian;
namespace cs = actors::chargeshot;
using ob::BossObsidianImpl;
using ob::ObsidianImpl;
using systems::actors::HitInfo;

constexpr uint16_t kObsidianKind = 32;
constexpr int kSfxCrumble = 101;

class Obsidian : public RideTest {
protected:
    Actor source{};  // what a hit comes from

    // Enters the level as a level scene does: the obsidian system, the
    // per-planet memory numbered for it, then the spawner.
    void enter(int64_t playerX = 40) {
        map.level.spawns = entities.data();
        map.level.spawnCount = static_cast<int64_t>(entities.size());
        replaced.emplace_back(levelId, levels::levelList[levelId]);
        levels::levelList[levelId] = &map.level;
        actors::shard::numberShardIndexes(levelId);
        if (!drune::systems::rumbler::isOpen()) openRumblerSys(false);
        openObsidianSys();
        open(playerX);
        host.clearLog();
    }
    void leaveAndEnterAgain() {
        drune::systems::closeLocalSystems();
        enter();
    }
    // A block whose entity point is (x, y): its body is the 32 x 32 around it.
    Actor* blockAt(int64_t x, int64_t y, uint32_t param = 0) {
        add(kObsidianKind, x, y, param);
        enter();
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    // A source of the kind flying at (vx, vy); a charge shot in that mode.
    Actor* shotOf(const ActorImpl* kind, int32_t vx, int32_t vy = 0, uint8_t mode = cs::cmPowerShot) {
        source = {};
        source.impl = kind;
        if (kind == &cs::ChargeShotImpl) {
            source.as<cs::ChargeShot>() = cs::ChargeShot{.vel = {vx, vy}, .mode = mode};
        } else {
            __builtin_memcpy(source.data, &vx, 4);
            __builtin_memcpy(source.data + 4, &vy, 4);
        }
        return &source;
    }
    uint32_t powerShot(Actor* block) {
        const HitInfo h{.kind = systems::actors::hkShot, .source = shotOf(&cs::ChargeShotImpl, 1536), .damage = 30};
        return ObsidianImpl.hit(block, &h);
    }
    int scripts(const char* name) const {
        const std::string line = std::string("Script ") + name + " is not written yet.";
        return static_cast<int>(std::count(host.logs.begin(), host.logs.end(), line));
    }
    static bool solid(int64_t cx, int64_t cy) { return world::cellAt(cx, cy) == 1; }
    // The 2 x 2 cells from (cx, cy) are all solid / all open.
    static bool cellsSolid(int64_t cx, int64_t cy) {
        return solid(cx, cy) && solid(cx + 1, cy) && solid(cx, cy + 1) && solid(cx + 1, cy + 1);
    }
    static bool cellsOpen(int64_t cx, int64_t cy) {
        return !solid(cx, cy) && !solid(cx + 1, cy) && !solid(cx, cy + 1) && !solid(cx + 1, cy + 1);
    }
    static Actor* boss(int64_t x, int64_t y) { return ob::createBossObsidian({px(x), px(y)}); }
};

// Only a strong hit breaks a block: a regular charge shot, the hyper beam or
// a drill boring out of it. The bullet, the other charged modes, the slash
// and the drill while it bores are all taken without effect (the slash with
// sparks). A break gives the cells back, retires the record, throws debris
// with the hit-stop, the shake and the flash.
TEST_F(Obsidian, OnlyAStrongHitBreaksABlock) {
    struct Case {
        const char* what;
        uint8_t kind;
        const ActorImpl* source;
        uint8_t mode;
        int64_t damage;
        bool breaks;
    };
    const Case cases[] = {
        {"bullet", systems::actors::hkShot, &actors::bullet::BulletImpl, 0, 1, false},
        {"enemy bullet", systems::actors::hkOwnerlessShot, &actors::bullet::BulletImpl, 0, 1, false},
        {"power shot", systems::actors::hkShot, &cs::ChargeShotImpl, cs::cmPowerShot, 30, true},
        {"warp bolt", systems::actors::hkShot, &cs::ChargeShotImpl, cs::cmWarpBolt, 15, false},
        {"shrink ray", systems::actors::hkShot, &cs::ChargeShotImpl, cs::cmShrinkRay, 15, false},
        {"slash", systems::actors::hkSlash, nullptr, 0, 12, false},
        {"drill boring", systems::actors::hkDrill, nullptr, 0, 1, false},
        {"drill bored through", systems::actors::hkDrill, nullptr, 0, 2, true},
        {"hyper beam", systems::actors::hkHyperBeam, &cs::ChargeShotImpl, cs::cmHyperBeam, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        Actor* b = blockAt(160, 176);  // cells (9, 10) to (10, 11), on the floor
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->impl, &ObsidianImpl);
        EXPECT_EQ(b->body.x, px(144));
        EXPECT_EQ(b->body.y, px(160));
        EXPECT_EQ(b->flags, ob::kObsidianFlags);
        EXPECT_TRUE(cellsSolid(9, 10));
        effects();
        drune::systems::camera::freezeTimer = 0;
        const HitInfo h{.kind = c.kind,
                        .source = c.source ? shotOf(c.source, 1024, -256, c.mode) : nullptr,
                        .damage = c.damage};
        EXPECT_EQ(ObsidianImpl.hit(b, &h), c.breaks ? 2u : 0u);
        EXPECT_EQ(b->impl == nullptr, c.breaks);
        EXPECT_EQ(cellsOpen(9, 10), c.breaks);
        EXPECT_EQ(systems::spawners::spawners[0].disabledCount, c.breaks ? 1 : 0);
        EXPECT_EQ(played(kSfxCrumble), c.breaks);
        EXPECT_EQ(drune::systems::camera::freezeTimer, c.breaks ? 5 : 0);
        EXPECT_EQ(drune::systems::camera::shakeAmount, c.breaks ? 768 : 0);
    }
}

// A broken block is remembered in the per-planet memory of used-up entities:
// entering the level again it is not made and its cells stay open, while its
// neighbour is back. One whose parameter says it is not remembered comes
// back solid.
TEST_F(Obsidian, ABrokenBlockStaysBrokenWhenTheLevelIsEnteredAgain) {
    for (bool remembered : {true, false}) {
        SCOPED_TRACE(remembered);
        nextCase();
        add(kObsidianKind, 160, 176, remembered ? 0 : ob::kParamNotRemembered);
        add(kObsidianKind, 224, 176);
        enter();
        ASSERT_NE(actorOf(0), nullptr);
        EXPECT_EQ(powerShot(actorOf(0)), 2u);
        frame();
        EXPECT_TRUE(cellsOpen(9, 10));
        EXPECT_EQ(actorOf(0), nullptr);
        frames(60);  // the record stays retired for the rest of the visit
        EXPECT_EQ(actorOf(0), nullptr);

        leaveAndEnterAgain();
        EXPECT_EQ(actorOf(0) != nullptr, !remembered);
        EXPECT_EQ(cellsSolid(9, 10), !remembered);
        EXPECT_EQ(cellsOpen(9, 10), remembered);
        EXPECT_NE(actorOf(1), nullptr);
        EXPECT_TRUE(cellsSolid(13, 10));
        EXPECT_EQ(ob::state.obsidianCount, remembered ? 1 : 2);
    }
}

// Breaking a block with an event sets its story flags and starts its script
// (the scripts not written yet log that they are not; Rachael's and the end
// of Whippy's range tutorial are written and run on); the jungle's two
// blocks start the reunion only when both are broken, whichever goes first.
TEST_F(Obsidian, EventsSetTheirFlagsAndStartTheirScripts) {
    struct Case {
        uint8_t event;
        const char* script;  // none: no script
        uint16_t rumbly, zandunia, wytchberg;
        uint32_t totummy;
    };
    const Case cases[] = {
        {0, nullptr, 0, 0, 0, 0},
        {1, nullptr, 1u << 9, 0, 0, 0},
        {2, nullptr, 1u << 10, 0, 0, 0},
        {3, nullptr, 0, 1u << 12, 0, 0},
        {4, nullptr, 0, 0, 0, 1},
        {5, nullptr, 0, 0, 0, 0},
        {6, nullptr, 0, 0, 1u << 11, 0},
        {7, nullptr, 0, 0, 1u << 12, 0},
        {8, nullptr, 0, 0, 1u << 13, 0},
        {9, nullptr, 0, 0, 0, 0},
    };
    const char* const allScripts[] = {"ReuniteJeekoTeeko"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        nextCase();
        savedata::sav = {};
        Actor* b = blockAt(160, 176, ob::eventParam(c.event));
        EXPECT_EQ(ob::view(b).event, c.event);
        powerShot(b);
        for (const char* s : allScripts) EXPECT_EQ(scripts(s), c.script && std::string(s) == c.script ? 1 : 0) << s;
        EXPECT_EQ(systems::cutscene::scriptInProgress(), c.event == 3 || c.event == 4)
            << "WhippyChargeShotTutorialComplete, RachaelsBlocksMove";
        EXPECT_EQ(savedata::sav.rumblyFlags, c.rumbly);
        EXPECT_EQ(savedata::sav.zanduniaFlags, c.zandunia);
        EXPECT_EQ(savedata::sav.wytchbergFlags, c.wytchberg);
        EXPECT_EQ(savedata::sav.totummyFlags, c.totummy);
    }

    for (bool firstFirst : {true, false}) {
        SCOPED_TRACE(firstFirst);
        nextCase();
        savedata::sav = {};
        add(kObsidianKind, 160, 176, ob::eventParam(1));
        add(kObsidianKind, 192, 176, ob::eventParam(2));
        enter();
        Actor* first = actorOf(firstFirst ? 0 : 1);
        Actor* second = actorOf(firstFirst ? 1 : 0);
        powerShot(first);
        EXPECT_FALSE(systems::cutscene::scriptInProgress());
        powerShot(second);
        EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "the reunion waits for the player to land";
        EXPECT_EQ(savedata::sav.rumblyFlags, 3u << 9);
    }
}

// The blocks share one picture: the first takes 16 tiles and the palette,
// the last gives them back; the split form draws two 32 x 16 halves at their
// own priorities.
TEST_F(Obsidian, BlocksShareOnePictureCountedByTheirUsers) {
    add(kObsidianKind, 160, 176, ob::upperPriorityParam(1) | ob::lowerPriorityParam(3));
    add(kObsidianKind, 224, 176);
    enter();
    EXPECT_EQ(ob::state.obsidianCount, 2);
    ASSERT_GE(ob::state.obsidianTid, 0);
    const auto& usage = korri::graphics::palUsages[korri::graphics::staticGfxData[korri::graphics::gfxObsidian].paletteId];
    EXPECT_EQ(korri::graphics::palUsers(usage), 1);
    EXPECT_EQ(ob::view(actorOf(0)).upperPriority, 1);
    EXPECT_EQ(ob::view(actorOf(0)).lowerPriority, 3);
    powerShot(actorOf(0));
    frame();
    EXPECT_EQ(ob::state.obsidianCount, 1);
    EXPECT_GE(ob::state.obsidianTid, 0);
    powerShot(actorOf(1));
    frame();
    EXPECT_EQ(ob::state.obsidianCount, 0);
    EXPECT_EQ(ob::state.obsidianTid, -1);
    EXPECT_EQ(korri::graphics::palUsers(usage), 0);
}

// A boss block drops through the scenery above its height, lands on the
// floor below with a thud, and glows hot while it rests; without a bank of
// its own the hot colours take the shared one (every block glows with it),
// with one only its own sprite does.
TEST_F(Obsidian, ABossBlockFallsThroughLandsAndGlowsHot) {
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate);
        nextCase();
        map.fill(0, 4, 31, 5, 1);  // a shelf it falls through: rows 4-5
        Actor* level = blockAt(224, 176);
        ASSERT_NE(level, nullptr);
        if (separate) ob::useSeparateAltObsidianPal();
        const uint16_t* regular = korri::graphics::paletteColours(korri::graphics::staticGfxData[korri::graphics::gfxObsidian]);
        Actor* b = boss(96, 0);
        ob::setFallThroughHeight(b, 100);
        EXPECT_EQ(b->flags, ob::kBossFlags);
        for (int f = 0; f < 60 && ob::bossView(b).groundFrames == 0; ++f) frame();
        EXPECT_EQ(b->body.y >> 8, kFloorY - 32);  // through the shelf onto the floor
        EXPECT_EQ(ob::bossView(b).velY, 0);
        EXPECT_EQ(ob::bossView(b).state, ob::bsResting);
        EXPECT_EQ(std::equal(regular, regular + 10, ob::sharedColours()), separate);
        EXPECT_EQ(ob::bossView(b).bank, separate ? ob::state.altPalId : ob::state.bank);
        EXPECT_NE(level->impl, nullptr);
    }
}

// Sent sliding towards the player, a boss block pushes him ahead; against
// the wall he is squeezed to death; the block stops at the wall and a level
// block takes its place (solid cells, regular colours), which a charge shot
// breaks. Standing under a falling one flattens the player.
TEST_F(Obsidian, ASlidingBossBlockPushesCrushesAndBecomesALevelBlockAtAWall) {
    map.fill(24, 0, 31, 11, 1);  // a wall from x 384
    enter(300);
    standPlayer(300, kFloorY);
    Actor* b = boss(96, kFloorY - 32);
    frames(3);
    ASSERT_EQ(ob::bossView(b).groundFrames > 0, true);
    ob::startSliding(b);
    frame();
    EXPECT_GT(ob::bossView(b).velX, 0);  // towards the player on the right
    bool pushed = false;
    for (int f = 0; f < 120 && p().mode != player::pmDead; ++f) {
        const int64_t before = p().body.x;
        frame();
        pushed |= p().body.x > before && b->impl;
    }
    EXPECT_TRUE(pushed);
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, 0);
    for (int f = 0; f < 60 && liveOf(&BossObsidianImpl) > 0; ++f) frame();
    EXPECT_EQ(liveOf(&BossObsidianImpl), 0);
    Actor* stopped = nthOf(&ObsidianImpl, 0);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ((stopped->body.x >> 8) + 32, 384);
    EXPECT_EQ(stopped->body.y >> 8, kFloorY - 32);
    EXPECT_EQ(ob::view(stopped).upperPriority, 2);
    EXPECT_EQ(ob::view(stopped).lowerPriority, 2);
    EXPECT_TRUE(cellsSolid(22, 10));
    const uint16_t* regular = korri::graphics::paletteColours(korri::graphics::staticGfxData[korri::graphics::gfxObsidian]);
    EXPECT_TRUE(std::equal(regular, regular + 10, ob::sharedColours()));
    EXPECT_EQ(powerShot(stopped), 2u);
    EXPECT_TRUE(cellsOpen(22, 10));

    nextCase();
    enter(200);
    standPlayer(200, kFloorY);
    player::state.onFloor = true;
    boss(184, 40);
    for (int f = 0; f < 60 && p().mode != player::pmDead; ++f) frame();
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, 2);
}

}  // namespace
}  // namespace ridetest
