// The island's walks' probe: the game booted into Zandunia, in the middle
// of the story (the outpost's chapter done), and the hero put down on the
// first frame where the walk chosen by WENDLE_STORY_SCENE starts:
//   burrow  the burrow's mouth off the cliff path, facing in (west)
//   isles   the first sky isle east of the plateau, facing east
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kZandunia = 50;
constexpr int kOutOfTheMansion = 544;

struct Walk {
    const char* scene;
    int32_t x, feet;
    bool faceLeft;
};
constexpr Walk kWalks[] = {
    {"burrow", 1512, 1248, true},
    {"isles", 1136, 384, false},
};

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kZandunia,
    .beforeLevel =
        [] {
            frameCount = 0;
            savedata::sav.outpostStage = 13;
        },
    .afterFrame =
        [] {
            if (++frameCount != 1) return;
            const std::string s = scene();
            for (const Walk& w : kWalks) {
                if (s != w.scene) continue;
                scripts::steps::placePlayer(w.x, w.feet);
                systems::player::state.vel = {};
                systems::player::state.hflip = w.faceLeft;
                scripts::steps::cameraResetToPlayer();
            }
        },
    .chooseLevelPoint = [] { return kOutOfTheMansion; },
};
