// The level-view cutscenes as the runner shows them, from a probe that boots
// the game and goes straight to one of them: the outpost's opening up to
// play by the wreck and on to the basement, the drill's vault with the camera on its way up and
// the drill breaking in through the roof and charging its laser, the
// council's lines (in three languages), the prison's halls and Wytchberg.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using storyboard::Shot;

constexpr uint32_t kChoice = 0x300, kLanguage = 0x302, kOnScreen = 0x304, kInPlay = 0x306, kScript = 0x308,
                   kLine = 0x30A, kLineShown = 0x30C, kPlayerX = 0x30E;
// Frames of the opening's pictures, the player confirming every 45 frames.
constexpr int kPicnicTalk = 360, kSoupTalk = 1650, kDome = 2150, kDomeTalk = 2280, kHeroLying = 2550,
              kHeroGettingUp = 2698;

class LevelViewGolden : public ::testing::Test {
protected:
    void open(uint16_t scene, uint16_t language = 0) {
        session.reset();
        folder.reset();
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kChoice) = scene;
        session->block().reg16(kLanguage) = language;
        session->useRunnerInput();
    }
    // A keyboard key held for two frames (or as many as given), then let go.
    void press(int32_t key, int frames = 2) {
        session->key(key, true);
        session->run(frames);
        session->key(key, false);
        session->run(1);
    }
    // The running script's lines read: each confirmed 30 frames after it is
    // wholly shown, a shot of the lines named just before.
    void readLines(std::initializer_list<std::pair<int, const char*>> shots) {
        int shown = 0;
        for (int n = 0; n < 4000 && word(kScript); ++n) {
            shown = word(kLineShown) ? shown + 1 : 0;
            const bool confirm = shown == 30;
            if (confirm)
                for (const auto& [line, name] : shots)
                    if (line == word(kLine)) shot(name);
            session->key(SDLK_z, confirm);
            session->run(1);
        }
        session->key(SDLK_z, false);
        EXPECT_EQ(word(kScript), 0);
    }
    void shot(const std::string& name) {
        const auto r = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    // Runs the frames with the keys, comparing the shots on the way; the
    // number of shots taken.
    int play(int frames, const std::vector<harness::KeyStep>& keys, std::span<const Shot> shots, const char* prefix) {
        int taken = 0;
        session->run(frames, keys, [&](int frame) {
            taken += storyboard::takeShots(session->picture(), frame, shots, "LEVELVIEW_STORYBOARD_DUMP", prefix);
        });
        return taken;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(LevelViewGolden, TheDrillsVaultTheSentryGunsHallsAndDavosHill) {
    struct Case {
        uint16_t scene;
        int frames;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {2, 280, {{25, "drill_vault"}, {79, "drill_roof"}, {160, "drill_arrives"}, {270, "drill_charges"}}},
        {4, 240, {{70, "sentry_halls"}, {200, "sentry_roof_duct"}}},
        {5, 60, {{50, "davo_hill"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        EXPECT_EQ(play(c.frames, {}, c.shots, "scene"), static_cast<int>(c.shots.size()));
        EXPECT_EQ(word(kOnScreen), c.scene);
    }
}

TEST_F(LevelViewGolden, TheCouncilSpeaks) {
    struct Case {
        uint16_t language;
        const char* first;
        const char* planck;
    };
    const Case cases[] = {{0, "council_first_en", "council_planck_en"},
                          {7, "council_first_de", "council_planck_de"},
                          {3, "council_first_ja", "council_planck_ja"},
                          {6, "council_first_ar", "council_planck_ar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        open(3, c.language);
        session->run(300);
        shot(c.first);
        // The player closes each line once its text is out; the fourth is
        // the bear's.
        for (int k = 0; k < 3; ++k) {
            press(SDLK_z);
            session->run(300);
        }
        shot(c.planck);
        EXPECT_EQ(word(kOnScreen), 3);
    }
}

// The player reads each line of the opening and confirms it a little later
// (a press every 45 frames) until the hero, dazed by his wreck, sits up and
// gets to his feet; his own line closes, and he walks. He climbs out of the
// crater to the observatory, hears the first talk inside, goes down to the
// basement and is told the jet trick at its first high ledge.
TEST_F(LevelViewGolden, TheOutpostOpeningThroughTheFirstTalkToTheBasement) {
    open(1);
    const Shot shots[] = {{150, "outpost_picnic_view"}, {kPicnicTalk, "outpost_picnic_talk"},
                          {kSoupTalk, "outpost_soup_talk"},  {kDome, "outpost_dome"},
                          {kDomeTalk, "outpost_dome_talk"}, {kHeroLying, "outpost_hero_lying"},
                          {kHeroGettingUp, "outpost_hero_getting_up"}};
    int frames = 0, taken = 0;
    while (!word(kInPlay) && frames < 4000) {
        session->key(SDLK_z, frames > 0 && frames % 45 == 0);
        session->run(1);
        taken += storyboard::takeShots(session->picture(), ++frames, shots, "LEVELVIEW_STORYBOARD_DUMP", "opening");
    }
    session->key(SDLK_z, false);
    ASSERT_EQ(word(kInPlay), 1);
    EXPECT_EQ(taken, static_cast<int>(std::size(shots)));
    EXPECT_EQ(word(kOnScreen), 1);
    session->run(90);
    shot("outpost_hero_wakes");
    session->run(120);
    press(SDLK_z);
    session->run(60);
    shot("outpost_in_play");
    session->key(SDLK_RIGHT, true);
    session->run(40);
    session->key(SDLK_RIGHT, false);
    shot("outpost_walked");

    // Up the crater's steps to the observatory, its door held open: jumps
    // while the way climbs, until he stands at the door.
    constexpr int kObservatoryDoor = 1472;
    session->key(SDLK_RIGHT, true);
    for (int n = 0; n < 600 && word(kPlayerX) < kObservatoryDoor - 4; ++n) {
        session->key(SDLK_z, n % 20 < 12);
        session->run(1);
    }
    session->key(SDLK_z, false);
    session->key(SDLK_RIGHT, false);
    session->run(40);  // down from his last jump, at the door
    shot("outpost_observatory_door");
    press(SDLK_UP, 90);
    session->run(100);
    // Into the hall until the first talk: the gear given back, the mechanic.
    session->key(SDLK_RIGHT, true);
    for (int n = 0; n < 600 && !word(kScript); ++n) session->run(1);
    session->key(SDLK_RIGHT, false);
    readLines({{986, "outpost_first_talk"}, {990, "outpost_gear_back"}, {993, "outpost_mechanic_talk"}});
    // Along the hall to the basement door, and down.
    constexpr int kBasementDoor = 832;
    session->key(SDLK_RIGHT, true);
    for (int n = 0; n < 600 && word(kPlayerX) < kBasementDoor - 4; ++n) session->run(1);
    session->key(SDLK_RIGHT, false);
    session->run(10);
    press(SDLK_UP, 90);
    session->run(100);
    shot("outpost_basement");
    // The jet trick explained at the first high ledge.
    session->key(SDLK_RIGHT, true);
    for (int n = 0; n < 600 && !word(kScript); ++n) session->run(1);
    session->key(SDLK_RIGHT, false);
    readLines({{999, "outpost_jet_lesson"}});
    EXPECT_EQ(word(kScript), 0);
}

}  // namespace
