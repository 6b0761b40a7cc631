// The story scripts' probe: the game booted into one of the storyboard's
// places, chosen by WENDLE_STORY_SCENE:
//   outpost   the outpost's garden, away from the parked ship
//   mine      the first lunar mine level, on a shift
//   camera    the camera hall (tests/scripts/levels), triggers ahead
//   breezy    beside the ship; the box's test line is said at frame 40
//   altar     the outpost basement's lowest hall, its gates all opened and
//             three spare parts held, the altar exit ahead on the left
//   repair    the observatory's door from outside, three spare parts held:
//             the repair starts as the hero comes in
//   farewell  the garden by the parked ship after the repair: the farewell
//             starts where the hero stands
//   tentacore the top of the basement, the boss's trigger ahead on the
//             right; the boss dies 150 frames after its fight has started
//   rivev     the garden beside Rivev, 22 oranges held: her talk at frame 40
//   squirm    the jungle's clearing by the ship: Squirm's talk at frame 40
//   teeko     Teeko's home: her talk at frame 40, and again whenever the
//             last one is over
//   corvel    the west end of the jungle's lookout: Corvel's talk at frame 40
//   ride      the lookout's recall point, Corvel met, the leaf on the right:
//             on the leaf the rider jumps where the ride asks for a jump
//             (before each gap and under the pooki)
//   ridefall  the same, but the rider never jumps
//   reunion   Teeko's home, both obsidian blocks just broken and Teeko
//             talked to: the reunion at frame 40
//   precise   the rumbly cave's hall before Precise's dais, the bulb from
//             Crox held: his first talk at frame 40
//   pooki     the cave's boulder gallery by the pooki's nook, the cave lit:
//             the pooki ahead on the left
//   fall      the cave's entry gallery on the way out, Precise holding the
//             pooki: the hero put east of the dry floor at frame 1, facing
//             it (the way the boulder gallery's shaft brings him), the core
//             below
//   bears     the core after a defeat (the cave lit, the pooki taken),
//             quick fights: the arrival on foot,
//             and a bear beaten 100 frames into the finale
//   stalknstem  the Wytchberg market's west end, left of Stalk'n'Stem's
//             stall, 5,000 shards: his first talk at frame 40 (the bargain)
//   tutorial  the market right of the stall, the Shrink Module bought and
//             its tutorial running: the hero shrinks at frame 40 (his swoon)
//   witch     the Witch's hut, four herbs given and a fifth found: her talk
//             at frame 40
//   witchform1, witchform3  the hut, the Witch met: at frame 40 she decides
//             to show herself in another form (the scenes draw differently:
//             the first her beast, the third her beauty)
//   croxgloves Crox's yard, the gloves held: his first talk at frame 40
//   croxjacket the same, Crox met and the gloves and both sword parts his,
//             the jacket held: the last trade at frame 40
//   hill      the hill's entry ledge after the drill came out, the fight
//             ahead on the right, down off the ledge
//   core      the core's chamber at the bottom after the fight: the core
//             beast wakes at frame 40
//   yard      the junkyard back from the hill after the fight, Crox's
//             trigger ahead on the right
//   toots     Resonarion's tower front, the third toot just at its place:
//             the arrival at frame 40 (the dance, the door, Rezid gone in)
//   exam      the music tower's woofer stand, the tweeter passed: the woofer
//             exam at frame 40; 120 frames into the rhythm game the song
//             ends with a B (a new best) and the game closes as it does
//   templeguard  the Totummy temple's grand hall entrance, the guard ahead
//             on the right
//   bigdong   Big Dong's hall by its checkpoint, the guard met and the other
//             two bells rung, the gun's first mode owned: the bell ahead on
//             the left (its ring is the third: the padlock's cutscene)
//   dubnbelle Dubnbelle's hall, east, the guard met, the gun's first mode
//             owned: the bell ahead on the left
//   trial     the first trial by its coded door: the trial's completion at
//             frame 40 (the door opening)
//   littleding Little Ding's chamber, the guard met, the gun's first mode
//             owned: the bell up ahead on the right
//   elder     the temple's door, the bells rung and the three trials passed:
//             the elder ahead on the left
// WENDLE_STORY_LANGUAGE sets the language id (0 English, 6 Arabic). Select
// is the return key; a line is confirmed with the keyboard's confirm key.
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "korri/platform.h"
#include "planets.h"
#include "savedata.h"
#include "korri/utils.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/tentacore/tentacore.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "minigames/general/minigame_rank_tools.h"
#include "minigames/rhythmgame/songs.h"
#include "scenes/rhythm_game.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "systems/cutscene.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"
#include "scriptstarters.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kOutpostGarden = 346;
constexpr int kOutpostShipPoint = 341;
constexpr int kMineStart = 260;
constexpr int kCameraHall = 1;
constexpr int kBreezyFrame = 40;
constexpr int kBasementLowerHall = 321;
constexpr int kObservatoryDoor = 332;
constexpr int kGardenByTheShip = 342;
constexpr int kBasementTop = 324;
constexpr uint8_t kOutpostPlanet = 2;
constexpr unsigned kFirstSparePart = 114, kFirstOrange = 38;
constexpr int kBossDiesAfter = 150;
constexpr int kJungleShipPoint = 362, kTeekosHome = 384, kLookoutWest = 369, kRecallPoint = 367;
constexpr int kTalkFrame = 40;
constexpr int kPrecisesDais = 402, kPookiNook = 398, kCaveEntry = 399, kCoreFallPoint = 405;
constexpr int kBearBeatenAfter = 100;
constexpr int kCroxsYard = 71, kHillEntry = 68, kCoreChamber = 65, kBackFromTheHill = 31;
constexpr unsigned kGloves = 23, kJacket = 33, kBeamUnit = 118, kGrip = 119;
constexpr int32_t kEastOfTheDryFloor = 560;  // pixels, in the entry gallery
constexpr int32_t kWestOfSquirmX = 968, kSquirmsFloor = 1088;  // pixels: the player's centre and feet
constexpr int kMarketWest = 479, kMarketEast = 480, kHutDoor = 496;
constexpr uint16_t kShrinkBought = 1u << 3 | 1u << 5, kWitchMet = 1u << 9;
constexpr unsigned kFirstHerb = 24;
constexpr int kTowerFront = 348, kWooferStand = 357;
constexpr int kGrandHall = 449, kBigDongsHall = 432, kDubnbellesHall = 439, kDingsChamber = 438, kFirstTrialDoor = 410,
              kBeforeTempleDoor = 454;
constexpr unsigned kDubnbelleQuest = 64, kBigDongQuest = 65, kLittleDingQuest = 66, kTempleOpen = 67;
constexpr uint16_t kTheThreeTrials = 1u << 1 | 1u << 2 | 1u << 3;
constexpr int kSongFrames = 120;  // frames the rhythm game plays before its song ends
// Where the leaf ride asks for a jump: the ends of the two fast runs before
// the gaps, and under the pooki (player centre x, pixels).
constexpr int32_t kJumpsAt[] = {1456, 1176, 816};

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
int fightFrame = -1;  // the frame the tentacle core's fight started
int finaleFrame = -1;  // the frame the bears' finale started
int songFrames = 0;    // frames in the rhythm game

void setQuestDone(std::initializer_list<unsigned> quests) {
    for (unsigned q : quests) savedata::setBit(savedata::sav.questDone, q);
}

// The bears' fight ends by the clock: Dravik is dazed a while into the
// finale, which beats the duo.
void beatTheBearsOnTime() {
    namespace ob = actors::ostrovanboss;
    if (finaleFrame < 0 && ob::state.fight.phase == ob::phFinale) finaleFrame = frameCount;
    if (finaleFrame < 0 || frameCount != finaleFrame + kBearBeatenAfter) return;
    if (systems::actors::Actor* bear = ob::state.fight.bearA.get()) ob::setState(bear, ob::bsDazed);
}

void handOver(std::initializer_list<unsigned> kinds) {
    for (unsigned k : kinds) {
        savedata::setBit(savedata::sav.pickupHave, k);
        savedata::setBit(savedata::sav.pickupUsed, k);
    }
}

void holdParts(unsigned n) {
    for (unsigned k = 0; k < n; ++k) savedata::setBit(savedata::sav.pickupHave, kFirstSparePart + k);
}

// The tentacle core's death comes by the clock: it is stunned and takes
// what health it has left in one blow.
void killTheBossOnTime() {
    namespace tc = actors::tentacore;
    systems::actors::Actor* boss = scripts::steps::firstOfKind(&tc::TentacoreImpl);
    if (fightFrame < 0 && tc::inTentacoreFight()) fightFrame = frameCount;
    if (!boss || fightFrame < 0 || frameCount != fightFrame + kBossDiesAfter) return;
    tc::setBossState(boss, tc::tsStunned, 186);
    const systems::actors::HitInfo blow{.kind = systems::actors::hkShot, .source = nullptr,
                                        .damage = tc::tentacoreView(boss).health, .player = 0};
    boss->impl->hit(boss, &blow);
}

// A random state whose next draw makes the Witch change her form; the n-th
// such state from the first.
uint32_t witchChangeState(int n) {
    for (uint32_t s = 1;; ++s) {
        korri::utils::prngState = s;
        if ((korri::utils::prngStep() & 0x7FFF) >> 13 == 1 && n-- == 0) return s;
    }
}

// The exam's song ends by the clock with a B (rank index 7), a new best, and
// the game closes into its callback as it does at a song's end.
void endTheSongOnTime() {
    namespace rg = scenes::rhythm_game;
    if (drune::scenes::currentScene != &rg::RhythmGame) return;
    if (++songFrames != kSongFrames) return;
    const uint8_t song = rg::nextRhythmMinigameSong;
    rg::rhythmMinigameLastScore = static_cast<int32_t>(minigames::general::minigame_rank_tools::ranks[7].threshold *
                                                       minigames::rhythmgame::songs::maxScore(song));
    rg::rhythmMinigameLastScoreWasHighScore = true;
    rg::rhythmMinigameBailed = false;
    drune::systems::transition::closingFade(12, rg::rhythmMinigameCallback);
}

// The rider presses jump for a few frames as the leaf passes each place.
bool rideJump() {
    if (scene() != "ride" || !systems::player::isRidingOnLeaf()) return false;
    const int32_t x = scripts::steps::playerCentre().x;
    for (const int32_t at : kJumpsAt)
        if (x <= at && x > at - 12) return true;
    return false;
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            fightFrame = -1;
            finaleFrame = -1;
            songFrames = 0;
            savedata::sav.outpostStage = 13;
            savedata::sav.shipPoint = kOutpostShipPoint;
            savedata::sav.prisonDay = 1;
            const std::string language = korri::platform::env("WENDLE_STORY_LANGUAGE");
            if (!language.empty()) setLanguage(static_cast<uint8_t>(std::atoi(language.c_str())));
            if (scene() == "altar") {
                savedata::sav.outpostStage = 10;
                savedata::sav.altarPathBits[kOutpostPlanet] = planets::planetOf(kOutpostPlanet).altarPaths;
                holdParts(3);
            }
            if (scene() == "repair") {
                savedata::sav.outpostStage = 11;
                savedata::sav.outpostFlags = 1u << 2;
                holdParts(3);
            }
            if (scene() == "farewell") {
                savedata::sav.outpostStage = 12;
                savedata::sav.knownLocations = savedata::sav.unlockedLocations = 1u << 1;
                holdParts(3);
                for (unsigned k = 0; k < 3; ++k) savedata::setBit(savedata::sav.pickupUsed, kFirstSparePart + k);
            }
            if (scene() == "ride" || scene() == "ridefall") savedata::sav.rumblyFlags = 1u << 11;
            if (scene() == "reunion") savedata::sav.rumblyFlags = 1u << 2 | 1u << 9 | 1u << 10;
            if (scene() == "precise") {
                setQuestDone({24});
                savedata::addPickup(20);
            }
            if (scene() == "pooki" || scene() == "fall" || scene() == "bears") {
                setQuestDone({24, 25});
                savedata::addPickup(20);
                savedata::setBit(savedata::sav.pickupUsed, 20);
                savedata::sav.rumblyFlags = 1u << 4 | 1u << 6;
            }
            if (scene() == "fall" || scene() == "bears") savedata::sav.rumblyFlags |= 1u << 7 | 1u << 8;
            if (scene() == "bears") {
                savedata::setBit(savedata::sav.questActive, 26);
                systems::world::state.quickBossFights = true;
            }
            if (scene() == "stalknstem") savedata::sav.shards = 5000;
            if (scene() == "tutorial") {
                savedata::sav.wytchbergFlags = kShrinkBought;
                savedata::sav.upgradeBits |= 1u << 2;
                savedata::addPickup(7);
            }
            if (scene() == "witch" || scene().starts_with("witchform")) {
                savedata::sav.wytchbergFlags = kWitchMet;
                // The hut's trigger at the door finds her changed last time.
                scripts::wytchbergscripts::state.witchWasDifferentLastTime = true;
            }
            if (scene() == "witch") {
                for (unsigned k = 0; k < 5; ++k) savedata::addPickup(static_cast<uint8_t>(kFirstHerb + k));
                for (unsigned k = 0; k < 4; ++k) savedata::setBit(savedata::sav.pickupUsed, kFirstHerb + k);
            }
            if (scene() == "croxgloves") savedata::setBit(savedata::sav.pickupHave, kGloves);
            if (scene() == "croxjacket") {
                savedata::sav.croxcoFlags = 1u << 12;
                handOver({kGloves, kBeamUnit, kGrip});
                savedata::setBit(savedata::sav.pickupHave, kJacket);
            }
            if (scene() == "hill" || scene() == "core") {
                handOver({kGloves, kJacket, kBeamUnit, kGrip});
                setQuestDone({28});
                savedata::sav.laserDrillStage = scene() == "hill" ? 1 : 2;
            }
            if (scene() == "yard") {
                handOver({kGloves, kJacket, kBeamUnit, kGrip});
                savedata::addPickup(34);
                setQuestDone({28, 29});
                savedata::sav.laserDrillStage = 3;
                savedata::sav.knownLocations = savedata::sav.unlockedLocations = 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4;
            }
            if (scene() == "toots") setQuestDone({68, 69, 70, 168});
            if (scene() == "exam") savedata::sav.resonarionFlags = 1u << 1 | 1u << 3;
            if (scene() == "bigdong" || scene() == "dubnbelle" || scene() == "littleding") {
                for (const unsigned q : {kDubnbelleQuest, kBigDongQuest, kLittleDingQuest})
                    savedata::setBit(savedata::sav.questActive, q);
                savedata::sav.upgradeBits |= 1u << 0;
            }
            if (scene() == "bigdong") setQuestDone({kDubnbelleQuest, kLittleDingQuest});
            if (scene() == "elder") {
                setQuestDone({kDubnbelleQuest, kBigDongQuest, kLittleDingQuest});
                savedata::setBit(savedata::sav.questActive, kTempleOpen);
                savedata::sav.totummyFlags = kTheThreeTrials;
                savedata::sav.upgradeBits |= 1u << 0;
            }
            if (scene() == "rivev") {
                savedata::sav.outpostFlags = 1u << 7;
                for (unsigned k = 0; k < 22; ++k) savedata::setBit(savedata::sav.pickupHave, kFirstOrange + k);
                for (unsigned k = 0; k < 20; ++k) savedata::setBit(savedata::sav.pickupUsed, kFirstOrange + k);
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            if (frameCount == kBreezyFrame && scene() == "breezy") starters::runBreezy();
            if (frameCount == kBreezyFrame && scene() == "rivev") starters::runTalkToRivev();
            if (scene() == "tentacore") killTheBossOnTime();
            if (frameCount == kTalkFrame && scene() == "squirm") starters::runTalkToSquirm();
            if (frameCount >= kTalkFrame && scene() == "teeko" && !systems::cutscene::scriptInProgress())
                starters::runTalkToTeeko();
            if (frameCount == kTalkFrame && scene() == "corvel") starters::runTalkToCorvel();
            if (frameCount == kTalkFrame && scene() == "reunion") starters::runReuniteJeekoTeeko();
            if (frameCount == kTalkFrame && scene() == "precise") starters::runTalkToPrecise();
            if (frameCount == kTalkFrame && scene() == "stalknstem") starters::runTalkToStalknstem();
            if (frameCount == kTalkFrame && scene() == "tutorial") ::player_minimise();
            if (frameCount == kTalkFrame && scene() == "witch") starters::runTalkToWitch();
            if (frameCount == kTalkFrame && scene().starts_with("witchform")) {
                scripts::wytchbergscripts::state.witchWasDifferentLastTime = false;
                korri::utils::prngState = witchChangeState(scene().back() - '1');
                starters::runWitchIsMaybeDifferent();
            }
            if (scene() == "bears") beatTheBearsOnTime();
            if (frameCount == kTalkFrame && (scene() == "croxgloves" || scene() == "croxjacket"))
                starters::runTalkToCrox();
            if (frameCount == kTalkFrame && scene() == "core") starters::runCompletedLaserDrill();
            if (frameCount == kTalkFrame && scene() == "toots") starters::runNewTootArrives();
            if (frameCount == kTalkFrame && scene() == "exam") starters::runRezid_Woofer_Before();
            if (frameCount == kTalkFrame && scene() == "trial") starters::runTotummyPuzzle1Complete();
            if (scene() == "exam") endTheSongOnTime();
            if (frameCount == 1 && scene() == "squirm") {
                // East of the shaft, a few steps west of her.
                auto& b = systems::player::state.body;
                b.x = (kWestOfSquirmX - b.w / 2) * 256;
                b.y = (kSquirmsFloor - b.h) * 256;
                systems::player::state.oldPos = {b.x, b.y};
                systems::player::state.hflip = false;
            }
            if (frameCount == 1 && scene() == "fall") {
                systems::player::state.body.x = kEastOfTheDryFloor * 256;
                systems::player::state.hflip = true;
            }
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "mine") return kMineStart;
            if (s == "camera") return kCameraHall;
            if (s == "breezy") return kOutpostShipPoint;
            if (s == "altar") return kBasementLowerHall;
            if (s == "repair") return kObservatoryDoor;
            if (s == "farewell") return kGardenByTheShip;
            if (s == "tentacore") return kBasementTop;
            if (s == "squirm") return kJungleShipPoint;
            if (s == "teeko") return kTeekosHome;
            if (s == "corvel") return kLookoutWest;
            if (s == "ride" || s == "ridefall") return kRecallPoint;
            if (s == "reunion") return kTeekosHome;
            if (s == "precise") return kPrecisesDais;
            if (s == "pooki") return kPookiNook;
            if (s == "fall") return kCaveEntry;
            if (s == "bears") return kCoreFallPoint;
            if (s == "stalknstem") return kMarketWest;
            if (s == "tutorial") return kMarketEast;
            if (s == "witch" || s.starts_with("witchform")) return kHutDoor;
            if (s == "croxgloves" || s == "croxjacket") return kCroxsYard;
            if (s == "hill") return kHillEntry;
            if (s == "core") return kCoreChamber;
            if (s == "yard") return kBackFromTheHill;
            if (s == "toots") return kTowerFront;
            if (s == "exam") return kWooferStand;
            if (s == "templeguard") return kGrandHall;
            if (s == "bigdong") return kBigDongsHall;
            if (s == "dubnbelle") return kDubnbellesHall;
            if (s == "littleding") return kDingsChamber;
            if (s == "trial") return kFirstTrialDoor;
            if (s == "elder") return kBeforeTempleDoor;
            return kOutpostGarden;
        },
    .moreKeys =
        [](uint16_t held) {
            uint32_t keys = 0;
            if (held & hw::keySelect) keys |= 1u << gameinput::gkWeaponSwitch;
            if (rideJump()) keys |= 1u << gameinput::gkJump;
            return keys;
        },
};
