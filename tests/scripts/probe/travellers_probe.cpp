// The storyboard probe of Alby and Bolly Brain: the game booted into one of
// these places, chosen by WENDLE_STORY_SCENE:
//   albyfirst  the outpost's garden after the repair, Alby's first visit: the
//              hero put 48 px in front of him, his talk at frame 40 (the
//              lines, the flash, Alby and his ship gone, the hero's remark)
//   albylast   the residential street, the eighth visit: his talk at frame
//              40 (the turns, the shock, the bananas, his card, the flash)
//   albyfinal  the outpost's garden after the last visit: a final talk
//   bolly      the bolly zone's planks beside Bolly Brain: his talk at frame 40
//   mpcall     the two-player basement, mission 0, both players on the ledge's
//              checkpoint: at frame 20 the robot is put in the shaft below;
//              at frame 40 the hero sets off the call that brings it up
//   mprace     the two-player jungle, mission 3: the hero at the race's end,
//              the robot at the race's start; the recall opened at frame 20,
//              the end's trigger at frame 40 (the revive, the jingle, the
//              confetti)
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/multiplayer/mplayer.h"
#include "actors/npcs/alby.h"
#include "actors/trigger.h"
#include "korri/platform.h"
#include "missions.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scriptstarters.h"
#include "systems/leafriderecall_links.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace steps = scripts::steps;

constexpr int kOutpostGarden = 339, kResidentialStreet = 155, kBollyZoneEast = 6;
constexpr int kLedge[2] = {673, 674}, kRaceEnd = 682, kRaceStart = 681;
constexpr int kTalkFrame = 40;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

// The hero put 48 px in front of Alby, on his floor.
void inFrontOfAlby() {
    if (const systems::actors::Actor* a = steps::firstOfKind(&actors::npcs::AlbyImpl))
        steps::placePlayer(steps::centreOf(a).x + (actors::npcs::alby::facingLeft(a) ? -48 : 48),
                           (a->body.y >> 8) + a->body.h);
}

void atTalk(const std::string& s) {
    if (s == "albyfirst" || s == "albylast" || s == "albyfinal") starters::runTalkToAlby();
    if (s == "bolly") starters::runTalkToBollybrain();
    actors::trigger::triggerPlayerId = 0;
    if (s == "mpcall") starters::runTooFarTeleportToMeY();
    if (s == "mprace") starters::runMpRumblyJungleLeafRideEnd();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            const std::string s = scene();
            savedata::sav.outpostStage = 14;
            if (s == "albyfirst") savedata::sav.albyVisits = 0;
            if (s == "albylast") savedata::sav.albyVisits = 7;
            if (s == "albyfinal") savedata::sav.albyVisits = 8;
            if (s == "mpcall") missions::beginMission(0);
            if (s == "mprace") missions::beginMission(3);
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            // The players of a mission stood at their points (the boot's own
            // start is a one-player one).
            if (frameCount == 1 && s == "mpcall") mpGoToLevelPoint(kLedge[0], kLedge[1]);
            if (frameCount == 1 && s == "mprace") mpGoToLevelPoint(kRaceEnd, kRaceStart);
            if (frameCount == 20) {
                if (s.starts_with("alby")) inFrontOfAlby();
                if (s == "bolly") steps::placePlayer(1208, 464);  // the planks right of him as he floats
                if (s == "mpcall") mp::setPos(mp::mplayers[1], {mp::mplayers[1].body.x, mp::mplayers[1].body.y + 224 * 256});
                if (s == "mprace") systems::leafriderecall::links::MpRumblyJungleLeafRideStart();
            }
            if (frameCount == kTalkFrame) atTalk(s);
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "albylast") return kResidentialStreet;
            if (s == "bolly") return kBollyZoneEast;
            if (s == "mpcall") return kLedge[0];
            if (s == "mprace") return kRaceEnd;
            return kOutpostGarden;
        },
};
