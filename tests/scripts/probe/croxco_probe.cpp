// Croxco's storyboard probe: the game booted into one of the places of the
// junkyard's side stories, chosen by WENDLE_STORY_SCENE, and each place's
// scripts started at fixed frames as the player's talks and the cave's
// triggers would start them:
//   mordecai  the plaza by Mordecai, nobody's gloves taken yet: his first
//             talk at frame 40
//   bones     Bones's terrace, the Solar Battery from Crox in hand: the
//             hero put down before him at frame 30 (the checkpoint lies
//             across a gap), the first meeting at frame 40
//   juicy     the plaza by Juicy with a Crocomelon found: his first talk at
//             frame 40
//   ghosts    the chapel by Aelia, the other three babies already home
//             with her: the last one, waiting beside the hero, found at
//             frame 40, then her talk at frame 150
//   girl      the cave's entrance, Aelia met: the hero put down before the
//             ghost hunter at frame 20, a baby found beside him at frame
//             30, then her talk at frame 130
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/npcs/aelia.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kPlaza = 74, kTerrace = 61, kChapel = 54, kIntoTheCave = 53;
constexpr int32_t kBeforeBones = 466, kTerraceFeet = 784, kBeforeTheHunter = 724, kCaveFloorFeet = 992;
constexpr uint8_t kSolarBattery = 14, kCrocomelon = 123;
constexpr unsigned kGlovesDelivered = 19;
constexpr uint16_t kGhostQuest = 1u << 0, kAeliaMet = 1u << 11;
constexpr uint16_t kFirstThreeHome = 0b111 << 1 | 0b111 << 5;  // babies 1-3 found (bits 1-3) and home (bits 5-7)

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

struct Cue {
    const char* scene;
    int frame;
    void (*run)();
};
constexpr Cue kCues[] = {
    {"mordecai", 40, starters::runTalkToMordecai}, {"bones", 40, starters::runTalkToBones},
    {"juicy", 40, starters::runTalkToJuicy},       {"ghosts", 40, starters::runFoundGhost4},
    {"ghosts", 150, starters::runTalkToAelia},     {"girl", 30, starters::runFoundGhost1},
    {"girl", 130, starters::runTalkToGirl},
};

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            const std::string s = scene();
            if (s == "bones") {
                savedata::setBit(savedata::sav.questDone, kGlovesDelivered);
                savedata::addPickup(kSolarBattery);
            }
            if (s == "juicy") savedata::addPickup(kCrocomelon);
            if (s == "ghosts" || s == "girl") savedata::sav.croxcoFlags = kGhostQuest | kAeliaMet;
            if (s == "ghosts") savedata::sav.croxcoFlags |= kFirstThreeHome;
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (s == "bones" && frameCount == 30) scripts::steps::placePlayer(kBeforeBones, kTerraceFeet);
            if (s == "girl" && frameCount == 20) scripts::steps::placePlayer(kBeforeTheHunter, kCaveFloorFeet);
            // A baby waiting beside the hero, as the cave's triggers find
            // them: where it waits in the level lies out of this view.
            if ((s == "girl" || s == "ghosts") && frameCount == 25) {
                const drune::types::Vec2i p = scripts::steps::playerCentre();
                systems::actors::createImpl(&actors::npcs::AeliaBabyImpl, {(p.x - 24) * 256, (p.y - 40) * 256}, 0);
            }
            for (const Cue& c : kCues)
                if (c.frame == frameCount && s == c.scene) c.run();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "bones") return kTerrace;
            if (s == "ghosts") return kChapel;
            if (s == "girl") return kIntoTheCave;
            return kPlaza;
        },
};
