// The story's in-engine cutscenes in-process through the game's own frame:
// each from a direct start, with its layers, sprites and camera at chosen
// frames; the attack and the crash ending the subscene that a level began
// (and staying on their last picture as plain scenes); the cliff view once
// per run; the landing's timeline ending in a soft reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "booted_game_test.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_ie_crashing.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_croxattack.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "systems/cutscene.h"
#include "systems/fmv.h"
#include "systems/playerpalettes.h"
#include "wendle/main.h"

namespace {

namespace camera = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace crox = scenes::cutscene_ie_croxattack;
namespace crash = scenes::cutscene_ie_crashing;
namespace cliff = scenes::cutscene_ie_maxcliff;
namespace landing = scenes::cutscene_ie_cropship_landing;
using drune::scenes::SceneObj;

uint16_t reg(uint32_t offset) { return korri::reg16(offset); }
int16_t sreg(uint32_t offset) { return static_cast<int16_t>(korri::reg16(offset)); }

// A level stand-in that begins a cutscene as a subscene.
int gResumed = 0;
void nothing() {}
void levelResume() { ++gResumed; }
constexpr SceneObj kLevel = {.show = nothing, .hide = nothing, .resume = levelResume, .update = nothing,
                             .draw = nothing};

class StoryCutscene : public test::BootedGameTest {
protected:
    void enter(const SceneObj& scene) {
        drune::scenes::setScene(&scene);
        frame();
    }
    // Over the level stand-in, as a story script begins it.
    void beginOverTheLevel(const SceneObj& scene) {
        gResumed = 0;
        enter(kLevel);
        drune::scenes::beginSubscene(&scene);
        frame();
        ASSERT_EQ(drune::scenes::currentScene, &scene);
        ASSERT_EQ(drune::scenes::parentScene, &kLevel);
    }
    // Frames until the scene is no longer current (at most limit).
    int runWhileCurrent(const SceneObj& scene, int limit) {
        int n = 0;
        while (drune::scenes::currentScene == &scene && n < limit) frame(), ++n;
        return n;
    }
    const drune::systems::rumbler::Rumble& quick() { return drune::systems::rumbler::rumblerSys->quick[0]; }
};

TEST_F(StoryCutscene, EachSceneIsRegisteredUnderItsName) {
    EXPECT_EQ(drune::scenes::getSceneByName("Cutscene_IE_Croxattack"), &crox::Cutscene_IE_Croxattack);
    EXPECT_EQ(drune::scenes::getSceneByName("Cutscene_IE_Crashing"), &crash::Cutscene_IE_Crashing);
    EXPECT_EQ(drune::scenes::getSceneByName("Cutscene_IE_Maxcliff"), &cliff::Cutscene_IE_Maxcliff);
    EXPECT_EQ(drune::scenes::getSceneByName("Cutscene_IE_Cropship_Landing"),
              &landing::Cutscene_IE_Cropship_Landing);
}

// ---------------------------------------------------------------- the attack

TEST_F(StoryCutscene, AttackDriftsAlternatesItsPicturesAndSweepsTheNearFighterPast) {
    enter(crox::Cutscene_IE_Croxattack);
    EXPECT_EQ(reg(hw::reg::WININ), 0x3F);
    EXPECT_EQ(reg(hw::reg::WINOUT), 0x37);
    EXPECT_EQ(drune::scenes::display & 0x3A00, 0x3A00);  // BG1, BG3, sprites, window 0
    struct Row {
        int64_t t;
        int bgX, bgY;      // BG3 offset without the shake (the lower picture adds 256)
        int nearX, nearY;  // the near fighter's top left without the shake
    };
    const Row rows[] = {
        {1, 72, 130, 84, -43}, {4, 71, 384, 85, -41}, {8, 70, 126, 86, -39},
        {100, 47, 336, 116, 16}, {150, 35, 311, 133, 46}, {199, 23, 287, 149, 75},
    };
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        frames(static_cast<int>(r.t - crox::state.t));
        ASSERT_EQ(crox::state.t, r.t);
        const int sx = crox::state.shakeX, sy = crox::state.shakeY;
        EXPECT_GE(sx, -1);
        EXPECT_LE(sx, 1);
        EXPECT_EQ(sreg(hw::reg::BG3HOFS), r.bgX + sx);
        EXPECT_EQ(static_cast<uint16_t>(reg(hw::reg::BG3VOFS)), static_cast<uint16_t>(r.bgY + sy));
        EXPECT_EQ(reg(hw::reg::BG1HOFS), static_cast<uint16_t>(-20 * r.t));
        EXPECT_EQ(reg(hw::reg::BG1VOFS), static_cast<uint16_t>(35 * r.t));
        // Window 0 frames the 256 x 256 picture, clipped to the screen.
        const int left = -(r.bgX + sx), top = -((r.bgY & 255) + sy);
        EXPECT_EQ(reg(hw::reg::WIN0L), std::clamp(left, 0, 320));
        EXPECT_EQ(reg(hw::reg::WIN0R), std::clamp(left + 256, 0, 320));
        EXPECT_EQ(reg(hw::reg::WIN0T), std::clamp(top, 0, 180));
        EXPECT_EQ(reg(hw::reg::WIN0B), std::clamp(top + 256, 0, 180));
        // The near fighter's quarters, wherever they overlap the screen.
        int written = 0;
        for (int k = 0; k < 4; ++k) {
            const int x = r.nearX - sx + 64 * (k & 1), y = r.nearY - sy + 64 * (k >> 1);
            const bool shows = x > -64 && x < 320 && y > -64 && y < 180;
            bool found = false;
            for (int e = 0; e < 256; ++e)
                if (!(oam[e].attr0 & ATTR0_HIDE) && (oam[e].attr2 & 0x7FF) == static_cast<uint32_t>(crox::state.tile + 64 * k) &&
                    static_cast<int16_t>(oam[e].attr1 >> 16) == x && static_cast<int16_t>(oam[e].attr0 >> 16) == y)
                    found = true;
            EXPECT_EQ(found, shows) << "quarter " << k;
            written += found;
        }
        EXPECT_GT(written, 0);
    }
}

TEST_F(StoryCutscene, AttackOverALevelEndsItsSubsceneAfterTheFade) {
    systems::fmv::muteFMV = false;
    beginOverTheLevel(crox::Cutscene_IE_Croxattack);
    frames(50);
    EXPECT_GT(quick().strength, 0);
    const int n = runWhileCurrent(crox::Cutscene_IE_Croxattack, 400);
    EXPECT_EQ(drune::scenes::currentScene, &kLevel);
    EXPECT_EQ(gResumed, 1);
    // 200 frames, then a closing fade at speed 25 (11 frames) and the switch.
    EXPECT_GE(51 + n, 200 + 10);
    EXPECT_LE(51 + n, 200 + 14);
    EXPECT_EQ(crox::state, crox::State{});
}

TEST_F(StoryCutscene, AttackAsAPlainSceneStaysOnItsFadedPicture) {
    enter(crox::Cutscene_IE_Croxattack);
    frames(300);
    EXPECT_EQ(drune::scenes::currentScene, &crox::Cutscene_IE_Croxattack);
    EXPECT_EQ(fader::fadeValue, 256);
}

TEST_F(StoryCutscene, MutedAttackPlaysNoJingleAndNoRumble) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        restartModules();
        wendle::boot();
        frame();
        drune::audio::stopJingle();
        drune::audio::currentJingleId = 0;
        systems::fmv::muteFMV = muted;
        enter(crox::Cutscene_IE_Croxattack);
        frames(40);
        EXPECT_EQ(quick().strength > 0, !muted);
        EXPECT_EQ(drune::audio::currentJingleId,
                  muted ? 0 : drune::audio::getData(drune::audio::bgmCroxAttack, drune::audio::musicStyleId).module);
        systems::fmv::muteFMV = false;
    }
}

// ---------------------------------------------------------------- the crash

TEST_F(StoryCutscene, CrashGlidesTheViewFadesInAndWalksTheLitPairAlongTheLines) {
    enter(crash::Cutscene_IE_Crashing);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x1844);
    EXPECT_EQ(reg(hw::reg::BLDALPHA), 0x1010);
    struct Row {
        int k;  // updates since show
        int cx, cy;
        int fade;
        int picture, glow;
    };
    const Row rows[] = {
        {1, 59, 28, 248, 0, 0},   {4, 58, 28, 224, 1, 1},     {32, 45, 21, 0, 2, 3},
        {128, 0, -1, 0, 2, 0},    {256, -60, -30, 256, 1, 1}, {220, -44, -22, 0, 1, 3},
    };
    int done = 1;
    for (const Row& r : rows) {
        if (r.k < done) {
            restartModules();
            wendle::boot();
            frame();
            enter(crash::Cutscene_IE_Crashing);
            done = 1;
        }
        SCOPED_TRACE(r.k);
        frames(r.k - done);
        done = r.k;
        EXPECT_EQ(camera::cameraCenter.x, r.cx);
        EXPECT_EQ(camera::cameraCenter.y, r.cy);
        EXPECT_EQ(fader::fadeValue, r.fade);
        EXPECT_EQ(crash::state.picture, r.picture);
        EXPECT_EQ(crash::state.glow, r.glow);
        EXPECT_EQ(sreg(hw::reg::BG3HOFS), r.cx + camera::cameraShakeOffset.x + 96);
        EXPECT_EQ(sreg(hw::reg::BG3VOFS), r.cy + camera::cameraShakeOffset.y + 38);
        EXPECT_EQ(reg(hw::reg::BG2HOFS), 96);
        EXPECT_EQ(reg(hw::reg::BG2VOFS), 38);
        const uint16_t* lines = korri::kit::pal_manager::colorBuf + 96;
        for (int c = 0; c < 16; ++c) {
            const uint16_t want = c == 1 + 2 * r.glow ? 0x3847 : c == 2 + 2 * r.glow ? 0x7FFE : 0;
            EXPECT_EQ(lines[c], want) << "colour " << 96 + c;
        }
        EXPECT_EQ(quick().strength > 0, true);
    }
}

TEST_F(StoryCutscene, CrashOverALevelEndsItsSubsceneAndGivesTheCameraBack) {
    gResumed = 0;
    enter(kLevel);
    openCameraSys();
    camera::cameraBounds = {0, 0, 2000, 1000};
    camera::instantLookAt(700, 400);
    const drune::types::Vec2i centre = camera::cameraCenter;
    drune::scenes::beginSubscene(&crash::Cutscene_IE_Crashing);
    frame();
    ASSERT_EQ(drune::scenes::currentScene, &crash::Cutscene_IE_Crashing);
    EXPECT_EQ(camera::cameraCenter.x, 59);  // unpinned by the level's bounds
    // 220 frames of the crash, 16 of the fade to black, then the level.
    const int n = 1 + runWhileCurrent(crash::Cutscene_IE_Crashing, 400);
    EXPECT_EQ(n, 220 + 16 + 1);
    EXPECT_EQ(drune::scenes::currentScene, &kLevel);
    EXPECT_EQ(gResumed, 1);
    EXPECT_EQ(camera::cameraCenter, centre);
    EXPECT_EQ(camera::cameraBounds, (camera::Bounds{0, 0, 2000, 1000}));
    EXPECT_EQ(camera::shakeAmount, 0);
}

TEST_F(StoryCutscene, CrashAsAPlainSceneStaysBlack) {
    enter(crash::Cutscene_IE_Crashing);
    frames(300);
    EXPECT_EQ(drune::scenes::currentScene, &crash::Cutscene_IE_Crashing);
    EXPECT_EQ(fader::fadeValue, 256);
}

// ---------------------------------------------------------------- the cliff

TEST_F(StoryCutscene, CliffPlaysOncePerRunAndLeadsIntoTheCouncilLevel) {
    EXPECT_FALSE(cliff::state.hasPlayedMaxCliff);
    cliff::tryToPlayMaxCliff();
    frame();
    ASSERT_EQ(drune::scenes::currentScene, &cliff::Cutscene_IE_Maxcliff);
    EXPECT_TRUE(cliff::state.hasPlayedMaxCliff);
    // The script's last step puts the player into level 10: a wait of 350,
    // the closing fade, a wait of 10.
    const int n = 1 + runWhileCurrent(cliff::Cutscene_IE_Maxcliff, 500);
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[10]);
    EXPECT_EQ(n, 351 + 11 + 1);
    // Arriving again in the same run: the level stays.
    cliff::tryToPlayMaxCliff();
    frame();
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[10]);
    // A soft reset starts the run afresh.
    restartModules();
    EXPECT_FALSE(cliff::state.hasPlayedMaxCliff);
}

TEST_F(StoryCutscene, CliffSinksToTheHeroInThePlayersColours) {
    savedata::sav.playerPalette = 5;
    enter(cliff::Cutscene_IE_Maxcliff);
    const uint16_t* chosen = systems::playerpalettes::playerColours(5);
    EXPECT_EQ(std::memcmp(korri::kit::pal_manager::colorBuf + 16, chosen, 32), 0);
    ASSERT_TRUE(cliff::leggies);
    const int bank = static_cast<int>((cliff::leggies->attr2 >> 16) & 0x1F);
    EXPECT_EQ(std::memcmp(korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + 16 * bank,
                          chosen, 32),
              0);
    EXPECT_EQ((cliff::leggies->attr2 >> 11) & 3, 2u);
    // The legs have a bank of their own: the player's own colours are not
    // touched (a player sprite elsewhere keeps them).
    EXPECT_EQ(korri::graphics::palUsers(korri::graphics::palUsages[korri::graphics::palPlayer]), 0);
    // The near layers and the far one at chosen frames (within the gentle
    // shake of one pixel); the legs stay on the near layers' seat.
    struct Row {
        int t;
        int nearX, nearY, farX, farY;
    };
    const Row rows[] = {{1, 192, 0, 192, 0}, {100, 163, 21, 178, 12}, {256, 116, 55, 154, 32},
                        {350, 89, 75, 141, 43}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        frames(static_cast<int>(r.t - cliff::state.t));
        ASSERT_EQ(cliff::state.t, r.t);
        EXPECT_NEAR(sreg(hw::reg::BG1HOFS), r.nearX, 1);
        EXPECT_NEAR(sreg(hw::reg::BG1VOFS), r.nearY, 1);
        EXPECT_EQ(reg(hw::reg::BG2HOFS), reg(hw::reg::BG1HOFS));
        EXPECT_EQ(reg(hw::reg::BG2VOFS), reg(hw::reg::BG1VOFS));
        EXPECT_NEAR(sreg(hw::reg::BG3HOFS), r.farX, 1);
        EXPECT_NEAR(sreg(hw::reg::BG3VOFS), r.farY, 1);
        EXPECT_EQ(cliff::leggies->position.x, (240 - sreg(hw::reg::BG1HOFS)) * 256);
        EXPECT_EQ(cliff::leggies->position.y, (176 - sreg(hw::reg::BG1VOFS)) * 256);
    }
}

// ---------------------------------------------------------------- the landing

TEST_F(StoryCutscene, LandingFollowsItsTimelineAndEndsInASoftReset) {
    nextSceneAfterRudodirResults();
    frame();
    ASSERT_EQ(drune::scenes::currentScene, &landing::Cutscene_IE_Cropship_Landing);
    // The show runs step 0 and the first frame step 1; each frame after
    // that one step more.
    struct Row {
        int t;
        int cameraY;
        int velocity;  // the ship's vertical velocity, 24.8
        int blend;
    };
    const Row rows[] = {
        {1, -185, 268, 0},    {100, -44, 268, 0},  {192, 89, 268, 0},  {258, 135, 136, 153},
        {300, 144, 52, 153},  {330, 144, 0, 153},  {398, 144, 0, 0},   {412, 146, 256, 0},
        {421, 148, 0, 0},     {650, 160, 0, 0},
    };
    int t = 1;
    int settledAt = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        frames(r.t - t);
        t = r.t;
        EXPECT_EQ(camera::cameraCenter.x, 0);
        EXPECT_NEAR(camera::cameraCenter.y, r.cameraY, 2);
        EXPECT_EQ(landing::state.y.velocity, r.velocity);
        EXPECT_EQ(landing::state.blend, r.blend);
        EXPECT_EQ(reg(hw::reg::BLDALPHA) & 0x1F, std::clamp(r.blend * 16 / 256, 0, 16));
        if (r.t == 330) settledAt = landing::state.y.position;
        if (r.t == 421) {
            EXPECT_EQ(landing::state.y.position - settledAt, 10 * 256);  // it sinks onto its legs
        }
    }
    // The flame drops below the nozzle and stops.
    frames(700 - t);
    EXPECT_EQ(landing::state.flameVy, 0);
    EXPECT_EQ(landing::state.flameY, (122 + 49) * 256 + 56);
    // Then the fade, the waits and the music's fade: a soft reset.
    int n = 0;
    while (!host.mem().softResetRequest && n < 400) frame(), ++n;
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_GE(n, 51 + 7 + 51 + 15);
    EXPECT_LE(n, 51 + 7 + 51 + 15 + 3);
}

TEST_F(StoryCutscene, LandingsMirroredDustIsCulledOnItsOwn) {
    enter(landing::Cutscene_IE_Cropship_Landing);
    frames(340);  // the camera holds still from step 301 until step 390
    const uint32_t tiles[2] = {landing::dust[0]->attr2 & 0x7FF, landing::dust[1]->attr2 & 0x7FF};
    auto count = [&](bool mirrored) {
        int n = 0;
        const OBJ_ATTR* oam = korri::kit::oamMem();
        for (int e = 0; e < 256; ++e)
            if (!(oam[e].attr0 & ATTR0_HIDE) && ((oam[e].attr2 & 0x7FF) == tiles[0] || (oam[e].attr2 & 0x7FF) == tiles[1]) &&
                ((oam[e].attr1 & 0x1000) != 0) == mirrored)
                ++n;
        return n;
    };
    struct Case {
        int cx, cy;
        int plain, mirrored;
    };
    const Case cases[] = {
        {0, 160, 2, 2},      // all four in view
        {-260, 160, 1, 0},   // the mirrored spot is off screen; the left piece still shows
        {2000, 160, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        camera::instantLookAt(c.cx, c.cy);
        frame();
        EXPECT_EQ(count(false), c.plain);
        EXPECT_EQ(count(true), c.mirrored);
    }
}

}  // namespace
