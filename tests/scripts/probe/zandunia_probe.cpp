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
#include "tests/actors/probe/fixture_probe.h"
#include "tests/scripts/probe/mamacuda_on_time.h"

namespace {

namespace zs = scripts::zanduniascripts;

constexpr int kOutsideFrontDoor = 545, kInsideStartDoor = 564, kBeforeArena = 558;
constexpr int kTalkFrame = 40;
constexpr int kBeatenAfter = 40;  // frames of the fight before she is beaten
constexpr unsigned kEscapedFighting = 32, kClearedOut = 33;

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
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "plestro" || s == "turnin") return kOutsideFrontDoor;
            if (s == "lockin" || s == "raid") return kInsideStartDoor;
            return kBeforeArena;
        },
};
