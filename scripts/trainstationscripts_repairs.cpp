// The repair under the station: three floor switches realign the connectors,
// the third (whichever it is) brings the trains back and opens two districts.
// The triggers that stop and send off the trains, the level's three switch
// bits, and the professor's projection pointing the way once.
#include <bit>

#include "actors/npcs/astronomer.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts.h"
#include "scripts/trainstationscripts_internal.h"
#include "systems/actor.h"
#include "systems/player.h"
#include "systems/visuals/vis_trainstation.h"
#include "systems/world.h"
#include "textids.h"

namespace scripts::trainstationscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace trains = systems::visuals::vis_trainstation;
namespace world = systems::world;

// Each of the three switch steps runs one shared sequence with the input locked: look at the
// connectors, set the switch, then count the repair bits among the world's current switches.
// Progress therefore lives in those bits and not in a counter here. Reaching three opens the
// districts, sets the repaired flag and moves the green train in the same train state that the
// stop and leave triggers change. The professor's scene takes no part in the count and is held to
// one showing by its own story flag.
constexpr int32_t kRepairViewX = 1520, kRepairViewY = 1120;
constexpr int32_t kRepairedViewX = 720, kRepairedViewY = 864;
// Scaled by 256, so 258048 in all, unlike the camera points above, which are passed unscaled.
constexpr int32_t kGreenTrainAtPlatform = 1008 * 256;
constexpr uint32_t kLowerDistricts = 1u << 11 | 1u << 12;  // residential and industrial
constexpr uint16_t kTrainsRunSound = 164;
// The professor's scene.
constexpr int32_t kCamPos1X = 1152, kCamPos1Y = 1218, kCamPos2X = 1510, kCamPos2Y = 1130;
constexpr uint8_t kAstral = 6;
constexpr uint8_t kDeduverCrying = 2;

// Leaves the input locked on return; FixTrainStationEnd must follow on every path, or the player
// never gets control back.
void FixTrainStationStart() {
    steps::lockInput();
    steps::cameraGlideAtDistanceSpeed(kRepairViewX, kRepairViewY, 4, true);
    steps::wait(60);
}

void FixTrainStationEnd() {
    steps::cameraGlideBackToPlayer(4, true);
    steps::wait(60);
    steps::unlockInput();
}

// The connectors realigned so far go to the storefront's count each time;
// with the third the trains run again, the green one standing at its
// platform, and the two lower districts open.
void CheckIfTrainStationIsFixed() {
    // Counting bits makes the order of the switches irrelevant, and setting the same one twice
    // adds nothing. With groups 1 and 3 on, the masked value is 1010 in binary, the count is 2 and
    // the repair branch is skipped.
    const int count = std::popcount(world::state.switchCurr & kRepairSwitches);
    if (count == 3) {
        // The lasting changes come before the waits of the scene, so they are in place while it
        // still plays. The OR keeps the districts already known or unlocked.
        savedata::sav.knownLocations |= kLowerDistricts;
        savedata::sav.unlockedLocations |= kLowerDistricts;
        setFlag(efRepaired);
        steps::cameraGlideAtDistanceSpeed(kRepairedViewX, kRepairedViewY, 3, true);
        trains::setPos(trains::state.trainGreen, kGreenTrainAtPlatform);
        steps::wait(40);
        steps::sound(kTrainsRunSound, 1024, 256, 128);
        steps::achievement("ACH_PROGRESS_FIXTRAINSTATION");
        steps::wait(140);
    }
    // Sent for the third connector too, so the stat goes up to 3.
    steps::stat("STA_TRAINFIXES", count);
}

// The switch has to be set before the check, which reads the switch bits and is not told which
// connector was used. The waits written out here add up to 60 + 30 + 60 = 150, and the third
// connector adds 40 + 140 for 330, all with the input locked.
void fixTrainStation(int connector) {
    FixTrainStationStart();
    world::setSwitch(connector, true);
    steps::wait(30);
    CheckIfTrainStationIsFixed();
    FixTrainStationEnd();
}

// Null when no professor is present, which the scene below has to allow for.
Actor* professor() { return steps::firstOfKind(&actors::npcs::AstronomerImpl); }

// The professor's projection forms: translucent, astral, hovering.
void turnAstral(Actor* astronomer) {
    actors::npcs::AstronomerFields& s = actors::npcs::astronomerOf(astronomer);
    s.astralBlend = true;
    actors::npcs::astronomer::setMode(astronomer, kAstral);
    actors::prop::startAnim(s.anim, korri::graphics::animNpcAstronomerAstralHover);
}

}  // namespace

void FixTrainStation1(Coro&) { fixTrainStation(1); }
void FixTrainStation2(Coro&) { fixTrainStation(2); }
void FixTrainStation3(Coro&) { fixTrainStation(3); }

void TrainStopGreen(Coro&) { trains::setStopping(trains::state.trainGreen, 1); }
void TrainLeaveGreen(Coro&) { trains::setStopping(trains::state.trainGreen, 0); }
void TrainStopPurple(Coro&) { trains::setStopping(trains::state.trainPurple, 1); }
void TrainLeavePurple(Coro&) { trains::setStopping(trains::state.trainPurple, 0); }

// Groups 4 and 5 lie outside kRepairSwitches (1, 2 and 3), so these three never change the repair
// count.
void trainstationFailsafe1() { world::setSwitch(4, false); }
void trainstationFailsafe2() { world::setSwitch(5, true); }
void trainstationFailsafe3() { world::setSwitch(5, false); }

void MeetAstronomerInTrainstation(Coro&) {
    if (flag(efProfessorMet)) return;
    steps::lockInput();
    // Set before the first yield, so a trigger that fires again during the scene returns at the
    // check above.
    setFlag(efProfessorMet);
    steps::yieldFrame();
    // The input may have been locked in mid-jump; the hero has to land before he is placed for the
    // talk.
    steps::waitUntil([] { return systems::player::state.onFloor; });
    steps::cameraGlideTo(kCamPos1X, kCamPos1Y, 8, true);
    steps::wait(30);
    steps::standWithin(1178, 1196, 1185, 1189, false);
    steps::wait(40);
    Actor* astronomer = professor();
    // The scene moves the camera away from him and back, so he is kept from despawning until it
    // ends.
    if (astronomer)
        astronomer->flags |= systems::actors::afNeverDespawn;
    else
        korri::logf("MeetAstronomerInTrainstation: no professor here; the talk goes on without him");
    // The talk spans many frames, in which the actor could go away. Later steps ask this reference
    // again and compare the impl before using astronomer fields, instead of keeping the raw
    // pointer.
    const systems::actors::ActorRef ref(astronomer);

    steps::say(kDeduver, txtdeduver_heyprofessorwhatareyoudoinghere);
    steps::say(kProfessor, txtastronomer_ohdeduveriheardthetrainswerebroken);
    steps::say(kProfessor, txtastronomer_mypeoplelovefixingthingsohimissmyhomeworld);
    steps::say(kDeduverCrying, txtdeduver_metoomysystemisinalotoftrouble);
    steps::say(kProfessor, txtastronomer_sosthisoneitsthesamestoryeverywhere);
    steps::say(kProfessor, txtastronomer_ifonlywecouldfixeverything);
    steps::say(kProfessor, txtastronomer_butithinkyoucanatleastfixthistrainstation);
    steps::cameraGlideTo(kCamPos2X, kCamPos2Y, 4, true);
    steps::say(kProfessor, txtastronomer_asimplecaseofmisalignedconnectorssee);
    steps::wait(10);
    // He changes form while the camera rests on the second point, 358 to the right of the first
    // (1510 - 1152), and is already astral when it glides back.
    if (Actor* a = ref.get(); a && a->impl == &actors::npcs::AstronomerImpl) turnAstral(a);
    steps::cameraGlideTo(kCamPos1X, kCamPos1Y, 4, true);
    steps::wait(40);
    steps::say(kProfessor, txtastronomer_astralprojectionistiringcanileavethatwithyou);
    steps::say(kProfessor, txtastronomer_goodluckdeduver);
    steps::unlockInput();
    steps::wait(20);
    if (Actor* a = ref.get(); a && a->impl == &actors::npcs::AstronomerImpl) {
        actors::npcs::astronomer::astralDisappear(a);
        // Lifts the exemption set at the start, or he would stay exempt from despawning after his
        // exit.
        a->flags &= ~systems::actors::afNeverDespawn;
    }
    steps::cameraGlideBackToPlayer(8, false);
}

}  // namespace scripts::trainstationscripts
