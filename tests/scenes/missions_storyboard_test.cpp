// A two-player mission from the title and back, through the headless
// harness: the two-player tab, the missions popup, mission 0's take-off,
// both players (placed by the test right of the end door) walking in, the
// results' transition, every results state, a key, the soft reset that
// reloads the module and the title's return to the missions popup. Golden
// pictures at the events.
//
// The same run again in the runner's own input path: player 0 on the
// keyboard (the title's confirm from the keyboard makes it keyboard-only),
// player 1 on the second of two virtual pads; the same pictures come out.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <functional>
#include <memory>
#include <string>

#include "game_folder.h"
#include "gameinput.h"
#include "tests/actors/two_pads.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"
#include "wendle/savedata_record.h"

namespace {

constexpr uint32_t kPlace = 0x300, kMissionUp = 0x304, kResults = 0x306, kTitleUp = 0x308;

// The two-player file: missions 0, 1 and 3 cleared, 9 pawstars found.
std::string twoPlayerFile() {
    savedata::SaveRecord r{};
    r.playTime = 20 * 60 * 60;
    r.player2Palette = 1;
    for (uint32_t& t : r.missionBestTimes) t = 0xFFFFFFFFu;
    r.missionBestTimes[0] = r.missionBestTimes[1] = r.missionBestTimes[3] = 90000;
    r.missionPawstars[0] = 0x1F;  // 5
    r.missionPawstars[1] = 0x07;  // 3
    r.missionPawstars[3] = 0x01;  // 1
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Player 0's keys on the runner's keyboard (default bindings).
constexpr int32_t kStart = SDLK_RETURN, kRight = SDLK_RIGHT, kConfirm = SDLK_z, kLeft = SDLK_LEFT, kUp = SDLK_UP;
constexpr int32_t kPlayer0Keys[] = {kStart, kRight, kConfirm, kLeft, kUp};

// Player 1's game keys: on its own keyboard keys, or on the pad.
constexpr uint32_t gameKey(gameinput::GameKey k) { return 1u << k; }
constexpr uint32_t kLeft1 = gameKey(gameinput::gkLeft), kUp1 = gameKey(gameinput::gkUp);
constexpr struct {
    uint32_t gameKey;
    int32_t keyboard;
} kPlayer1Keys[] = {{kLeft1, 'j'}, {kUp1, 'i'}};

class Mission {
public:
    explicit Mission(bool onPads) : onPads_(onPads) {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder_->writeSavedOptions(0, 100, 0);
        folder_->writeSaveFile(4, twoPlayerFile());
        session_ = std::make_unique<harness::Session>(PROBE_MODULE);
        session_->reloadOnSoftReset();
        session_->useRunnerInput();
        if (onPads) {
            session_->attachPad("First pad");
            robotPad_ = &session_->attachPad("Robot's pad");
        }
    }

    harness::Session& session() { return *session_; }
    uint16_t word(uint32_t at) { return session_->block().reg16(at); }

    // One frame with these keyboard keys of player 0 and game keys of
    // player 1 held (keys not named are let go).
    void frame(std::initializer_list<int32_t> held0 = {}, uint32_t keys1 = 0) {
        for (int32_t k : kPlayer0Keys) {
            const bool down = std::find(held0.begin(), held0.end(), k) != held0.end();
            if (down != held0_.contains(k)) session_->key(k, down);
            if (down)
                held0_.insert(k);
            else
                held0_.erase(k);
        }
        if (onPads_) {
            test::holdButtons(*robotPad_, padButtons(keys1_), padButtons(keys1));
        } else {
            for (const auto& k : kPlayer1Keys)
                if ((keys1 ^ keys1_) & k.gameKey) session_->key(k.keyboard, keys1 & k.gameKey);
        }
        keys1_ = keys1;
        session_->run(1);
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    // A key of player 0 down for two frames, then up (a fresh press for the menus).
    void tap(int32_t key) {
        frame({key});
        frame({key});
        frame();
    }
    // Idles until the word reads `value`; false after `limit` frames.
    bool until(uint32_t at, uint16_t value, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (word(at) == value) return true;
            frame();
        }
        return word(at) == value;
    }
    void shot(const std::string& name) {
        const harness::Picture picture = session_->picture();
        if (const char* dump = std::getenv("MISSIONS_STORYBOARD_DUMP")) {
            std::filesystem::create_directories(dump);
            harness::writePng(std::string(dump) + "/" + name + (onPads_ ? "_pads" : "") + ".png", picture);
        }
        const auto r = harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << (onPads_ ? " (pads)" : "") << ": " << r.message;
    }

private:
    uint32_t padButtons(uint32_t keys) {
        if (!padButtons_) {
            void* handle = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
            if (handle) {
                padButtons_ = reinterpret_cast<uint32_t (*)(uint32_t)>(dlsym(handle, "missionPadButtons"));
                dlclose(handle);
            }
        }
        EXPECT_NE(padButtons_, nullptr);
        return padButtons_ ? padButtons_(keys) : 0;
    }

    bool onPads_;
    std::unique_ptr<test::GameFolder> folder_;
    std::unique_ptr<harness::Session> session_;
    harness::VirtualPad* robotPad_ = nullptr;
    std::set<int32_t> held0_;
    uint32_t keys1_ = 0;
    uint32_t (*padButtons_)(uint32_t) = nullptr;
};

void playMissionZero(bool onPads) {
    Mission m(onPads);
    m.idle(70);
    m.tap(kStart);
    m.idle(85);
    for (int i = 0; i < 3; ++i) m.tap(kRight);
    m.idle(4);
    m.shot("missions_two_player_tab");
    m.tap(kConfirm);  // CONTINUE
    m.idle(60);
    m.shot("missions_popup");
    m.tap(kConfirm);  // mission 0, the current one
    ASSERT_TRUE(m.until(kMissionUp, 1, 1200)) << "mission 0's level never came up";
    m.idle(60);
    m.shot("missions_outpost_basement");

    m.session().block().reg16(kPlace) = 1;
    m.idle(40);
    m.shot("missions_beside_the_end_door");
    // Left to the door (the robot from further), then Up held until the
    // arrows have filled.
    for (int i = 0; i < 12; ++i) m.frame({kLeft}, kLeft1);
    for (int i = 0; i < 12; ++i) m.frame({kUp}, kLeft1);
    for (int i = 0; i < 40; ++i) m.frame({kUp}, kUp1);
    m.frame();
    m.idle(12);
    m.shot("missions_walking_in");  // the hero hopping into the door, the robot after it
    m.idle(95);
    m.shot("missions_halves_closing");
    ASSERT_TRUE(m.until(kResults, 2, 600)) << "the results never came";  // straight to DogsIn from the transition
    m.shot("missions_results_transition");
    // Each state of the results, a little after it begins.
    const struct {
        uint16_t state;
        int after;
        const char* name;
    } states[] = {{2, 20, "missions_results_figures"}, {3, 20, "missions_results_first_award"},
                  {4, 20, "missions_results_second_award"}, {6, 10, "missions_results_panel_in"},
                  {7, 30, "missions_results_shown"}};
    for (const auto& s : states) {
        ASSERT_TRUE(m.until(kResults, s.state, 600)) << s.name;
        m.idle(s.after);
        m.shot(s.name);
    }
    m.tap(kConfirm);
    ASSERT_TRUE(m.until(kResults, 9, 60)) << "the fade never began";
    m.idle(10);
    m.shot("missions_results_fading");
    ASSERT_TRUE(m.until(kTitleUp, 1, 600)) << "the title never came back";
    EXPECT_EQ(m.session().reloads(), 1);
    m.idle(60);
    m.shot("missions_title_return");
}

TEST(MissionsStoryboard, FromTheTitleThroughMissionZeroAndBack) { playMissionZero(false); }

TEST(MissionsStoryboard, TheSameRunWithAKeyboardPlayerAndAPad) { playMissionZero(true); }

}  // namespace
