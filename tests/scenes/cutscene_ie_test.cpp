// The opening's in-engine cutscenes in-process through the game's own frame,
// each entered directly: their motion frame by frame, the camera's targets,
// the sprites written straight to the sprite table and how each scene hands
// over to the next only through its script's last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "drune/easelut.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/standins.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;
namespace np = scenes::cutscene_ie_noproblems;
using drune::scenes::SceneObj;
using drune::types::Vec2i;

std::set<int32_t> gKeysNow, gKeysBefore;
bool keyIsDown(int32_t k) { return gKeysNow.count(k) != 0; }
bool keyWasDown(int32_t k) { return gKeysBefore.count(k) != 0; }

class InEngineCutscene : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gKeysNow.clear();
        gKeysBefore.clear();
        korriMem()->services.keyIsDown = keyIsDown;
        korriMem()->services.keyWasDown = keyWasDown;
        wendle::boot();
        frame();
    }
    void frame(bool confirmDown = false) {
        gKeysBefore = gKeysNow;
        gKeysNow.clear();
        if (confirmDown) gKeysNow.insert(gameinput::getKeycode(gameinput::gkConfirm, 0));
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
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
        if (scriptRunning) EXPECT_EQ(drune::scenes::nextScene, &np::Cutscene_IE_No_Problems) << framesIn;
        frame(framesIn % 2 == 0);
        ++framesIn;
    }
    EXPECT_EQ(drune::scenes::currentScene, &scenes::standins::Cutscene_IE_Problems);
    EXPECT_EQ(lines, (std::vector<uint8_t>{1, 26, 28}));
    // 60 + 90 + 30 + 52 + 60 + 40 + 24 frames of waits at the least.
    EXPECT_GE(framesIn, 356);
    EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okNone);
}

TEST_F(InEngineCutscene, NoProblemsHideGivesBackTilesAndPalettes) {
    enter(np::Cutscene_IE_No_Problems);
    frames(10);
    drune::scenes::setScene(&scenes::standins::Cutscene_IE_Problems);
    frame();
    EXPECT_EQ(np::state, np::State{});
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    // Entering again takes the same tiles: nothing was kept.
    enter(np::Cutscene_IE_No_Problems);
    const int first = np::state.rudodir.tiles;
    drune::scenes::setScene(&scenes::standins::Cutscene_IE_Problems);
    frame();
    enter(np::Cutscene_IE_No_Problems);
    EXPECT_EQ(np::state.rudodir.tiles, first);
}

}  // namespace
