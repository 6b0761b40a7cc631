// The opening's in-engine cutscenes in-process through the game's own frame,
// each entered directly: their motion frame by frame, the camera's targets,
// the sprites written straight to the sprite table and how each scene hands
// over to the next only through its script's last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drune/easelut.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "booted_game_test.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "scenes/cutscene_ie_problems.h"
#include "drune/systems/rumbler.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "wendle/main.h"

namespace {

namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;
namespace np = scenes::cutscene_ie_noproblems;
namespace pr = scenes::cutscene_ie_problems;
namespace fo = scenes::cutscene_ie_following;
using drune::scenes::SceneObj;
using drune::types::Vec2i;

class InEngineCutscene : public test::BootedGameTest {
protected:
    // A frame, player one's confirm down on the keyboard when asked.
    void frame(bool confirmDown = false) { BootedGameTest::frame(0, confirmDown); }
    // Enters the scene; the frame that shows it also runs its first update.
    void enter(const SceneObj& scene) {
        drune::scenes::setScene(&scene);
        frame();
        ASSERT_EQ(drune::scenes::currentScene, &scene);
    }
    static bool waitingForAdvance() { return cs::bools & cs::cbWaitingForAdvance; }
    // Runs until the script waits on a line, then confirms it (and the reveal).
    // The reveal is skipped when it runs; the confirm that advances comes
    // after a frame without it.
    void advanceLine() {
        namespace box = systems::overlay::dialogue;
        for (int i = 0; i < 600 && !(waitingForAdvance() && !box::state.isRevealing); ++i)
            frame(box::state.isRevealing && i % 2 == 0);
        ASSERT_TRUE(waitingForAdvance());
        frame();
        frame(true);
    }
    static Vec2i centre() { return camera::cameraCenter; }
    static uint16_t reg(uint32_t at) { return korriMem()->reg16(at); }

    // The sprite entries the last frame wrote (from the top down) whose tile lies in [first, first + count).
    static std::vector<OBJ_ATTR> entriesIn(int first, int count) {
        std::vector<OBJ_ATTR> out;
        for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
            const OBJ_ATTR& o = korri::kit::oamMem()[i];
            const int tile = static_cast<int>(o.attr2 & 0x7FF);
            if (tile >= first && tile < first + count) out.push_back(o);
        }
        return out;
    }
    static Vec2i at(const OBJ_ATTR& o) {
        return {static_cast<int16_t>(o.attr1 >> 16), static_cast<int16_t>(o.attr0 >> 16)};
    }
};

// ---------------------------------------------------------------- No_Problems

TEST_F(InEngineCutscene, NoProblemsSpeedLinesFollowTheEaseAndTheDrift) {
    enter(np::Cutscene_IE_No_Problems);
    // (update count, BG3 offset): the ease runs 0..900 and 0..-300 over 200
    // steps (in-out quadratic), the drift 80 and -40 a frame; a quarter of
    // their sum, towards zero.
    struct Row {
        int64_t k;
        int32_t x, y;
    };
    const Row rows[] = {{1, 20, -10},       {50, 1028, -509},    {100, 2112, -1037},
                        {150, 3196, -1565}, {200, 4225, -2075}, {240, 5025, -2475}};
    for (const Row& r : rows) {
        while (np::state.frames < r.k) frame();
        SCOPED_TRACE(r.k);
        EXPECT_EQ(np::state.frames, r.k);
        EXPECT_EQ(reg(hw::reg::BG3HOFS), static_cast<uint16_t>(r.x));
        EXPECT_EQ(reg(hw::reg::BG3VOFS), static_cast<uint16_t>(r.y));
    }
    EXPECT_EQ(np::state.easeStep, 200);
}

TEST_F(InEngineCutscene, NoProblemsInOutQuadRunsFromZeroToTheChange) {
    struct Row {
        int32_t step, change, value;
    };
    const Row rows[] = {{0, 900, 0},     {1, 900, 0},      {50, 900, 112},  {100, 900, 450},
                        {150, 900, 787}, {200, 900, 900},  {50, -300, -37}, {150, -300, -262},
                        {200, -300, -300}};
    for (const Row& r : rows) EXPECT_EQ(np::inOutQuad(r.step, r.change, 200), r.value) << r.step << " " << r.change;
}

TEST_F(InEngineCutscene, NoProblemsLayersAndShipsAtShow) {
    enter(np::Cutscene_IE_No_Problems);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 3 | 1 << 2 | 28 << 8);
    EXPECT_EQ(drune::scenes::display & 0x1F40, 0x0800 | 0x1000 | 0x40);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    EXPECT_EQ(reg(hw::reg::BLDY), 0);
    // The friend's ship starts displaced by (40, 16); the camera is on
    // (-214, 170) at once.
    EXPECT_EQ(np::state.rudodir.pos, (Vec2i{220 * 256, 26 * 256}));
    EXPECT_EQ(np::state.deduver.pos, (Vec2i{-20 * 256, 20 * 256}));
    EXPECT_EQ(centre(), (Vec2i{-214, 170}));
}

TEST_F(InEngineCutscene, NoProblemsCameraAndTheFriendsShipSlideBack) {
    enter(np::Cutscene_IE_No_Problems);
    // The opening fade, 60 frames, then the look at the hero's ship + (60, 64).
    frames(55);
    EXPECT_EQ(centre(), (Vec2i{-214, 170}));
    frames(123);
    EXPECT_EQ(camera::secondaryFocus, (drune::types::Vec2f{40 * 256, 84 * 256}));
    EXPECT_EQ(centre(), (Vec2i{40, 84}));
    advanceLine();
    // The look towards the friend's start + (30, 42) and the 52-frame slide:
    // at step k the ship is the displaced point less (40, 16) x e / 256,
    // e = lutEaseInOutQuad[min(20k, 1024)] >> 8.
    EXPECT_EQ(camera::secondaryFocus, (drune::types::Vec2f{210 * 256, 52 * 256}));
    const Vec2i displaced = {220 * 256, 26 * 256};
    std::vector<Vec2i> seen;
    for (int i = 0; i < 60; ++i) {
        seen.push_back(np::state.rudodir.pos);
        frame();
    }
    for (int k = 1; k <= 52; ++k) {
        const int32_t e = drune::utils::lutEaseInOutQuad[std::min(20 * k, 1024)] >> 8;
        const Vec2i want = {displaced.x - 40 * e, displaced.y - 16 * e};
        EXPECT_NE(std::find(seen.begin(), seen.end(), want), seen.end()) << "step " << k;
    }
    // It ends 20 px left of and 8 px above the displaced point, and stays.
    EXPECT_EQ(np::state.rudodir.pos, (Vec2i{200 * 256, 18 * 256}));
    frames(100);
    EXPECT_EQ(centre(), (Vec2i{210, 52}));
}

TEST_F(InEngineCutscene, NoProblemsAfterburnersAlternateByFrameParity) {
    enter(np::Cutscene_IE_No_Problems);
    frames(200);
    for (int i = 0; i < 8; ++i) {
        frame();
        const np::State& s = np::state;
        // The draw saw the count after this frame's update.
        const int64_t f = s.frames;
        const auto burners = entriesIn(s.burnerTiles, 256);
        const int rn = drune::anims::frameNumber(drune::anims::currentEntry(s.rudodir.anim));
        const int dn = drune::anims::frameNumber(drune::anims::currentEntry(s.deduver.anim));
        const Vec2i off = camera::cameraOffset;
        const Vec2i rudo = {s.rudodir.pos.x >> 8, s.rudodir.pos.y >> 8}, dedu = {s.deduver.pos.x >> 8, s.deduver.pos.y >> 8};
        const int rudoTile = s.burnerTiles + 64 * (f & 2 ? 3 : 2), deduTile = s.burnerTiles + 64 * (f & 2 ? 1 : 0);
        SCOPED_TRACE(f);
        if (f & 1) {
            ASSERT_EQ(burners.size(), 1u);
            EXPECT_EQ(static_cast<int>(burners[0].attr2 & 0x7FF), rudoTile);
            const Vec2i o = np::rudodirAfterburnerOffsets1[rn];
            EXPECT_EQ(at(burners[0]), (Vec2i{rudo.x + o.x - off.x, rudo.y + o.y - off.y}));
        } else {
            ASSERT_EQ(burners.size(), 2u);
            // Entries are taken from the top: the hero's flame first.
            const OBJ_ATTR& hero = burners[1];
            const OBJ_ATTR& friendFlame = burners[0];
            EXPECT_EQ(static_cast<int>(hero.attr2 & 0x7FF), deduTile);
            const Vec2i d = np::deduverAfterburnerOffsets[dn];
            EXPECT_EQ(at(hero), (Vec2i{dedu.x + d.x - 2 - off.x, dedu.y + d.y - 1 - off.y}));
            EXPECT_EQ(static_cast<int>(friendFlame.attr2 & 0x7FF), rudoTile);
            const Vec2i o = np::rudodirAfterburnerOffsets2[rn];
            EXPECT_EQ(at(friendFlame), (Vec2i{rudo.x + o.x - off.x, rudo.y + o.y - off.y}));
        }
    }
}

TEST_F(InEngineCutscene, NoProblemsPiecesOffScreenAreNotWritten) {
    enter(np::Cutscene_IE_No_Problems);
    const np::State& s = np::state;
    // The camera on (-214, 170) shows x -374..-55: neither ship (the hero's
    // spans x -20..124, the friend's 220..316).
    EXPECT_TRUE(entriesIn(s.rudodir.tiles, 128).empty());
    EXPECT_TRUE(entriesIn(s.deduver.tiles, 256).empty());
    // On the hero's ship (x -120..199, y -6..173): its four pieces, and
    // still nothing of the friend's.
    frames(178);
    ASSERT_EQ(centre(), (Vec2i{40, 84}));
    EXPECT_EQ(entriesIn(s.deduver.tiles, 256).size(), 4u);
    EXPECT_TRUE(entriesIn(s.rudodir.tiles, 128).empty());
}

TEST_F(InEngineCutscene, NoProblemsSaysItsLinesThenGoesOnOnlyAtTheScriptsEnd) {
    enter(np::Cutscene_IE_No_Problems);
    std::vector<uint8_t> lines;
    int64_t framesIn = 0;
    // Confirm held on every other frame throughout: lines are skipped as
    // soon as they may be, but nothing skips the script's own waits.
    while (drune::scenes::currentScene == &np::Cutscene_IE_No_Problems && framesIn < 3000) {
        if (waitingForAdvance() && (lines.empty() || lines.back() != systems::overlay::dialogue::state.speaker))
            lines.push_back(systems::overlay::dialogue::state.speaker);
        const bool scriptRunning = cs::currentScript.state != drune::lib::lcoro::csEnded;
        if (scriptRunning) { EXPECT_EQ(drune::scenes::nextScene, &np::Cutscene_IE_No_Problems) << framesIn; }
        frame(framesIn % 2 == 0);
        ++framesIn;
    }
    EXPECT_EQ(drune::scenes::currentScene, &pr::Cutscene_IE_Problems);
    EXPECT_EQ(lines, (std::vector<uint8_t>{1, 26, 28}));
    // 60 + 90 + 30 + 52 + 60 + 40 + 24 frames of waits at the least.
    EXPECT_GE(framesIn, 356);
    EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okNone);
}

TEST_F(InEngineCutscene, NoProblemsHideGivesBackTilesAndPalettes) {
    enter(np::Cutscene_IE_No_Problems);
    frames(10);
    drune::scenes::setScene(&scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est);
    frame();
    EXPECT_EQ(np::state, np::State{});
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    // Entering again takes the same tiles: nothing was kept.
    enter(np::Cutscene_IE_No_Problems);
    const int first = np::state.rudodir.tiles;
    drune::scenes::setScene(&scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est);
    frame();
    enter(np::Cutscene_IE_No_Problems);
    EXPECT_EQ(np::state.rudodir.tiles, first);
}

// ---------------------------------------------------------------- Problems

TEST_F(InEngineCutscene, ProblemsLayersAndBlend) {
    enter(pr::Cutscene_IE_Problems);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 2 | 0 << 2 | 28 << 8 | 1 << 14);
    EXPECT_EQ(reg(hw::reg::BG2CNT), 1 | 0 << 2 | 30 << 8 | 1 << 14);
    EXPECT_EQ(reg(hw::reg::BG1CNT), 3 | 2 << 2 | 27 << 8);
    EXPECT_EQ(drune::scenes::display & 0x1F40, 0x0200 | 0x0400 | 0x0800 | 0x40);
    // Alpha blending, BG2 over BG1 and the backdrop.
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x0040 | 0x0004 | 0x0200 | 0x2000);
    EXPECT_EQ(centre(), (Vec2i{-74, -22}));
}

TEST_F(InEngineCutscene, ProblemsAlertPulsesWithItsSoundAndRumble) {
    enter(pr::Cutscene_IE_Problems);
    // (update count, alpha, BLDALPHA's first-target weight): up by 12 to
    // 256, down by 12 to 0, up again.
    struct Row {
        int64_t k;
        int32_t alpha;
        uint16_t eva;
    };
    const Row rows[] = {{1, 12, 0},   {2, 24, 1},    {21, 252, 15}, {22, 256, 16}, {23, 244, 15},
                        {43, 4, 0},   {44, 0, 0},    {45, 12, 0},   {66, 256, 16}, {88, 0, 0}};
    int alarms = 0;
    for (const Row& r : rows) {
        while (pr::state.frames < r.k) {
            frame();
            if (pr::state.alpha == 0) ++alarms;
        }
        SCOPED_TRACE(r.k);
        EXPECT_EQ(pr::state.alpha, r.alpha);
        EXPECT_EQ(reg(hw::reg::BLDALPHA), r.eva | 16 << 8);
        // The rumbler's own update follows the scene's and takes the decay off once.
        EXPECT_EQ(drune::systems::rumbler::rumblerSys->quick[0].strength, std::max(r.alpha - 25, 0));
        EXPECT_EQ(drune::systems::rumbler::rumblerSys->quick[0].decay, 25);
    }
    EXPECT_EQ(alarms, 2);  // at frames 44 and 88
}

TEST_F(InEngineCutscene, ProblemsCameraShakesAndPansWhileTheLayersFollowIt) {
    enter(pr::Cutscene_IE_Problems);
    EXPECT_EQ(camera::shakeAmount, 512);
    EXPECT_EQ(camera::secondaryFocus, (drune::types::Vec2f{-12 * 256, -22 * 256}));
    frames(80);
    EXPECT_EQ(camera::cameraCenter, (Vec2i{-12, -22}));
    const Vec2i v = {camera::cameraCenter.x + camera::cameraShakeOffset.x,
                     camera::cameraCenter.y + camera::cameraShakeOffset.y};
    EXPECT_EQ(reg(hw::reg::BG2HOFS), static_cast<uint16_t>(v.x - 74));
    EXPECT_EQ(reg(hw::reg::BG2VOFS), static_cast<uint16_t>(v.y + 110));
    EXPECT_EQ(reg(hw::reg::BG3HOFS), static_cast<uint16_t>(v.x + 72));
    EXPECT_EQ(reg(hw::reg::BG3VOFS), static_cast<uint16_t>(v.y + 96));
    // The stars move 80 right and 40 up a frame.
    EXPECT_EQ(reg(hw::reg::BG1HOFS), static_cast<uint16_t>(80 * pr::state.frames));
    EXPECT_EQ(reg(hw::reg::BG1VOFS), static_cast<uint16_t>(-40 * pr::state.frames));
}

TEST_F(InEngineCutscene, ProblemsGoesOnOnlyAtTheScriptsEnd) {
    enter(pr::Cutscene_IE_Problems);
    int64_t framesIn = 0;
    while (drune::scenes::currentScene == &pr::Cutscene_IE_Problems && framesIn < 1000) {
        frame(true);  // confirm held: nothing to skip
        ++framesIn;
    }
    EXPECT_EQ(drune::scenes::currentScene, &scenes::cutscene_fmv::Cutscene_FMV_bearship_appear);
    // Waits of 200 (counted from the frame that showed the scene) and 48,
    // the frame that resumes after it and the frame that shows the next scene.
    EXPECT_EQ(framesIn, 200 + 48 + 1 + 1);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
}

// ---------------------------------------------------------------- following

TEST_F(InEngineCutscene, FollowingStartsFromItsRecord) {
    enter(fo::Cutscene_IE_following);
    const fo::State& s = fo::state;
    // The first update moved nothing yet but the drift.
    EXPECT_EQ(s.deduver, (fo::Body{{-100 * 256, -20 * 256}, {3712, -204}}));
    EXPECT_EQ(s.rudodir, (fo::Body{{-200 * 256, 80 * 256}, {716, -1024}}));
    EXPECT_EQ(s.pursuer, (fo::Body{{-262 * 256, 160 * 256}, {768, -716}}));
    EXPECT_EQ(s.drift, (Vec2i{-153, 115}));
    EXPECT_FALSE(s.deduverShown);
    EXPECT_GE(s.rumble, 0);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 3 | 0 << 2 | 30 << 8 | 1 << 14);
    EXPECT_EQ(drune::scenes::display & 0x5F40, 0x0400 | 0x0800 | 0x1000 | 0x4000 | 0x40);
    EXPECT_EQ(reg(hw::reg::WININ), 0x3F00);
    EXPECT_EQ(reg(hw::reg::WINOUT), 0x3B);
    EXPECT_EQ(centre(), (Vec2i{0, 0}));
}

TEST_F(InEngineCutscene, FollowingLayersFromTheCameraAndThePursuer) {
    // (view, drift, pursuer px, flicker 0) -> the registers: the space
    // picture's (128, 64) at the screen centre for view (0, 0) and no drift;
    // the cruiser's (128, 128) at the screen centre plus its place.
    struct Row {
        Vec2i view, drift, pursuer;
        int32_t flicker;
        fo::Layers want;
    };
    const Row rows[] = {
        {{0, 0}, {0, 0}, {0, 0}, 0, {{-32, -26}, 29 << 8 | 1 << 2 | 3, {-33, 38}, 33, 74, 193, 180}},
        {{0, 0}, {0, 0}, {0, 0}, 2, {{-32, -26}, 28 << 8 | 1 << 2 | 3, {-32, 38}, 32, 74, 192, 180}},
        // 76 * 420 / 256 = 124.6 -> 124; -200 * 76 / 256 = -59.4 -> -60 (downwards)
        {{420, -200}, {0, 0}, {0, 0}, 0, {{92, -86}, 29 << 8 | 1 << 2 | 3, {-33, 38}, 33, 74, 193, 180}},
        // a drift of (-153, 115): (0 + 153) / 256 -> 0, (0 - 115) / 256 -> -1
        {{0, 0}, {-153, 115}, {0, 0}, 0, {{-32, -27}, 29 << 8 | 1 << 2 | 3, {-33, 38}, 33, 74, 193, 180}},
        // The start: the cruiser far off the lower left, the window empty.
        {{0, 0}, {0, 0}, {-262, 160}, 0, {{-32, -26}, 29 << 8 | 1 << 2 | 3, {229, -122}, 0, 180, 0, 180}},
        // Near its end: (-40, -40) puts the band's top at 34 and its left at -7.
        {{0, 0}, {0, 0}, {-40, -40}, 0, {{-32, -26}, 29 << 8 | 1 << 2 | 3, {7, 78}, 0, 34, 153, 180}},
    };
    for (const Row& r : rows) {
        fo::State s{};
        s.drift = r.drift;
        s.pursuer.pos = {r.pursuer.x * 256, r.pursuer.y * 256};
        s.flicker[0] = r.flicker;
        const fo::Layers got = fo::layersFor(s, r.view);
        EXPECT_EQ(got, r.want) << r.view.x << "," << r.view.y << " pursuer " << r.pursuer.x << "," << r.pursuer.y;
    }
}

TEST_F(InEngineCutscene, FollowingScriptStartsTheShipsAndTheBraking) {
    enter(fo::Cutscene_IE_following);
    const fo::State& s = fo::state;
    // (frames after the show, friend moves, hero shown, braking)
    frames(34);
    EXPECT_FALSE(s.rudodirMoves);
    frames(2);
    EXPECT_TRUE(s.rudodirMoves);
    frames(13 + 65 - 2);
    EXPECT_FALSE(s.deduverShown);
    EXPECT_EQ(camera::secondaryFocus, (drune::types::Vec2f{420 * 256, -200 * 256}));
    frames(3);
    EXPECT_TRUE(s.deduverShown && s.deduverMoves);
    EXPECT_FALSE(s.braking);
    frames(46);
    EXPECT_TRUE(s.braking);
    // The rumble grows by 4 a frame to 128 while the screen is bright; once
    // the closing fade has begun its decay is 8.
    const auto& slot = drune::systems::rumbler::rumblerSys->slots[s.rumble];
    frames(40);
    EXPECT_EQ(slot.strength, 128);
    EXPECT_EQ(slot.decay, 0);
    frames(155);
    EXPECT_GT(drune::systems::fader::fadeValue, 0);
    EXPECT_EQ(slot.decay, 8);
}

TEST_F(InEngineCutscene, FollowingMotionFrameByFrame) {
    enter(fo::Cutscene_IE_following);
    fo::State& s = fo::state;
    // Set the ships going by hand and check one frame of each rule.
    s.rudodirMoves = s.deduverMoves = s.braking = true;
    const fo::State before = s;
    frame();
    EXPECT_EQ(s.rudodir.vel, (Vec2i{before.rudodir.vel.x + 12, before.rudodir.vel.y + 7}));
    EXPECT_EQ(s.rudodir.pos, (Vec2i{before.rudodir.pos.x + s.rudodir.vel.x, before.rudodir.pos.y + s.rudodir.vel.y}));
    EXPECT_EQ(s.deduver.vel, (Vec2i{before.deduver.vel.x - 51, before.deduver.vel.y - 17}));
    EXPECT_EQ(s.deduver.pos, (Vec2i{before.deduver.pos.x + s.deduver.vel.x, before.deduver.pos.y + s.deduver.vel.y}));
    EXPECT_EQ(s.pursuer.vel, (Vec2i{768 - 5, -716 + 5}));
    EXPECT_EQ(s.pursuer.pos, (Vec2i{before.pursuer.pos.x + 763, before.pursuer.pos.y - 711}));
    EXPECT_EQ(s.drift, (Vec2i{before.drift.x - 153, before.drift.y + 115}));
    for (int i = 0; i < 3; ++i) {
        const int32_t grew = s.flicker[i] - before.flicker[i];
        EXPECT_TRUE(grew == 1 || grew == 2) << i;
    }
    // Braking stops at 0 on each axis.
    frames(200);
    EXPECT_EQ(s.pursuer.vel, (Vec2i{0, 0}));
}

TEST_F(InEngineCutscene, FollowingHeroAndFlamesShowAsTheFlickersSay) {
    enter(fo::Cutscene_IE_following);
    fo::State& s = fo::state;
    frames(5);
    EXPECT_TRUE(entriesIn(s.deduverTiles, 76).empty()) << "hidden until the script shows it";
    EXPECT_TRUE(entriesIn(s.burnerTiles + 32, 32).empty());
    frames(130);
    ASSERT_TRUE(s.deduverShown);
    int heroFlames = 0, without = 0;
    for (int i = 0; i < 40; ++i) {
        frame();
        const bool flameHidden = s.flicker[2] & 2;
        const auto flames = entriesIn(s.burnerTiles + 32, 32);
        const auto crop = entriesIn(s.burnerTiles, 32);
        const int rn = drune::anims::frameNumber(drune::anims::currentEntry(s.rudodirAnim));
        const Vec2i cb = s.flicker[1] & 2 ? fo::cropAfterburner1Pos[rn] : fo::cropAfterburner2Pos[rn];
        const Vec2i c = camera::cameraCenter;
        const Vec2i want = {(s.rudodir.pos.x >> 8) - c.x + 160 + cb.x - 54, (s.rudodir.pos.y >> 8) - c.y + 90 + cb.y - 11};
        const bool onScreen = want.x < 320 && want.x + 64 > 0 && want.y < 180 && want.y + 32 > 0;
        EXPECT_EQ(crop.size(), onScreen ? 1u : 0u);
        if (!crop.empty()) { EXPECT_EQ(at(crop[0]), want); }
        if (flameHidden) {
            EXPECT_TRUE(flames.empty());
            ++without;
        } else if (!flames.empty()) {
            const int dn = drune::anims::frameNumber(drune::anims::currentEntry(s.deduverAnim));
            const Vec2i hb = fo::maxAfterburnerPos[dn];
            EXPECT_EQ(at(flames[0]), (Vec2i{(s.deduver.pos.x >> 8) - c.x + 160 + hb.x - 22,
                                            (s.deduver.pos.y >> 8) - c.y + 90 + hb.y - 1}));
            ++heroFlames;
        }
    }
    EXPECT_GT(without, 0);
    EXPECT_GT(heroFlames, 0);
}

TEST_F(InEngineCutscene, FollowingGoesOnOnlyAtTheScriptsEnd) {
    enter(fo::Cutscene_IE_following);
    int64_t framesIn = 0;
    while (drune::scenes::currentScene == &fo::Cutscene_IE_following && framesIn < 1000) {
        frame(true);
        ++framesIn;
    }
    EXPECT_EQ(drune::scenes::currentScene, &scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est);
    // Six waits (the first counted from the frame that showed the scene),
    // five resumes after them and the frame that shows the next scene.
    EXPECT_EQ(framesIn, 35 + 12 + 64 + 45 + 190 + 32 + 5 + 1);
    EXPECT_EQ(fo::state, fo::State{});
}

}  // namespace
