// The story scripts' probe: the game booted into one of the storyboard's
// places, chosen by WENDLE_STORY_SCENE:
//   outpost   the outpost's garden, away from the parked ship
//   mine      the first lunar mine level, on a shift
//   camera    the camera hall (tests/scripts/levels), triggers ahead
//   breezy    beside the ship; the box's test line is said at frame 40
//   altar     the outpost basement's lowest hall, its gates all opened and
//             three spare parts held, the altar exit ahead on the left
// WENDLE_STORY_LANGUAGE sets the language id (0 English, 6 Arabic). Select
// is the return key; a line is confirmed with the keyboard's confirm key.
#include <cstdlib>
#include <string>

#include "korri/platform.h"
#include "planets.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kOutpostGarden = 346;
constexpr int kOutpostShipPoint = 341;
constexpr int kMineStart = 260;
constexpr int kCameraHall = 1;
constexpr int kBreezyFrame = 40;
constexpr int kBasementLowerHall = 321;
constexpr uint8_t kOutpostPlanet = 2;
constexpr unsigned kFirstSparePart = 114;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            savedata::sav.outpostStage = 13;
            savedata::sav.shipPoint = kOutpostShipPoint;
            savedata::sav.prisonDay = 1;
            const std::string language = korri::platform::env("WENDLE_STORY_LANGUAGE");
            if (!language.empty()) setLanguage(static_cast<uint8_t>(std::atoi(language.c_str())));
            if (scene() == "altar") {
                savedata::sav.outpostStage = 10;
                savedata::sav.altarPathBits[kOutpostPlanet] = planets::planetOf(kOutpostPlanet).altarPaths;
                for (unsigned k = 0; k < 3; ++k) savedata::setBit(savedata::sav.pickupHave, kFirstSparePart + k);
            }
        },
    .afterFrame =
        [] {
            if (++frameCount == kBreezyFrame && scene() == "breezy") starters::runBreezy();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "mine") return kMineStart;
            if (s == "camera") return kCameraHall;
            if (s == "breezy") return kOutpostShipPoint;
            if (s == "altar") return kBasementLowerHall;
            return kOutpostGarden;
        },
    .moreKeys =
        [](uint16_t held) {
            uint32_t keys = 0;
            if (held & hw::keySelect) keys |= 1u << gameinput::gkWeaponSwitch;
            return keys;
        },
};
