// The title in-process: the take-off's timeline, the key sequences, the
// mission return, the menus and the card's contents, the two-player file's
// paths and what the scene gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <string>

#include "actors/shard/shard.h"
#include "drune/audio/songs.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "korri/tte/writer.h"
#include "korri/kit/oam.h"
#include "planets.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "gameinput_file.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "missions.h"
#include "output/scenes/levelscenes.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/frontend_links.h"
#include "scenes/newtitle_parts.h"
#include "scenes/licenses.h"
#include "scenes/test_bg8.h"
#include "systems/overlay.h"
#include "systems/overlay/missionspopup.h"
#include "systems/player.h"
#include "title_fixture.h"
#include "toasts.h"

namespace {

using namespace title_test;
namespace nt = scenes::newtitle;
namespace fader = drune::systems::fader;
using korri::input::KeyIndex;

constexpr uint16_t kL = 1u << korri::input::kiL;
constexpr uint16_t bitOf(uint8_t key) { return static_cast<uint16_t>(1u << key); }

class Title : public TitleTest {};

// ---------------------------------------------------------------- the take-off

struct TakeoffCase {
    bool flashing;
};

class TakeOff : public TitleTest, public testing::WithParamInterface<TakeoffCase> {};

// The timeline counted from the first update of the take-off (t = 0): what
// has happened by the end of each frame of interest, with flashing on and off.
TEST_P(TakeOff, EventsFallOnTheirFrames) {
    const bool flashing = GetParam().flashing;
    bootTitle();
    savedata::opts.flashing = flashing;
    toMenu();
    actors::shard::state.currentPlanet = 5;  // shards remembered of an earlier game
    actors::shard::state.firstShardIndexes[3] = 0;
    press(kConfirm);  // NEW GAME on the empty first file
    ASSERT_TRUE(stepUntil(nt::tsTakeoffSequence));
    step();
    const auto normalCopier = customPaletteCopier;
    // One update has run in the state: t = 0 is done.
    EXPECT_EQ(title().takeoffTimer, 1);
    EXPECT_EQ(drune::audio::currentJingleId != 0 || drune::audio::jingleSource != nullptr, true);
    auto runTo = [&](int64_t t) {  // until the update of frame t has run
        while (title().takeoffTimer <= t) step();
    };
    runTo(15);
    EXPECT_EQ(drune::systems::camera::shakeTarget, 0);
    runTo(16);
    EXPECT_EQ(drune::systems::camera::shakeTarget, 0x100);
    EXPECT_EQ(drune::systems::camera::shakeDecay, 0x33);
    runTo(155);
    EXPECT_EQ(fader::fadeTarget, 0);
    runTo(156);
    EXPECT_EQ(fader::fadeTarget, flashing ? 0 : 256);
    if (!flashing) {
        EXPECT_EQ(fader::fadeColor, 0x5D4D);
    }
    runTo(158);
    EXPECT_EQ(customPaletteCopier, normalCopier);
    runTo(159);
    EXPECT_EQ(customPaletteCopier, flashing ? &fader::flushPalsPink2 : normalCopier);
    runTo(161);
    EXPECT_EQ(customPaletteCopier, flashing ? &fader::flushPalsPink1 : normalCopier);
    runTo(163);
    EXPECT_FALSE(title().blackout);
    runTo(164);
    EXPECT_EQ(customPaletteCopier, normalCopier);
    EXPECT_TRUE(title().blackout);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], flashing ? 0x7F7F : 0x5D4D);
    EXPECT_EQ(drune::scenes::display & 0x1F00, 0) << "every layer off";
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT) & 0x1F00, 0);
    EXPECT_EQ(fader::fadeValue, 0);
    runTo(199);
    EXPECT_EQ(titleState(), nt::tsTakeoffSequence);
    runTo(200);
    EXPECT_EQ(titleState(), nt::tsFadingOut);
    EXPECT_EQ(fader::fadeTarget, 256);
    EXPECT_EQ(fader::fadeColor, 0);
    // Black, then the new game's first scene.
    for (int i = 0; i < 80 && drune::scenes::currentScene == &nt::NewTitle; ++i) step();
    EXPECT_EQ(drune::scenes::currentScene, &scenes::cutscene_ie_noproblems::Cutscene_IE_No_Problems);
    // The shard memory is forgotten.
    EXPECT_EQ(actors::shard::state.currentPlanet, 0);
    EXPECT_EQ(actors::shard::state.firstShardIndexes[3], actors::shard::kUnnumbered);
}

INSTANTIATE_TEST_SUITE_P(Flashing, TakeOff, testing::Values(TakeoffCase{true}, TakeoffCase{false}),
                         [](const auto& p) { return std::string(p.param.flashing ? "On" : "Off"); });

// ---------------------------------------------------------------- key sequences

class Sequences : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        bootTitle();
        toMenu();
        step({kLook}, kL);  // Look held from here on
    }
    template <size_t N>
    void type(const uint8_t (&keys)[N]) {
        for (uint8_t k : keys) {
            step({kLook}, static_cast<uint16_t>(kL | bitOf(k)));
            step({kLook}, kL);
        }
    }
};

TEST_F(Sequences, EachSequenceAndItsTwinUnlocksItsEffect) {
    struct Case {
        const char* name;
        const uint8_t* keys;
        size_t length;
        int effect;  // 0 hyperbeam, 1 hidden picture, 2 debug
    };
    const Case cases[] = {
        {"hyperbeam", nt::hyperbeamCheatCode, 9, 0},  {"hyperbeam twin", nt::hyperbeamCheatCodeAlt, 9, 0},
        {"hidden", nt::ferretCheatCode, 11, 1},       {"hidden twin", nt::ferretCheatCodeAlt, 11, 1},
        {"debug", nt::debugCheatCode, 11, 2},         {"debug twin", nt::debugCheatCodeAlt, 11, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        bootTitle();
        toMenu();
        step({kLook}, kL);
        for (size_t i = 0; i < c.length; ++i) {
            step({kLook}, static_cast<uint16_t>(kL | bitOf(c.keys[i])));
            step({kLook}, kL);
        }
        EXPECT_EQ(title().hyperbeamUnlocked, c.effect == 0);
        EXPECT_EQ(title().debugUnlocked, c.effect == 2);
        if (c.effect == 1) {
            EXPECT_EQ(titleState(), nt::tsFadingOut);
            EXPECT_EQ(fader::fadeTarget, 256);
            for (int i = 0; i < 80 && drune::scenes::currentScene == &nt::NewTitle; ++i) step();
            EXPECT_EQ(drune::scenes::currentScene, &scenes::test_bg8::TestBg8);
        } else {
            EXPECT_EQ(titleState(), nt::tsMenu);
        }
    }
}

// Sequences differ from their twins only in A and B; none uses L or R.
TEST(SequenceKeys, TwinsExchangeAAndBAndLeaveTheShouldersOut) {
    auto check = [](const uint8_t* a, const uint8_t* b, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint8_t want = a[i];
            if (a[i] == korri::input::kiA) want = korri::input::kiB;
            if (a[i] == korri::input::kiB) want = korri::input::kiA;
            EXPECT_EQ(b[i], want) << i;
            EXPECT_NE(a[i], korri::input::kiL);
            EXPECT_NE(a[i], korri::input::kiR);
        }
    };
    check(nt::hyperbeamCheatCode, nt::hyperbeamCheatCodeAlt, 9);
    check(nt::ferretCheatCode, nt::ferretCheatCodeAlt, 11);
    check(nt::debugCheatCode, nt::debugCheatCodeAlt, 11);
}

TEST_F(Sequences, TwoKeysOnOneFrameNeverMatchAStep) {
    const uint8_t* keys = nt::hyperbeamCheatCode;
    for (int i = 0; i < 9; ++i) {
        // Each step's key together with another one on the same frame.
        const uint16_t extra = bitOf(keys[i] == korri::input::kiB ? korri::input::kiA : korri::input::kiB);
        step({kLook}, static_cast<uint16_t>(kL | bitOf(keys[i]) | extra));
        step({kLook}, kL);
    }
    EXPECT_FALSE(title().hyperbeamUnlocked);
    EXPECT_EQ(title().codeProgress[0], 0);
    // The same keys one at a time unlock it.
    type(nt::hyperbeamCheatCode);
    EXPECT_TRUE(title().hyperbeamUnlocked);
}

TEST_F(Sequences, TheHyperbeamSequenceTwicePlaysItsSoundOnce) {
    type(nt::hyperbeamCheatCode);
    ASSERT_TRUE(title().hyperbeamUnlocked);
    EXPECT_EQ(lastSound(), 35);
    const uint64_t before = soundsStarted();
    type(nt::hyperbeamCheatCode);
    type(nt::hyperbeamCheatCodeAlt);
    EXPECT_EQ(soundsStarted(), before);
}

TEST_F(Sequences, TheDebugSequenceAddsTheDebugRowBelowLicenses) {
    type(nt::debugCheatCode);
    ASSERT_TRUE(title().debugUnlocked);
    EXPECT_EQ(lastSound(), 86);
    step();  // Look let go
    step();
    press(kDown);  // OPTIONS
    press(kConfirm);
    ASSERT_TRUE(stepUntil(nt::tsOptions));
    const nt::TitleMenu& m = title().menu;
    ASSERT_EQ(m.count, 11);
    EXPECT_EQ(m.items[9].textId, txtOptLegal);
    EXPECT_STREQ(m.items[10].text, "DEBUG");
    EXPECT_EQ(m.maxScroll, 5);
}

TEST_F(Sequences, HoldingLookBlocksTheMenu) {
    const int64_t selected = title().menu.selected;
    for (int32_t k : {kDown, kConfirm, kPause, kRight}) {
        step({kLook, k}, kL);
        step({kLook}, kL);
    }
    EXPECT_EQ(title().menu.selected, selected);
    EXPECT_EQ(title().selectedTab, 0);
    EXPECT_EQ(titleState(), nt::tsMenu);
}

// ---------------------------------------------------------------- the hyperbeam in the save

TEST(HyperbeamCode, SetsOrClearsTheUpgradeAsTheCodeSays) {
    struct Case {
        const char* name;
        bool unlocked;
        bool confiscated;
        uint8_t modeBefore;
        uint16_t upgrades, keptUpgrades;  // after
        uint8_t modeAfter;
    };
    const Case cases[] = {
        {"unlocked", true, false, 1, 0x0013, 0x0000, 4},
        {"unlocked, confiscated", true, true, 1, 0x0003, 0x0010, 1},
        {"locked, mode 4 falls back", false, false, 4, 0x0003, 0x0000, 0},
        {"locked, confiscated keeps mode 4", false, true, 4, 0x0003, 0x0000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nt::vars = std::make_unique<nt::NewTitleVars>();
        nt::vars->hyperbeamUnlocked = c.unlocked;
        savedata::sav = {};
        savedata::sav.upgradeBits = 0x0013;  // bit 4 set before, as a file that had it
        savedata::sav.confiscatedUpgrades = 0x1000;  // kept bit 4, bytes exchanged
        if (!c.unlocked || c.confiscated) savedata::sav.upgradeBits = 0x0003;
        if (c.unlocked) savedata::sav.confiscatedUpgrades = 0;
        savedata::sav.prisonDayFlags = c.confiscated;
        savedata::sav.chargeShotMode = c.modeBefore;
        nt::applyHyperbeamCode();
        EXPECT_EQ(savedata::sav.upgradeBits, c.upgrades);
        const uint16_t kept = static_cast<uint16_t>(savedata::sav.confiscatedUpgrades >> 8 |
                                                    savedata::sav.confiscatedUpgrades << 8);
        EXPECT_EQ(kept, c.keptUpgrades);
        EXPECT_EQ(savedata::sav.chargeShotMode, c.modeAfter);
        nt::vars = nullptr;
    }
}

// ---------------------------------------------------------------- mission return

TEST_F(Title, MissionReturnWord) {
    struct Case {
        uint16_t word;
        bool goesToMissions;
        const char* line;  // logged after "regs[0x210] is N"
    };
    const Case cases[] = {
        {0, false, "Normal title screen."},
        {3, true, "Go straight to mission select."},
        {8, true, "Go straight to mission select."},
        {9, false, "No mission 9 to return to."},
        {0xFFFF, false, "No mission 65535 to return to."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        restartModules();
        host.logs.clear();
        bootTitle(saveTwoPlayer, c.word);
        EXPECT_TRUE(host.logged("regs[0x210] is " + std::to_string(c.word)));
        EXPECT_TRUE(host.logged(c.line));
        EXPECT_EQ(host.mem().reg16(hw::reg::MISSION_RETURN), 0);
        EXPECT_EQ(title().missionReturn, c.goesToMissions);
        if (!c.goesToMissions) {
            EXPECT_TRUE(host.logged("Normal title screen."));
            EXPECT_EQ(title().selectedTab, 0);
            EXPECT_EQ(titleState(), nt::tsWaitFadeIn);
            continue;
        }
        EXPECT_EQ(missions::currentMissionId, static_cast<uint64_t>(c.word - 1));
        EXPECT_EQ(title().selectedTab, nt::kTwoPlayerTab);
        EXPECT_EQ(savedata::activeSavFileIndex, nt::kTwoPlayerFile);
        EXPECT_EQ(savedata::sav.missionBestTimes[2], 6000u) << "the two-player file is loaded";
        EXPECT_TRUE(host.logged("Slot 4"));
        step();
        EXPECT_EQ(titleState(), nt::tsMissions);
        EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okMissionsPopup);
        EXPECT_EQ(title().logoBlend, 256);
    }
}

// The popup's start takes off toward the mission; its cancel comes back to the menu.
TEST_F(Title, MissionsPopupStartsTheMissionOrBacksOut) {
    namespace mp = systems::overlay::missionspopup;
    const auto untilListed = [this] {
        for (int i = 0; i < 120 && mp::state.popupState != mp::psActive; ++i) step();
        ASSERT_EQ(mp::state.popupState, mp::psActive);
    };
    bootTitle(saveTwoPlayer, 4);
    step();
    ASSERT_EQ(titleState(), nt::tsMissions);
    untilListed();
    press(kCancel);
    EXPECT_EQ(titleState(), nt::tsMissions) << "the list sinks first";
    ASSERT_TRUE(stepUntil(nt::tsMenuFadeIn, 40));
    EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okNone);
    ASSERT_TRUE(stepUntil(nt::tsMenu));
    EXPECT_EQ(title().menu.items[0].textId, txtMenuContinue);

    press(kConfirm);  // CONTINUE on the two-player tab
    ASSERT_TRUE(stepUntil(nt::tsMissions));
    untilListed();
    savedata::sav.shards = 500;
    savedata::sav.totummyFlags = 7;
    press(kConfirm);  // start mission 3 (the current one)
    EXPECT_EQ(title().logoTarget, nt::kLogoHidePos);
    ASSERT_TRUE(stepUntil(nt::tsTakeoffSequence));
    for (int i = 0; i < 400 && drune::scenes::currentScene == &nt::NewTitle; ++i) step();
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[missions::missionData[3].levelId]);
    EXPECT_EQ(missions::currentMissionId, 3u);
    EXPECT_EQ(savedata::sav.shards, 0u);
    EXPECT_EQ(savedata::sav.totummyFlags, 0u);
}

// ---------------------------------------------------------------- menus

TEST_F(Title, UpAndDownAlwaysClickAndSkipTheDisabledRow) {
    bootTitle();
    toMenu();
    const nt::TitleMenu& m = title().menu;
    ASSERT_EQ(m.count, 4);
    EXPECT_EQ(m.items[0].textId, txtMenuNewGame);
    EXPECT_TRUE(m.items[2].disabled) << "an empty file cannot be erased";
    struct Move {
        int32_t key;
        int64_t selected;
    };
    const Move moves[] = {{kUp, 0}, {kDown, 1}, {kDown, 3}, {kDown, 3}, {kUp, 1}, {kUp, 0}};
    for (const Move& mv : moves) {
        const uint64_t before = soundsStarted();
        press(mv.key);
        EXPECT_EQ(m.selected, mv.selected);
        EXPECT_EQ(lastSound(), 47);
        EXPECT_GT(soundsStarted(), before);
    }
}

TEST_F(Title, TabsChangeTheCardAndTheFirstRow) {
    bootTitle([] { saveStory(1, 339, 12, 3723 * 60); });
    toMenu();
    EXPECT_EQ(title().menu.items[0].textId, txtMenuNewGame);
    press(kLeft);  // nothing left of the first tab
    EXPECT_EQ(title().selectedTab, 0);
    press(kRight);
    EXPECT_EQ(title().selectedTab, 1);
    step();
    EXPECT_EQ(title().menu.items[0].textId, txtMenuContinue);
    EXPECT_STREQ(title().look.titleText, "FILE 2");
    EXPECT_STREQ(title().look.timeText, "1:02:03");
    EXPECT_STREQ(title().look.countText, "12");
    EXPECT_STREQ(title().look.totalText, "/67");
    EXPECT_STREQ(title().look.locationText, drune::translations::getText(title().titleSaves[1].locationText));
    for (int i = 0; i < 4; ++i) press(kRight);
    EXPECT_EQ(title().selectedTab, nt::kTwoPlayerTab);
    step();
    EXPECT_STREQ(title().look.titleText, "Two Player");
    EXPECT_STREQ(title().look.totalText, "/44");
}

TEST_F(Title, SummariesOfEachFile) {
    bootTitle([] {
        saveStory(0, 339, 5, 600);
        saveTwoPlayer();
    });
    const nt::TitleSaveSummary& story = title().titleSaves[0];
    const uint16_t point = 339;
    const int level = systems::levels::levelPointLevels[point];
    EXPECT_EQ(story.locationText, planets::planetName(systems::levels::levelPlanets[level]));
    EXPECT_EQ(story.playTime, 600);
    EXPECT_EQ(story.friends, 5);
    EXPECT_EQ(title().titleSaves[1], nt::TitleSaveSummary{}) << "an empty file stays zero";
    const nt::TitleSaveSummary& two = title().titleSaves[4];
    EXPECT_EQ(two.locationText, txtMissionsCount);
    EXPECT_EQ(two.missionsCleared, 1);
    EXPECT_EQ(two.pawstarsFound, 4);
    EXPECT_EQ(two.percent, (1 + 4) * 100 / 60);  // one clear and four pawstars of 60
}

TEST_F(Title, EraseAsksThenEmptiesTheFile) {
    bootTitle([] { saveStory(1, 339, 12, 6000); });
    toMenu();
    press(kRight);
    step();
    press(kDown);
    press(kDown);  // ERASE
    press(kConfirm);
    EXPECT_TRUE(title().eraseMode);
    EXPECT_EQ(title().menu.items[0].textId, txtMenuNo);
    EXPECT_EQ(title().menu.selected, 0);
    press(kCancel);  // backs out
    EXPECT_FALSE(title().eraseMode);
    EXPECT_EQ(lastSound(), 166);
    EXPECT_EQ(title().menu.count, 4);

    press(kDown);
    press(kDown);
    press(kConfirm);  // ERASE
    press(kDown);
    press(kConfirm);  // YES
    EXPECT_FALSE(title().eraseMode);
    EXPECT_EQ(savedata::lastSlot[1], savedata::kEmptySlot);
    EXPECT_EQ(title().cardShake, 0x380 - 0x19);
    EXPECT_EQ(title().titleSaves[1].playerState, 4);
    EXPECT_EQ(title().titleSaves[1].playTime, 0);
    EXPECT_EQ(title().menu.items[0].textId, txtMenuNewGame);
    EXPECT_TRUE(title().menu.items[2].disabled);
    step();
    EXPECT_STREQ(title().look.timeText, "0:00:00");
    EXPECT_STREQ(title().look.countText, "0");
    EXPECT_STREQ(title().look.percentText, "0%");
    EXPECT_STREQ(title().look.locationText, drune::translations::getText(txtMenuNewGame));
    // The shake runs out within 36 frames.
    steps(34);
    EXPECT_EQ(title().cardShake, 0);
}

// An erase the save folder does not take leaves the card, the menu and the
// file as they were, with no shake and no erase sound; a line over the menu
// says so until the next key.
TEST_F(Title, AnEraseThatIsNotWrittenLeavesTheCardAndSaysSo) {
    bootTitle([] { saveStory(1, 339, 12, 6000); });
    toMenu();
    press(kRight);
    step();
    const scenes::newtitle::TitleSaveSummary card = title().titleSaves[1];
    press(kDown);
    press(kDown);
    press(kConfirm);  // ERASE
    press(kDown);
    host.failWrite.insert("wendle.sav");
    const uint64_t sounds = soundsStarted();
    press(kConfirm);  // YES
    EXPECT_FALSE(title().eraseMode);
    EXPECT_EQ(title().cardShake, 0);
    EXPECT_EQ(soundsStarted() - sounds, 1u) << "the confirm's click alone";
    EXPECT_TRUE(title().titleSaves[1] == card);
    EXPECT_EQ(savedata::lastSlot[1], 0);
    EXPECT_EQ(title().menu.items[0].textId, txtMenuContinue);
    EXPECT_FALSE(title().menu.items[2].disabled);
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeMain);
    EXPECT_STREQ(title().look.notice.text, drune::translations::getText(txtEraseFailed));
    step();
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeMain) << "until a key";
    press(kDown);
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone);
}

// Options the save folder does not take say so where the player goes on:
// over the main menu as they close, under the options as the controls close.
TEST_F(Title, SettingsThatAreNotWrittenSaySoWhereThePlayerGoesOn) {
    bootTitle();
    toMenu();
    host.failWrite.insert("options.ini");
    host.failWrite.insert("gameinput.ini");
    press(kDown);
    press(kConfirm);  // OPTIONS
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    press(kDown);
    press(kLeft);  // the flashing changed
    press(kCancel);
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsMenu));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeMain);
    EXPECT_STREQ(title().look.notice.text, drune::translations::getText(txtSettingsSaveFailed));

    press(kDown);
    press(kConfirm);  // OPTIONS
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone);
    for (int i = 0; i < 3; ++i) press(kDown);
    host.failWrite.erase("options.ini");
    const size_t written = host.writes.size();
    press(kConfirm);  // CONTROLS: the options not saved before are saved now
    EXPECT_EQ(host.writes.size(), written + 1);
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsControls));
    steps(40);
    press(kRight);   // the rumble switched
    press(kCancel);  // the bindings are not saved
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeOptions);

    host.failWrite.clear();
    press(kCancel);
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsMenu));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone) << "nothing changed since: nothing to tell";
}

// The options or the controls closed with nothing changed write nothing,
// so a folder that takes no writes has nothing to tell either; a change
// made and taken back is no change.
TEST_F(Title, ListsClosedWithNothingChangedWriteNothing) {
    bootTitle();
    toMenu();
    host.failWrite.insert("wendle.sav");
    host.failWrite.insert("options.ini");
    host.failWrite.insert("gameinput.ini");
    const std::vector<std::string> written = host.writes;
    press(kDown);
    press(kConfirm);  // OPTIONS
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    press(kDown);
    press(kLeft);
    press(kLeft);  // the flashing off and on again
    press(kDown);
    press(kDown);
    press(kConfirm);  // CONTROLS
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsControls));
    steps(40);
    press(kRight);
    press(kRight);  // the rumble off and on again
    press(kCancel);
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone);
    press(kCancel);
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsMenu));
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone);
    EXPECT_EQ(host.writes, written) << "nothing written";
}

// A file the game wrote in the fake host's save folder, as the game names
// it (empty when there is none).
std::string saved(const test::FakeHost& host, const std::string& name) {
    const auto it = host.files.find("saves/test//" + name);
    return it == host.files.end() ? std::string() : it->second;
}

// The full-screen key saves the options on its own; the options list judges
// a change against what the files hold since: Full screen set back to OFF
// in the list and closed is written, and the next start is windowed. A save
// of the key that did not land is written by the close as well, with
// nothing more changed.
TEST_F(Title, FullScreenSetBackInTheOptionsAfterTheKeyIsWritten) {
    for (const bool keySaveRefused : {false, true}) {
        SCOPED_TRACE(keySaveRefused ? "the key's save refused" : "the key's save landed");
        SetUp();
        host.files.clear();
        bootTitle([] { saveStory(0, 339, 1, 60); });
        toMenu();
        if (keySaveRefused) host.failWrite.insert("options.ini");
        host.mem().videoSettings.fullscreen = 1;  // the runner's fullscreen key
        steps(2);
        ASSERT_EQ(savedata::opts.fullscreen, 1);
        ASSERT_EQ(saved(host, "wendle.sav").size(), 17968u);
        ASSERT_EQ(saved(host, "wendle.sav")[128 + 15], 1) << "the key saves at once";
        host.failWrite.clear();
        press(kDown);
        press(kConfirm);  // OPTIONS
        ASSERT_TRUE(stepUntil(nt::tsOptions));
        while (title().menu.items[title().menu.selected].textId != txtOptFullscreen) press(kDown);
        press(kLeft);
        ASSERT_EQ(savedata::opts.fullscreen, 0);
        ASSERT_EQ(host.mem().videoSettings.fullscreen, 0);
        press(kCancel);
        ASSERT_TRUE(stepUntil(nt::tsMenu));
        EXPECT_EQ(title().notice, nt::kNoticeNone);
        EXPECT_NE(saved(host, "options.ini").find("fullscreen=false\n"), std::string::npos) << saved(host, "options.ini");
        EXPECT_EQ(saved(host, "wendle.sav")[128 + 15], 0);
        wendle::boot();
        EXPECT_EQ(savedata::opts.fullscreen, 0) << "the next start is windowed";
    }
}

// The bindings file that the controls could not write is written as they
// close again, with nothing more changed.
TEST_F(Title, ABindingsSaveThatDidNotLandIsTriedAgainAtTheNextClose) {
    bootTitle();
    toMenu();
    host.failWrite.insert("gameinput.ini");
    press(kDown);
    press(kConfirm);  // OPTIONS
    ASSERT_TRUE(stepUntil(nt::tsOptions));
    while (title().menu.items[title().menu.selected].textId != txtOptControls) press(kDown);
    const auto openAndClose = [&](bool change) {
        press(kConfirm);  // CONTROLS
        ASSERT_TRUE(stepUntil(nt::tsControls));
        steps(40);
        if (change) press(kRight);  // the rumble switched
        press(kCancel);
        ASSERT_TRUE(stepUntil(nt::tsOptions));
    };
    openAndClose(true);
    EXPECT_EQ(title().notice, nt::kNoticeOptions);
    EXPECT_TRUE(saved(host, "gameinput.ini").empty());
    host.failWrite.clear();
    openAndClose(false);
    EXPECT_EQ(title().notice, nt::kNoticeNone);
    ASSERT_FALSE(saved(host, "gameinput.ini").empty()) << "tried again";
    EXPECT_EQ(saved(host, "gameinput.ini"), gameinput::gameInputConfigText());
    EXPECT_NE(saved(host, "gameinput.ini").find("Rumble=false\n"), std::string::npos);
    const size_t written = host.writes.size();
    openAndClose(false);
    EXPECT_EQ(host.writes.size(), written) << "written: nothing more to write";
}

// A notice of the files raised on the title (the fullscreen key's save that
// did not land) is the title's line over the menu, and under the options
// when they are up; it stays until a key, as the title's own lines do.
TEST_F(Title, ANoticeRaisedOnTheTitleIsItsLine) {
    bootTitle();
    toMenu();
    host.failWrite.insert("options.ini");
    host.mem().videoSettings.fullscreen = 1;  // the runner's fullscreen key
    steps(2);
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeMain);
    EXPECT_STREQ(title().look.notice.text, drune::translations::getText(txtSettingsSaveFailed));
    EXPECT_FALSE(toasts::hasScheduledToast()) << "taken by the title";
    press(kDown);
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeNone);

    press(kConfirm);  // OPTIONS
    ASSERT_TRUE(stepUntil(scenes::newtitle::tsOptions));
    host.mem().videoSettings.fullscreen = 0;
    steps(2);
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeOptions);
    EXPECT_STREQ(title().look.notice.text, drune::translations::getText(txtSettingsSaveFailed));
}

// A first start that takes the storefront's language and cannot save it
// says so on the title, in that language, over the menu.
TEST_F(Title, TheStorefrontsLanguageNotSavedIsToldOnTheTitle) {
    host.storefrontLanguage = "french";
    host.failWrite.insert("options.ini");
    wendle::boot();
    step();
    toMenu();
    step();
    EXPECT_EQ(title().notice, scenes::newtitle::kNoticeMain);
    EXPECT_STREQ(title().look.notice.text, drune::translations::getText(txtLanguageNotSaved, 1));
}

TEST_F(Title, OptionsScrollAndWrapOnAFreshPressOnly) {
    bootTitle();
    toMenu();
    press(kDown);
    press(kConfirm);
    ASSERT_TRUE(stepUntil(nt::tsOptions));
    const nt::TitleMenu& m = title().menu;
    ASSERT_EQ(m.count, 10) << "no CREDITS row without the credits";
    EXPECT_EQ(m.maxScroll, 4);
    EXPECT_EQ(m.bandTop, 45);
    EXPECT_EQ(m.bandBottom, 45 + 5 * 15 + 8);
    // Up held from the fourth row: it repeats up to the first row and stays
    // there; only a fresh press wraps to the bottom.
    for (int i = 0; i < 3; ++i) press(kDown);
    for (int i = 0; i < 60; ++i) step({kUp});
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.scrollRow, 0);
    step();
    press(kUp);
    EXPECT_EQ(m.selected, 9);
    EXPECT_EQ(m.scrollRow, 4);
    EXPECT_EQ(lastSound(), 47);
    press(kDown);
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.scrollRow, 0);
    for (int i = 0; i < 7; ++i) press(kDown);
    EXPECT_EQ(m.selected, 7);
    EXPECT_EQ(m.scrollRow, 2);
    // The rows scroll up 15 pixels a row; the offset eases there.
    steps(30);
    EXPECT_EQ(m.scrollOffset, -2 * 15 * 1024);
    press(kCancel);
    EXPECT_EQ(titleState(), nt::tsControlsFade);
    ASSERT_TRUE(stepUntil(nt::tsMenu));
    EXPECT_EQ(title().menu.count, 4);
    EXPECT_EQ(title().menu.scrollOffset, 0);
}

TEST_F(Title, OptionRowsStepTheirOptions) {
    bootTitle();
    toMenu();
    press(kDown);
    press(kConfirm);
    ASSERT_TRUE(stepUntil(nt::tsOptions));
    nt::TitleMenu& m = title().menu;
    press(kDown);  // FLASHING
    EXPECT_STREQ(m.items[1].text, "FLASHING: ON");
    press(kLeft);
    EXPECT_EQ(savedata::opts.flashing, 0);
    EXPECT_STREQ(m.items[1].text, "FLASHING: LOW");
    EXPECT_TRUE(m.cursorDouble);
    for (int i = 0; i < 7; ++i) press(kDown);  // SOUNDS
    ASSERT_EQ(m.items[m.selected].textId, txtOptSoundVol);
    savedata::opts.soundVolume = 100;
    const uint64_t before = soundsStarted();
    press(kRight);  // at the top: no change, no sound
    EXPECT_EQ(soundsStarted(), before);
    press(kLeft);
    EXPECT_EQ(lastSound(), 168);
    EXPECT_STRNE(m.items[m.selected].text, "SOUNDS: 100%");
    // The language: every row again in the new language, the logo too.
    for (int i = 0; i < 8; ++i) press(kUp);
    ASSERT_EQ(m.selected, 0);
    while (getLanguage() != 4) press(kRight);
    EXPECT_EQ(title().look.logoGraphic, korri::graphics::gfxTitleLogoChinese);
    EXPECT_STREQ(m.items[3].text, drune::translations::getText(txtOptControls, 4));
    while (getLanguage() != 6) press(kRight);
    EXPECT_EQ(title().look.logoGraphic, korri::graphics::gfxTitleLogoArabic);
    for (int64_t i = 0; i < m.count; ++i) EXPECT_TRUE(m.items[i].label.flags & drune::labels::kRightToLeft) << i;
    // The cursor is mirrored about the list's centre in Arabic (checked in the pictures).
    press(kCancel);
    EXPECT_EQ(savedata::opts.language, 6) << "the options are saved on leaving";
}

TEST_F(Title, QuitEndsTheProgram) {
    static int quits = 0;
    quits = 0;
    bootTitle();
    host.mem().services.quit = [] { ++quits; };
    toMenu();
    press(kUp);
    press(kUp);
    press(kDown);
    press(kDown);
    press(kDown);  // QUIT (ERASE skipped)
    press(kConfirm);
    EXPECT_EQ(quits, 1);
}

TEST_F(Title, ContinueGoesToTheSavePoint) {
    bootTitle([] { saveStory(2, 339, 1, 60); });
    toMenu();
    press(kRight);
    press(kRight);
    step();
    press(kConfirm);
    EXPECT_EQ(savedata::activeSavFileIndex, 2);
    EXPECT_TRUE(host.logged("Slot 2"));
    for (int i = 0; i < 600 && drune::scenes::currentScene == &nt::NewTitle; ++i) step();
    const int level = systems::levels::levelPointLevels[339];
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[level]);
    EXPECT_EQ(systems::player::state.spawnMode, systems::player::smSavePoint);
}

// ---------------------------------------------------------------- drawing

TEST_F(Title, LayersAndBlendLineByLine) {
    bootTitle();
    steps(2);
    // At the start: clouds at y 61 (from line 0 on), the ship at y 0 (below line 8).
    EXPECT_EQ(nt::look::lineDisplay(0) & 0x0600, 0x0400);
    EXPECT_EQ(nt::look::lineDisplay(8) & 0x0600, 0x0400);
    EXPECT_EQ(nt::look::lineDisplay(9) & 0x0600, 0x0600);
    title().movers[nt::kClouds].pos.y = -100 * 256;
    title().movers[nt::kShip].pos.y = -160 * 256;
    EXPECT_EQ(nt::look::lineDisplay(108) & 0x0600, 0);
    EXPECT_EQ(nt::look::lineDisplay(109) & 0x0600, 0x0400);
    EXPECT_EQ(nt::look::lineDisplay(169) & 0x0600, 0x0600);
    title().blackout = true;
    EXPECT_EQ(nt::look::lineDisplay(179) & 0x0600, 0);
    title().blackout = false;
    // The menu's band: full inside, fading over the lines outside.
    title().menuFade = 256;
    title().menu.bandTop = 45;
    title().menu.bandBottom = 128;
    EXPECT_EQ(nt::menu::lineBlend(60), 16);
    EXPECT_EQ(nt::menu::lineBlend(44), 14 | 2 << 8);
    EXPECT_EQ(nt::menu::lineBlend(131), 12 | 4 << 8);
    EXPECT_EQ(nt::menu::lineBlend(10), 0 | 16 << 8);
    title().menuFade = 128;
    EXPECT_EQ(nt::menu::lineBlend(60), 8 | 8 << 8);
}

TEST(CardLocation, IsCutWhenWiderThanTheCard) {
    struct Case {
        const char* text;
        bool cut;
    };
    const Case cases[] = {{"Outpost", false}, {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", true}, {"", false}};
    for (const Case& c : cases) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", c.text);
        nt::look::cutLocation(buffer, sizeof buffer);
        const std::string out = buffer;
        EXPECT_EQ(out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0, c.cut) << c.text;
        if (!c.cut) {
            EXPECT_EQ(out, c.text);
        }
    }
}

TEST_F(Title, FiguresForTheMissionsPopupOnlyWhenOnScreen) {
    bootTitle();
    const int64_t before = drune::objs::objNum;
    nt::drawMpTitleDeduvers({400, 20}, {40, 20}, 2);
    EXPECT_EQ(drune::objs::objNum, before);
    nt::drawMpTitleDeduvers({-31, 20}, {40, 20}, 2);
    EXPECT_EQ(drune::objs::objNum, before - 2);
    const OBJ_ATTR& e = korri::kit::oamMem()[before - 1];
    EXPECT_EQ((e.attr2 >> 11) & 3, 2u);
}

TEST_F(Title, LeavingGivesBackEveryTileAndPalette) {
    bootTitle([] { saveTwoPlayer(); });
    toMenu();
    // Every sprite tile run the scene took: its parts, the card's labels and the menu's rows.
    const nt::TitleLook& l = title().look;
    std::vector<int> runs;
    for (const OBJ_ATTR* o : std::initializer_list<const OBJ_ATTR*>{&l.heroUpper, &l.heroLower, &l.logo, &l.star, &l.exhaust, &l.exhaustTail, &l.cardFrame,
                              &l.tab, &l.tabMark, &l.cardIcon, &l.figures[0].obj, &l.figures[1].obj,
                              &title().menu.cursor})
        runs.push_back(static_cast<int>(o->attr2 & 0x7FF));
    for (const drune::labels::Label* label : std::initializer_list<const drune::labels::Label*>{&l.cardTitle, &l.cardLocation, &l.cardTime, &l.cardCount, &l.cardTotal,
                                              &l.cardPercent, &l.eraseLines[0], &title().menu.items[0].label})
        runs.push_back(static_cast<int>(label->attr2 & 0x7FF));
    for (int tile : runs) ASSERT_NE(korri::kit::obj_tile_manager::objTiles[tile], 0) << tile;
    drune::scenes::setScene(&scenes::licenses::Licenses);
    step();
    for (int tile : runs) EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[tile], 0) << tile;
    EXPECT_EQ(scenes::newtitle::vars, nullptr);
    EXPECT_FALSE(korri::kit::pal_manager::objPals[1]);
    EXPECT_FALSE(korri::kit::pal_manager::objPals[2]);
    EXPECT_EQ(host.mem().reg16(hw::reg::BLDCNT), 0);
}

}  // namespace

namespace {

// Every text the title and the language select show fits the sprites or the
// place it is drawn in, in all eight languages (with the widest values).
TEST(TitleTexts, FitWhereTheyAreDrawnInEveryLanguage) {
    auto width = [](const TFont& font, const std::string& text) {
        TTC measure{};
        TTC* previous = tte_get_context();
        tte_set_context(&measure);
        tte_init_base(&font, nullptr, nullptr);
        const int w = tte_get_text_size(text.c_str()).x;
        tte_set_context(previous);
        return w;
    };
    struct Row {
        uint16_t id;
        const char* value;  // after the separator, or nullptr
        int room;           // pixels
    };
    const Row menuRows[] = {
        {txtMenuNewGame, nullptr, 120}, {txtMenuContinue, nullptr, 80}, {txtOptTitle, nullptr, 120},
        {txtMenuErase, nullptr, 80},    {txtOptQuit, nullptr, 80},      {txtMenuNo, nullptr, 80},
        {txtMenuYes, nullptr, 80},      {txtOptLanguage, nullptr, 176}, {txtOptControls, nullptr, 136},
        {txtOptCredits, nullptr, 80},   {txtOptLegal, nullptr, 128},
    };
    for (uint8_t lang = 0; lang < 8; ++lang) {
        SCOPED_TRACE(static_cast<int>(lang));
        auto text = [lang](uint16_t id) { return std::string(drune::translations::getText(id, lang)); };
        for (const Row& r : menuRows) EXPECT_LE(width(DialogueFont, text(r.id)), r.room) << text(r.id);
        // Option rows with their widest values ("%s : %s" is the widest separator).
        const std::pair<uint16_t, std::vector<std::string>> options[] = {
            {txtOptBgFlash, {text(txtOn), text(txtLow)}},
            {txtOptDifficulty, {text(txtEasyDifficulty), text(txtNormalDifficulty), text(txtHardDifficulty)}},
            {txtOptPixelScale, {"6"}},
            {txtOptFullscreen, {text(txtOn), text(txtOff)}},
            {txtOptMusicStyle, {text(txtStyleHq), text(txtStyleGba)}},
            {txtOptMusicVol, {"100%"}},
            {txtOptSoundVol, {"100%"}},
        };
        const int rooms[] = {144, 136, 136, 160, 160, 136, 136};
        for (size_t i = 0; i < std::size(options); ++i)
            for (const std::string& value : options[i].second) {
                const std::string line = text(options[i].first) + " : " + value;
                EXPECT_LE(width(DialogueFont, line), rooms[i]) << line;
            }
        // The card: the title on its tab, the erase question's lines.
        char title[64];
        std::snprintf(title, sizeof title, text(txtMenuFile).c_str(), 3);
        EXPECT_LE(width(DialogueFont, title), 66) << title;
        EXPECT_LE(width(DialogueFont, text(txtMenuTwoPlayer)), 66) << text(txtMenuTwoPlayer);
        for (uint16_t id : {txtMenuEraseConfirmLine1, txtMenuEraseConfirmLine2, txtMenuEraseConfirmLine3})
            EXPECT_LE(width(SmallFont, text(id)), 112) << text(id);
        // The line of what could not be done, on its nine sprites.
        for (uint16_t id : {txtEraseFailed, txtSettingsSaveFailed, txtLanguageNotSaved})
            EXPECT_LE(width(SmallFont, text(id)), 144) << text(id);
        char keptLater[96];  // with the widest backup name
        std::snprintf(keptLater, sizeof keptLater, text(txtStoryKeptLater).c_str(), "wendle.sav.bak.88");
        EXPECT_LE(width(SmallFont, keptLater), 144) << keptLater;
        char missions[64];
        std::snprintf(missions, sizeof missions, text(txtMissionsCount).c_str(), 8, 8);
        EXPECT_LE(width(SmallFont, missions), 100) << missions;
        EXPECT_LE(width(DialogueFont, text(txtOptLangName)), 234) << text(txtOptLangName);
    }
}

}  // namespace

namespace {

using namespace title_test;
namespace nt = scenes::newtitle;

// The options list's optional rows: CREDITS with the credits unlocked, DEBUG
// after the debug sequence; the scroll reaches the last six rows.
TEST_F(Title, OptionalRowsOfTheOptions) {
    struct Case {
        bool credits;
        bool debug;
        int64_t rows;
        int licensesRow;
    };
    const Case cases[] = {{false, false, 10, 9}, {true, false, 11, 10}, {false, true, 11, 9}, {true, true, 12, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.credits << c.debug);
        restartModules();
        bootTitle();
        savedata::opts.creditsUnlocked[0] = c.credits;
        toMenu();
        title().debugUnlocked = c.debug;
        press(kDown);
        press(kConfirm);
        ASSERT_TRUE(stepUntil(nt::tsOptions));
        const nt::TitleMenu& m = title().menu;
        EXPECT_EQ(m.count, c.rows);
        EXPECT_EQ(m.maxScroll, c.rows - 6);
        EXPECT_EQ(m.items[c.licensesRow].textId, txtOptLegal);
        if (c.credits) {
            EXPECT_EQ(m.items[9].textId, txtOptCredits);
        }
    }
}

// CONTROLS: the options fade out, the controls popup comes up with the stat
// box beside it; once it has slid out the options come back, the cursor
// still on CONTROLS (a press down goes on to the row under it).
TEST_F(Title, ControlsFromTheOptionsAndBack) {
    bootTitle();
    toMenu();
    press(kDown);
    press(kConfirm);
    ASSERT_TRUE(stepUntil(nt::tsOptions));
    for (int i = 0; i < 3; ++i) press(kDown);
    ASSERT_EQ(title().menu.items[title().menu.selected].textId, txtOptControls);
    press(kConfirm);
    EXPECT_TRUE(title().controlsFromOptions);
    ASSERT_TRUE(stepUntil(nt::tsControls, 60));
    EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okControlsPopup);
    EXPECT_EQ(scenes::pda::widget_statbox::curStatbox, &title().statbox);
    steps(30);
    EXPECT_EQ(title().statbox.targetY, scenes::pda::widget_statbox::kShowY);
    press(kCancel);  // leaves the popup
    ASSERT_TRUE(stepUntil(nt::tsOptions, 200));
    EXPECT_FALSE(title().controlsFromOptions);
    EXPECT_EQ(title().statbox.targetY, scenes::pda::widget_statbox::kHideY);
    EXPECT_EQ(title().menu.count, 10);
    EXPECT_EQ(title().menu.items[title().menu.selected].textId, txtOptControls) << "the cursor stays on CONTROLS";
    press(kDown);
    EXPECT_EQ(title().menu.items[title().menu.selected].textId, txtOptPixelScale);
}

}  // namespace
