// The real game module through the headless harness, driven by key presses
// as the runner's keyboard gives them (default bindings: arrows, Z confirm,
// X cancel, Return pause, A look): the first start's language select, the
// title's storyboard, what the title says when the save folder refuses an
// erase or the settings, and the page of a save file kept aside at start,
// each picture compared pixel by pixel with its golden.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "abi/velmo_abi.h"
#include "game_folder.h"
#include "read_only_folder.h"
#include "temp_files.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/two_player_file.h"
#include "velmo/shared_string.h"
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

// A whole "options.ini" in the language given (its number in the menus).
std::string wholeOptions(int language) {
    static const char* const kCodes[8] = {"en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"};
    return std::string("language=") + kCodes[language] +
           "\ndifficulty=1\nflashing=true\nfullscreen=false\npixelScale=3\nmusicStyle=0\nmusicVolume=100\n"
           "soundVolume=70\n";
}

// The storefront's language the runner would give (a first start takes it).
std::string gStorefrontLanguage;
hw::SharedString storefrontLanguage() { return velmo::makeSharedString(gStorefrontLanguage); }

class Title : public testing::Test {
protected:
    // Saved options (language, flashing) and the two used files; a first
    // start without any save when `firstStart`.
    // `change` (optional) changes the save folder before the game starts;
    // `storefront` (optional) is the storefront's language.
    void start(bool firstStart = false, int language = 0, bool flashing = true,
               const std::function<void()>& change = {}, const std::string& storefront = {}) {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        if (!firstStart) {
            folder_->writeSavedOptions(0, 100, language);
            if (!flashing) folder_->setOptionsByte(14, 0);
            folder_->writeSaveFile(1, storyFile());
            folder_->writeSaveFile(4, test::twoPlayerFile());
        }
        if (change) change();
        gStorefrontLanguage = storefront;
        session_ = std::make_unique<harness::Session>(
            WENDLE_DIST_DIR "/libwendle.so", [&](hw::SharedHardwareBlock& block) {
                if (!storefront.empty()) block.services.getSteamLanguage = storefrontLanguage;
            });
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
    // From the main menu: OPTIONS, faded in.
    void openOptions() {
        press(SDLK_DOWN);
        press(SDLK_z);
        run(70);
    }
    // From the options' first row: the flashing changed, and the options closed.
    void changeTheOptions() {
        press(SDLK_DOWN);
        press(SDLK_LEFT);
        press(SDLK_x);
        run(70);
    }
    // From the options' first row: CONTROLS, the rumble switched, and the
    // controls closed.
    void changeTheControls() {
        for (int i = 0; i < 3; ++i) press(SDLK_DOWN);
        press(SDLK_z);
        run(60);
        press(SDLK_RIGHT);
        press(SDLK_x);
        run(60);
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
    EXPECT_TRUE(folder_->readSaveFile(1) == stored) << "file 2 as it was stored";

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
    openOptions();
    changeTheOptions();
    shot("title_settings_not_saved");
    openOptions();
    changeTheControls();
    shot("title_controls_not_saved");
    EXPECT_EQ(test::readWholeFile("saves/default/options.ini"), options);
}

// A save file the game cannot use as it finds it is kept aside at the start
// and told on a page that names it and the name it is kept under beside
// itself, in the player's language (after the language select when the game
// does not know the language); the title comes after. A file with a damaged
// bank is copied there, one that cannot be read (a folder) is moved there.
TEST_F(Title, ASaveFileKeptAsideIsToldOnAPageAtStart) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        int language;
        bool unreadable;
        bool optionsFile;  // a whole "options.ini" (without it and the image, the language is chosen first)
    } cases[] = {{"kept_aside_damaged_en", 0, false, false},  {"kept_aside_damaged_ar", 6, false, false},
                 {"kept_aside_damaged_ja", 3, false, false},  {"kept_aside_unreadable_en", 0, true, false},
                 {"kept_aside_unreadable_zh", 4, true, true}};
    const std::string image = "saves/default/wendle.sav", backup = "saves/default/wendle.sav.bak";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(false, c.language, true, [&] {
            if (c.optionsFile) test::writeWholeFile("saves/default/options.ini", wholeOptions(c.language));
            if (c.unreadable) {
                fs::remove(image);
                fs::create_directory(image);
                return;
            }
            std::string bytes = test::readWholeFile(image);
            bytes[680 + 2 * 1728 + 100] ^= 0x40;  // file 1's bank 0: its checksum fails
            test::writeWholeFile(image, bytes);
        });
        const std::string found = c.unreadable ? std::string() : test::readWholeFile(image);
        if (c.unreadable && !c.optionsFile) {
            run(30);
            shot("langselect");
            press(SDLK_z);  // English
        }
        run(60);
        shot(c.name);
        press(SDLK_z);
        run(90);
        if (c.language == 0 && !c.unreadable) shot("kept_aside_then_title");
        // The options, closed: the file is where the page said.
        press(SDLK_RETURN);
        run(85);
        press(SDLK_DOWN);
        press(SDLK_z);
        run(70);
        press(SDLK_x);
        run(10);
        if (c.unreadable)
            EXPECT_TRUE(fs::is_directory(backup)) << "the folder is moved to " << backup;
        else
            EXPECT_TRUE(test::readWholeFile(backup) == found) << backup << " holds the file as it was found";
        session_.reset();
        folder_.reset();
    }
}

// What the page says when the file is kept as a link (the save file a link
// to a file the game cannot read, outside the folder: the link is kept
// aside) and when nothing could be kept (an odd image with every backup
// name taken: left as it is), in English, Japanese and Arabic. The disk
// holds what the page said once the title comes.
TEST_F(Title, ThePageSaysWhatBecameOfTheFile) {
    namespace fs = std::filesystem;
    const std::string image = "saves/default/wendle.sav";
    test::TempDir elsewhere;
    const std::string outside = elsewhere.path + "/a synced save";
    const std::string large(70000, 'L');
    const struct {
        const char* name;
        int language;
        bool link;  // else every backup name taken
    } cases[] = {{"kept_aside_link_en", 0, true},        {"kept_aside_link_ja", 3, true},
                 {"kept_aside_link_ar", 6, true},        {"left_too_many_backups_en", 0, false},
                 {"left_too_many_backups_ja", 3, false}, {"left_too_many_backups_ar", 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string found;
        start(false, c.language, true, [&] {
            if (c.link) {
                // The options then come from a whole "options.ini".
                test::writeWholeFile("saves/default/options.ini", wholeOptions(c.language));
                test::writeWholeFile(outside, large);
                fs::remove(image);
                fs::create_symlink(outside, image);
                return;
            }
            found = test::readWholeFile(image) + "z";  // a byte too long
            test::writeWholeFile(image, found);
            for (int n = 0; n < hw::kBackupNames; ++n)
                test::writeWholeFile(hw::backupPath(image, n), "backup " + std::to_string(n));
        });
        run(60);
        shot(c.name);
        press(SDLK_z);
        run(90);
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(image + ".bak")) << "the link is kept aside";
            EXPECT_TRUE(test::readWholeFile(image + ".bak") == large);
            EXPECT_FALSE(fs::is_symlink(image));
        } else {
            EXPECT_TRUE(test::readWholeFile(image) == found) << "left as it is";
        }
        session_.reset();
        folder_.reset();
    }
}

// A first start on a save folder that takes no writes: the language chosen
// could not be saved, and the select says so in that language; the next
// confirm goes on to the title.
TEST_F(Title, TheLanguageSelectSaysAChoiceNotSaved) {
    for (const auto& [downs, name] : {std::pair{0, "langselect_not_saved_en"}, std::pair{7, "langselect_not_saved_ar"}}) {
        SCOPED_TRACE(name);
        start(true);
        test::ReadOnlyFolder readOnly;
        run(30);
        for (int i = 0; i < downs; ++i) press(SDLK_DOWN);
        press(SDLK_z);
        run(10);
        shot(name);
        press(SDLK_z);
        run(60);
        if (downs == 7) shot("title_arabic_fading_in");  // as after a choice that was saved
        session_.reset();
        folder_.reset();
    }
}

// Each line the title says over its menus, in English, Japanese and Arabic,
// on a save folder that takes no writes: the erase not written and the
// options not saved over the main menu, the controls not saved under the
// options, and the storefront's language, taken at a first start, not saved.
// (The first three in English are pictured above.)
TEST_F(Title, EachLineOfTheTitleInThreeLanguages) {
    enum Line { notErased, settingsNotSaved, controlsNotSaved, languageNotSaved };
    const struct {
        const char* name;
        Line line;
        int language;
    } cases[] = {
        {"title_not_erased_ja", notErased, 3},
        {"title_not_erased_ar", notErased, 6},
        {"title_settings_not_saved_ja", settingsNotSaved, 3},
        {"title_settings_not_saved_ar", settingsNotSaved, 6},
        {"title_controls_not_saved_ja", controlsNotSaved, 3},
        {"title_controls_not_saved_ar", controlsNotSaved, 6},
        {"title_language_not_saved_en", languageNotSaved, 0},
        {"title_language_not_saved_ja", languageNotSaved, 3},
        {"title_language_not_saved_ar", languageNotSaved, 6},
    };
    static const char* const kStorefrontNames[8] = {"english", "french", "spanish", "japanese",
                                                     "schinese", "brazilian", "arabic", "german"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<test::ReadOnlyFolder> readOnly;
        if (c.line == languageNotSaved) {
            start(true, 0, true, [&] { readOnly = std::make_unique<test::ReadOnlyFolder>(); },
                  kStorefrontNames[c.language]);
        } else {
            start(false, c.language);
            readOnly = std::make_unique<test::ReadOnlyFolder>();
        }
        toMenu();
        switch (c.line) {
            case notErased:
                press(SDLK_RIGHT);  // the story file
                eraseThenYes();
                break;
            case settingsNotSaved:
                openOptions();
                changeTheOptions();
                break;
            case controlsNotSaved:
                openOptions();
                changeTheControls();
                break;
            case languageNotSaved:
                run(1);
                break;
        }
        shot(c.name);
        session_.reset();
        readOnly.reset();
        folder_.reset();
    }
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
