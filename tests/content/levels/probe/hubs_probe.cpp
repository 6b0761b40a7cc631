// The storyboard probe of the populated levels: the game booted into one
// planet's level, chosen by WENDLE_STORY_SCENE, a visit in the middle of the
// story (the outpost's chapter done, every species in the zoo):
//   wytchberg   the tunnel under the market, facing the cave garden
//   temple      Surban's garden, at its west end
//   zootel      the old first corridor's west end (put there on the first
//               frame: no level point lies in the corridors)
//   resonarion  the landing, at the player start
//   lunarpen    the prison's roof duct, west of its patrol (put there on
//               the first frame), on a day already begun
//   mine        the first mine's cage, the shift begun (the warders calm,
//               as the halls leave them before the day's shift)
#include <string>

#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/steps.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kTunnelUnderTheMarket = 475, kSurbansGarden = 455, kFirstExhibitFloor = 598, kPrisonMainFloor = 266,
              kFirstMineCage = 260;
constexpr int kResonarion = 35;
constexpr uint32_t kEverySpecies = (1u << 19) - 1;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kResonarion,
    .beforeLevel =
        [] {
            frameCount = 0;
            savedata::sav.outpostStage = 13;
            savedata::sav.capturedSpecies = kEverySpecies;
            scenes::prison_day::state.hasShownDay = true;
            savedata::sav.prisonDayFlags =
                static_cast<uint8_t>(savedata::sav.prisonDayFlags | scripts::lunarpenscripts::kDayBegun);
            if (scene() == "mine") {
                actors::prisonbot::setPrisonBotsDocile(true);
                actors::sentrygun::setSentryGunsDocile(true);
            }
        },
    .afterFrame =
        [] {
            if (++frameCount != 1) return;
            const std::string s = scene();
            if (s == "zootel") scripts::steps::placePlayer(952, 1424);
            if (s == "lunarpen") scripts::steps::placePlayer(480, 256);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "wytchberg") return kTunnelUnderTheMarket;
            if (s == "temple") return kSurbansGarden;
            if (s == "zootel") return kFirstExhibitFloor;
            if (s == "lunarpen") return kPrisonMainFloor;
            if (s == "mine") return kFirstMineCage;
            return -1;
        },
};
