// The storyboard probe of Croxco's junkyard: the game booted into the
// junkyard in the middle of the story (the outpost's chapter done), at the
// place WENDLE_STORY_SCENE names:
//   crest     the heap's crest, at its west end over the cave terrace (put
//             there on the first frame: no level point lies on the crest)
//   exithall  the altar paths' exit hall, at its west end (point 75)
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kJunkyard = 6;
constexpr int kOutOfTheSpookyCave = 59, kExitHallWest = 75;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kJunkyard,
    .beforeLevel =
        [] {
            frameCount = 0;
            savedata::sav.outpostStage = 13;
        },
    .afterFrame =
        [] {
            if (++frameCount != 1) return;
            if (scene() == "crest") scripts::steps::placePlayer(1176, 576);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "crest") return kOutOfTheSpookyCave;
            if (s == "exithall") return kExitHallWest;
            return -1;
        },
};
