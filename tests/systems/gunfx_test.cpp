/*
 * Fires the gun effects through their free functions, steps them with update() and checks them two
 * ways: the pool entries read through sys(), and the sprite entries that a draw takes, read
 * through drawn(). Tile and palette counts show whether what an effect took is given back when it
 * ends, on a suspend and on a close. Blasts and puffs go into their pools at a cursor that starts
 * at 0, so the tests know beforehand which entry a call will fill.
 */
#include "systems/gunfx.h"

#include <gtest/gtest.h>

#include "drune/systems/camera.h"
#include "effects_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace {

using namespace fxtest;
namespace gunfx = systems::gunfx;
namespace mp = systems::multiplayer;
using drune::types::Vec2i;

class GunFx : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        openGunFxSys();
    }
    // Dereferences the system's pointer, which is null once the system is closed; after a close,
    // compare gunfx::gunFxSys itself instead.
    static gunfx::GunFxSys& sys() { return *gunfx::gunFxSys; }
    // Runs the draw alone and returns the entries it took, top first.
    static std::vector<OBJ_ATTR> drawn() {
        // Sprite entries are handed out from the top down, so resetting objNum to kObjCount makes
        // the draw start afresh. One sprite leaves objNum at kObjCount - 1, and the loop then
        // copies just that entry. No update runs here, so animations stay where they were.
        drune::objs::objNum = drune::objs::kObjCount;
        drune::systems::drawSystems();
        std::vector<OBJ_ATTR> out;
        for (int64_t i = drune::objs::kObjCount - 1; i >= drune::objs::objNum; --i) out.push_back(entry(static_cast<int>(i)));
        return out;
    }
};

TEST_F(GunFx, OpeningTakesItsPalettesAndASubsceneGivesEverythingBack) {
    EXPECT_EQ(users(gfx::gfxGunBlasts), 2);
    EXPECT_EQ(users(gfx::gfxReloadShine), 1);
    gunfx::muzzle({100, 50}, uint8_t{0});
    gunfx::puff({100 * 256, 50 * 256});
    gunfx::createReloadShine({0, 0});
    gunfx::slash(gfx::animMuzzleFlash);
    // In the order of the calls: 16 tiles for the 32x32 flash, 1 for the puff, 1 for the shine and
    // 64 for the 64x64 slash.
    EXPECT_EQ(usedTiles(), 16 + 1 + 1 + 64);
    EXPECT_EQ(users(gfx::gfxPlayer), 1);
    drune::systems::suspendSystems();
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(users(gfx::gfxGunBlasts), 0);
    EXPECT_EQ(users(gfx::gfxReloadShine), 0);
    EXPECT_EQ(users(gfx::gfxPlayer), 0);  // the slash gives its user of the player's palette back
    drune::systems::resumeSystems();
    // Resuming takes the system's own palettes again, but the effects that were live before the
    // suspend do not come back.
    EXPECT_EQ(users(gfx::gfxGunBlasts), 2);
    EXPECT_EQ(users(gfx::gfxReloadShine), 1);
    EXPECT_EQ(sys().order, 150);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(gunfx::gunFxSys, nullptr);
    EXPECT_EQ(users(gfx::gfxGunBlasts), 0);
    gunfx::muzzle({100, 50}, uint8_t{0});  // closed: nothing
    EXPECT_EQ(usedTiles(), 0);
}

TEST_F(GunFx, TheNinthFlashRestartsTheFirstEntryInPlace) {
    // Eight flashes fill the blast pool and bring the cursor back to 0, so the next one must reuse
    // entry 0.
    for (int i = 0; i < 8; ++i) gunfx::muzzle({100 + 10 * i, 50}, uint8_t{0});
    const uint32_t firstTile = sys().blasts[0].attr2 & 0x7FF;
    // A flash frame lasts two updates, so three updates put entry 0 on its second frame; a restart
    // can then be told from an entry left running.
    update(3);
    ASSERT_EQ(sys().blasts[0].anim.frame, 1);
    const int tiles = usedTiles();
    gunfx::muzzle({20, 30}, uint8_t{0});
    const gunfx::Blast& b = sys().blasts[0];
    EXPECT_EQ(b.x, 20 - 16);
    EXPECT_EQ(b.y, 30 - 16);
    EXPECT_EQ(b.attr2 & 0x7FF, firstTile);
    EXPECT_EQ(b.anim.frame, 0);
    EXPECT_EQ(b.anim.timer, drune::anims::duration(b.anim.anim->frames[0]) + 1);
    // The restart keeps the tiles the entry already holds; taking new ones without freeing the old
    // would raise this count by 16.
    EXPECT_EQ(usedTiles(), tiles);
    EXPECT_EQ(sys().blastNext, 1);
}

TEST_F(GunFx, PlainFlashesAlternateTheirVerticalFlip) {
    struct Case {
        void (*make)(Vec2i, uint8_t);
        uint8_t flips;
    };
    const Case cases[] = {{gunfx::muzzle, 0}, {gunfx::muzzle, 1}, {gunfx::muzzleEmpty, 0}};
    for (const Case& c : cases) {
        // Eight calls go once round the pool, so the cursor is back at 0 for the next case and
        // blasts[i] is the flash just made.
        for (int i = 0; i < 8; ++i) {
            c.make({100, 50}, c.flips);
            const gunfx::Blast& b = sys().blasts[i];
            const uint32_t vflip = (i % 2 == 1) ? 0x2000u : 0u;  // the cursor after the step is even
            // The caller's flips start at bit 12, the horizontal flip, and 0x8000 is the 32x32
            // size. With flips 1 and i = 1 this gives 0x1000 + 0x8000 + 0x2000 = 0xB000.
            EXPECT_EQ(b.attr1, (uint32_t{c.flips} << 12) | 0x8000u | vflip) << i;
            EXPECT_EQ(b.attr0, 0u);
        }
    }
    // The three cases made 24 flashes, three times round the pool, so this one lands in entry 0.
    // In affine mode the flip bits belong to the matrix number, which is why the alternating flip
    // must stay out of them.
    gunfx::muzzle({100, 50}, gunfx::Affine{5});  // an affine flash has no flips
    EXPECT_EQ(sys().blasts[0].attr0, 0x100u);
    EXPECT_EQ(sys().blasts[0].attr1, 5u << 8 | 0x8000u);
    gunfx::jet({100, 50});
    // 0xBB00 is the size 0x8000 plus matrix 59 shifted left by 8.
    EXPECT_EQ(sys().blasts[1].attr1, 0xBB00u);
    EXPECT_EQ(sys().blasts[1].anim.anim, &zudoAnimData[gfx::animMuzzleFlash]);
    gunfx::createAffineBulletImpactEffect({100, 50}, 70);
    // The matrix number is cut to six bits: 70 & 63 = 6, which gives 0x8600.
    EXPECT_EQ(sys().blasts[2].attr1, (70u & 63) << 8 | 0x8000u);
}

TEST_F(GunFx, BlastsAreDrawnAroundTheirPointWhileOnScreen) {
    drune::systems::camera::cameraOffset = {40, 20};
    const struct {
        Vec2i p;
        bool shown;
    } cases[] = {{{200, 100}, true}, {{40 - 16, 100}, true}, {{40 - 17, 100}, false}, {{40 + 335, 100}, true},
                 {{40 + 336, 100}, false}, {{200, 20 + 196}, false}};
    for (const auto& c : cases) {
        gunfx::createBulletImpactEffect(c.p, 0);
        update();
        const auto e = drawn();
        ASSERT_EQ(e.size(), c.shown ? 1u : 0u) << c.p.x << "," << c.p.y;
        if (c.shown) {
            EXPECT_EQ(entryX(e[0]), c.p.x - 16 - 40);
            EXPECT_EQ(entryY(e[0]), c.p.y - 16 - 20);
        }
        // Suspending drops the live blast; otherwise it would still be drawn in the next case and
        // spoil the count.
        drune::systems::suspendSystems();
        drune::systems::resumeSystems();
    }
}

TEST_F(GunFx, PuffsRiseAndDriftWithTheirPlayerWhileFresh) {
    systems::world::state.mpMode = true;
    tp::rec(1).vel = {300, 0};
    gunfx::createMPuff(1, {100 * 256, 50 * 256});
    gunfx::Puff& p = sys().puffs[0];
    EXPECT_EQ(p.player, 1);
    // Positions are in 1/256 px, so 1024 sets the puff 4 px left of the point given, and the same
    // amount up.
    EXPECT_EQ(p.x, 100 * 256 - 1024);
    EXPECT_EQ(p.attr1, 0x1000u);  // the cursor after the step is odd
    // The drift comes on the last update of each of the first four entries
    // (durations 3, 3, 3, 4 after a first timer of 4): updates 4, 8, 12, 17.
    int32_t x = p.x;
    // The rise is steady, 192/256 = 0.75 px an update, or 15 px over the 20. The drift comes in
    // four steps of the player's 300, so x ends 1200 further on.
    for (int u = 1; u <= 20; ++u) {
        update();
        if (u == 4 || u == 8 || u == 12 || u == 17) x += 300;
        EXPECT_EQ(p.x, x) << u;
        EXPECT_EQ(p.y, 50 * 256 - 1024 - 192 * u) << u;
    }
    gunfx::puff({10 * 256, 10 * 256});  // keeps the player the entry had
    // This is the second puff, so the cursor is now 2, even, and the horizontal flip is off.
    EXPECT_EQ(sys().puffs[1].attr1, 0u);
    EXPECT_EQ(sys().puffs[1].player, 0);
}

TEST_F(GunFx, TheReloadShineFollowsTheGunOrStaysWhereItWasPut) {
    namespace player = systems::player;
    player::state.playerScreenPos = {120, 70};
    player::state.gunOffset = {20, 12};
    player::state.aimOffset[8] = 3;
    player::state.aimOffset[9] = -2;
    // A zero point asks the shine to follow the gun: screen position, gun offset and aim offsets 8
    // and 9 are added up, less 1 px. Here x is 120 + 20 + 3 - 1 = 142 and y is 70 + 12 - 2 - 1 =
    // 79.
    gunfx::createReloadShine({0, 0});
    auto e = drawn();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(entryX(e[0]), 120 + 20 + 3 - 1);
    EXPECT_EQ(entryY(e[0]), 70 + 12 - 2 - 1);
    // The player runs on and aims up: the shine goes with the gun.
    player::state.playerScreenPos = {150, 64};
    player::state.gunOffset = {16, 2};
    player::state.aimOffset[8] = 0;
    player::state.aimOffset[9] = -5;
    // No update runs between the two draws, so the place must be worked out at draw time and not
    // kept from the creation.
    e = drawn();
    EXPECT_EQ(entryX(e[0]), 150 + 16 + 0 - 1);
    EXPECT_EQ(entryY(e[0]), 64 + 2 - 5 - 1);
    // A given place: at the world point, 4 px up and left of it.
    drune::systems::camera::cameraOffset = {100, 0};
    gunfx::createReloadShine({180, 40});
    e = drawn();
    EXPECT_EQ(entryX(e[0]), 180 - 100 - 4);
    EXPECT_EQ(entryY(e[0]), 40 - 4);
}

TEST_F(GunFx, TheReloadShineSitsOnTheMiniFormByItsFacing) {
    systems::world::state.mpMode = true;
    const struct {
        bool left;
        int dx;
    } cases[] = {{false, 24}, {true, 1}};
    for (const auto& c : cases) {
        tp::setShrunk(1, true);
        tp::rec(1).hflip = c.left;
        tp::rec(1).playerScreenPos = {200, 90};
        tp::rec(1).gunOffset = {30, 30};  // not used by the mini form
        // Nothing clears the first case's shine, so the single entry drawn below also shows that a
        // player's new shine replaces the old one.
        gunfx::createMReloadShine(1, {0, 0});
        const auto e = drawn();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(entryX(e[0]), 200 + c.dx);
        EXPECT_EQ(entryY(e[0]), 90 + 14);
    }
}

TEST_F(GunFx, TheSlashSitsByItsOffsetTableMirroredByFacing) {
    namespace player = systems::player;
    player::state.playerScreenPos = {150, 100};
    // The bullet impact's animation shows frames 4-8 of a graphic: it stands
    // for a slash animation here.
    const struct {
        bool left;
        int updates;
        int frame;
    } cases[] = {{false, 0, 4}, {false, 3, 5}, {true, 0, 4}, {true, 7, 7}};
    for (const auto& c : cases) {
        player::state.hflip = c.left;
        gunfx::slash(gfx::animBulletImpact);
        update(c.updates);
        const auto e = drawn();
        ASSERT_EQ(e.size(), 1u);
        // The offset table is indexed by the graphic's frame number, not by the position in the
        // animation: at two updates a frame, 7 updates reach the fourth entry, which is frame 7.
        ASSERT_EQ(drune::anims::frameNumber(drune::anims::currentEntry(sys().slashes[0].anim)), c.frame);
        const int64_t dx = gunfx::SlashOffset[c.frame][0], dy = gunfx::SlashOffset[c.frame][1];
        EXPECT_EQ(entryX(e[0]), 150 + (c.left ? -32 - dx : dx)) << c.frame;
        EXPECT_EQ(entryY(e[0]), 100 + dy) << c.frame;
        EXPECT_EQ((e[0].attr1 & 0x1000) != 0, c.left);
        EXPECT_EQ(e[0].attr1 & 0xC000, 0xC000u);
    }
    EXPECT_EQ(users(gfx::gfxPlayer), 1);  // one user while the entry stays live
}

TEST_F(GunFx, EntriesEndWithTheirAnimationAndFreeTheirTiles) {
    gunfx::muzzle({100, 50}, uint8_t{0});
    gunfx::createBulletImpactEffect({100, 50}, 0);
    gunfx::createReloadShine({0, 0});
    gunfx::slash(gfx::animMuzzleFlash);
    // Flash: 4 entries of 1 (2 updates each); the shine: 8 entries of 0.
    update(8);
    EXPECT_FALSE(sys().blasts[0].active);
    EXPECT_TRUE(sys().blasts[1].active);
    EXPECT_FALSE(sys().shines[0].active);
    EXPECT_FALSE(sys().slashes[0].active);
    EXPECT_EQ(users(gfx::gfxPlayer), 0);
    update(2);
    EXPECT_FALSE(sys().blasts[1].active);
    EXPECT_EQ(usedTiles(), 0);
}

}  // namespace
