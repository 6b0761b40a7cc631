// Crox's trades. He helps nobody until he looks tough: the player brings him
// the Tough-Gloves, the Tough-Jacket and the two halves of a sword (the Beam
// Unit and the Laserblade Grip) and gets the Solar Battery, the Salvage Bulb
// and at last the Jump Drive back. The goods he has taken are the used marks
// of their pickups; the talk reads them once, when it starts. At the last
// trade the laser drill bursts out of the junkyard's floor.
#include "scripts/croxcoscripts.h"

#include "actors/creatures/ensis.h"
#include "actors/npcs/storylooks.h"
#include "actors/switches/floorswitch.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "korri/modules.h"
#include "planets.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scripts/croxcoscripts_internal.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"

namespace scripts::croxcoscripts {

constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(810, scripts_croxcoscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_croxcoscripts, state)

namespace detail {

void rumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    drune::systems::rumbler::quickRumble(strength, decay, hold, floor, kDefaultPlayers);
}

void markTaken(uint8_t kind) {
    if (!steps::hasPickup(kind)) steps::addPickup(kind);
    steps::markPickupUsed(kind);
}

}  // namespace detail

namespace {

using namespace detail;
using systems::actors::Actor;
namespace cam = drune::systems::camera;

// Where the player stands to talk to Crox, centre x.
constexpr int32_t kStandLeft = 353, kStandRight = 359, kGoLeft = 354, kGoRight = 358;
// The hole the drill opens, and where the camera looks at it.
constexpr int32_t kHoleX = 736, kHoleY = 1504;
constexpr int32_t kYardX = 371, kYardY = 1398;
constexpr int kHoleSet = 2;  // the animated tiles of the hole: frame 1 is the open shaft
constexpr int32_t kHop = -512;

// What the player holds for Crox when the talk starts.
struct Trade {
    bool glovesToGive, jacketToGive, gripToGive, beamToGive;
    bool bothPartsOpen, bothPartsGiven;
    bool glovesGiven, beamGiven, gripGiven;
    bool somethingToGive() const { return glovesToGive || jacketToGive || gripToGive || beamToGive; }
};

bool toGive(uint8_t kind) { return steps::hasPickup(kind) && !steps::pickupUsed(kind); }

Trade readTrade() {
    Trade t{};
    t.glovesToGive = toGive(kGloves);
    t.jacketToGive = toGive(kJacket);
    t.gripToGive = toGive(kGrip);
    t.beamToGive = toGive(kBeamUnit);
    t.glovesGiven = steps::pickupUsed(kGloves);
    t.beamGiven = steps::pickupUsed(kBeamUnit);
    t.gripGiven = steps::pickupUsed(kGrip);
    t.bothPartsGiven = t.beamGiven && t.gripGiven;
    t.bothPartsOpen = steps::hasPickup(kBeamUnit) && steps::hasPickup(kGrip) && !t.bothPartsGiven;
    return t;
}

bool croxcoPathsComplete() {
    return savedata::sav.altarPathBits[kCroxcoPlanet] == planets::planetOf(kCroxcoPlanet).altarPaths;
}

Actor* crox() { return steps::firstOfKind(&actors::npcs::CroxImpl); }

// The good flies from the player to Crox (when he is there); then it is his.
// Whether he was there.
bool handToCrox(uint8_t kind) {
    Actor* c = crox();
    if (c) steps::handOver(kind, c);
    return c != nullptr;
}
// He puts on what he was given.
void dressCrox() {
    if (Actor* c = crox()) actors::npcs::crox::chooseIdleAnim(c);
}

// ---- the lines

void Crox_firstEncounter(uint8_t s) {
    steps::say(s, 1083);
    steps::sayLines(kDeduver, 1084, 1085);
    steps::sayLines(s, 1086, 1090);
    for (const unsigned q : {kGlovesFromMordecai, kGlovesFromSquirm, kGlovesFromBrannoc})
        if (steps::questActive(q) || steps::questDone(q)) return;
    for (const unsigned q : {kGlovesFromMordecai, kGlovesFromSquirm, kGlovesFromBrannoc}) steps::setQuestActive(q);
}

void Crox_repeatAskForStuff(uint8_t s) {
    steps::sayLines(s, 1091, 1092);
    steps::say(s, 1090);
}

void Crox_comeBack(uint8_t s) { steps::say(s, 1098); }

// Deduver opens a hand-over, or Crox does when Deduver has spoken already.
void opening(uint8_t s, bool deduverOpens, uint16_t deduversLine) {
    if (deduverOpens)
        steps::say(kDeduver, deduversLine);
    else
        steps::say(s, 1108);
}

// ---- the gloves, the jacket and the sword parts

void Crox_giveGloves_getBattery(uint8_t s, bool deduverOpens) {
    steps::setQuestDone(kGlovesDelivered);
    steps::setQuestActive(kAfterGloves);
    opening(s, deduverOpens, 1093);
    steps::wait(10);
    handToCrox(kGloves);
    markTaken(kGloves);
    steps::wait(10);
    dressCrox();
    steps::wait(30);
    steps::sayLines(s, 1094, 1095);
    steps::friendCard(12);
    steps::sayLines(s, 1096, 1097);
    steps::give(kSolarBattery);
}

// From the jacket on Crox speaks in his jacket.
void Crox_giveJacket(uint8_t& s) {
    steps::setQuestDone(kJacketDelivered);
    steps::setQuestActive(kAfterJacket);
    steps::say(s, 1100);
    steps::say(kDeduver, 1101);
    steps::say(s, 1102);
    steps::say(kCroxShouting, 1103);
    steps::wait(10);
    // Only a jacket Crox has really taken counts, but it counts whether
    // or not he was seen taking it: every later talk would take it again.
    if (handToCrox(kJacket)) {
        steps::wait(10);
        dressCrox();
    }
    markTaken(kJacket);
    s = kCroxInJacket;
    steps::sayLines(s, 1104, 1105);
    steps::say(kCroxCrying, 1106);
    steps::say(s, 1107);
    steps::give(kSalvageBulb);
}

void Crox_giveSwordParts(uint8_t s, bool beamAlreadyGiven, bool gripAlreadyGiven, bool deduverOpens,
                         bool continuing) {
    if (!continuing) opening(s, deduverOpens, beamAlreadyGiven || gripAlreadyGiven ? 1190 : 1093);
    steps::setQuestDone(kPartsDelivered);
    steps::wait(15);
    for (const uint8_t part : {kBeamUnit, kGrip}) {
        if (steps::pickupUsed(part)) continue;
        handToCrox(part);
        markTaken(part);
    }
    steps::wait(15);
    if (continuing) steps::say(s, 1108);
    steps::say(s, gripAlreadyGiven ? 1109 : beamAlreadyGiven ? 1111 : 1113);
    steps::say(s, 1114);
}

// One half of the sword: his thanks and his request for the other half.
void giveOnePart(uint8_t s, uint8_t part, bool deduverOpens, bool continuing, uint16_t thanks) {
    if (!continuing) opening(s, deduverOpens, 1190);
    steps::wait(15);
    handToCrox(part);
    markTaken(part);
    steps::wait(10);
    if (continuing) steps::say(s, 1108);
    steps::sayLines(s, thanks, static_cast<uint16_t>(thanks + 1));
}
void Crox_giveSwordGripOnly(uint8_t s, bool deduverOpens, bool continuing) {
    giveOnePart(s, kGrip, deduverOpens, continuing, 1111);
}
void Crox_giveSwordBladeOnly(uint8_t s, bool deduverOpens, bool continuing) {
    giveOnePart(s, kBeamUnit, deduverOpens, continuing, 1109);
}

// ---- the shortcut and the end of the trades

void Crox_openShortcut(uint8_t s) {
    if (!croxcoPathsComplete()) return;
    steps::say(s, 1099);
    openEmployeeExit();
}

void Crox_waitingforDrillFight(uint8_t s) { steps::say(s, 1118); }
void Crox_allDone(uint8_t s) { steps::sayLines(s, 1133, 1136); }

// The shakes of the drill under the yard: the screen by `amount` (24.8)
// falling by `decay` a frame, and the pads.
void quake(int32_t amount, int32_t decay, int32_t strength, int32_t rumbleDecay) {
    rumble(strength, rumbleDecay);
    steps::screenShake(amount, decay);
}

void Crox_getJDrive_LaserDrillAppear(uint8_t s) {
    steps::setQuestActive(kDrillOut);
    steps::say(s, 1115);
    steps::give(kJumpDrive);
    steps::wait(30);
    steps::stopSong(5);
    steps::say(s, 1116);
    steps::wait(15);

    // The ground rumbles, then the drill breaks through.
    quake(512, 0, 153, 0);
    steps::sound(kQuakeSound, 768);
    steps::duckSong(128, 30, 4);
    steps::wait(70);
    quake(512, 8, 153, 12);
    steps::wait(10);
    steps::cameraGlideRaw(kHoleX, kHoleY, 12);
    steps::wait(110);
    steps::fadeOut(0, 10);
    steps::wait(30);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Appear);

    // The hole is open; the ensis of the yard fled.
    drune::systems::animtiles::forceFrame(kHoleSet, 1);
    eraseLaserHoleCells();
    steps::cameraJumpTo(kYardX, kYardY);
    drune::systems::tileengine::redraw();
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::ensis::EnsisImpl) systems::actors::destroyActor(a);
    steps::wait(8);
    steps::fadeIn(8);
    steps::wait(60);

    // The aftershock throws the player up.
    rumble(204, 0);
    steps::sound(kQuakeSound);
    steps::screenShake(1536, 0);
    steps::wait(4);
    systems::player::state.vel.y = kHop;
    steps::wait(16);
    quake(1536, 10, 204, 12);
    steps::wait(40);

    savedata::sav.laserDrillStage = kDrillOutOfTheGround;
    steps::say(kDeduver, 1117);
    steps::say(s, 1118);
    steps::cameraGlideBackToPlayer(32);
}

}  // namespace

void openEmployeeExit() {
    if (Actor* exit = steps::nearestOfKind(&actors::floor_switch::SwitchImpl, steps::playerCentre()))
        actors::floor_switch::autoPress(exit);
}

void TalkToCrox(Coro&) {
    steps::setQuestDone(kTalkedToCrox);
    const Trade t = readTrade();
    const bool met = savedata::sav.croxcoFlags & kCroxMet;
    savedata::sav.croxcoFlags = static_cast<uint16_t>(savedata::sav.croxcoFlags | kCroxMet);
    uint8_t s = steps::pickupUsed(kJacket) ? kCroxInJacket : kCrox;

    steps::lockInput();
    steps::standWithin(kStandLeft, kStandRight, kGoLeft, kGoRight, true);

    if (!met) {
        Crox_firstEncounter(s);
        if (t.glovesToGive) {
            Crox_giveGloves_getBattery(s, true);
        } else if (t.bothPartsOpen) {
            Crox_giveSwordParts(s, false, false, true, false);
        } else if (t.gripToGive) {
            Crox_giveSwordGripOnly(s, true, false);
        } else if (t.beamToGive) {
            Crox_giveSwordBladeOnly(s, true, false);
        } else {
            steps::unlockInput();
            return;
        }
        Crox_comeBack(s);
    } else if (t.somethingToGive()) {
        const bool givenBefore = t.glovesGiven || t.bothPartsGiven;
        if (!givenBefore) Crox_repeatAskForStuff(s);
        const bool deduverOpens = !givenBefore;
        bool continuing = true;
        if (t.glovesToGive)
            Crox_giveGloves_getBattery(s, deduverOpens);
        else if (t.jacketToGive)
            Crox_giveJacket(s);
        else
            continuing = false;

        if (t.bothPartsOpen)
            Crox_giveSwordParts(s, t.beamGiven && !t.gripGiven, t.gripGiven, deduverOpens, continuing);
        else if (t.gripToGive)
            Crox_giveSwordGripOnly(s, deduverOpens, continuing);
        else if (t.beamToGive)
            Crox_giveSwordBladeOnly(s, deduverOpens, continuing);

        if (steps::pickupUsed(kGloves) && steps::pickupUsed(kJacket) && steps::pickupUsed(kBeamUnit) &&
            steps::pickupUsed(kGrip)) {
            Crox_getJDrive_LaserDrillAppear(s);
            steps::unlockInput();
            return;
        }
        Crox_comeBack(s);
        if (givenBefore) Crox_openShortcut(s);
    } else if (!steps::questActive(kDrillOut)) {
        if (t.glovesGiven || t.bothPartsGiven) {
            Crox_comeBack(s);
            Crox_openShortcut(s);
        } else {
            Crox_repeatAskForStuff(s);
        }
    } else if (steps::questDone(kDrillFightOver)) {
        Crox_allDone(s);
    } else {
        Crox_waitingforDrillFight(s);
    }
    steps::unlockInput();
}

void eraseLaserHoleCells() {
    namespace world = systems::world;
    constexpr int64_t kLeft = 45, kRight = 46, kTop = 94, kBottom = 97;
    constexpr world::CellKind kHoleFloor = 123;
    for (int64_t cx = kLeft; cx <= kRight; ++cx) {
        for (int64_t cy = kTop; cy <= kBottom; ++cy) world::cellRef(cx, cy) = 0;
        world::cellRef(cx, kBottom + 1) = kHoleFloor;
    }
}

}  // namespace scripts::croxcoscripts
