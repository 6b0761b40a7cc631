// The storyboard probe of the huntdown arena: the lift level booted at the
// arena's save point, the hero unable to be hurt, in one of these places
// chosen by WENDLE_STORY_SCENE:
//   start   the gang never met: the hero walks onto the lift's trigger
//           (the board holds Right), the ride, the arrival, the eight
//           taunts and the fight
//   middle  the gang met before: at frame 20 the hero is put on the
//           trigger (the ride, the three repeat taunts); 60 frames into the
//           fight Mow Man falls, and the coordinator's pause lines the two
//           others up for their banter
//   end     the same, and 60 frames into the fight all three fall: the
//           surrender, the card and the lift's ride out of the shaft into
//           the upper city
// A fallen member is teleported away with no health left. A line is
// confirmed with the keyboard's confirm key.
#include <string>

#include "actors/huntdowngang/gang.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace hg = actors::huntdowngang;
using systems::actors::Actor;

constexpr int kElevator = 18, kArenaSavePoint = 258;
constexpr int32_t kOnTheTrigger = 506, kLiftTop = 4032;  // pixels: just touching the trigger
constexpr int kPutOnTheLift = 20, kFallAfter = 60;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
int fightFrames = 0;  // frames the fight has run
bool done = false;

void fall(std::initializer_list<const systems::actors::ActorImpl*> kinds) {
    for (const systems::actors::ActorImpl* k : kinds)
        if (Actor* m = scripts::steps::firstOfKind(k)) {
            hg::setHealth(m, 0);
            hg::teleportOut(m);
        }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kElevator,
    .levelPoint = kArenaSavePoint,
    .beforeLevel =
        [] {
            frameCount = fightFrames = 0;
            done = false;
            savedata::opts.difficulty = 1;
            if (scene() != "start") savedata::sav.echelonFlags |= 1u << 6;
        },
    .afterFrame =
        [] {
            if (systems::world::state.currentLevelId != kElevator) return;
            ++frameCount;
            systems::world::state.godMode = true;
            const std::string s = scene();
            if (s == "start") return;
            if (frameCount == kPutOnTheLift) scripts::steps::placePlayer(kOnTheTrigger, kLiftTop);
            if (done || !hg::huntdownFightStarted() || systems::cutscene::scriptInProgress()) return;
            if (++fightFrames < kFallAfter) return;
            done = true;
            if (s == "middle") fall({&hg::RivezeImpl});
            if (s == "end") fall({&hg::VuviRevurImpl, &hg::RarevuImpl, &hg::RivezeImpl});
        },
};
