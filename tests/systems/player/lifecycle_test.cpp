// Opening the player at its spawn request, the ability sets and their
// animation sets, the animation lookup, and drawing the sprite.
#include <cstring>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/graphics/playergfx.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "savedata.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

using PlayerLifecycle = PlayerTest;
namespace gfx = korri::graphics;

systems::levels::SpawnInfo entity(int64_t x, int64_t y, uint16_t kind, uint32_t param) {
    return {x, y, {}, {}, kind, 0, param, nullptr};
}

// Spawn mode 0: the last player start of the level's entities, its centre
// at the entity; bit 0 faces left, bit 2 asks for the mini form (and then
// not for the second form), bit 3 for the second form.
TEST_F(PlayerLifecycle, LevelStartAtTheLastPlayerStart) {
    struct Case {
        uint32_t param;
        bool left;
        int minimised, rudodirised;
    };
    const Case cases[] = {{0, false, 0, 0}, {1, true, 0, 0}, {4, false, 1, 0}, {8, false, 0, 1}, {12 | 1, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "param " << c.param);
        const systems::levels::SpawnInfo spawns[] = {
            entity(40, 100, 0, 1), entity(90, 60, 7, 0), entity(200, 150, 0, c.param), entity(300, 20, 12, 0)};
        map.level.spawns = spawns;
        map.level.spawnCount = 4;
        world::openWorldSys(&map.level, 5, false);
        player::state.spawnMode = player::smLevelStart;
        openPlayerSys();
        if (c.minimised) {  // the mini body on the entity's centre, 8 pixels lower
            EXPECT_EQ(p().body.x, px(200 - 5));
            EXPECT_EQ(p().body.y, px(150 - 6 + 8));
        } else {
            EXPECT_EQ(p().body.x, px(200 - 7));
            EXPECT_EQ(p().body.y, px(150 - 13));
            EXPECT_EQ(player::bodyCenter(p().body), (drune::types::Vec2i{200, 150}));
        }
        EXPECT_EQ(p().hflip, c.left);
        EXPECT_EQ(p().spawnLevel, 5);
        EXPECT_FALSE(p().spawnMini);  // used up by the open
        EXPECT_EQ(links::miniFormExists(), c.minimised == 1);
        EXPECT_EQ(links::secondFormExists(), c.rudodirised == 1);
        nextCase();
    }
    // Without a player start the body stays where it was.
    map.level.spawns = nullptr;
    map.level.spawnCount = 0;
    player::state.body.x = px(77);
    player::state.body.y = px(33);
    world::openWorldSys(&map.level, 5, false);
    player::state.spawnMode = player::smLevelStart;
    openPlayerSys();
    EXPECT_EQ(p().body.x, px(77));
    EXPECT_EQ(p().body.y, px(33));
}

// Spawn mode 1: standing centred on the point with the feet 16 pixels
// below it; facing 0 keeps the facing the player had when it was asked.
TEST_F(PlayerLifecycle, ScriptedSpawnKeepsTheFacingOfTheRequest) {
    struct Case {
        int64_t facing;
        bool leftAtRequest, leftAtOpen, leftAfter;
    };
    const Case cases[] = {{-1, false, false, true}, {1, true, true, false}, {0, true, false, true}, {0, false, true, false},
                          {7, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.facing << " asked facing " << (c.leftAtRequest ? "left" : "right"));
        world::openWorldSys(&map.level, 0, false);
        player::state.hflip = c.leftAtRequest;
        player::setSpawnPos(drune::types::Vec2i{120, 80}, 9, c.facing);
        player::state.hflip = c.leftAtOpen;
        openPlayerSys();
        EXPECT_EQ(p().spawnMode, player::smScripted);
        EXPECT_EQ(p().spawnLevel, 9);
        EXPECT_EQ(p().body.x, px(120 - 7));
        EXPECT_EQ(p().body.y, px(80 + 16 - 27));
        EXPECT_EQ(p().hflip, c.leftAfter);
        nextCase();
    }
}

// Spawn modes 2 (altar: with every ability) and 3 (save point: the saved
// ability set, the point's place and facing).
TEST_F(PlayerLifecycle, AltarAndSavePoint) {
    world::openWorldSys(&map.level, 0, false);
    player::setState(player::psNoJetOrShield);
    player::state.spawnMode = player::smAltar;
    player::state.altarSpawnPos = {px(64), px(48)};
    player::state.altarSpawnHFlip = true;
    openPlayerSys();
    EXPECT_EQ(player::getState(), player::psAll);
    EXPECT_EQ(p().body.x, px(64));
    EXPECT_EQ(p().body.y, px(48));
    EXPECT_TRUE(p().hflip);

    nextCase();
    world::openWorldSys(&map.level, 0, false);
    savedata::sav.abilitySet = player::psNoJet;
    savedata::sav.savePoint = 276;  // (192, 290) in level 26, facing right
    player::state.hflip = true;
    player::state.spawnMode = player::smSavePoint;
    openPlayerSys();
    EXPECT_EQ(player::getState(), player::psNoJet);
    EXPECT_EQ(p().body.x, px(192 - 7));
    EXPECT_EQ(p().body.y, px(290 + 16 - 27));
    EXPECT_FALSE(p().hflip);

    // Making a save point stores the point and the ability set it was made with.
    player::setState(player::psNoGun);
    player::setSavePoint(206);  // in level 15
    EXPECT_EQ(p().spawnMode, player::smSavePoint);
    EXPECT_EQ(p().spawnLevel, 15);
    EXPECT_EQ(savedata::sav.savePoint, 206);
    EXPECT_EQ(savedata::sav.abilitySet, player::psNoGun);
}

// Every ability set reads back as itself, with its shield and animation
// set; a value beyond the sets changes nothing. The running animation
// moves to the new set keeping its frame.
TEST_F(PlayerLifecycle, AbilitySetsReadBack) {
    open(160, 192);
    struct Case {
        uint8_t set;
        bool shield;
        uint8_t animSet;
    };
    const Case cases[] = {{player::psAll, true, player::asFull},
                          {player::psNoGun, true, player::asNoGun},
                          {player::psNoJet, true, player::asNoJet},
                          {player::psNoShield, false, player::asFull},
                          {player::psNoJetOrShield, false, player::asNoJet}};
    for (const Case& from : cases) {
        for (const Case& c : cases) {
            player::setState(from.set);
            player::restartAnim(player::akStand);
            player::state.anim.frame = 3;
            player::setState(c.set);
            EXPECT_EQ(player::getState(), c.set) << "from " << int(from.set);
            EXPECT_EQ(player_getState(), c.set);
            EXPECT_EQ(p().hasShield, c.shield);
            EXPECT_EQ(p().animSet, c.animSet);
            EXPECT_EQ(p().anim.anim, &zudoAnimData[player::animTable[c.animSet][player::akStand]]);
            EXPECT_EQ(p().anim.frame, 3);
        }
    }
    player::setState(5);
    EXPECT_EQ(player::getState(), player::psNoJetOrShield);
    // Taking the shield back lets it grow back in 8 frames.
    player::setState(player::psAll);
    EXPECT_EQ(p().shieldRegenTimer, 8);
}

// Every animation the player's sets use is drawn: its frames exist in the
// sheet, and sets differ where the jet or the gun shows.
TEST_F(PlayerLifecycle, AnimationTableNamesDrawnFrames) {
    const gfx::GfxData& sheet = gfx::staticGfxData[gfx::gfxPlayer];
    for (int set = 0; set < player::kAnimSets; ++set)
        for (int kind = 0; kind < player::kAnimKinds; ++kind) {
            const drune::anims::AnimData& a = zudoAnimData[player::animTable[set][kind]];
            ASSERT_GT(a.count, 0);
            for (int64_t i = 0; i < a.count; ++i)
                EXPECT_LT(drune::anims::frameNumber(a.frames[i]), sheet.frameCount) << set << "/" << kind;
        }
    for (int kind : {player::akStand, player::akRun, player::akRise, player::akAimUp}) {
        EXPECT_NE(player::animTable[0][kind], player::animTable[1][kind]);
        EXPECT_NE(player::animTable[0][kind], player::animTable[2][kind]);
    }
    // A frame with the gun has a gun point inside the sprite; one without has none.
    const uint16_t withGun = drune::anims::frameNumber(zudoAnimData[player::animTable[0][player::akStand]].frames[0]);
    const uint16_t noGun = drune::anims::frameNumber(zudoAnimData[player::animTable[2][player::akStand]].frames[0]);
    EXPECT_GE(gfx::gunOffsets[withGun][0], 16);
    EXPECT_EQ(gfx::gunDirs[withGun], 0);
    EXPECT_EQ(gfx::gunOffsets[noGun][0], -1);
    const uint16_t up = drune::anims::frameNumber(zudoAnimData[player::animTable[0][player::akAimUp]].frames[1]);
    EXPECT_EQ(gfx::gunDirs[up], 1);
}

// The sprite: 32 x 32, centred on the body across and 18 pixels above its
// centre, flipped when facing left; its tiles hold the animation's frame.
TEST_F(PlayerLifecycle, SpriteStandsOverTheBody) {
    open(160, 192);
    settle();
    player::state.hflip = true;
    frame();
    ASSERT_TRUE(p().wasRendered);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const drune::types::Vec2i c = player::bodyCenter(p().body);
    EXPECT_EQ(p().playerScreenPos.x, c.x - 16 - cam.x);
    EXPECT_EQ(p().playerScreenPos.y, (p().body.y >> 8) - 4 - cam.y);  // 27 high: the odd rule
    const OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objNumPrev];
    EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), p().playerScreenPos.x);
    EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), p().playerScreenPos.y);
    EXPECT_EQ(e.attr1 & 0xC000u, 0x8000u);  // size 32 x 32
    EXPECT_NE(e.attr1 & 0x1000u, 0u);       // facing left
    EXPECT_EQ((e.attr2 >> 11) & 3u, 2u);
}

// At another scale the sprite takes an affine matrix undoing the scale (the
// facing goes into the matrix, whose index shares the flip bit's place); a
// zero scale draws nothing.
TEST_F(PlayerLifecycle, ScaledSpriteTakesAMatrix) {
    open(160, 192);
    settle();
    struct Case {
        drune::types::Vec2i scale;
        bool left;
        bool drawn;
        int32_t pa, pd;
    };
    const Case cases[] = {
        {{128, 256}, false, true, 512, 256},
        {{128, 64}, true, true, -512, 1024},
        {{512, 256}, false, true, 128, 256},
        {{0, 256}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale.x << " x " << c.scale.y);
        player::state.scale = c.scale;
        player::state.hflip = c.left;
        player::state.obj.attr1 = (player::state.obj.attr1 & ~0x1000u) | (c.left ? 0x1000u : 0);
        frame();
        EXPECT_EQ(p().wasRendered, c.drawn);
        if (!c.drawn) continue;
        const OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objNumPrev];
        ASSERT_EQ(e.attr0 & 0x300u, 0x100u);
        const int matrix = static_cast<int>((e.attr1 >> 8) & 0x3F);
        EXPECT_EQ(matrix, 0);  // the first of the frame
        const OBJ_AFFINE& m = korri::kit::affineMem()[matrix];
        EXPECT_EQ(m.pa, c.pa);
        EXPECT_EQ(m.pd, c.pd);
        EXPECT_EQ(m.pb, 0);
        EXPECT_EQ(m.pc, 0);
    }
}

// While invulnerability flashes the sprite out, its tiles are still brought
// up to date, so it shows the right frame when it comes back.
TEST_F(PlayerLifecycle, FlashingKeepsTheTilesCurrent) {
    open(160, 192);
    settle();
    namespace tiles = korri::kit::obj_tile_manager;
    const gfx::GfxData& sheet = gfx::staticGfxData[gfx::gfxPlayer];
    auto tilesShowCurrentFrame = [&] {
        return std::memcmp(tiles::objTileMem(p().spriteTile), gfx::frameWords(sheet, player::animGraphicFrame()),
                           sheet.frameSize * 4u) == 0;
    };
    // Invulnerable: the sprite blinks (hidden while the flash phase is above
    // 2), its tiles following the animation all the while.
    player::state.invulnTimer = 30;
    player::state.invulnFlashTimer = 0;
    int hidden = 0;
    for (int f = 0; f < 12; ++f) {
        frame(kRight);  // running: a new frame every few updates
        EXPECT_TRUE(p().wasOnscreen);
        EXPECT_EQ(p().wasRendered, p().invulnFlashTimer <= 2) << "frame " << f;
        hidden += !p().wasRendered;
        EXPECT_TRUE(tilesShowCurrentFrame()) << "frame " << f;
    }
    EXPECT_GT(hidden, 0);
    // A flash timer of -1 never hides the sprite.
    player::state.invulnFlashTimer = -1;
    for (int f = 0; f < 3; ++f) {
        frame(kRight);
        EXPECT_TRUE(p().wasRendered);
    }
}

// Closing gives back the tiles, the palettes and the rumble slot.
TEST_F(PlayerLifecycle, CloseGivesBackItsResources) {
    open(160, 192);
    ASSERT_NE(p().rumble, nullptr);
    drune::systems::rumbler::Rumble* const slot = p().rumble;
    const int tile = p().spriteTile;
    drune::systems::System* sys = p().playerSys;
    sys->procs->close(sys);
    EXPECT_EQ(p().playerSys, nullptr);
    EXPECT_EQ(p().rumble, nullptr);
    EXPECT_EQ(drune::systems::rumbler::createRumble(-1), slot) << "the lowest free slot is the player's again";
    EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[tile], korri::kit::obj_tile_manager::tileFree);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), 0);
}

}  // namespace
}  // namespace playertest
