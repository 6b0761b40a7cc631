// The real game module through the headless harness, driven by key presses
// as the runner's keyboard gives them (default bindings: arrows, Z confirm,
// X cancel, Return pause, A look): the first start's language select, the
// title's storyboard and what the title says when the save folder refuses an
// erase or the settings, each picture compared pixel by pixel with its golden.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game_folder.h"
#include "read_only_folder.h"
#include "temp_files.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/two_player_file.h"
#include "wendle/savedata_record.h"

namespace {

using savedata::SaveRecord;

// A story file on the outpost (save point 339 lies in level 34), 1:02:03 played,
// 12 friends, the full ability set.
std::string storyFile() {
    SaveRecord r{};
    r.playTime = (3600 + 2 * 60 + 3) * 60;
    r.savePoint = 339;
    r.abilitySet = 0;
    r.friendCount = 12;
    for (uint32_t& t : r.missionBestTimes) t = 0xFFFFFFFFu;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class Title : public testing::Test {
protected:
    // Saved options (language, flashing) and the two used files; a first
    // start without any save when `firstStart`.
    void start(bool firstStart = false, int language = 0, bool flashing = true) {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        if (!firstStart) {
            folder_->writeSavedOptions(0, 100, language);
            if (!flashing) folder_->setOptionsByte(14, 0);
            folder_->writeSaveFile(1, storyFile());
            folder_->writeSaveFile(4, test::twoPlayerFile());
        }
        session_ = std::make_unique<harness::Session>(WENDLE_DIST_DIR "/libwendle.so");
        session_->useRunnerInput();
    }
    void TearDown() override {
        session_.reset();
        folder_.reset();
    }

    void run(int frames) { session_->run(frames); }
    // A key held for two frames, then let go (a fresh press for the menus).
    void press(int32_t key) {
        session_->key(key, true);
        run(2);
        session_->key(key, false);
        run(1);
    }
    void shot(const std::string& name) {
        const auto result = harness::compareWithGolden(session_->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << name << ": " << result.message;
    }
    // From the file's CONTINUE: ERASE, then YES on its question.
    void eraseThenYes() {
        press(SDLK_DOWN);
        press(SDLK_DOWN);
        press(SDLK_z);  // ERASE
        press(SDLK_DOWN);
        press(SDLK_z);  // YES
        run(1);
    }
    // Fade-in, then the key press and the view rising to the menu.
    void toMenu() {
        run(70);
        press(SDLK_RETURN);
        run(85);
    }

    std::unique_ptr<test::GameFolder> folder_;
    std::unique_ptr<harness::Session> session_;
};

TEST_F(Title, FirstStartChoosesTheLanguageThenShowsTheTitle) {
    start(true);
    run(30);
    shot("langselect");
    for (int i = 0; i < 7; ++i) press(SDLK_DOWN);
    run(4);
    shot("langselect_arabic_selected");
    press(SDLK_z);
    run(60);
    shot("title_arabic_fading_in");
}

TEST_F(Title, StoryboardFromThePressToTheTakeOff) {
    start();
    run(12);
    shot("title_fade_in");
    run(58);
    shot("title_press_start");
    press(SDLK_RETURN);
    run(20);
    shot("title_rising");
    run(40);
    shot("title_menu_fading_in");
    run(25);
    shot("title_card_empty");
    press(SDLK_RIGHT);
    run(2);
    shot("title_card_story");
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    run(2);
    shot("title_card_two_player");
    press(SDLK_LEFT);
    press(SDLK_LEFT);

    // Erase file 2: NO first, then YES.
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    press(SDLK_z);
    run(10);
    shot("title_erase_question");
    press(SDLK_z);  // NO
    run(10);
    eraseThenYes();
    shot("title_erase_shaking");
    run(40);
    shot("title_erased");

    // The options and their wrap.
    press(SDLK_DOWN);
    press(SDLK_z);
    run(70);
    shot("title_options");
    press(SDLK_UP);
    run(20);
    shot("title_options_wrapped");
    press(SDLK_x);
    run(70);

    // A new game on the first file: the take-off. The confirm lands on frame
    // P; the menu has faded by P + 32, the ship stands at its take-off place
    // at P + 64 and the take-off's frame t is update P + 65 + t.
    press(SDLK_LEFT);
    press(SDLK_UP);
    press(SDLK_z);  // P .. P + 2
    run(44);
    shot("title_ship_leaving");  // P + 46
    run(139);
    shot("title_takeoff_engines");  // t = 120
    run(40);
    shot("title_takeoff_flash");  // t = 160: the pink palette
    run(20);
    shot("title_takeoff_white");  // t = 180: the flash colour alone
    run(195);
    shot("title_first_scene");  // the new game's first scene, faded in: the speed lines
}

// On a save folder that takes no writes, ERASE then YES on the story file
// leaves its card as it was and says the erase did not happen (no shake).
// Once the folder takes writes again, the options closed write the image,
// and the file still loads at the next start.
TEST_F(Title, AnEraseTheFolderRefusesLeavesTheCardAndSaysSo) {
    start();
    const std::string stored = folder_->readSaveFile(1);
    ASSERT_FALSE(stored.empty());
    {
        test::ReadOnlyFolder readOnly;
        toMenu();
        press(SDLK_RIGHT);  // the story file
        eraseThenYes();
        shot("title_not_erased");
    }
    press(SDLK_DOWN);
    press(SDLK_z);  // OPTIONS
    run(70);
    press(SDLK_x);  // saved as they close
    run(70);
    session_.reset();
    EXPECT_EQ(folder_->readSaveFile(1), stored);

    session_ = std::make_unique<harness::Session>(WENDLE_DIST_DIR "/libwendle.so");
    session_->useRunnerInput();
    toMenu();
    press(SDLK_RIGHT);
    run(2);
    shot("title_card_story");
}

// On a save folder that takes no writes, the options closed say they were
// not saved, over the main menu; the controls closed say so under the
// options. The options file stays as it was.
TEST_F(Title, SettingsTheFolderRefusesSayTheyWereNotSaved) {
    start();
    const std::string options = test::readWholeFile("saves/default/options.ini");
    test::ReadOnlyFolder readOnly;
    toMenu();
    press(SDLK_DOWN);
    press(SDLK_z);  // OPTIONS
    run(70);
    press(SDLK_DOWN);
    press(SDLK_LEFT);  // the flashing changed
    press(SDLK_x);
    run(70);
    shot("title_settings_not_saved");
    press(SDLK_DOWN);
    press(SDLK_z);  // OPTIONS
    run(70);
    for (int i = 0; i < 3; ++i) press(SDLK_DOWN);
    press(SDLK_z);  // CONTROLS
    run(60);
    press(SDLK_x);
    run(60);
    shot("title_controls_not_saved");
    EXPECT_EQ(test::readWholeFile("saves/default/options.ini"), options);
}

TEST_F(Title, TakeOffWithoutFlashing) {
    start(false, 0, false);
    toMenu();
    press(SDLK_z);  // NEW GAME on the first file
    run(241);
    shot("title_takeoff_calm");  // t = 180: no flash, the calm colour
}

TEST_F(Title, ArabicAndChineseLayouts) {
    start(false, 6);
    toMenu();
    press(SDLK_RIGHT);
    run(4);
    shot("title_arabic_story_card");
    press(SDLK_DOWN);
    press(SDLK_z);
    run(70);
    shot("title_arabic_options");
}

TEST_F(Title, ChineseLogoRestsLower) {
    start(false, 4);
    toMenu();
    shot("title_chinese_menu");
}

}  // namespace

namespace {

// The two-player tab's CONTINUE: the missions list springs up with its
// panels, the cursor walks down and scrolls, player one's figure changes
// colour, and cancel sinks it back to the menu.
TEST_F(Title, MissionsListFromTheTwoPlayerTab) {
    for (int language : {0, 6}) {
        SCOPED_TRACE(language);
        start(false, language);
        toMenu();
        for (int i = 0; i < 3; ++i) press(SDLK_RIGHT);
        press(SDLK_z);  // CONTINUE
        run(32);
        shot(language ? "missions_ar_rising" : "missions_rising");
        run(72);
        shot(language ? "missions_ar_list" : "missions_list");
        if (language) {
            session_.reset();
            folder_.reset();
            continue;
        }
        for (int i = 0; i < 6; ++i) press(SDLK_DOWN);
        press(SDLK_LEFT);
        run(4);
        shot("missions_scrolled");
        press(SDLK_x);
        run(1);
        shot("missions_sinking");
        run(65);
        shot("missions_back_to_menu");
        session_.reset();
        folder_.reset();
    }
}

}  // namespace
