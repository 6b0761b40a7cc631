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
//   terminal  the middle street out of the arcade: the terminal's talk at
//             frame 40 (the walk-up, its introduction and its floor)
//   remix     the mall's music shop: the hero walks onto the remix switch
//   plug      by Plug with the remix on (its switch's saved state): his
//             first talk at frame 40 (his card)
//   party     the arcade's party corner: Banban's first talk at frame 40;
//             from frame 560 a hat is put beside the hero and searched, three
//             times: two decoys, then the hat the second one drew (Tootie)
//   fennor    the cabinet, a best of rank S in the save: the cabinet used at
//             frame 40 (Fennor's challenge, the closing circle into the
//             shooter's attract screen, left with the pause key, back at
//             the cabinet for his card)
//   nuyu      the mall's third storey with a power gem: NuYu's talk at
//             frame 40 (the overheat, the blast, the card, the new colours)
//   perchi    the same after the blast, moved into the shoe shop: Perchi's
//             talk at frame 40
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/npcs/partyhat.h"
#include "korri/platform.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "systems/mallcounting.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

using systems::actors::Actor;
namespace bg = scenes::burger_game;
namespace mall = systems::mallcounting;

constexpr int kRoofs = 163, kBugHerosStage = 177, kKitchenDoor = 154;
constexpr int kOutOfTheArcade = 155, kMusicShop = 184, kByPlug = 183, kPartyCorner = 167, kCabinet = 168,
              kThirdStorey = 175;
constexpr int32_t kInTheShoeShopX = 260, kThirdStoreyFloorY = 1072;
constexpr int kRemixFlag = 21;  // the saved state of the mall's music switches (their index 22)
constexpr uint8_t kPowerGem = 111, kNuyuCard = 55;
constexpr uint32_t kRankSBest = 100000;
// The party: when a hat is put beside the hero and searched.
constexpr int kHatFrames[] = {560, 760, 960};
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

// A hat on the floor a little right of the hero, searched at once: the
// first two any index but Tootie's, the third the one the second drew.
void searchAHat(int turn) {
    namespace npcs = actors::npcs;
    const int64_t index = turn == 2 ? scripts::echelonresidentialscripts::state.correctHatIndex : turn + 2;
    const auto& body = systems::player::state.body;
    const int32_t x = body.x + body.w * 128 + 60 * 256, y = body.y + body.h * 256 - 8 * 256;
    if (Actor* hat = systems::actors::createImpl(&npcs::PartyHatImpl, {x, y}, static_cast<uint32_t>(index) << 2 | 3u << 10))
        hat->impl->interact(hat);
}

void atTalk(const std::string& s) {
    if (s == "terminal") starters::runTalkToInfoPoint1();
    if (s == "plug") starters::runTalkToPlug();
    if (s == "party") starters::runTalkToBanban();
    if (s == "fennor") starters::runStartDozidOzivo();
    if (s == "nuyu") starters::runTalkToNuyu();
    if (s == "perchi") starters::runTalkToPerchi();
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
            if (s == "remix" || s == "plug" || s == "nuyu" || s == "perchi")
                savedata::sav.echelonFlags |= 1u << mall::kClearedBit;  // no beasties about
            if (s == "plug") savedata::sav.switchFlags |= 1u << kRemixFlag;
            if (s == "fennor") savedata::sav.dozidOzivoBestScore = kRankSBest;
            if (s == "nuyu") savedata::setBit(savedata::sav.pickupHave, kPowerGem);
            if (s == "perchi") {
                savedata::setBit(savedata::sav.questDone, 77);
                savedata::setBit(savedata::sav.friendBits, kNuyuCard);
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
            if (frameCount == 1 && s == "perchi") {  // in the freed shoe shop, Perchi in sight
                scripts::steps::placePlayer(kInTheShoeShopX, kThirdStoreyFloorY);
                systems::player::resetCamera();
            }
            if (frameCount == 20 && mall::mallCountingSys) {
                if (s == "bughero") mall::mallCountingSys->killed = mall::mallCountingSys->total - 5;
                if (s == "mallclear") mall::mallcounting_quickfinish();
            }
            if (frameCount == kTalkFrame) atTalk(s);
            for (int turn = 0; turn < 3; ++turn)
                if (s == "party" && frameCount == kHatFrames[turn]) searchAHat(turn);
            if (s == "kitchen" && drune::scenes::currentScene == &bg::BurgerGame && ++inTheKitchen == kKitchenGameFrames)
                handInAGame();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "kitpan") return kRoofs;
            if (s == "terminal") return kOutOfTheArcade;
            if (s == "remix") return kMusicShop;
            if (s == "plug") return kByPlug;
            if (s == "party") return kPartyCorner;
            if (s == "fennor") return kCabinet;
            if (s == "nuyu" || s == "perchi") return kThirdStorey;
            if (s == "bughero" || s == "mallclear") return kBugHerosStage;
            return kKitchenDoor;
        },
};
