// The storyboard probe of the artificial core: the game booted into one of
// these places, chosen by WENDLE_STORY_SCENE:
//   fall     the council met: the fall through the trapdoor onto the shelf
//   face     the face's ledge, the beast strong and firing: the face meeting
//            at frame 40
//   scream   west of the shard, the beast strong: a hit on the cold shard at
//            frame 40 (the blast upward)
//   jetpack  the face's ledge, the beast worn down and Planck sent in: the
//            jetpack's theft at frame 40; once it is over the player is put
//            on the altar exit, which gives the jetpack back
//   drill    on the altar exit in the thefts' phase after two recoveries:
//            the third at frame 40, the drill scene, the drill's film and the
//            plan back in the arena
//   blow     east of the shard, the drill phase, the shard held hot: a hit
//            at frame 40, the final blow, on to the cliff
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace biggie = actors::biggie;
namespace player = systems::player;

constexpr int kLanding = 79, kByTheShard = 91, kFaceLedge = 96, kAltar = 84;
constexpr int kStartFrame = 40;
constexpr uint16_t kPlanckSentIn = 1u << 3, kJetpackTaken = 1u << 4;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;
bool theftSeen = false, putOnAltar = false;

void putPlayer(int32_t centreX, int32_t feetY) {
    auto& p = player::state;
    p.body.x = (centreX - p.body.w / 2) * 256;
    p.body.y = (feetY - p.body.h) * 256;
    p.oldPos = {p.body.x, p.body.y};
    p.vel = {};
}

// The boss's state for the place, once the level has opened it.
void setTheBoss(const std::string& s) {
    biggie::State& b = biggie::state;
    if (s == "face") {
        b.biggiePhase = 1;
        b.biggieHealth = 28;
    }
    if (s == "scream") {
        b.biggiePhase = 1;
        b.biggieHealth = biggie::kFullHealth;
    }
    if (s == "jetpack") {
        b.biggiePhase = 1;
        b.biggieHealth = 27;
        b.globalBiggieFlags |= kPlanckSentIn;
    }
    if (s == "drill") {
        b.biggiePhase = 2;
        b.biggieLaps = 2;
        b.globalBiggieFlags |= kPlanckSentIn | kJetpackTaken;
    }
    if (s == "blow") {
        b.biggiePhase = 3;
        b.biggieHealth = 2;
        b.globalBiggieFlags |= kPlanckSentIn | kJetpackTaken;
    }
}

void atStart(const std::string& s) {
    if (s == "face" || s == "jetpack") {
        putPlayer(1200, 656);
        starters::runBiggieStartNoJet();
    }
    if (s == "scream") {
        putPlayer(900, 600);
        starters::runBiggieScream();
    }
    if (s == "drill") starters::runBiggieItemRecovered();
    if (s == "blow") {
        putPlayer(1100, 600);
        starters::runBiggieScream();
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 7,
    .beforeLevel =
        [] {
            frameCount = 0;
            theftSeen = putOnAltar = false;
            savedata::sav.coreStage = scene() == "fall" ? 1 : 2;
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == 2) setTheBoss(s);
            if (s == "blow" && biggie::sys()) {
                biggie::biggieCoreShardStayHeated(true);
                biggie::sys()->heat = biggie::kMaxHeat;
            }
            if (frameCount == kStartFrame) atStart(s);
            // After the theft, onto the altar exit, which gives the jetpack back.
            if (s == "jetpack" && frameCount > kStartFrame) {
                theftSeen = theftSeen || player::getState() == player::psNoJet;
                if (theftSeen && !putOnAltar && !systems::cutscene::scriptInProgress()) {
                    putOnAltar = true;
                    putPlayer(984, 384);
                }
            }
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "fall") return kLanding;
            if (s == "face" || s == "jetpack") return kFaceLedge;
            if (s == "drill") return kAltar;
            return kByTheShard;
        },
};
