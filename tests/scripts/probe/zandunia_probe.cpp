// Zandunia's storyboard probe: the game booted into one of the places of
// Plestro's warehouse and Mamacuda's raid, chosen by WENDLE_STORY_SCENE:
//   plestro   outside the warehouse's front door: Plestro's first talk at
//             frame 40
//   lockin    inside the warehouse's start door, Plestro met: the lock-in
//             scene plays as the hero comes in
//   lastkill  the warehouse's loading floor, locked in: the last beastie
//             falls at frame 40 and Plestro opens the door
//   turnin    outside the front door, escaped by the secret exit after some
//             kills: the walk back to Plestro, his lines and his card
//   raid      inside the start door, the warehouse over: at frame 40 the
//             hero stands at the raid's trigger
//   retry     before the arena after a defeat (the second): at frame 40 the
//             hero walks into the arena
//   end       the same, the first retry: the fight starts at frame 40 and
//             she is beaten 40 frames into it
//   lumsey    in Lumsey's parlour, five pooki packs held: the first talk
//             at frame 40, the look at the pooki room, the packs flying
//             over one by one and the Beam Unit
//   whippy    in Whippy's hut with the Tibia: the upgrade at frame 40 and
//             the drop through the hatch into the range
//   racewon   at Tommy's dock back from the far landing, dry: the dock's
//             trigger at frame 40, Tommy's line and his card
//   racewet   at Tommy's dock after a fall into the channel: the talk at
//             frame 40 and his wet-dog line
//   chopo     at Chopo's middle post with the bridge running: the talk at
//             frame 40 and his card
// WENDLE_STORY_LANGUAGE sets the language id (0 English, 6 Arabic). A line
// is confirmed with the keyboard's confirm key.
#include <cstdlib>
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/warehousecounting.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"
#include "tests/scripts/probe/mamacuda_on_time.h"

namespace {

namespace zs = scripts::zanduniascripts;

constexpr int kOutsideFrontDoor = 545, kInsideStartDoor = 564, kBeforeArena = 558;
constexpr int kShipPoint = 541, kChoposMiddlePost = 548, kTommysDock = 549, kIntoTheMansion = 551;
constexpr int kPlaceFrame = 5;
constexpr int kTalkFrame = 40;
constexpr int kBeatenAfter = 40;  // frames of the fight before she is beaten
constexpr unsigned kEscapedFighting = 32, kClearedOut = 33, kTibiaFound = 20;
constexpr unsigned kTibia = 120;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
int fightFrame = -1;

void setFlags(std::initializer_list<unsigned> bits) {
    for (unsigned b : bits) savedata::sav.zanduniaFlags = static_cast<uint16_t>(savedata::sav.zanduniaFlags | 1u << b);
}
void setQuestDone(unsigned q) { savedata::setBit(savedata::sav.questDone, q); }

// The hero put down with its centre at (x, y).
void placeCentre(int32_t x, int32_t y) {
    scripts::steps::placePlayer(x, y + systems::player::state.body.h / 2);
    systems::player::state.vel = {};
}

// The hero put down with its feet at (x, y) and the view on him at once.
void placeFeet(int32_t x, int32_t y) {
    scripts::steps::placePlayer(x, y);
    systems::player::state.vel = {};
    scripts::steps::cameraResetToPlayer();
}


}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            fightFrame = -1;
            zs::state = {};
            savedata::sav.outpostStage = 13;
            const std::string language = korri::platform::env("WENDLE_STORY_LANGUAGE");
            if (!language.empty()) setLanguage(static_cast<uint8_t>(std::atoi(language.c_str())));
            const std::string s = scene();
            if (s != "plestro") setFlags({zs::kPlestroMet});
            if (s == "lastkill") {
                setFlags({zs::kLockedIn});
                savedata::sav.warehouseAliveMask = 1u;
            }
            if (s == "turnin") {
                setQuestDone(kEscapedFighting);
                savedata::sav.warehouseAliveMask = systems::warehousecounting::kAllAlive & ~0x7u;
            }
            // The raid's places cleared out: no beastie comes at the hero
            // while the scenes play.
            if (s == "raid" || s == "retry" || s == "end") {
                setFlags({zs::kWarehouseCleared});
                setQuestDone(kClearedOut);
            }
            if (s == "lumsey")
                for (unsigned k = 100; k < 105; ++k) savedata::setBit(savedata::sav.pickupHave, k);
            if (s == "whippy") {
                setFlags({zs::kWhippyMet});
                setQuestDone(kTibiaFound);
                savedata::setBit(savedata::sav.pickupHave, kTibia);
            }
            if (s == "racewon" || s == "racewet") setFlags({zs::kRaceOffered});
            if (s == "retry" || s == "end") {
                setFlags({zs::kRaidStarted});
                savedata::sav.savePoint = kBeforeArena;
                zs::state.mamacudaRepeat = s == "retry" ? 1 : 0;
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == kTalkFrame && s == "plestro") starters::runTalkToPlestro();
            if (frameCount == kTalkFrame && s == "lastkill") {
                systems::warehousecounting::inCompletedScript = true;
                starters::runKilledEverythingInTheWarehouse();
            }
            if (frameCount == kTalkFrame && s == "raid") placeCentre(1164, 928);
            if (frameCount == kTalkFrame && (s == "retry" || s == "end")) placeCentre(888, 960);
            if (s == "end") probe::beatMamacudaAfter(frameCount, fightFrame, kBeatenAfter, 120);
            if (frameCount == kPlaceFrame && s == "lumsey") placeFeet(1100, 464);
            if (frameCount == kPlaceFrame && s == "whippy") placeFeet(947, 1536);
            if (frameCount == kPlaceFrame && s == "racewon") zs::state.raceFlags = zs::rcRunning | zs::rcMidPoint;
            if (frameCount == kPlaceFrame && s == "racewet") zs::state.raceFlags = zs::rcWet;
            if (frameCount == kTalkFrame && s == "lumsey") starters::runTalkToLumsey();
            if (frameCount == kTalkFrame && s == "whippy") starters::runTalkToWhippy();
            if (frameCount == kTalkFrame && s == "racewon") starters::runBoatRaceStartEnd();
            if (frameCount == kTalkFrame && s == "racewet") starters::runTalkToTommy();
            if (s == "chopo" && frameCount <= kTalkFrame) {
                // The bridge held running by its switch group.
                auto& world = systems::world::state;
                world.switchNext |= 1u;
                world.switchCurr |= 1u;
                if (frameCount == kTalkFrame) starters::runTalkToChopo();
            }
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "plestro" || s == "turnin") return kOutsideFrontDoor;
            if (s == "lockin" || s == "raid") return kInsideStartDoor;
            if (s == "lumsey") return kIntoTheMansion;
            if (s == "whippy") return kShipPoint;
            if (s == "racewon" || s == "racewet") return kTommysDock;
            if (s == "chopo") return kChoposMiddlePost;
            return kBeforeArena;
        },
};
