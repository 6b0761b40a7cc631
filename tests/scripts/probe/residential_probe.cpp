// The storyboard probe of the residential district's mall and Burgerdog:
// the game booted into one of these places, chosen by WENDLE_STORY_SCENE:
//   kitpan    the roofs by Kitpan, the mall never cleared: her talk at frame
//             40 (her wish)
//   bughero   the mall at Bug Hero's stage, five beasties counted left (the
//             hero cannot be hurt): his first talk at frame 40
//   mallclear the same with the job known and Bug Hero met: at frame 20 the
//             count finished, at frame 40 the clean-up's end (the fade, the
//             recall beside him, the save, his pose and pay)
//   landlord  the kitchen door with 2000 shards, the place shut: the
//             Landlord's talk at frame 40 (the deal, the pay, the opening)
//   kitchen   the kitchen door, the place open and the deal struck with
//             1000 shards: at frame 40 the way into the kitchen; once the
//             burger game has run 200 frames a finished game of rank A is
//             handed in (the return, the scorecard, the verdict and the pay
//             back)
//   pellow    the kitchen door, the place open, the normal level's best of
//             rank S: Pellow's talk at frame 40 (the first review, the
//             rating, his card and the hint)
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "korri/platform.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "scriptstarters.h"
#include "systems/mallcounting.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace bg = scenes::burger_game;
namespace mall = systems::mallcounting;

constexpr int kRoofs = 163, kBugHerosStage = 177, kKitchenDoor = 154;
constexpr int kTalkFrame = 40, kKitchenGameFrames = 200;
constexpr int kRankA = 9, kRankS = 11;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
int inTheKitchen = 0;  // frames the burger game has run

// The lowest score of the normal level with that rank.
int32_t scoreOfRank(int rank) {
    int32_t low = 0, high = 1 << 30;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (minigames::general::minigame_rank_tools::burgerGameRankIndex(0, mid) >= rank)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void openTheRestaurant() {
    savedata::setBit(savedata::sav.questDone, 91);
    savedata::setBit(savedata::sav.questActive, 93);
}

// The burger game played to its end with a game of rank A.
void handInAGame() {
    bg::burgerMinigameLastScore = scoreOfRank(kRankA);
    bg::burgerMinigameLastScoreWasHighScore = true;
    bg::burgerMinigameBailed = false;
    savedata::sav.burgerBestScores[0] = static_cast<uint32_t>(bg::burgerMinigameLastScore);
    savedata::sav.burgerLevelsPlayed |= 1;
    if (bg::burgerMinigameCallback) bg::burgerMinigameCallback();
}

void atTalk(const std::string& s) {
    if (s == "kitpan") starters::runTalkToKitpan();
    if (s == "bughero") starters::runTalkToBughero();
    if (s == "mallclear") starters::runKilledEverythingInTheMall();
    if (s == "landlord") starters::runTalkToLandlord();
    if (s == "kitchen") starters::runBurgerGame_Before();
    if (s == "pellow") starters::runTalkToPellow();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            inTheKitchen = 0;
            const std::string s = scene();
            if (s == "mallclear") {
                savedata::setBit(savedata::sav.questActive, 89);
                savedata::sav.echelonFlags |= 1u << 15;
            }
            if (s == "landlord") savedata::sav.shards = 2000;
            if (s == "kitchen") {
                openTheRestaurant();
                savedata::sav.shards = 1000;
                savedata::sav.landlordFee = 1000;
            }
            if (s == "pellow") {
                openTheRestaurant();
                savedata::sav.echelonFlags |= 1u << 11;
                savedata::sav.burgerBestScores[0] = static_cast<uint32_t>(scoreOfRank(kRankS));
                savedata::sav.burgerLevelsPlayed |= 1;
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == 1 && (s == "bughero" || s == "mallclear")) systems::world::state.godMode = true;
            if (frameCount == 20 && mall::mallCountingSys) {
                if (s == "bughero") mall::mallCountingSys->killed = mall::mallCountingSys->total - 5;
                if (s == "mallclear") mall::mallcounting_quickfinish();
            }
            if (frameCount == kTalkFrame) atTalk(s);
            if (s == "kitchen" && drune::scenes::currentScene == &bg::BurgerGame && ++inTheKitchen == kKitchenGameFrames)
                handInAGame();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "kitpan") return kRoofs;
            if (s == "bughero" || s == "mallclear") return kBugHerosStage;
            return kKitchenDoor;
        },
};
