// The fixture of Resonarion's script tests: the music plain or the tower
// entered at a level point with the save record as the test sets it,
// scripts run to their end with every line and popup (cards, items, the
// new app, the scorecard) confirmed, frames played while confirming, and
// the story bits read and set; an exam's result handed in as the rhythm
// game leaves it.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "actors/creatures/toot.h"
#include "minigames/general/minigame_rank_tools.h"
#include "minigames/rhythmgame/songs.h"
#include "savedata.h"
#include "scenes/rhythm_game.h"
#include "scripts/resonarionscripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace test {

class Resonarion : public test::StoryTest {
protected:
    using Actor = systems::actors::Actor;

    // The plain: Caspen's plateau, before Rezid, the tower's save point.
    static constexpr int32_t kPlateau = 350, kBeforeRezid = 351, kTowerFront = 348, kShipPoint = 352;
    // The tower: its hall's middle, back from the woofer, back from the tweeter.
    static constexpr int32_t kHall = 361, kWooferStand = 357, kTweeterStand = 358;
    static constexpr uint8_t kWooferPassed = 1u << 2, kTweeterPassed = 1u << 3;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::resonarionscripts::state = {};
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }
    // Frames until no script runs (at most `limit`), confirming every line
    // as it waits and every popup every 30 frames; `eachFrame` runs after
    // every step. The ids said.
    Ids play(int limit = 9000, const std::function<void()>& eachFrame = {}) {
        confirmLines(limit, eachFrame, systems::cutscene::kPopupMask);
        return ids();
    }
    // Starts the script and plays it to its end; the ids said.
    Ids run(const char* starter, const std::function<void()>& eachFrame = {}) {
        said.clear();
        start(starter);
        const Ids out = play(9000, eachFrame);
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        return out;
    }
    static void hold(unsigned first, unsigned last) {
        for (unsigned k = first; k <= last; ++k) savedata::setBit(savedata::sav.pickupHave, k);
    }
    static bool held(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }
    static int count(const systems::actors::ActorImpl* kind) {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }

    // What the rhythm game leaves behind after a song played to its end
    // with the score of rank index `rank` (its threshold exactly).
    static int32_t scoreOfRank(uint8_t song, int rank) {
        namespace ranks = minigames::general::minigame_rank_tools;
        return static_cast<int32_t>(ranks::ranks[rank].threshold * minigames::rhythmgame::songs::maxScore(song));
    }
    static void finishSong(uint8_t song, int rank, bool highScore = false) {
        namespace rg = scenes::rhythm_game;
        rg::nextRhythmMinigameSong = song;
        rg::rhythmMinigameLastScore = scoreOfRank(song, rank);
        rg::rhythmMinigameLastScoreWasHighScore = highScore;
        rg::rhythmMinigameBailed = false;
    }
};

}  // namespace test
