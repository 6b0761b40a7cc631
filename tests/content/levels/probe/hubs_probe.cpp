// The storyboard probe of the populated levels: the game booted into one
// planet's level, chosen by WENDLE_STORY_SCENE, a visit in the middle of the
// story (the outpost's chapter done, every species in the zoo):
//   wytchberg   the tunnel under the market, facing the cave garden
//   temple      Big Dong's hall, at its checkpoint
//   zootel      the first exhibit floor, beside the left lift
//   resonarion  the landing, at the player start
//   lunarpen    the prison's main floor, beside the lift from the mines,
//               on a day already begun
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kTunnelUnderTheMarket = 475, kBigDongsHall = 432, kFirstExhibitFloor = 598, kPrisonMainFloor = 266;
constexpr int kResonarion = 35;
constexpr uint32_t kEverySpecies = (1u << 19) - 1;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kResonarion,
    .beforeLevel =
        [] {
            savedata::sav.outpostStage = 13;
            savedata::sav.capturedSpecies = kEverySpecies;
            scenes::prison_day::state.hasShownDay = true;
            savedata::sav.prisonDayFlags =
                static_cast<uint8_t>(savedata::sav.prisonDayFlags | scripts::lunarpenscripts::kDayBegun);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "wytchberg") return kTunnelUnderTheMarket;
            if (s == "temple") return kBigDongsHall;
            if (s == "zootel") return kFirstExhibitFloor;
            if (s == "lunarpen") return kPrisonMainFloor;
            return -1;
        },
};
