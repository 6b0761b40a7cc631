// The Burgerdog: the Landlord's deal, the building done up and opened with
// a jingle and confetti, the way into the kitchen (the burger game) and back
// to the scorecard and his verdict, his pay by rank, and Pellow's reviews by
// the best game of the normal level.
#include <cstdint>

#include "actors/npcs/roster.h"
#include "actors/shard/shard.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/platform.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "scenes/fixingsparks.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/confetti.h"
#include "systems/debris.h"
#include "systems/player.h"

namespace scripts::echelonresidentialscripts {

namespace {

using systems::actors::Actor;
namespace bg = scenes::burger_game;
namespace ranks = minigames::general::minigame_rank_tools;
namespace confetti = systems::confetti;

// Carries the restaurant's story through the save record: TalkToLandlord strikes the deal and
// opens the place, BurgerGame_Before fades into the kitchen, and the game's end callback sends the
// player back to the door. BurgerGame_After then shows the scorecard and calls TalkToLandlord
// again for the verdict. The link between them is state.justPlayedBurgerMinigame, read through
// judgingAGame: while it holds, the Landlord judges the last game, otherwise the best one of the
// normal level. Pellow's talks read the same quest bits and best score but move no shards.
constexpr uint8_t kLandlord = 100, kPellow = 38, kDeduverCrying = 2;
constexpr uint8_t kLandlordCard = 48, kPellowCard = 49;
// questActive
constexpr unsigned kPellowWaiting = 91, kReviewPromised = 92, kDeal = 93;
// questDone
constexpr unsigned kOpen = 91, kPellowsS = 92, kPaidBack = 93, kTalkedToLandlord = 176, kPellowReviewed = 177;
// echelonFlags
constexpr uint32_t kPellowMet = 1u << 11, kPellowReviewedOpen = 1u << 12;

constexpr uint8_t kNormalLevel = 0, kEndlessLevel = 2;
constexpr uint8_t kScorecardNormal = ranks::mkBurgerdog, kScorecardEndless = ranks::mkBurgerdogEndless;
constexpr int kRankDPlus = 4, kRankBPlus = 8, kRankS = ranks::kRankS;

constexpr int32_t kKitchenFade = 12;
constexpr uint8_t kNoReturnFromTheKitchen = 5;  // the player's returnToShipMode
constexpr uint8_t kDoneUpTiles = 2;             // the animated tiles of the shopfront
constexpr uint8_t kOpeningJingle = 150;
constexpr uint16_t kPellowsHint = 2614;
constexpr int64_t kShardCounterFrames = 80;

bool friendOf(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }
// The shift binds tighter than the &, so this tests bit 0, the normal level's bit.
bool normalLevelScored() { return savedata::sav.burgerLevelsPlayed & 1u << kNormalLevel; }
int bestRank() {
    return ranks::burgerGameRankIndex(kNormalLevel, static_cast<int32_t>(savedata::sav.burgerBestScores[kNormalLevel]));
}
// A game played to its end and not yet judged.
bool judgingAGame() { return state.justPlayedBurgerMinigame && !bg::burgerMinigameBailed; }

void goToBurgerGameReturnPoint() { steps::goToLevelPoint(burgerGameReturnPoint); }

// The burger game's end: back by the kitchen door at the next scene update.
void returnToBurgerDogEntrance() { drune::scenes::deferFn(goToBurgerGameReturnPoint); }

// The closing fade's end: into the kitchen.
void goToBurgerMinigame() {
    // A second look at the key after the one in BurgerGame_Before, so holding it until the fade
    // ends also picks the endless level. It can only switch to endless, never back to normal.
    checkForSpecialMode();
    // Set before the scene change, so the game has its way back from the moment it starts.
    bg::burgerMinigameCallback = returnToBurgerDogEntrance;
    drune::scenes::setScene(&bg::BurgerGame);
    drune::scenes::cancelSfxOnSceneChange = true;
    // Releases the lock that BurgerGame_Before took and held through the fade.
    steps::unlockInput();
}

// The place done up in the dark, then opened with the jingle and confetti.
void openTheRestaurant() {
    steps::setQuestDone(kOpen);
    drune::systems::animtiles::forceFrame(kDoneUpTiles, 1);
    // Debris is exempted from suspension just for the sparks subscene, and the old rule is put
    // back right after it.
    steps::setSuspendable(systems::debris::debrisSys, false);
    steps::playSubscene(&scenes::fixingsparks::FixingStuffSparks);
    steps::setSuspendable(systems::debris::debrisSys, true);
    steps::jingle(kOpeningJingle);
    steps::duckSong(0, 60, 4);
    steps::wait(5);
    // A confetti system that is already running is borrowed and left open at the end. Only one
    // opened here is closed here.
    const bool ownConfetti = !confetti::confettiSys;
    if (ownConfetti) confetti::open(1);
    confetti::setConfettiCount(confetti::kMaxFlakes);
    confetti::setConfettiFallingSpeed(384);
    // The caller has faded the screen out, and this is the matching fade-in. Called on a lit
    // screen, the work above would be seen.
    steps::fadeIn(8);
    steps::wait(32);
    steps::areaSong();
    steps::wait(32);
    // A count of zero asks for no more flakes. The wait then lets those still in the air finish,
    // so closing the system does not cut them off.
    confetti::setConfettiCount(0);
    steps::waitUntil([] { return confetti::getActiveConfettiCount() == 0; });
    // The pointer is read afresh because frames have passed in the waits and the system may have
    // gone meanwhile.
    if (confetti::ConfettiSys* sys = confetti::confettiSys; sys && ownConfetti) sys->procs->close(sys);
}

void Landlord_Done(int rank) {
    steps::say(kLandlord, 2362);
    if (judgingAGame()) {
        steps::say(kLandlord, 2363);
        Landlord_Payment(landlordShare(rank), true);
    } else {
        steps::say(kLandlord, 2364);
    }
}

}  // namespace

uint32_t landlordShare(int rank) {
    // Tested from the top down, so the first match wins. Rank 4 earns nothing, ranks 5 to 8 earn
    // 50, and above 8 it is 100 until S, which earns 200. The highest rank earns 500.
    if (rank >= ranks::kRankMax) return 500;
    if (rank >= kRankS) return 200;
    if (rank > kRankBPlus) return 100;
    if (rank > kRankDPlus) return 50;
    return 0;
}

// The same bar as the Landlord's good rating: a best rank of 8 is not enough, 9 is. Only the
// normal level's score counts.
bool endlessModeUnlocked() { return bestRank() > kRankBPlus; }

void checkForSpecialMode() {
    const bool held = gameinput::controls[0].keysNow >> gameinput::gkWeaponSwitch & 1;
    // Leaves the level alone unless both conditions hold, so callers must have set it beforehand.
    if (held && endlessModeUnlocked()) bg::nextBurgerMinigameLevel = kEndlessLevel;
}

void prepareBurgerMinigame(uint8_t level) {
    // From here on judgingAGame is true unless the game was bailed out of.
    state.justPlayedBurgerMinigame = true;
    bg::nextBurgerMinigameLevel = level;
}

void Landlord_Payment(uint64_t amount, bool toPlayer) {
    // With the Landlord present, the actors' payment handles the transfer in either direction. The
    // direct booking below is only for when he cannot be found.
    if (Actor* landlord = steps::nearestOfKind(&actors::npcs::LandlordImpl, steps::playerCentre())) {
        actors::shard::Actor_Payment(landlord, amount, toPlayer);
        return;
    }
    // Settled at once, so that a deal is never recorded unpaid and the
    // refund never pays back shards that were not paid.
    korri::log("The Landlord is not here: the shards change hands at once.");
    if (toPlayer)
        actors::shard::collectShard(static_cast<int64_t>(amount), kShardCounterFrames);
    else
        actors::shard::spendShard(static_cast<int64_t>(amount), kShardCounterFrames);
}

// ---- the Landlord

void TalkToLandlord(Coro& coro) {
    steps::setQuestDone(kTalkedToLandlord);
    steps::lockInput();
    if (Actor* landlord = steps::firstOfKind(&actors::npcs::LandlordImpl)) {
        // From the hero's side: right of him he stands right and faces left.
        const auto& body = systems::player::state.body;
        // Both centres are in 24.8, where half a width in pixels is w * 128.
        const int32_t hero = body.x + body.w * 128, his = landlord->body.x + landlord->body.w * 128;
        steps::approach(landlord, hero > his ? 32 : -32);
    } else {
        korri::log("The Landlord is not here: no walk-up.");
    }
    // Right after a game its own rank counts, on the level it was played. Before the refund, a new
    // game of rank 6 therefore gets the bad rating even if the best rank is 9. A later talk goes
    // by the best rank again.
    const int rank = judgingAGame() ? ranks::burgerGameRankIndex(bg::nextBurgerMinigameLevel, bg::burgerMinigameLastScore)
                                    : bestRank();
    // The order of the tests matters: the deal comes first, then the invitation to play, and only
    // then a verdict. The bar is higher before the refund, where rank must exceed 8, than after
    // it, where it must exceed 4.
    if (!steps::questDone(kOpen)) {
        Landlord_Before(coro);
    } else if (!normalLevelScored()) {
        Landlord_Burgerdog_Notplayed(coro);
    } else if (steps::questDone(kPaidBack)) {
        if (rank <= kRankDPlus) {
            steps::say(kLandlord, 2354);
            steps::say(kLandlord, 2356);
        } else {
            Landlord_Done(rank);
        }
    } else if (rank <= kRankBPlus) {
        Landlord_Bugerdog_Badrating(coro);
    } else {
        Landlord_Bugerdog_Goodrating(coro);
    }
    steps::unlockInput();
}

void Landlord_Before(Coro& coro) {
    steps::sayLines(kLandlord, 2342, 2345);
    steps::say(steps::kDeduver, 2346);
    steps::sayLines(kLandlord, 2347, 2348);
    steps::say(steps::kDeduver, 2349);
    steps::sayLines(kLandlord, 2350, 2351);

    // Half the shards buy the lease; he pays back twice what was paid, but
    // never less than twice 500.
    const uint32_t shards = savedata::sav.shards;
    steps::setQuestActive(kDeal);
    // The fee is the base of the refund and can exceed what is paid. With 1200 shards he takes 600
    // and later returns 1200. With 300 he takes 150, but the fee is 500 and the refund 1000.
    savedata::sav.landlordFee = shards > 999 ? shards / 2 : 500;
    // Uses the count read before anything was taken, so the payment and the fee rest on the same
    // number.
    Landlord_Payment(shards / 2, false);
    steps::wait(30);
    steps::cameraGlideAtDistanceSpeed(1360, 1424, 8, true);
    steps::wait(32);
    steps::fadeOut(0, 8);
    steps::wait(32);
    steps::stopSong(5);
    steps::wait(42);
    // Needs the dark screen made above, and does the fade-in itself.
    openTheRestaurant();
    steps::cameraGlideBackToPlayer(8, true);
    Landlord_Burgerdog_Notplayed(coro);
}

void Landlord_Burgerdog_Notplayed(Coro&) { steps::sayLines(kLandlord, 2352, 2353); }

void Landlord_pregame(Coro&) {
    steps::say(kLandlord, 2365);
    steps::say(kLandlord, 218);
    steps::say(kLandlord, 2367);
}

void Landlord_Bugerdog_Badrating(Coro&) { steps::sayLines(kLandlord, 2354, 2356); }

void Landlord_Bugerdog_Goodrating(Coro&) {
    const uint32_t investment = savedata::sav.landlordFee;
    steps::say(kLandlord, 2357);
    steps::say(steps::kDeduver, 2358, 2 * investment);
    steps::say(kLandlord, 2359);
    Landlord_Payment(2 * uint64_t{investment}, true);
    // From now on TalkToLandlord takes the paid-back branch, so the refund cannot be given twice.
    // Pellow's review of a rank below S also changes with this bit.
    steps::setQuestDone(kPaidBack);
    steps::sayLines(kLandlord, 2360, 2361);
    steps::friendCard(kLandlordCard);
}

void BurgerGame_Intro(Coro& coro) { Landlord_pregame(coro); }

// ---- the kitchen

void BurgerGame_Before(Coro& coro) {
    state.justPlayedBurgerMinigame = true;
    steps::lockInput();
    // Set before the check because checkForSpecialMode only ever writes the endless level.
    // Otherwise an endless game would carry over into the next visit.
    bg::nextBurgerMinigameLevel = kNormalLevel;
    checkForSpecialMode();
    const bool special = bg::nextBurgerMinigameLevel == kEndlessLevel;
    // The talk before the game is heard at most once while this flag stands. An endless game skips
    // the talk but still sets the flag, so a normal game after it starts without the talk too.
    if (!state.alreadyPlayedBurgerGameToday) {
        if (!special) {
            steps::faceLeft();
            Landlord_pregame(coro);
        }
        state.alreadyPlayedBurgerGameToday = true;
    }
    steps::stopSong(kKitchenFade);
    // The input stays locked until the fade has closed into the kitchen.
    drune::systems::transition::closingFade(kKitchenFade, goToBurgerMinigame);
}

void BurgerGame_After(Coro& coro) {
    // Set before the early return, so it applies whether or not there is a game to judge.
    systems::player::state.returnToShipMode = kNoReturnFromTheKitchen;
    if (!judgingAGame()) return;
    systems::player::state.hflip = true;
    steps::lockInput();
    steps::wait(30);
    const bool endless = bg::nextBurgerMinigameLevel == kEndlessLevel;
    steps::scorecard(endless ? kScorecardEndless : kScorecardNormal, true, bg::burgerMinigameLastScore,
                     bg::burgerMinigameLastScoreWasHighScore);
    // Must come before the flag is cleared: the verdict and the pay both depend on judgingAGame.
    TalkToLandlord(coro);
    steps::unlockInput();
    // Ends the judging. If it stayed set, each further talk with the Landlord could pay the share
    // for the same game again.
    state.justPlayedBurgerMinigame = false;
}

// ---- Pellow

void TalkToPellow(Coro& coro) {
    steps::approach(&actors::npcs::PellowImpl, -32);
    // A copy from before the talks. BurgerdogReview_Open_First sets its bit in the save itself, so
    // that introduction plays once and the review follows it in the same talk.
    const uint32_t flags = savedata::sav.echelonFlags;
    if (!steps::questDone(kOpen)) {
        if (flags & kPellowMet)
            BurgerdogReview_Closed(coro);
        else
            PellowFirst(coro);
        return;
    }
    if (!(flags & kPellowReviewedOpen)) BurgerdogReview_Open_First(coro);
    BurgerdogReview(coro);
}

void PellowFirst(Coro&) {
    savedata::sav.echelonFlags |= kPellowMet;
    steps::say(kPellow, 2373);
    steps::say(steps::kDeduver, 2374);
    steps::sayLines(kPellow, 2375, 2376);
}

void BurgerdogReview_Closed(Coro&) {
    steps::setQuestActive(kPellowWaiting);
    steps::sayLines(kPellow, 2377, 2378);
}

void BurgerdogReview_Open_First(Coro&) {
    steps::setQuestDone(kPellowReviewed);
    steps::setQuestActive(kReviewPromised);
    savedata::sav.echelonFlags |= kPellowReviewedOpen;
    steps::sayLines(kPellow, 2379, 2381);
}

void BurgerdogReview(Coro& coro) {
    if (!normalLevelScored()) {
        BurgerdogReview_Open_Unplayed(coro);
        return;
    }
    const int rank = bestRank();
    // The rank's name is passed along for use in the line, and the same rank then picks the
    // comment that follows.
    steps::say(kPellow, 2383, ranks::ranks[rank].name);
    // S or better wins over the refund test. Below S, a player whose investment was paid back
    // hears the milder review, anyone else the bad one.
    if (rank >= kRankS)
        BurgerdogReview_Open_Good(coro);
    else if (steps::questDone(kPaidBack))
        BurgerdogReview_Open_Almost(coro);
    else
        BurgerdogReview_Open_Bad(coro);
}

void BurgerdogReview_Open_Unplayed(Coro&) { steps::say(kPellow, 2382); }

void BurgerdogReview_Open_Bad(Coro&) {
    steps::say(kPellow, 2384);
    steps::say(kDeduverCrying, 2385);
}

void BurgerdogReview_Open_Almost(Coro&) { steps::sayLines(kPellow, 2386, 2387); }

void BurgerdogReview_Open_Good(Coro&) {
    steps::setQuestDone(kPellowsS);
    steps::sayLines(kPellow, 2388, 2389);
    if (!friendOf(kPellowCard)) {
        steps::say(kPellow, 2390);
        steps::friendCard(kPellowCard);
    }
    steps::say(kPellow, 2391);
    steps::say(kPellow, kPellowsHint);
}

}  // namespace scripts::echelonresidentialscripts
