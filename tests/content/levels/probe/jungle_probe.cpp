// The storyboard probe of the Rumbly jungle's levels: the game booted into
// the place WENDLE_STORY_SCENE names, on a visit in the middle of the story
// (the outpost's chapter done, the bulb handed over in the core, so that its
// caves are lit):
//   clearing  the jungle's hub, at the player start by the ship
//   corehall  the core's hall, at its west end
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kJungle = 37, kHallWest = 401;
constexpr uint8_t kBulb = 20;
constexpr uint16_t kCaveLit = 1u << 6;  // rumblyFlags

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kJungle,
    .beforeLevel =
        [] {
            savedata::sav.outpostStage = 13;
            savedata::setBit(savedata::sav.pickupUsed, kBulb);
            savedata::sav.rumblyFlags = static_cast<uint16_t>(savedata::sav.rumblyFlags | kCaveLit);
        },
    .chooseLevelPoint =
        [] {
            return scene() == "corehall" ? kHallWest : -1;
        },
};
