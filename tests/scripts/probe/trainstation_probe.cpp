// The train station's storyboard probe: the game booted into one of the
// station's places, chosen by WENDLE_STORY_SCENE, with the story set for it:
//   arrival    the ticket hall before the arrival, 2,500 shards: the hero put
//              down left of the light shaft at frame 10; the storyboard's
//              keys walk him into the arrival's trigger
//   payment    the light shaft after the arrival with 10,000 shards: Sbooch's
//              talk at frame 60 (the payment, his card, the keycard)
//   repairs    the service shaft: the hero put down on the three connector
//              switches in turn at frames 30, 300 and 570; the third brings
//              the trains back
//   professor  connector room C: the hero put down east of the professor at
//              frame 10; the storyboard's keys walk him left into the trigger
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts.h"
#include "scriptstarters.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kTicketHall = 197, kLightShaft = 198, kConnectorRoomA = 202, kRoomC = 195;
constexpr uint32_t kReached = 4, kArrived = 8;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

// The hero dropped just above a point (the feet 8 pixels over it).
void dropAt(int x, int y) {
    scripts::steps::placePlayer(x, y - 8);
    systems::player::resetCamera();
}

struct Cue {
    const char* scene;
    int frame;
    void (*run)();
};
constexpr Cue kCues[] = {
    {"arrival", 10, [] { dropAt(1120, 288); }},
    {"payment", 60, starters::runTalkToSbooch},
    {"repairs", 30, [] { dropAt(1248, 988); }},
    {"repairs", 300, [] { dropAt(1136, 1116); }},
    {"repairs", 570, [] { dropAt(784, 1228); }},
    {"professor", 10, [] { dropAt(1290, 1232); }},
};

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            scripts::trainstationscripts::state = {};
            const std::string s = scene();
            savedata::sav.echelonFlags = s == "arrival" ? 0 : kReached | kArrived;
            savedata::sav.shards = s == "payment" ? 10000 : 2500;
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            for (const Cue& c : kCues)
                if (c.frame == frameCount && s == c.scene) c.run();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "arrival") return kTicketHall;
            if (s == "repairs") return kConnectorRoomA;
            if (s == "professor") return kRoomC;
            return kLightShaft;
        },
};
