// The front-end screens in-process through the game's own frame, with keys
// held as the runner hands them over: the accessory screen's detection and
// its rumble, the debug menu's moves and what a start writes into the save,
// the licences' scrolling and lines, and the hidden picture's layers,
// confetti and way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/shard/shard.h"
#include "debugpresets.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/transition.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "korri/tte/writer.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scenes/debug.h"
#include "scenes/frontend_links.h"
#include "scenes/licenses.h"
#include "scenes/newtitle.h"
#include "scenes/test_bg8.h"
#include "scenes/unlockgbp.h"
#include "systems/confetti.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

using savedata::sav;

class Frontend : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        wendle::boot();
        frame();
    }
    void frame(uint16_t keys = 0) {
        host.holdKeys(keys);
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    void frames(int n, uint16_t keys = 0) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    // A key pressed for one frame and let go.
    void press(uint16_t key) {
        frame(key);
        frame();
    }
    void enter(const drune::scenes::SceneObj& scene) {
        drune::scenes::setScene(&scene);
        frame();
    }
    const drune::scenes::SceneObj* current() { return drune::scenes::currentScene; }
};

// ---- the accessory screen

namespace gbp = scenes::unlockgbp;

TEST_F(Frontend, AccessoryScreenDetectsAllFourDirectionsDuringTheLogo) {
    struct Case {
        const char* name;
        int holdAt;  // frame of the logo page at which all four directions are held (-1: never)
        bool detected;
    };
    const Case cases[] = {{"never", -1, false}, {"early, then let go", 3, true}, {"last logo frame", 124, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from a fresh start: the title the last one ended in keeps
        // the menu key repeat to the directions, so B reads only as the cancel key.
        restartModules();
        wendle::boot();
        frame();
        gbp::gbpDetected = false;
        enter(gbp::UnlockGBP);
        ASSERT_EQ(gbp::state.step, gbp::stLogo);  // black at once: the logo page is up
        for (int t = 1; gbp::state.step == gbp::stLogo; ++t)
            frame(t == c.holdAt ? hw::keyUp | hw::keyDown | hw::keyLeft | hw::keyRight : 0);
        EXPECT_EQ(gbp::gbpDetected, c.detected);
        while (gbp::state.step != gbp::stResult) frame();
        EXPECT_TRUE(gbp::gbpUnlockAlreadyRun);
        // The rumbler is opened again in the detected mode, with a quick rumble.
        EXPECT_EQ(drune::systems::rumbler::rumblerSys->quick[0].decay, 12);
        // The result page waits for A or B, however long.
        frames(600);
        EXPECT_EQ(gbp::state.step, gbp::stResult);
        press(hw::keyB);
        EXPECT_EQ(gbp::state.step, gbp::stLeaving);
        frames(20);
        EXPECT_EQ(current(), &scenes::newtitle::NewTitle);
    }
}

TEST_F(Frontend, AccessoryLogoPageIsBlackAndLastsItsFrames) {
    enter(gbp::UnlockGBP);
    int logoFrames = 0;
    while (gbp::state.step == gbp::stLogo) {
        frame();
        ++logoFrames;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(korriGetBgPalMem()[i], 0);
    }
    EXPECT_EQ(logoFrames, 125);
}

// ---- the debug menu

namespace dbg = scenes::debug;

TEST_F(Frontend, DebugMenuMovesThroughTwoColumnsOfPositions) {
    enter(dbg::Debug);
    EXPECT_EQ(savedata::activeSavFileIndex, 2);
    struct Step {
        uint16_t key;
        int position;  // after the press
    };
    const Step steps[] = {
        {hw::keyUp, 0},     {hw::keyLeft, 0},  {hw::keyDown, 1},  {hw::keyRight, 17}, {hw::keyRight, 17},
        {hw::keyDown, 18},  {hw::keyLeft, 2},  {hw::keyUp, 1},    {hw::keyRight, 17},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(dbg::state.vars.position, s.position) << "key " << s.key;
    }
    // Down held: the menu repeat walks down to the last row and stops there.
    frames(400, hw::keyDown);
    EXPECT_EQ(dbg::state.vars.position, 31);
    // The arrow stands beside the row: second column, row 15.
    const OBJ_ATTR& arrow = korri::kit::oamMem()[255];
    EXPECT_EQ(static_cast<int16_t>(arrow.attr1 >> 16), 150);
    EXPECT_EQ(static_cast<int16_t>(arrow.attr0 >> 16), 8 * 15 + 30);
}

TEST_F(Frontend, DebugStartWritesThePositionAndBoostsIntoFileThreeAndGoesThere) {
    enter(dbg::Debug);
    // "Croxco LaserDrill" (row 6), then All Upgrades (2), Hyper Beam (4)
    // and Million Shards (11).
    for (int i = 0; i < 6; ++i) press(hw::keyDown);
    press(hw::keyA);
    ASSERT_EQ(dbg::state.vars.page, 1);
    for (const int b : {2, 4, 11}) {
        while (dbg::state.vars.boost < b) press(hw::keyDown);
        press(hw::keyA);
    }
    EXPECT_TRUE(dbg::state.vars.on[2] && dbg::state.vars.on[4] && dbg::state.vars.on[11]);
    // The shard memory is forgotten: a shard taken on the planet the start
    // goes to (Croxco) before is offered again.
    actors::shard::state.currentPlanet = 3;
    actors::shard::setShardIndexCollected(7);
    host.storefront.clear();
    press(hw::keyStart);
    EXPECT_EQ(savedata::activeSavFileIndex, 2);
    EXPECT_EQ(sav.savePoint, 62);
    EXPECT_EQ(sav.shipPoint, 64u);
    EXPECT_EQ(sav.abilitySet, 1);
    EXPECT_EQ(sav.albyVisits, 3);
    EXPECT_EQ(sav.upgradeBits, 0x30F | 0x10);
    EXPECT_EQ(sav.chargeShotMode, 4);
    EXPECT_EQ(sav.extraBullets, 2);
    EXPECT_EQ(sav.shards, 1000000u);
    for (const uint8_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_TRUE(savedata::testBit(sav.pickupHave, k)) << int(k);
    EXPECT_EQ(sav.debugSaveMark, 1);
    EXPECT_FALSE(actors::shard::isShardIndexCollected(7));
    const std::vector<std::string> sent = {"ACH_PROGRESS_SHARDSFORACCESSCARD", "STA_CURRENTSHARDS=1000000"};
    for (const std::string& s : sent)
        EXPECT_NE(std::find(host.storefront.begin(), host.storefront.end(), s), host.storefront.end()) << s;
    // Play goes on at the save point: its level, spawn mode 3.
    frame();
    EXPECT_EQ(systems::player::state.spawnMode, systems::player::smSavePoint);
    EXPECT_EQ(current(), output::scenes::scenesByLevelId[systems::levels::levelPointLevels[62]]);
}

TEST_F(Frontend, DebugStartWithoutBoostsLoadsThePlainPosition) {
    sav.shards = 77;
    systems::world::state.godMode = false;
    enter(dbg::Debug);
    press(hw::keyA);
    press(hw::keyStart);
    EXPECT_EQ(sav.savePoint, 2);  // "Bolly Zone"
    EXPECT_EQ(sav.shards, 1002u);
    EXPECT_EQ(sav.upgradeBits, 0);
    EXPECT_FALSE(systems::world::state.godMode);
}

TEST_F(Frontend, DebugBoostsWriteTheirFields) {
    savedata::reset(false);
    savedata::activeSavFileIndex = 2;
    struct Check {
        const char* boost;
        bool (*holds)();
    };
    const Check checks[] = {
        {"All Friends", [] { return sav.friendCount == 67; }},
        {"All Apps", [] { return (sav.appsGranted & 0x3FF) == 0x3FF; }},
        {"All Altars", [] { return sav.altarPathBits[0] == 7 && sav.altarPathBits[32] == 7; }},
        {"All Locations", [] { return (sav.knownLocations & 0xFFFF) == 0xFFFF && (sav.unlockedLocations & 0xFFFF) == 0xFFFF; }},
        {"All Creatures", [] { return sav.capturedSpecies == 0x7FFFF && sav.captureCount == 19; }},
        {"All Fish", [] { return sav.fishKindsCaught == 0xFFF; }},
        {"100 Extra Bullets", [] { return sav.extraBullets == 100; }},
        {"Quick Boss Fights", [] { return systems::world::state.quickBossFights; }},
        {"Infinite Jumps", [] { return systems::world::state.godMode; }},
        {"Show All Scorecards", [] {
             return (sav.appsGranted >> 7 & 1) && (sav.appsInstalled >> 7 & 1) && sav.minesweeperWins >= 1 &&
                    sav.fishingIntroduced == 1 && sav.burgerLevelsPlayed == 7 && sav.rhythmSongsPlayed == 15 &&
                    sav.dozidOzivoBestScore >= 1;
         }},
        {"All Tasks (Undone)", [] {
             return sav.questActive[0] == 0x11 && (sav.croxcoFlags & 0x1401) == 0x1401 && sav.zanduniaFlags == 0x808 &&
                    sav.rumblyFlags == 0x12 && sav.questActive[3] == 0x20 && sav.questActive[4] == 0x72 &&
                    sav.wytchbergFlags == 0x620 && sav.prisonDay == 2 && sav.lunarPenStage == 2 &&
                    sav.xenolithStage == 5 && sav.outpostStage == 14 && sav.questDone[10] == 0x10 &&
                    sav.questActive[12] == 0x40 && sav.questActive[13] == 0x04 && sav.checkpointsActivated == 3 &&
                    sav.shardBoxesBroken == 3 && savedata::testBit(sav.pickupHave, 118) &&
                    savedata::testBit(sav.pickupHave, 119) && (sav.pickupUsed[2] & 0x10);
         }},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.boost);
        savedata::reset(false);
        systems::world::state.quickBossFights = systems::world::state.godMode = false;
        const dbg::Boost* boost = nullptr;
        for (const dbg::Boost& b : dbg::DebugOptionData)
            if (std::string(b.name) == c.boost) boost = &b;
        ASSERT_NE(boost, nullptr);
        boost->apply();
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(Frontend, DebugPositionsAreTheMenusRowsInOrder) {
    const char* const rows[] = {"Bolly Zone", "Zandunia", "Zandunia Mamacuda", "Rumbly Jungle", "Rumbly Jungle Bears",
                                "Croxco", "Croxco LaserDrill", "Wytchberg", "Wytchberg Shrink", "Wytchberg Davo",
                                "Totummy", "Totummy Puzzles", "Totummy Mamacuda", "Zootel Empty", "Zootel Full",
                                "Fishing Game", "Resonarion", "Resonarion Tower", "LunarPen", "LunarPen Escape",
                                "Ech TrainStation", "Ech Residential", "Ech Res Mall", "Ech Res Arcade",
                                "Ech Res BurgerDog", "Echelon Industrial", "Ech Ind Huntdown", "Ech Upper First",
                                "Xenolith", "Ech Upper Revisit", "Ech Upper Last", "Final cutscene"};
    for (int i = 0; i < 32; ++i) {
        EXPECT_STREQ(savedata::DebugSaveData[i].name, rows[i]);
        EXPECT_NE(savedata::DebugSaveData[i].apply, nullptr);
    }
}

// ---- the licences

namespace lic = scenes::licenses;

TEST_F(Frontend, LicencesScrollStopsAtBothEnds) {
    enter(lic::Licenses);
    EXPECT_EQ(lic::state.vars.scroll, lic::kTop);
    frames(30, hw::keyUp);
    EXPECT_EQ(lic::state.vars.scroll, lic::kTop);  // the first line 8 px below the top
    EXPECT_EQ(host.mem().reg16(hw::reg::BG0VOFS), static_cast<uint16_t>(-8));
    frames(1100, hw::keyDown);
    EXPECT_EQ(lic::state.vars.scroll, lic::kBottom);
    EXPECT_EQ(host.mem().reg16(hw::reg::BG0VOFS), 1004);
    // The last line is on screen: its 8 rows lie within the 180 shown.
    const int lastTop = 8 * (lic::kLineCount - 1) - 1004;
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastTop + 8, 180);
    frames(20, hw::keyUp);
    EXPECT_EQ(lic::state.vars.scroll, lic::kBottom - 20 * 256);
}

TEST_F(Frontend, LicencesLeaveOnceForTheTitleEvenWhileScrolling) {
    enter(lic::Licenses);
    frame(hw::keyA);  // during the opening fade: the screen stays
    EXPECT_FALSE(lic::state.vars.leaving);
    frames(40);
    frame(hw::keyDown | hw::keyA);
    EXPECT_TRUE(lic::state.vars.leaving);
    const auto* fade = drune::systems::transition::transitionSys;
    ASSERT_NE(fade, nullptr);
    frame(hw::keyDown);
    frame(hw::keyDown | hw::keyB);  // a second press while fading does nothing
    EXPECT_EQ(drune::systems::transition::transitionSys, fade);
    frames(30);
    EXPECT_EQ(current(), &scenes::newtitle::NewTitle);
}

TEST_F(Frontend, LicenceLinesFitTheScreenAndNameWhatWeShip) {
    TTC measure{};
    TTC* previous = tte_get_context();
    tte_set_context(&measure);
    tte_init_base(&SmallFont, nullptr, nullptr);
    std::string all;
    for (int n = 0; n < lic::kLineCount; ++n) {
        const char* line = lic::licenceLines[n];
        const int indent = line[0] == '@' ? 4 : 0;
        const int width = tte_get_text_size(line[0] == '@' ? line + 1 : line).x;
        EXPECT_LE(indent + width, 248) << "line " << n << ": " << line;
        all += line;
        all += '\n';
    }
    tte_set_context(previous);
    for (const char* name : {"SDL2", "libxmp", "stb_vorbis", "Boost.Context", "misc-fixed", "ClearlyU Arabic",
                             "WenQuanYi", "Misaki", "MIT LICENCE", "ZLIB LICENCE", "LICENSES.txt",
                             "Computing Research Labs", "COMPUTING RESEARCH"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    // The file the screen names lies beside the game with the full texts.
    std::ifstream in(std::string(WENDLE_DIST_DIR) + "/LICENSES.txt");
    ASSERT_TRUE(in) << "LICENSES.txt is not in the game's folder";
    std::stringstream text;
    text << in.rdbuf();
    for (const char* part : {"GNU LESSER GENERAL PUBLIC LICENSE", "GNU GENERAL PUBLIC LICENSE",
                             "Boost Software License - Version 1.0", "font embedding exception",
                             "Computing Research Labs", "Share and enjoy", "Num Kadoma", "Sam Lantinga"})
        EXPECT_NE(text.str().find(part), std::string::npos) << part;
}

// ---- the hidden picture

namespace hp = scenes::test_bg8;

TEST_F(Frontend, HiddenPictureDriftsAndTheShouldersChangeTheSpeed) {
    enter(hp::TestBg8);
    EXPECT_EQ(hp::state.vars.driftSpeed, 512);
    EXPECT_EQ(hp::state.vars.driftX, 512);  // the first update has drifted
    frames(127);
    EXPECT_EQ(hp::state.vars.driftX, 0);  // 128 steps of 2 px: round once, wrapped
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2HOFS), 0);
    frames(200, hw::keyL);
    EXPECT_EQ(hp::state.vars.driftSpeed, 2560);
    frames(400, hw::keyR);
    EXPECT_EQ(hp::state.vars.driftSpeed, -2560);
    frame(hw::keyL | hw::keyR);  // both: L's step, then R's
    EXPECT_EQ(hp::state.vars.driftSpeed, -2560);
    EXPECT_GE(hp::state.vars.driftX, 0);
    EXPECT_LT(hp::state.vars.driftX, 65536);
}

TEST_F(Frontend, HiddenPictureSpringsBackAfterAPush) {
    enter(hp::TestBg8);
    struct Case {
        uint16_t key;
        int32_t hp::Vars::*axis;
        int sign;
    };
    const Case cases[] = {{hw::keyLeft, &hp::Vars::pushX, 1}, {hw::keyRight, &hp::Vars::pushX, -1},
                          {hw::keyUp, &hp::Vars::pushY, 1},   {hw::keyDown, &hp::Vars::pushY, -1}};
    for (const Case& c : cases) {
        frame(c.key);
        EXPECT_EQ(hp::state.vars.*c.axis, c.sign * 512);  // 2 px
        std::vector<int32_t> back;
        for (int i = 0; i < 5; ++i) {
            frame();
            back.push_back(hp::state.vars.*c.axis);
        }
        EXPECT_EQ(back, (std::vector<int32_t>{c.sign * 384, c.sign * 256, c.sign * 128, 0, 0}));
    }
}

TEST_F(Frontend, HiddenPictureConfettiGrowsWithAAndFadesWithTheFlakes) {
    enter(hp::TestBg8);
    for (int i = 0; i < 20; ++i) press(hw::keyA);
    // Each press adds 3 and the next frame takes one back while flakes are
    // still fewer than wanted... up to 40 at most.
    EXPECT_LE(hp::state.vars.confettiWanted, 40);
    frames(3, hw::keyA);
    for (int i = 0; i < 15; ++i) press(hw::keyA);
    EXPECT_GE(hp::state.vars.confettiWanted, 30);
    EXPECT_LE(hp::state.vars.confettiWanted, 40);
    // Without A the wanted count falls, but never below the flakes falling.
    for (int i = 0; i < 400; ++i) {
        frame();
        ASSERT_GE(hp::state.vars.confettiWanted, systems::confetti::getActiveConfettiCount());
    }
    EXPECT_EQ(systems::confetti::getActiveConfettiCount(), 0);
    EXPECT_EQ(hp::state.vars.confettiWanted, 0);
}

TEST_F(Frontend, HiddenPictureStartFadesOutAndRestartsTheGame) {
    enter(hp::TestBg8);
    frames(70);  // faded in
    press(hw::keyStart);
    EXPECT_TRUE(hp::state.vars.leaving);
    const auto* fade = drune::systems::transition::transitionSys;
    press(hw::keyStart);  // during the fade: nothing more
    EXPECT_EQ(drune::systems::transition::transitionSys, fade);
    int n = 2;  // the two frames of the presses
    while (!host.mem().softResetRequest && n < 200) frame(), ++n;
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_NEAR(n, 256 / 4, 3);  // the fade at speed 4
}

}  // namespace
