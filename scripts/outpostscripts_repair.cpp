// Back in the observatory with the spare parts: Clunkee's repair, the
// departure talk outside with the world map's new planets, and the
// Professor's own talk, which takes the parts found later (stages 12, 13).
#include <cstdint>

#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/fixingsparks.h"
#include "scripts/outpostscripts.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/player.h"

namespace scripts::outpostscripts {

namespace {

using namespace detail;
using systems::actors::ActorRef;

constexpr uint8_t kRepairedStage = 12, kDepartedStage = 13;
constexpr uint8_t kPartsQuestPath = 0x80;  // questPathFlags: the parts' way marked on the map
constexpr uint8_t kProfessorsCard = 0;
constexpr uint8_t kTalkMode = 5;
constexpr uint8_t kOutpostLocation = 1;
// The view of Clunkee's workshop over the entrance, where he takes the parts.
constexpr int32_t kWorkshopViewX = 300, kWorkshopViewY = 950;

}  // namespace

void OutpostBackInside(Coro&) {
    if (finalChapter()) return;
    if (stage() > 11 || !flag(kMostParts)) return;
    stage() = kRepairedStage;
    steps::lockInput();
    steps::runLeft();
    steps::wait(50);
    steps::stopRunning();
    steps::wait(10);
    // Clunkee calls from his workshop over the entrance: the view goes up
    // to him, and the parts fly there.
    steps::cameraGlideAtDistanceSpeed(kWorkshopViewX, kWorkshopViewY, 4, true);
    steps::wait(40);
    steps::say(kClunkee, 1036);

    // The parts held go to Clunkee; without him they are handed over all
    // the same, only without their flight.
    const ActorRef clunkee(steps::nearestOfKind(links::mechanicKind(), steps::playerCentre()));
    for (unsigned k = kFirstSparePart; k <= kLastSparePart; ++k) {
        if (!steps::hasPickup(k)) continue;
        if (Actor* m = clunkee.get()) steps::handOver(static_cast<uint8_t>(k), m);
        steps::markPickupUsed(k);
    }
    savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags & ~kPartsQuestPath);
    steps::fadeOut(0, 8);
    // In the dark the view comes back to the hero, and the Professor, up
    // from the basement, stands before him.
    steps::cameraResetToPlayer();
    steps::cameraReturnToPlayer(32);
    const ActorRef prof(links::createAstronomer(places::kProfessorAfterTheRepair));
    steps::wait(32);
    steps::stopSong(5);
    steps::wait(42);

    // The repair: sparks in the dark (the debris runs on under the scene),
    // then the film.
    steps::setSuspendable(systems::debris::debrisSys, false);
    steps::playSubscene(&scenes::fixingsparks::FixingStuffSparks);
    steps::setSuspendable(systems::debris::debrisSys, true);
    steps::wait(5);
    steps::fadeIn(25);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_IntroMechanic);
    steps::fadeIn(8);
    steps::wait(32);
    steps::areaSong();
    steps::wait(32);

    steps::say(kProfessor, 1037);
    steps::say(kDeduver, 1038);
    steps::sayLines(kProfessor, 1039, 1041);
    // He stays, to take any part found later.
    if (Actor* a = prof.get()) links::setMode(a, kTalkMode);
    steps::cameraGlideBackToPlayer(32);
    steps::achievement("ACH_PROGRESS_FIXSHIP");
    steps::unlockInput();
}

void OutpostReturnToShip(Coro&) {
    if (stage() != kRepairedStage) return;
    stage() = kDepartedStage;
    systems::player::state.returnToShipMode = 0;
    steps::lockInput();
    const drune::types::Vec2i p = steps::playerCentre();
    steps::cameraGlideTo(p.x + 8, p.y - 6, 8, true);

    const ActorRef prof(links::createAstronomer(places::kProfessorAtTheDeparture));
    walk(prof.get(), -25, 14);
    steps::wait(60);
    walk(prof.get(), 25, 14);
    steps::say(kProfessor, 1049);
    steps::faceRight();
    steps::wait(26);
    steps::friendCard(kProfessorsCard);
    steps::wait(20);
    steps::say(kProfessor, 1050);
    steps::wait(20);
    steps::fadeOut(0, 16);
    steps::wait(16);

    steps::openMapReveal(kOutpostLocation, {2, 3, 4});
    steps::say(kProfessor, 1051);
    steps::closeMap();
    steps::fadeIn(25);
    steps::wait(20);
    steps::say(kProfessor, 1052);

    if (Actor* a = prof.get()) links::setMode(a, kTalkMode);
    steps::cameraGlideBackToPlayer(32);
    steps::unlockInput();
}

void TalkToAstronomer(Coro&) {
    const ActorRef prof(firstAstronomer());
    if (!prof.get()) return;
    steps::lockInput();
    steps::approach(prof.get(), -32);
    steps::wait(10);
    if (Actor* a = prof.get()) links::setWantedFacing(a, true);

    int held = 0, handed = 0;
    for (unsigned k = kFirstSparePart; k <= kLastSparePart; ++k) {
        held += steps::hasPickup(k) ? 1 : 0;
        handed += steps::pickupUsed(k) ? 1 : 0;
    }
    if (held > handed) {
        // A part found after the repair: he takes it, and the set counts
        // as whole.
        steps::wait(15);
        for (unsigned k = kFirstSparePart; k <= kLastSparePart; ++k)
            if (steps::hasPickup(k) && !steps::pickupUsed(k))
                if (Actor* a = prof.get()) steps::handOver(static_cast<uint8_t>(k), a);
        for (unsigned k = kFirstSparePart; k <= kLastSparePart; ++k) {
            if (!steps::hasPickup(k)) steps::addPickup(static_cast<uint8_t>(k));
            steps::markPickupUsed(k);
        }
        steps::sayLines(kProfessor, 1034, 1035);
    } else {
        steps::say(kProfessor, 1042);
    }
    if (stage() == kRepairedStage)
        if (Actor* a = prof.get()) links::setWantedFacing(a, false);
    steps::unlockInput();
}

}  // namespace scripts::outpostscripts
