// The storyboard probe of the council and the final chapter: the game
// booted into one of these places, chosen by WENDLE_STORY_SCENE:
//   chamber   the council chamber, the council not met: the meeting starts
//             at frame 40 (the walk to the middle, the lines, the trapdoor,
//             the fall into the artificial core)
//   collapse  the true core after the fight with every friend made: the
//             collapse starts at frame 40 (Planck, the fragment, the beams,
//             the white-out), then the crash at the picnic
//   closing   the observatory with the final chapter under way: the closing
//             talk starts at frame 40 and ends in the carnival
//   spying    Rudodir's mission at the duct over the council chamber: the
//             spying starts at frame 40 and goes on into the laboratory
//   chase     Rudodir's mission in the laboratory after the spying: the
//             chase starts at frame 40 (the goons, the glass, the core)
//   jumpout   Rudodir's mission at the laboratory's top: the end of the
//             escape starts at frame 40 (the jump and the parachute out)
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kChamber = 123, kTrueCore = 214, kObservatory = 331, kSpyingSpot = 130, kLaboratory = 11,
              kLabTop = 13;
constexpr uint8_t kMission = 1, kSpied = 1u << 5;
constexpr int kTalkFrame = 40;
constexpr uint16_t kFinalChapter = 1u << 9;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

void atTalk(const std::string& s) {
    if (s == "chamber") starters::runDeduverMeetsCouncil();
    if (s == "collapse") starters::runCouncilEnding();
    if (s == "closing") starters::runOutpostFinal_Inside();
    if (s == "spying") starters::runRudodirMissionSnoopOnCouncil();
    if (s == "chase") starters::runRudodirTentacoreStart();
    if (s == "jumpout") starters::runRudodirTentacoreFinal();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            const std::string s = scene();
            if (s == "collapse") {
                savedata::sav.friendCount = 67;
                savedata::sav.coreStage = 4;
            }
            if (s == "spying") savedata::sav.modeFlags = kMission;
            if (s == "chase" || s == "jumpout") savedata::sav.modeFlags = kMission | kSpied;
            if (s == "closing") {
                savedata::sav.outpostFlags |= kFinalChapter;
                savedata::sav.confiscatedShards = 12000;
            }
        },
    .afterFrame =
        [] {
            if (++frameCount == kTalkFrame) atTalk(scene());
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "chamber") return kChamber;
            if (s == "collapse") return kTrueCore;
            if (s == "spying") return kSpyingSpot;
            if (s == "chase") return kLaboratory;
            if (s == "jumpout") return kLabTop;
            return kObservatory;
        },
};
