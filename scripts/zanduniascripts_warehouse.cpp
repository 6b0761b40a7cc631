// Plestro and his warehouse. His first talk opens the warehouse door; just
// inside, he walls the hero in behind him, slams the start door and leaves
// him with the beasties. The hero gets out by splatting every one (Plestro
// opens the door again) or through the secret exit; outside, Plestro says
// what he thinks of how it went and hands over his card. After Mamacuda's
// raid he hears the news once a run, and apologises ever after.
#include <cstdlib>

#include "actors/door.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/bios.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/player.h"
#include "systems/warehousecounting.h"
#include "systems/world.h"

namespace scripts::zanduniascripts {

namespace {

using namespace detail;
namespace cam = drune::systems::camera;
namespace counting = systems::warehousecounting;
using drune::systems::rumbler::quickRumble;

constexpr uint16_t kSfxDoor = 86, kSfxSlam = 82;
constexpr Vec2i kFrontDoorOutside{144, 1248};  // level point 545
constexpr Vec2i kStartDoor{1264, 928};
// The doorway west of the entrance hall, walled while the lock-in plays.
constexpr int32_t kWallCellX = 72, kWallCellTop = 57, kWallCellBottom = 58;
constexpr systems::world::CellKind kEmpty = 0, kSolid = 1;

void setWall(systems::world::CellKind kind) {
    for (int32_t cy = kWallCellTop; cy <= kWallCellBottom; ++cy) systems::world::cellRef(kWallCellX, cy) = kind;
}

// ---- Plestro's lines

void Plestro_First() {
    steps::sayLines(kPlestro, 1412, 1415);
    setFlag(kPlestroMet);
    steps::wait(20);
    actors::door::refreshDoors();
    quickRumble(102, 25, 16, 0, kDefaultPlayers);
    steps::sound(kSfxDoor, 1792);
    steps::setQuestActive(kEscapedUnarmed);
    steps::setQuestActive(kEscapedFighting);
    steps::setQuestActive(kClearedOut);
}

void Plestro_Repeat() { steps::say(kPlestro, 1416); }

void Plestro_AfterKilledEverything() { steps::sayLines(kPlestro, 1417, 1419); }

void Plestro_AfterKilledSome() {
    steps::sayLines(kPlestro, 1420, 1422);
    steps::say(kPlestro, 1419);
}

void Plestro_AfterKilledNone() {
    steps::sayLines(kPlestro, 1423, 1424);
    steps::say(kDeduver, 1425);
    steps::say(kPlestro, 1426);
}

void Plestro_Befriend() {
    steps::say(kPlestro, 1427);
    steps::friendCard(kPlestroCard);
}

void Plestro_After_Repeat() {
    steps::say(kDeduver, 1428);
    steps::sayLines(kPlestro, 1429, 1430);
}

void Plestro_After_Repeat2() { steps::say(kPlestro, 1431); }

}  // namespace

void TalkToPlestro(Coro&) {
    steps::setQuestDone(kPlestroTalkedTo);
    steps::lockInput();
    steps::standWithin(167, 185, 174, 178, true);
    if (!flag(kPlestroMet)) {
        Plestro_First();
    } else if (!outcomeDecided()) {
        Plestro_Repeat();
    } else if (!hasFriend(kPlestroCard)) {
        if (steps::questDone(kClearedOut))
            Plestro_AfterKilledEverything();
        else if (steps::questDone(kEscapedFighting))
            Plestro_AfterKilledSome();
        else
            Plestro_AfterKilledNone();
        Plestro_Befriend();
    } else if (!state.plestroRepeated && flag(kMamacudaBeaten)) {
        Plestro_After_Repeat();
        state.plestroRepeated = true;
    } else {
        Plestro_After_Repeat2();
    }
    steps::unlockInput();
}

void TurnInPlestro(Coro& co) {
    if (hasFriend(kPlestroCard) || !outcomeDecided()) return;
    steps::lockInput();
    // Just out of the front door the hero comes through its animation first.
    const Vec2i p = steps::playerCentre();
    if (std::abs(p.x - kFrontDoorOutside.x) + std::abs(p.y - kFrontDoorOutside.y) <= 4) steps::wait(25);
    steps::musicFade(128, 5);
    TalkToPlestro(co);
    steps::unlockInput();
    steps::musicFade(256, 5);
}

void DeduverEnteredWarehouse(Coro&) {
    steps::lockInput();
    if (outcomeDecided()) {
        steps::unlockInput();
        return;
    }
    if (counting::getEnemiesKilled() >= 1) {
        steps::sayCounted(kPlestro, 1432, static_cast<int32_t>(counting::getEnemiesRemaining()), steps::cfAll);
        steps::unlockInput();
        return;
    }
    if (flag(kLockedIn)) {
        steps::unlockInput();
        return;
    }
    // Plestro walks the hero in and keeps him from going on alone.
    setWall(kSolid);
    steps::wait(20);
    steps::faceLeft();
    steps::wait(20);
    steps::say(kPlestro, 1433);
    steps::wait(10);
    steps::cameraGlideTo(1120, 928, 5, true);
    steps::wait(50);
    const int32_t x = steps::playerCentre().x;
    if (x < 1215 || x > 1231) steps::runTo(1221, 1225);
    steps::wait(25);
    steps::say(kPlestro, 1434);
    steps::cameraGlideTo(1223, 928, 8, true);
    steps::wait(26);
    steps::faceRight();
    steps::wait(6);
    // The door slams and throws the hero back.
    setFlag(kLockedIn);
    actors::door::refreshDoors();
    quickRumble(128, 25, 20, 0, kDefaultPlayers);
    steps::sound(kSfxDoor, 2048);
    steps::wait(20);
    quickRumble(256, 25, 5, 0, kDefaultPlayers);
    steps::sound(kSfxSlam);
    steps::screenShake(640, 64);
    systems::player::state.vel = {-384, -512};
    steps::wait(30);
    steps::say(kPlestro, 1435);
    steps::say(kDeduver, 1436);
    steps::cameraGlideBackToPlayer(16);
    steps::faceLeft();
    setWall(kEmpty);
    steps::unlockInput();
}

void EscapedTheWarehouse(Coro&) {
    if (!state.gaveWarehouseAchievement) {
        state.gaveWarehouseAchievement = true;
        steps::achievement("ACH_PROGRESS_ESCAPEWAREHOUSE");
    }
    if (!flag(kLockedIn)) return;
    clearFlag(kLockedIn);
    if (steps::questDone(kClearedOut)) return;
    if (counting::getEnemiesKilledSafe() == 0) {
        steps::setQuestDone(kEscapedUnarmed);
        steps::clearQuestActive(kEscapedFighting);
        steps::clearQuestActive(kClearedOut);
    } else {
        steps::setQuestDone(kEscapedFighting);
        steps::clearQuestActive(kEscapedUnarmed);
        steps::clearQuestActive(kClearedOut);
    }
}

void KilledEverythingInTheWarehouse(Coro&) {
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; }, 300);
    steps::lockInput();
    steps::wait(20);
    steps::say(kPlestro, 1437);
    // The view goes over to the start door, the slower the farther it is.
    const Vec2i p = steps::playerCentre();
    const int32_t dx = kStartDoor.x - p.x, dy = kStartDoor.y - p.y;
    const int32_t distance = ::Sqrt(static_cast<uint32_t>(dx * dx + dy * dy));
    const int32_t speed = 1024 / ((distance >> 5) + 50);
    steps::cameraGlideRaw(kStartDoor.x, kStartDoor.y, speed);
    steps::say(kPlestro, 1438);
    steps::cameraArrives();
    steps::wait(20);
    clearFlag(kLockedIn);
    setFlag(kWarehouseCleared);
    actors::door::refreshDoors();
    steps::sound(kSfxDoor, 1792);
    quickRumble(102, 25, 16, 0, kDefaultPlayers);
    steps::wait(40);
    steps::setQuestDone(kClearedOut);
    steps::clearQuestActive(kEscapedUnarmed);
    steps::clearQuestActive(kEscapedFighting);
    cam::stopLookingRaw(speed);
    steps::unlockInput();
    counting::inCompletedScript = false;
}

}  // namespace scripts::zanduniascripts
