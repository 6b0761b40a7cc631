// Totummy's storyboard probe: the game booted into one of the places of the
// temple's side stories and of Mamacuda's fight at the treasure room, chosen
// by WENDLE_STORY_SCENE:
//   karl      the top terrace by the leaf: Karl's first talk at frame 40
//   ride      the same, Karl met and the ride asked for: the rider boards the
//             leaf, rides it down and lands before Karl at the bottom
//   rachael   Rachael's alcove: her first talk at frame 40, then at frame
//             200 a charge shot's crumble breaks the two obsidian blocks
//   surban    Surban's garden, west: his talk at frame 40
//   keyglow   the treasure pit's right rim with the Treasure Key and the
//             Teleport Module, Mamacuda met: the key's trigger is under the
//             hero
//   unlock    before the treasure door, the key glowed: the door's trigger
//             is under the hero
//   shop      just inside the treasure room, the key used
//   fight     before the treasure door again, the shop seen: the fight
//             starts
//   end       the same; she is beaten 40 frames into the fight
// WENDLE_STORY_LANGUAGE sets the language id (0 English, 6 Arabic). A line
// is confirmed with the keyboard's confirm key.
#include <cstdlib>
#include <string>

#include "actors/obsidian/obsidian.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "tests/actors/probe/fixture_probe.h"
#include "tests/scripts/probe/mamacuda_on_time.h"

namespace {


constexpr int kTopTerrace = 451, kRachaelsAlcove = 433, kSurbansGardenWest = 455, kPitRim = 442,
              kBeforeTheDoor = 437, kInFromThePit = 461;
constexpr int kTalkFrame = 40, kBlocksFrame = 200;
constexpr int kBeatenAfter = 40;  // frames of the fight before she is beaten
constexpr unsigned kKarlMet = 16, kMamacudaMet = 10, kKeyUsed = 11, kGiftShopSeen = 12, kKeyGlowed = 15;
constexpr unsigned kLeafRideQuest = 98;
constexpr uint8_t kTreasureKey = 32;
constexpr uint16_t kTeleportModule = 1u << 1;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
int fightFrame = -1;

void setTrials(std::initializer_list<unsigned> bits) {
    for (unsigned b : bits) savedata::sav.totummyFlags |= 1u << b;
}

// The two blocks before Rachael's alcove broken as a charge shot breaks
// them: the lower one, then the one that tells the story.
void breakRachaelsBlocks() {
    systems::actors::Actor* told = nullptr;
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::obsidian::ObsidianImpl) {
            if (actors::obsidian::view(a).event == 4)
                told = a;
            else
                actors::obsidian::crumbleAndDestroyOffscreen(a);
        }
    if (told) actors::obsidian::crumbleAndDestroy(told, {256, -256});
}


}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            fightFrame = -1;
            const std::string language = korri::platform::env("WENDLE_STORY_LANGUAGE");
            if (!language.empty()) setLanguage(static_cast<uint8_t>(std::atoi(language.c_str())));
            const std::string s = scene();
            if (s == "ride") {
                setTrials({kKarlMet});
                savedata::setBit(savedata::sav.questActive, kLeafRideQuest);
            }
            if (s == "keyglow" || s == "unlock" || s == "shop" || s == "fight" || s == "end") {
                savedata::addPickup(kTreasureKey);
                savedata::sav.upgradeBits |= kTeleportModule;
                setTrials({kMamacudaMet});
            }
            if (s == "unlock") setTrials({kKeyGlowed});
            if (s == "shop" || s == "fight" || s == "end") {
                setTrials({kKeyGlowed, kKeyUsed});
                savedata::setBit(savedata::sav.pickupUsed, kTreasureKey);
            }
            if (s == "fight" || s == "end") setTrials({kGiftShopSeen});
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == kTalkFrame && s == "karl") starters::runTalkToKarl();
            if (frameCount == kTalkFrame && s == "rachael") starters::runTalkToRachael();
            if (frameCount == kBlocksFrame && s == "rachael") breakRachaelsBlocks();
            if (frameCount == kTalkFrame && s == "surban") starters::runTalkToSurban();
            if (s == "end") probe::beatMamacudaAfter(frameCount, fightFrame, kBeatenAfter);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "karl" || s == "ride") return kTopTerrace;
            if (s == "rachael") return kRachaelsAlcove;
            if (s == "surban") return kSurbansGardenWest;
            if (s == "keyglow") return kPitRim;
            if (s == "shop") return kInFromThePit;
            return kBeforeTheDoor;
        },
};
