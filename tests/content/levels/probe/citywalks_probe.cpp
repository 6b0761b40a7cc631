// The walks' probe: the game booted into one planet's hub, chosen by
// WENDLE_STORY_SCENE, at the level point where its walk starts, with the
// story far enough on that no arrival scene takes the walk over:
//   station      the purple concourse, the trains running
//   residential  the exit hall under the altars, west end
//   mall         the fourth storey, west
//   industrial   the exit hall under the altar hall
//   upper        the upper city's street, after the first arrival
//   xenolith     the lightning arena's east end, after the first visit
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "tests/support/level_probe.h"

namespace {

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }

struct Walk {
    const char* scene;
    int point;
};
constexpr Walk kWalks[] = {
    {"station", 200}, {"residential", 153}, {"mall", 179}, {"industrial", 136}, {"upper", 233}, {"xenolith", 529},
};
constexpr uint32_t kStationReached = 4, kStationArrived = 8, kTrainsRunning = 32;
constexpr uint8_t kXenolithVisited = 3;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            savedata::sav.echelonFlags |= kStationReached | kStationArrived | kTrainsRunning;
            savedata::sav.xenolithStage = kXenolithVisited;
            savedata::sav.shards = 500;
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            for (const Walk& w : kWalks)
                if (s == w.scene) return w.point;
            return kWalks[0].point;
        },
};
