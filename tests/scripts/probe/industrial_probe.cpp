// The storyboard probe of the industrial district and the upper city: the
// game booted into one of these places, chosen by WENDLE_STORY_SCENE:
//   cards    the gates' corridor by the reader with all four keycards held
//            (the hero cannot be hurt): the reader's talk at frame 40 (the
//            cards fly in, the lines, the four gates open in turn)
//   rudodir  the factory floor under Rudodir's gantry, the hero put beside
//            the meeting place and the floor's robo ensis gone: the meeting
//            at frame 40 (the lines, the Core Fragment, the teleport away)
//   heaven   the upper city's street, back from far away: the fall out of
//            the sky at frame 40 (the spotlight, the tumble, the daylight)
//   friend   the upper city's first house by Vorore: his talk at frame 40
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/creatures/ensis.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kGatesCorridor = 149, kFactoryFloor = 141, kUpperStreet = 233, kFirstHouse = 234;
constexpr int kTalkFrame = 40;
constexpr uint32_t kUpperCity = 1u << 13;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

// The robo ensis that walks the factory floor, gone for the scene.
void clearTheFloor() {
    for (auto& sp : systems::spawners::state.spawners)
        if (sp.impl == &actors::ensis::RoboEnsisImpl) {
            sp.disabledCount = 1;
            if (sp.actor) systems::actors::destroyActor(sp.actor);
        }
}

void atTalk(const std::string& s) {
    if (s == "cards") starters::runTalkToAccessReader();
    if (s == "rudodir") starters::runMeetRudodirInIndustrial();
    if (s == "heaven") starters::runAllDogsGoToHeaven();
    if (s == "friend") starters::runUpperEchelon_TalkToVorore();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            const std::string s = scene();
            if (s == "cards")
                for (unsigned k = 10; k <= 13; ++k) savedata::setBit(savedata::sav.pickupHave, k);
            if (s == "heaven" || s == "friend") {
                // The city known, the gate seen and the hero back from far away.
                savedata::sav.knownLocations |= kUpperCity;
                savedata::sav.unlockedLocations |= kUpperCity;
                savedata::sav.echelonFlags |= 1u << 8;
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == 1 && s == "cards") systems::world::state.godMode = true;  // the scan bots patrol
            if (frameCount == 2 && s == "rudodir") {
                clearTheFloor();
                scripts::steps::placePlayer(1222, 832);
            }
            if (frameCount == kTalkFrame) atTalk(s);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "cards") return kGatesCorridor;
            if (s == "rudodir") return kFactoryFloor;
            if (s == "friend") return kFirstHouse;
            return kUpperStreet;
        },
};
