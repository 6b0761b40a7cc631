// The fixture of the story scripts' tests: the booted game in a level with
// the save record as the test sets it, scripts started by their starters,
// confirm presses, the lines said (speaker, text id, formatted text) and the
// achievements and statistics sent to the storefront.
//
//     TEST_F(StoryTest, TheProfessorCountsTheParts) {
//         enterLevelPoint(kObservatory, [] { savedata::sav.outpostStage = 4; });
//         start("runTalkToAstronomer");
//         confirmLines();
//         EXPECT_EQ(said[0], (Line{33, 1024, "..."}));
//         EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_..."}));
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "booted_game_test.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/playerinput.h"

namespace test {

class StoryTest : public BootedGameTest {
protected:
    struct Line {
        uint8_t avatar;
        int32_t text;  // -1: a fixed text
        std::string formatted;
        bool operator==(const Line&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Line& l) {
            return o << "{" << int{l.avatar} << ", " << l.text << ", \"" << l.formatted << "\"}";
        }
    };
    static inline std::vector<Line> said;

    void SetUp() override {
        BootedGameTest::SetUp();
        said.clear();
        scripts::steps::observeLines(
            [](uint8_t avatar, int32_t text, const char* formatted) { said.push_back({avatar, text, formatted}); });
        host.storefront.clear();
    }

    // A new game in the first file, the save record changed by `prepare`,
    // then the level of that level point entered there and played until its
    // opening transition is over and the player stands.
    void enterLevelPoint(int32_t point, const std::function<void()>& prepare = {}) {
        enter([point] { goToLevelPoint(point); }, prepare);
    }
    void enterLevel(int32_t level, const std::function<void()>& prepare = {}) {
        enter([level] { goToLevel(level); }, prepare);
    }
    // Frames until the scene change asked for has happened, the transition
    // is over and the player stands on the floor.
    void settle(int limit = 300) {
        int n = 0;
        while (n++ < limit && (drune::scenes::status == drune::scenes::ssChange ||
                               drune::systems::transition::transitionSys || !systems::player::state.playerSys ||
                               !systems::player::state.onFloor))
            frame();
        ASSERT_LT(n, limit) << "the level did not settle";
    }

    // Reports sent while the level opened are left out of storefront().
    void enter(const std::function<void()>& go, const std::function<void()>& prepare) {
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        if (prepare) prepare();
        go();
        settle();
        host.storefront.clear();
    }

    // Starts a script through its starter, by name ("runBreezy").
    static void start(const char* starter) {
        const starters::StartProc run = starters::findStarter(starter);
        ASSERT_NE(run, nullptr) << starter;
        run();
    }
    static bool scriptRunning() { return systems::cutscene::scriptInProgress(); }
    static int64_t inputLock() { return systems::playerinput::inputLock; }

    // The text ids and the speakers of the lines said, in order.
    using Ids = std::vector<int32_t>;
    static Ids ids() {
        Ids out;
        for (const Line& l : said) out.push_back(l.text);
        return out;
    }
    static std::vector<uint8_t> avatars() {
        std::vector<uint8_t> out;
        for (const Line& l : said) out.push_back(l.avatar);
        return out;
    }
    // The ids first to last, and runs of ids one after another.
    static Ids range(int32_t first, int32_t last) {
        Ids out;
        for (int32_t id = first; id <= last; ++id) out.push_back(id);
        return out;
    }
    static Ids join(std::initializer_list<Ids> parts) {
        Ids out;
        for (const Ids& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    // Story bits of the save.
    static void setQuestDone(std::initializer_list<unsigned> quests) {
        for (unsigned q : quests) savedata::setBit(savedata::sav.questDone, q);
    }
    static bool questDone(unsigned q) { return savedata::testBit(savedata::sav.questDone, q); }
    static bool questActive(unsigned q) { return savedata::testBit(savedata::sav.questActive, q); }
    static bool friendMade(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }

    // Frames (at most `limit`) until the condition holds; the number of
    // frames taken, or -1.
    int framesUntil(const std::function<bool()>& holds, int limit = 600) {
        for (int n = 0; n <= limit; ++n) {
            if (holds()) return n;
            frame();
        }
        return -1;
    }
    // Confirms every line the running script says and every friendship card
    // or item it shows, until no script runs or `limit` frames have passed: a
    // line once it waits for the press, a card or item every 30 frames while
    // it is up (it takes the press once it has opened). `eachFrame` runs
    // after every step.
    // The popups confirmed unless a test names others (systems::cutscene::kPopupMask: all).
    static constexpr uint16_t kCardsAndItems = systems::cutscene::cbFriendCard | systems::cutscene::cbItemPopup;
    void confirmLines(int limit = 3000, const std::function<void()>& eachFrame = {}, uint16_t popups = kCardsAndItems) {
        namespace cs = systems::cutscene;
        for (int n = 0; n < limit && scriptRunning(); ++n) {
            const bool line = cs::bools & cs::cbWaitingForAdvance && !revealing();
            const bool popup = cs::bools & popups && n % 30 == 0;
            if (line || popup)
                confirm();
            else
                frame();
            if (eachFrame) eachFrame();
        }
    }
    static bool revealing() { return systems::overlay::dialogue::state.isRevealing; }

    // Starts the script and confirms its lines and popups until it ends,
    // within `limit` frames (`eachFrame` runs after each); the ids said. The
    // script has ended and given the input back.
    Ids run(const char* starter, const std::function<void()>& eachFrame = {}, int limit = 9000) {
        said.clear();
        start(starter);
        confirmLines(limit, eachFrame);
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        return ids();
    }

    // Frames with player one's game key held on the keyboard (none: -1),
    // confirming every line as it waits and every popup of `popups` every 30
    // frames, until `done` holds; false when it did not within the limit.
    bool holdKeys(int gameKey, const std::function<bool()>& done, int limit = 3000, uint16_t popups = kCardsAndItems) {
        namespace cs = systems::cutscene;
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            const bool line = cs::bools & cs::cbWaitingForAdvance && !revealing();
            const bool popup = cs::bools & popups && n % 30 == 0;
            if (line || popup)
                confirm();
            else
                frame(0, false, gameKey);
        }
        return done();
    }
    // Until no script runs and the input is the player's again.
    bool settleScripts(int limit = 6000, uint16_t popups = kCardsAndItems) {
        return holdKeys(-1, [] { return !scriptRunning() && inputLock() == 0; }, limit, popups);
    }

    // Storefront reports since the test began: "ACH_..." or "STA_...=value".
    std::vector<std::string> storefront() const { return host.storefront; }
};

}  // namespace test
