// The storyboard probe of the places a player walks through and the people
// he finds there: the game booted into the place WENDLE_STORY_SCENE names,
// in the language WENDLE_STORY_LANGUAGE gives (0 English, 3 Japanese, 6
// Arabic), with the outpost's chapter done:
//   jeekocamp   the jungle, Jeeko's old camp, the couple reunited (both
//               blocks broken: taken away unseen on the first frame)
//   zootellift  the Zootel's right lift on the first floor, the zoo in
//               business (one guest caught)
//   arcadehall  the arcade's lobby, in from the street, below the stair up
//               to the games hall
//   garden      the outpost's plateau by the crashed ship, the garden west
//               of it
#include <cstdlib>
#include <string>

#include "actors/obsidian/obsidian.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kJeekosCamp = 395, kRightLiftFirstFloor = 594, kArcadeFromTheStreet = 166,
              kByTheCrashedShip = 339;
constexpr int kJungle = 37;
constexpr unsigned kReunited = 22, kZooInBusiness = 85;
constexpr uint16_t kBothBlocksBroken = 1u << 9 | 1u << 10;  // rumblyFlags
constexpr uint8_t kZooMetAndTaught = 1 | 2 | 4;               // zootelFlags

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kJungle,
    .beforeLevel =
        [] {
            frameCount = 0;
            savedata::SaveRecord& s = savedata::sav;
            s.outpostStage = 13;
            const std::string language = korri::platform::env("WENDLE_STORY_LANGUAGE");
            if (!language.empty()) setLanguage(static_cast<uint8_t>(std::atoi(language.c_str())));
            const std::string name = scene();
            if (name == "jeekocamp") {
                s.rumblyFlags = kBothBlocksBroken;
                savedata::setBit(s.questDone, kReunited);
            }
            if (name == "zootellift") {
                s.zootelFlags = kZooMetAndTaught;
                savedata::setBit(s.questDone, kZooInBusiness);
                s.capturedSpecies = 1;
                s.captureCount = 1;
            }
        },
    .afterFrame =
        [] {
            if (++frameCount != 1 || scene() != "jeekocamp") return;
            while (systems::actors::Actor* block = scripts::steps::firstOfKind(&actors::obsidian::ObsidianImpl))
                actors::obsidian::crumbleAndDestroyOffscreen(block);
        },
    .chooseLevelPoint =
        [] {
            const std::string name = scene();
            if (name == "jeekocamp") return kJeekosCamp;
            if (name == "zootellift") return kRightLiftFirstFloor;
            if (name == "arcadehall") return kArcadeFromTheStreet;
            if (name == "garden") return kByTheCrashedShip;
            return -1;
        },
};
