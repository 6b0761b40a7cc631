#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "save_support.h"
#include "savedata.h"
#include "scenes/langselect.h"
#include "missions.h"
#include "scenes/newtitle.h"
#include "scenes/savefolderinuse.h"
#include "scenes/storykeptaside.h"
#include "scenes/unlockgbp.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
hw::LcdSize korriAppGetLcdSize();
}

namespace {

using drune::scenes::SceneObj;

class Boot : public test::GameTest {
protected:
    void boot() {
        wendle::runModuleInitialisers();
        wendle::boot();
    }
    // One runner step: the update, then the vertical blank.
    void step(uint16_t keys = 0) {
        host.holdKeys(keys);
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
};

TEST_F(Boot, StorefrontLanguageDecidesLanguageAndFirstScene) {
    struct Case {
        const char* storefront;
        int language;  // -1: unknown
    };
    const Case cases[] = {
        {"english", 0}, {"french", 1},     {"spanish", 2}, {"latam", 2},   {"japanese", 3}, {"schinese", 4},
        {"brazilian", 5}, {"arabic", 6},   {"german", 7},  {"", -1},       {"English", -1}, {"klingon", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storefront);
        host.logs.clear();
        host.mem().reg16(hw::reg::WAITCNT) = 0;
        host.storefrontLanguage = c.storefront;
        host.files.clear();  // a first start: no save image yet
        setLanguage(3);
        boot();
        const std::string unknownLine = std::string("Unknown language '") + c.storefront + "'";
        if (c.language >= 0) {
            EXPECT_EQ(getLanguage(), c.language);
            EXPECT_FALSE(host.logged(unknownLine));
            EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
        } else {
            EXPECT_EQ(getLanguage(), 0);  // reset options
            EXPECT_TRUE(host.logged(unknownLine));
            EXPECT_EQ(drune::scenes::nextScene, &scenes::langselect::LangSelect);
        }
        korriAppUpdate();
        EXPECT_EQ(drune::scenes::currentScene, drune::scenes::nextScene);
    }
}

TEST_F(Boot, ValidStoredOptionsAreKeptAndTheStorefrontIsNotAsked) {
    host.storefrontLanguage = "german";
    boot();  // a first start: stores German
    ASSERT_EQ(host.storefrontLanguageCalls, 1);
    host.storefrontLanguage = "french";
    for (uint16_t waitcnt : {0, 0x4014}) {  // a new start of the runner, and a soft reset
        SCOPED_TRACE(waitcnt);
        host.mem().reg16(hw::reg::WAITCNT) = waitcnt;
        boot();
        EXPECT_EQ(host.storefrontLanguageCalls, 1);
        EXPECT_EQ(getLanguage(), 7);
        EXPECT_FALSE(wendle::unknownLanguage);
        EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
    }
}

// A save image that is there but empty, or all zero, holds no options: the
// player's "options.ini" gives them, and the language is not asked again.
TEST_F(Boot, AnImageWithoutOptionsTakesThemFromTheOptionsFile) {
    const std::string text = "language=de\ndifficulty=2\nflashing=false\nfullscreen=false\n"
                             "pixelScale=4\nmusicStyle=0\nmusicVolume=30\nsoundVolume=40\n";
    for (const std::string& image : {std::string(), std::string(savedata::kFileSize, '\0')}) {
        SCOPED_TRACE(image.size());
        host.files.clear();
        host.files[savedata::filePath()] = image;
        host.files[savedata::optionsFilePath()] = text;
        host.storefrontLanguage = "";
        host.mem().reg16(hw::reg::WAITCNT) = 0;
        boot();
        EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
        EXPECT_EQ(getLanguage(), 7);
        EXPECT_EQ(savedata::opts.difficulty, 2);
        EXPECT_EQ(savedata::opts.flashing, 0);
        EXPECT_EQ(savedata::opts.pixelScale, 4);
        EXPECT_EQ(savedata::opts.musicVolume, 30);
        EXPECT_EQ(host.files[savedata::optionsFilePath()], text);
    }
}

// No save image beside the player's "options.ini" (the image deleted to
// start the story again, or a sync that has not brought it yet): the options
// and the language come from the text, whether the storefront names a
// language or not, and the title comes, not the language select. Nothing is
// written at start; the first save writes the image with those options and
// leaves the text as it was, and the next start finds them in the image.
TEST_F(Boot, AMissingImageTakesTheOptionsFromTheOptionsFile) {
    const std::string text = "language=de\ndifficulty=2\nflashing=false\nfullscreen=false\n"
                             "pixelScale=4\nmusicStyle=0\nmusicVolume=30\nsoundVolume=40\n";
    for (const char* storefront : {"", "french"}) {
        SCOPED_TRACE(std::string("storefront language '") + storefront + "'");
        restartModules();
        host.files.clear();
        host.files[savedata::optionsFilePath()] = text;
        host.writes.clear();
        host.storefrontLanguage = storefront;
        host.mem().reg16(hw::reg::WAITCNT) = 0;
        boot();
        EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
        EXPECT_EQ(getLanguage(), 7);
        EXPECT_EQ(savedata::opts.difficulty, 2);
        EXPECT_EQ(savedata::opts.musicVolume, 30);
        EXPECT_TRUE(host.writes.empty()) << testing::PrintToString(host.writes);
        step();
        EXPECT_EQ(drune::scenes::currentScene, &scenes::newtitle::NewTitle);

        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        ASSERT_TRUE(savedata::save());
        EXPECT_EQ(host.files[savedata::optionsFilePath()], text);
        EXPECT_EQ(host.files[savedata::filePath()].size(), savedata::kFileSize);

        host.files.erase(savedata::optionsFilePath());
        host.mem().reg16(hw::reg::WAITCNT) = 0;
        boot();
        EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
        EXPECT_EQ(getLanguage(), 7) << "from the image the first save wrote";
        EXPECT_EQ(savedata::opts.musicVolume, 30);
    }
}

// When the runner says another copy of the game holds the save folder, the
// boot writes nothing there, neither on a first start nor over a player's
// files; it takes the player's language (or the storefront's) and shows the
// page that says why, which ends the program on confirm.
TEST_F(Boot, ACopyWhoseSaveFolderIsInUseWritesNothingAndClosesOnConfirm) {
    const std::string text = "language=de\ndifficulty=2\nflashing=false\nfullscreen=false\n"
                             "pixelScale=4\nmusicStyle=0\nmusicVolume=30\nsoundVolume=40\n";
    const struct {
        const char* name;
        const char* storefront;
        bool playersFiles;
        uint8_t language;
    } cases[] = {
        {"a first start", "french", false, 1},
        {"a first start in a language the game does not know", "", false, 0},
        {"the player's files", "french", true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        host.files.clear();
        if (c.playersFiles) {
            host.files[savedata::filePath()] = std::string(savedata::kFileSize, '\0');  // no options in it
            host.files[savedata::optionsFilePath()] = text;
        }
        host.writes.clear();
        host.logs.clear();
        host.storefrontLanguage = c.storefront;
        host.mem().reg16(hw::reg::WAITCNT) = 0;
        host.mem().reg16(hw::reg::SAVE_FOLDER_IN_USE) = 1;
        static int quits;
        quits = 0;
        host.mem().services.quit = [] { ++quits; };
        boot();
        EXPECT_EQ(drune::scenes::nextScene, &scenes::savefolderinuse::SaveFolderInUse);
        EXPECT_EQ(getLanguage(), c.language);
        EXPECT_TRUE(host.logged("The save folder is in use by another copy of the game: this copy shows why and closes."));
        for (int frame = 0; frame < 120; ++frame) step();
        EXPECT_EQ(scenes::savefolderinuse::state.step, scenes::savefolderinuse::stShown);
        step(hw::keyA);
        for (int frame = 0; frame < 30; ++frame) step();
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(host.writes.empty()) << testing::PrintToString(host.writes);
    }
    host.mem().reg16(hw::reg::SAVE_FOLDER_IN_USE) = 0;
}

TEST_F(Boot, RegistersStandingSystemsAndInterrupts) {
    host.mem().reg16(hw::reg::DISPCNT) = 0x1234;
    host.mem().vram[100] = 9;
    host.mem().reg16(hw::reg::MISSION_RETURN) = 0;
    boot();
    EXPECT_FALSE(wendle::wasSoftReset);
    EXPECT_EQ(host.mem().reg16(hw::reg::WAITCNT), 0x4014);
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT), 0);
    EXPECT_EQ(host.mem().vram[100], 0);
    EXPECT_EQ(host.mem().reg16(hw::reg::IE) & 1, 1);
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPSTAT) & 0x8, 0x8);

    std::string systems;
    for (auto* s = drune::systems::head; s; s = s->next)
        systems += std::string(s->procs->getName()) + ":" + std::to_string(s->order) + " ";
    EXPECT_EQ(systems, "faderSys:130 rumblerSys:150 delayDrawSys:250 uibuttonsSys:251 ");
    for (auto* s = drune::systems::head; s; s = s->next) EXPECT_EQ(s->flags, drune::systems::sfGlobal);

    // A second boot after a reload of the module takes the soft-reset path.
    boot();
    EXPECT_TRUE(wendle::wasSoftReset);
}

TEST_F(Boot, MissionReturnGoesToTheTitleWhateverTheLanguage) {
    host.storefrontLanguage = "";
    host.mem().reg16(hw::reg::MISSION_RETURN) = 3;
    boot();
    EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);
    step();
    EXPECT_TRUE(host.logged("Go straight to mission select."));
    EXPECT_EQ(missions::currentMissionId, 2u);
    EXPECT_EQ(host.mem().reg16(hw::reg::MISSION_RETURN), 0);
}

TEST_F(Boot, TheFirstFrameShowsTheFirstScene) {
    host.storefrontLanguage = "german";
    boot();
    EXPECT_EQ(korri::utils::prngState, 0x75FA524Bu);
    step();
    EXPECT_NE(korri::utils::prngState, 0x75FA524Bu);
    EXPECT_TRUE(host.logged("Normal title screen."));
    // The title: the far sky on background 3 and sprites, line 0's layers.
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT) & 0x1840, 0x1840);
    EXPECT_NE(drune::systems::visuals::state.vblank, nullptr);
    EXPECT_GT(host.stopDmaCalls, 0);

    host.storefrontLanguage = "";
    host.files.clear();  // a first start again: no save image
    host.mem().reg16(hw::reg::WAITCNT) = 0;
    boot();
    step();
    // The language select: its text layer on background 0 over the pattern on 3.
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT) & 0x1940, 0x1940);
    EXPECT_EQ(drune::systems::visuals::state.vblank, nullptr) << "the title's hook left with it";
}

TEST_F(Boot, OnlyACompletedUpdateIsDrawn) {
    boot();
    step();
    drune::systems::fader::setFade(0);  // the boot's fade-in is not what this is about
    korri::kit::pal_manager::colorBuf[0] = 0x0123;
    korriAppHandleIrq(0);  // a second vertical blank without an update
    EXPECT_NE(host.mem().bgPalMem[0], 0x0123);
    EXPECT_EQ(host.mem().reg16(hw::reg::IME), 1);
    korriAppUpdate();
    korriAppHandleIrq(0);
    EXPECT_EQ(host.mem().bgPalMem[0], 0x0123);
}

void throwingUpdate() { throw std::runtime_error("update broke"); }
void throwingDraw() { throw std::runtime_error("draw broke"); }
void nothing() {}
constexpr SceneObj kBadUpdate = {.show = nothing, .hide = nothing, .update = throwingUpdate, .draw = nothing};
constexpr SceneObj kBadDraw = {.show = nothing, .hide = nothing, .update = nothing, .draw = throwingDraw};

TEST_F(Boot, FailuresInAFrameEndTheGameWithTheirMessage) {
    boot();
    step();
    drune::scenes::setScene(&kBadUpdate);
    host.holdKeys(0);
    EXPECT_THROW(korriAppUpdate(), test::PanicCalled);
    EXPECT_FALSE(drune::scenes::canRedrawScene);
    ASSERT_EQ(host.panics.size(), 1u);
    EXPECT_EQ(host.panics[0], "main(30, 11) `false` update broke");

    drune::scenes::setScene(&kBadDraw);
    drune::scenes::status = drune::scenes::ssIdle;
    drune::scenes::currentScene = &kBadDraw;
    korriAppUpdate();
    EXPECT_THROW(korriAppHandleIrq(0), test::PanicCalled);
    EXPECT_EQ(host.panics.back(), "main(30, 11) `false` draw broke");
}

TEST_F(Boot, StartUpFailureTextCarriesTheMessage) {
    host.env["SteamTenfoot"] = "2";
    EXPECT_THROW(wendle::guarded([] { korri::platform::envb("SteamTenfoot"); }), test::PanicCalled);
    EXPECT_EQ(host.panics.back(), "main(30, 11) `false` cannot interpret as a bool: 2");
}

TEST_F(Boot, SoftResetByTheKeyCombination) {
    constexpr uint16_t kCombo = hw::keyA | hw::keyB | hw::keySelect | hw::keyStart;
    boot();
    step();
    step(kCombo);  // from no keys: not a reset
    EXPECT_EQ(host.mem().softResetRequest, 0);
    step(0);
    step(hw::keyA);
    scenes::unlockgbp::gbpUnlockAlreadyRun = true;
    korri::kit::pal_manager::colorBuf[256] = 0x7777;  // what a drawn frame would copy there
    step(kCombo);
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_EQ(host.mem().reg16(hw::reg::WAITCNT), 0x4014);
    // The frame of the request draws nothing over the blanked display or
    // over the state kept for the next boot.
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT), 0);
    EXPECT_EQ(host.mem().bgPalMem[0], 0);
    EXPECT_EQ(host.mem().objPalMem[0], 0x0100);
}

TEST_F(Boot, GbpStateSurvivesTheReload) {
    boot();
    scenes::unlockgbp::gbpDetected = true;
    scenes::unlockgbp::gbpUnlockAlreadyRun = true;
    softResetSaveGbpState();
    EXPECT_EQ(host.mem().objPalMem[0], 0x0101);
    boot();
    EXPECT_TRUE(scenes::unlockgbp::gbpDetected);
    EXPECT_TRUE(scenes::unlockgbp::gbpUnlockAlreadyRun);
}

// The page of a save file the game could not use comes once a start: a soft
// reset that finds the file as the page told it (kept under the same name)
// goes on to the title; a start of the game tells it again, and so does a
// soft reset that finds it otherwise (kept under another name now).
TEST_F(Boot, TheKeptAsidePageComesOncePerStart) {
    host.storefrontLanguage = "english";
    const std::string folder = "saves/test//";  // as the game names the fake host's files
    host.files[folder + "options.ini"] = savetest::kPlayersOptionsText;
    const std::string odd = savetest::playersImage() + "z";  // a byte too long: copied beside it
    host.files[folder + "wendle.sav"] = odd;
    const auto pageShown = [&] {
        for (int i = 0; i < 60 && scenes::storykeptaside::state.step != scenes::storykeptaside::stShown; ++i) step();
        return scenes::storykeptaside::state.step == scenes::storykeptaside::stShown;
    };
    const auto softReset = [&] {
        scenes::storykeptaside::softResetKeepTold();  // as the reset keeps it
        boot();
    };
    boot();
    ASSERT_EQ(drune::scenes::nextScene, &scenes::storykeptaside::StoryKeptAside);
    ASSERT_TRUE(pageShown());
    softReset();
    EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle) << "told since the game started";
    EXPECT_TRUE(host.loggedContaining("the page told it already since the game started"));
    softReset();
    EXPECT_EQ(drune::scenes::nextScene, &scenes::newtitle::NewTitle);

    // Kept under another name now: told.
    host.files[folder + "wendle.sav.bak"] = "another file";
    softReset();
    ASSERT_EQ(drune::scenes::nextScene, &scenes::storykeptaside::StoryKeptAside);
    EXPECT_EQ(hw::fileName(scenes::storykeptaside::state.kept.name), "wendle.sav.bak.1");
    ASSERT_TRUE(pageShown());

    // The game started again: the block as at process start.
    std::memset(&host.mem(), 0, offsetof(hw::SharedHardwareBlock, services));
    host.holdKeys(0);
    boot();
    EXPECT_EQ(drune::scenes::nextScene, &scenes::storykeptaside::StoryKeptAside) << "once a start";
}

TEST(Exports, LcdSizeNeedsNoBlock) {
    const hw::LcdSize size = korriAppGetLcdSize();
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, 180);
}

TEST(Languages, StorefrontNamesAreCaseSensitive) {
    EXPECT_EQ(wendle::storefrontLanguageId("latam"), 2);
    EXPECT_EQ(wendle::storefrontLanguageId("LATAM"), -1);
    EXPECT_EQ(wendle::storefrontLanguageId("german "), -1);
}

}  // namespace

namespace {

// The language select writes its rows into background 0's own tiles: the
// screen blocks of this block lie after the sprite tiles, not inside the
// character blocks.
TEST_F(Boot, LanguageSelectTextUsesTheScreenBlockArea) {
    host.storefrontLanguage = "";
    boot();
    step();
    const uint16_t bg0cnt = host.mem().reg16(hw::reg::BG0CNT);
    const uint32_t screenBlock = (bg0cnt >> 8) & 31;
    const uint32_t charBlock = (bg0cnt >> 2) & 3;
    const auto* map = reinterpret_cast<const uint16_t*>(host.mem().vram + 0x30000 + screenBlock * 0x800);
    int inked = 0;
    for (int i = 0; i < 1024; ++i) {
        const uint8_t* tile = host.mem().vram + charBlock * 0x8000 + 32 * (map[i] & 0x3FF);
        for (int b = 0; b < 32; ++b) inked += tile[b] != 0;
    }
    EXPECT_GT(inked, 200) << "the eight rows";
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT) & 0x0107, 0x0100);  // mode 0, background 0 on
}

}  // namespace
