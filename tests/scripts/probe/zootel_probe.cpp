// The Zootel's storyboard probe: the game booted into one of the hotel's
// places, chosen by WENDLE_STORY_SCENE, and the zookeeper's talk started at
// fixed frames as the player's talk would start it:
//   sale      the lobby, 400 shards and the teleport module: the bellhop's
//             first talk at frame 60 (the sale, the chip, the lesson)
//   lesson    the lobby during the lesson: the desk's talk at frame 60 (the
//             lesson again, a practice creature made), the creature caught
//             at frame 450 as the warp bolt would catch it
//   payout    the lobby, four species caught and one paid for: the desk's
//             talk at frame 60 (the payout's shards, the occupancy)
//   walk      the yaomos' room, both kinds of yaomo, bawa and ensis in: his
//             talk at frame 60, then the storyboard's keys walk the hero
//             right into the bawas' room and on to the ensis room; his
//             talks at frames 300 and 540
//   aquarium  the top floor, no fish yet and the fishing basin not on the
//             map: the hero put down by the aquarium's door at frame 10,
//             his talk at frame 90 (the map's reveal)
//   frog      the frog's room, on the glass walk over its marsh pool, a frog
//             caught (and nothing else)
//   nofrog    the same with the yaomo caught instead
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/creatures/fakeensis.h"
#include "actors/npcs/zookeeper.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zootelscripts.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kLobby = 573, kYaomoRoom = 580, kBackFromAquarium = 571, kFrogsRoom = 586;
constexpr uint8_t kMet = 1, kTutorialStarted = 2, kTutorialPassed = 4;
constexpr unsigned kBusinessQuest = 85;
constexpr uint8_t kTeleGps = 9, kDoorToAquarium = 12;
constexpr int kFrog = 16;  // the frog's species

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

void inBusiness(uint32_t species, uint32_t paid) {
    savedata::SaveRecord& s = savedata::sav;
    s.zootelFlags = kMet | kTutorialStarted | kTutorialPassed;
    savedata::setBit(s.questDone, kBusinessQuest);
    savedata::addPickup(kTeleGps);
    s.capturedSpecies = species;
    s.captureCount = static_cast<uint8_t>(__builtin_popcount(species));
    s.paidGuests = paid;
}

// The practice creature caught, as the warp bolt's hit on it would.
void catchThePracticeCreature() {
    if (systems::actors::Actor* a = scripts::steps::firstOfKind(&actors::fake_ensis::FakeEnsisImpl))
        a->impl->capture(a);
}

struct Cue {
    const char* scene;
    int frame;
    void (*run)();
};
constexpr Cue kCues[] = {
    {"sale", 60, starters::runTalkToZookeeper},     {"lesson", 60, starters::runTalkToZookeeper},
    {"lesson", 450, catchThePracticeCreature},      {"payout", 60, starters::runTalkToZookeeper},
    {"walk", 60, starters::runTalkToZookeeper},     {"walk", 300, starters::runTalkToZookeeper},
    {"walk", 540, starters::runTalkToZookeeper},    {"aquarium", 90, starters::runTalkToZookeeper},
};

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            scripts::zootelscripts::state = {};
            actors::npcs::zookeeper::state = {};
            const std::string s = scene();
            if (s == "sale") {
                savedata::sav.shards = 400;
                savedata::sav.upgradeBits = 1u << 1;
            }
            if (s == "lesson") {
                savedata::sav.zootelFlags = kMet | kTutorialStarted;
                savedata::setBit(savedata::sav.questDone, kBusinessQuest);
                savedata::addPickup(kTeleGps);
            }
            if (s == "payout") {
                inBusiness(0b1000111, 0b1000000);
                savedata::sav.shards = 120;
            }
            if (s == "walk") inBusiness(0b111111, 0b111111);
            if (s == "frog") inBusiness(1u << kFrog, 0);
            if (s == "nofrog") inBusiness(1u << 0, 0);
            if (s == "aquarium") {
                inBusiness(0b1, 0b1);
                savedata::sav.fishKindsCaught = 0;
                savedata::sav.knownLocations &= ~(1u << 6);
                savedata::sav.unlockedLocations &= ~(1u << 6);
                actors::npcs::zookeeper::state.currentZooKeeperPosition = kDoorToAquarium;
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            // Into the aquarium door's trigger, out of the penthouse's.
            if (s == "aquarium" && frameCount == 10) scripts::steps::placePlayer(944, 144);
            for (const Cue& c : kCues)
                if (c.frame == frameCount && s == c.scene) c.run();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "walk") return kYaomoRoom;
            if (s == "aquarium") return kBackFromAquarium;
            if (s == "frog" || s == "nofrog") return kFrogsRoom;
            return kLobby;
        },
};
