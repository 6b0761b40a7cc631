// The basement under the observatory: the jet trick, the button and the
// creatures (stages 3 to 8), then the gates that borrow the hero's gear, the
// altar exit and the four spare parts (stages 9 to 11).
#include <algorithm>
#include <cstdint>

#include "actors/mech/trapdoor.h"
#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/platform.h"
#include "pickups.h"
#include "planets.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scripts/outpostscripts.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"

namespace scripts::outpostscripts {

namespace {

using namespace detail;
namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace player = systems::player;
namespace actorsys = systems::actors;
using systems::actors::ActorRef;
using drune::types::Vec2i;

constexpr int kEnsisEntity = 3;
constexpr uint16_t kMissingPartsLine = 1028;


// The altar paths used on this planet, and whether they are all of them.
uint8_t altarPaths() {
    return savedata::sav.altarPathBits[systems::world::state.currentPlanet % std::size(savedata::sav.altarPathBits)];
}
bool planetComplete() {
    return altarPaths() == planets::planetOf(systems::world::state.currentPlanet).altarPaths;
}

int64_t distanceSquared(Vec2i a, Vec2i b) {
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void glideBack(int32_t speed) { steps::cameraGlideBackToPlayer(speed, true); }

// The astral projection shows itself, and the player and it turn to each
// other; the lines come between this and its going.
Actor* astralAppear() {
    Actor* a = nearestAstronomer();
    if (!a) return nullptr;
    links::astralAppear(a);
    lookAtEachother(a);
    return a;
}
void astralDisappear(const ActorRef& ref) {
    if (Actor* a = ref.get()) links::astralDisappear(a);
}

// The Professor's projection for a word by the hero: the nearest Professor
// when he stands 30 to 90 px away, else a projection made 46 px ahead of the
// hero and 20 px up (nil when the pool is full). A made one goes once its
// vanishing has played.
struct Projection {
    ActorRef ref;
    bool made = false;
};
Projection projectionByTheHero() {
    constexpr int64_t kNear = 30 * 30, kFar = 90 * 90;
    constexpr int32_t kAhead = 46, kUp = 20;
    Actor* found = nearestAstronomer();
    const int64_t d2 = found ? distanceSquared(steps::centreOf(found), steps::playerCentre()) : 0;
    if (d2 >= kNear && d2 <= kFar) return {ActorRef(found), false};
    const Vec2i p = steps::playerCentre();
    Actor* made = links::createProjection({p.x + (player::state.hflip ? -kAhead : kAhead), p.y - kUp});
    return {ActorRef(made), made != nullptr};
}
void dropProjection(const Projection& projection) {
    if (!projection.made) return;
    steps::wait(35);
    if (Actor* a = projection.ref.get()) actorsys::destroyActor(a);
}

void maybeSayAstralProjection() {
    if (flag(kAstralExplained)) return;
    setFlag(kAstralExplained);
    steps::say(kDeduver, 1015);
    steps::say(kProfessor, 1016);
}

// A hint of the astral projection: it appears, says the line, and goes.
void astralHint(uint16_t line) {
    const ActorRef prof(astralAppear());
    steps::say(kProfessor, line);
    maybeSayAstralProjection();
    astralDisappear(prof);
}

// A shard of the exit trail, flashing white as it appears.
void mkShard(drune::types::Vec2f at) {
    Actor* s = actorsys::createImpl(&actors::shard::ShardImpl, at, 0);
    if (!s) return;
    s->flags |= actorsys::afNeverDespawn;
    actors::shard::flashWhite(s);
}

struct TrailShard {
    int32_t x, y, rate;
};
constexpr TrailShard kTrail[2][3] = {
    {{1368, 1512, 1109}, {1382, 1525, 1194}, {1396, 1538, 1279}},
    {{1512, 1540, 1365}, {1526, 1553, 1450}, {1540, 1566, 1535}},
};
void trailRun(const TrailShard (&run)[3]) {
    for (int k = 0; k < 3; ++k) {
        if (k > 0) steps::wait(8);
        mkShard({px(run[k].x), px(run[k].y)});
        steps::sound(47, run[k].rate);
    }
}
void showExitShardTrail() {
    steps::wait(30);
    cam::lookAt(1382, 1525, 4, true);
    steps::wait(65);
    trailRun(kTrail[0]);
    cam::lookAt(1512, 1553, 4, true);
    steps::wait(50);
    trailRun(kTrail[1]);
    steps::wait(40);
    glideBack(8);
}

void gateLocked() {
    const ActorRef prof(nearestAstronomer());
    if (Actor* a = prof.get()) links::astralAppear(a);
    steps::sayLines(kProfessor, 1018, 1020);
    if (Actor* a = prof.get()) lookAtEachother(a);
    maybeSayAstralProjection();
    steps::say(kDeduver, 1021);
    steps::say(kProfessor, 1022);
    astralDisappear(prof);
}

void gateLockedFor(uint8_t altarBit) {
    if (flag(kGateLockedSeen) || !(altarPaths() & altarBit) || planetComplete()) return;
    gateLocked();
}

// The line of a lost ability, once while its altar is unused.
void lostAbility(uint8_t abilitySet, int bit, uint8_t avatar, uint16_t line) {
    if (player::getState() != abilitySet || (state.seenAltars >> bit & 1) || (altarPaths() >> bit & 1)) return;
    state.seenAltars |= 1 << bit;
    steps::say(avatar, line);
}

// Every live ensis goes, its record disabled first so that it does not
// come back.
void removeEnsis() {
    const actorsys::ActorImpl* kind = systems::spawnkinds::kindImpls[kEnsisEntity];
    while (Actor* e = steps::firstOfKind(kind)) {
        for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
            systems::spawners::Spawner& s = systems::spawners::spawners[i];
            if (s.actor == e) ++s.disabledCount;
        }
        actorsys::destroyActor(e);
    }
}

}  // namespace

// ---------------------------------------------------------------- the jet trick

void OutpostBasementJet(Coro&) {
    if (finalChapter()) return;
    if (stage() >= 4) return;
    stage() = 4;
    steps::lockInput();
    // The ledge in view, and the professor who follows the hero with it,
    // however far behind him he walks.
    constexpr int32_t kLedgeX = 1056, kLedgeY = 496, kHalfScreen = 160, kMargin = 24;
    int32_t x = kLedgeX;
    if (const Actor* prof = firstAstronomer()) x = std::min(x, steps::centreOf(prof).x + kHalfScreen - kMargin);
    cam::lookAt(x, kLedgeY, 4, true);
    steps::wait(40);
    steps::sayLines(kProfessor, 998, 999);
    steps::wait(15);
    steps::cameraReturnToPlayer(8);
    steps::unlockInput();
}

void OutpostBasementJetStuck(Coro&) {
    if (finalChapter()) return;
    if (stage() != 4) return;
    steps::lockInput();
    const int32_t attempt = ++state.jetTrickAttempts;
    if (attempt == 1) {
        steps::wait(20);
        steps::say(kDeduver, 1000);
        steps::unlockInput();
        return;
    }
    if (attempt < 4) {
        steps::unlockInput();
        return;
    }
    state.jetTrickAttempts = 2;
    steps::wait(20);
    links::showTutorialRing();
    const int bank = links::tutorialRingBank();
    if (bank >= 0) {
        fader::allowExclusions = true;
        fader::fadeExclusions |= uint64_t{1} << bank;
    }
    const Vec2i p = steps::playerCentre();
    cam::lookAt(p.x, p.y - 50, 4, true);
    steps::darken(153, 19);
    steps::wait(20);
    steps::say(kDeduver, 1001);
    links::hideTutorialRing();
    if (bank >= 0) fader::fadeExclusions &= ~(uint64_t{1} << bank);
    steps::undarken(19);
    steps::cameraResetToPlayer();
    steps::cameraReturnToPlayer(32);
    steps::unlockInput();
}

void OutpostBasementJetComplete(Coro&) {
    if (finalChapter()) return;
    if (stage() != 4) return;
    constexpr int32_t kFellBack = 528;
    while (!player::state.onFloor) {
        steps::yieldFrame();
        if (player::state.body.y > px(kFellBack)) return;
    }
    if (stage() != 4) return;
    steps::lockInput();
    stage() = 5;
    steps::say(kDeduver, 1002);
    steps::wait(15);
    cam::lookAt(cam::cameraCenter.x - 80, cam::cameraCenter.y, 2, true);
    const ActorRef prof(firstAstronomer());
    if (prof.get()) {
        links::setWantedFacing(prof.get(), true);
        steps::wait(25);
        walk(prof.get(), -25, 10);
        steps::wait(10);
        walk(prof.get(), 25, 10);
        steps::wait(10);
    }
    steps::say(kProfessor, 1003);
    steps::cameraReturnToPlayer(8);
    steps::unlockInput();
}

void OutpostBasementJetComplete2(Coro&) { setFlag(kUpperJetDone); }

void OutpostJet2Lower(Coro&) {
    if (state.jet2Count % 2 == 0) ++state.jet2Count;
}

void OutpostJet2Upper(Coro&) {
    if (state.jet2Count % 2 == 0) return;
    ++state.jet2Count;
    if (state.jet2Count != 4 || flag(kUpperJetDone)) return;
    astralHint(1017);
}

void AstronomerFollowPlayer(Coro&) {
    Actor* a = firstAstronomer();
    if (!a) return;
    a->flags |= actorsys::afNeverDespawn;
    links::setMode(a, 7);
}

// ---------------------------------------------------------------- the button and the creatures

void outpostBasementButtonCallback() {
    if (finalChapter()) return;
    if (stage() > 5) return;
    stage() = 6;
    auto& trapdoors = actors::trapdoor::state;
    trapdoors.scriptToRunOnLastTrapdoorOpen = [] { OutpostPressedBasementButton1(systems::cutscene::currentScript); };
    trapdoors.scriptToRunAfterTrapdoors = OutpostPressedBasementButton2;
}

void OutpostPressedBasementButton1(Coro&) { steps::say(kProfessor, 1004); }

void OutpostPressedBasementButton2(Coro&) {
    if (!finalChapter()) stage() = 7;
}

void OutpostSeeEnsis(Coro&) {
    if (finalChapter()) return;
    if (stage() > 7) return;
    steps::lockInput();
    steps::runLeft();
    steps::wait(18);
    steps::stopRunning();
    cam::lookAt(1056, 816, 2, true);
    steps::wait(50);
    steps::pauseSong(5);
    steps::wait(50);
    steps::fadeOut(0, 8);
    steps::wait(32);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Ensis);
    steps::fadeIn(8);
    steps::resumeSong(5);
    removeEnsis();
    steps::wait(20);
    const Vec2i p = steps::playerCentre();
    cam::smoothLook(p.x - 40, p.y, 4);
    steps::wait(32);
    steps::say(kProfessor, 1005);
    glideBack(8);
    steps::unlockInput();
    stage() = 8;
}

void OutpostPlaceAstronomer(Coro&) {
    if (finalChapter()) return;
    if (stage() > 8) return;
    Actor* a = firstAstronomer();
    if (!a) return;
    constexpr int64_t kFar = 200 * 200;
    if (distanceSquared(steps::centreOf(a), steps::playerCentre()) > kFar) places::professorWaitsByTheButton(a);
}

void OutpostWowNoJetpack(Coro&) {
    if (player::getState() != player::psNoJet || flag(kNoJetpackRemark)) return;
    setFlag(kNoJetpackRemark);
    steps::lockInput();
    // His projection shows where he stands, up on the gates' floor over the
    // hall the hero has dropped into: the view goes up to him for his word.
    constexpr int32_t kHimOverTheMiddle = 56;
    const ActorRef prof(astralAppear());
    const bool looked = prof.get() != nullptr;
    if (Actor* a = prof.get()) {
        const Vec2i p = steps::playerCentre(), q = steps::centreOf(a);
        cam::lookAt((p.x + q.x) / 2, std::min((p.y + q.y) / 2, q.y + kHimOverTheMiddle), 4, true);
        steps::wait(30);
    }
    steps::say(kProfessor, 1009);
    astralDisappear(prof);
    if (looked) glideBack(8);
    steps::unlockInput();
}

// ---------------------------------------------------------------- the gates

constexpr int32_t kGateView = 1072, kGateAndHallView = 1160;

void OutpostLostJetpack(Coro&) {
    if (finalChapter()) return;
    if (stage() > 8) return;
    stage() = 9;
    steps::lockInput();
    const ActorRef prof(firstAstronomer());
    if (!prof.get()) {
        steps::unlockInput();
        return;
    }
    links::setModeTarget(prof.get(), places::kProfessorWalksToTheGates);
    // The gate in view and the professor on the floor beside it above the
    // dialogue box; then low enough for the hero too, who has dropped past
    // the gate onto the hall's first ledge.
    cam::lookAt(928, kGateView, 4, true);
    steps::wait(50);
    steps::say(kProfessor, 1006);
    cam::lookAt(928, kGateAndHallView, 4, true);
    steps::faceLeft();
    steps::wait(10);
    player::setAim(3);
    steps::wait(10);
    steps::say(kDeduver, 1007);
    steps::say(kProfessor, 1008);
    player::setAim(0);
    steps::cameraReturnToPlayer(4);
    if (Actor* a = prof.get()) {
        a->flags &= ~actorsys::afNeverDespawn;
        links::setMode(a, 0);
    }
    steps::unlockInput();
}

void OutpostRetreivedJetpack(Coro&) {
    if (finalChapter()) return;
    if (stage() > 9) return;
    stage() = 10;
    steps::say(kDeduver, 1012);
}

void OutpostLostBlaster(Coro&) { lostAbility(player::psNoGun, 0, kDeduverAngry, 1010); }
void OutpostLostShield(Coro&) { lostAbility(player::psNoShield, 1, kDeduverCrying, 1011); }

void OutpostShieldGateLocked(Coro&) { gateLockedFor(1u << 1); }
void OutpostBlasterGateLocked(Coro&) { gateLockedFor(1u << 0); }

void OutpostAltarExit(Coro&) {
    if (finalChapter()) return;
    const int n = partsHeld();
    if (!planetComplete()) return;
    if (stage() > 10) {
        if (n <= 2 || flag(kExitTrailShown)) return;
        setFlag(kExitTrailShown);
        steps::lockInput();
        showExitShardTrail();
        steps::unlockInput();
        return;
    }
    steps::lockInput();
    stage() = 11;
    // The projection shows beside the hero once he stands at the altar's
    // exit, and the view takes in both.
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; }, 120);
    const Projection projection = projectionByTheHero();
    const ActorRef& prof = projection.ref;
    if (Actor* a = prof.get()) {
        links::astralAppear(a);
        lookAtEachother(a);
        a->flags |= actorsys::afNeverDespawn;
        const Vec2i p = steps::playerCentre(), q = steps::centreOf(a);
        cam::lookAt((p.x + q.x) / 2, (p.y + q.y) / 2 + 32, 4, true);
    }
    steps::wait(20);
    steps::say(kProfessor, 1023);
    if (n > 2) {
        steps::sayLines(kProfessor, 1024, 1026);
    } else if (n == 2) {
        steps::say(kProfessor, 1027);
        steps::say(kProfessor, 1029);
    } else {
        steps::sayCounted(kProfessor, kMissingPartsLine, 3 - n);
        steps::say(kProfessor, 1029);
    }
    steps::cameraGlideBackToPlayer(16);
    steps::wait(4);
    if (Actor* a = prof.get()) {
        links::astralDisappear(a);
        a->flags &= ~actorsys::afNeverDespawn;
    }
    steps::unlockInput();
    if (n > 2 && !flag(kExitTrailShown)) {
        setFlag(kExitTrailShown);
        steps::lockInput();
        showExitShardTrail();
        steps::unlockInput();
    }
    dropProjection(projection);
}

// ---------------------------------------------------------------- the spare parts

void GotSparePart(Coro&) {
    const int n = partsHeld();
    if (n > 2) setFlag(kMostParts);
    if (stage() > 11 || finalChapter()) return;

    const Projection projection = projectionByTheHero();
    const ActorRef& prof = projection.ref;
    // The projection steps of the astronomer found or made; lines are said
    // either way.
    auto appear = [&] {
        if (Actor* a = prof.get()) {
            links::astralAppear(a);
            lookAtEachother(a);
        }
    };

    steps::lockInput();
    if (n == 3) {
        steps::wait(25);
        appear();
        if (stage() < 11)
            steps::sayLines(kProfessor, 1032, 1033);
        else
            steps::sayLines(kProfessor, 1030, 1031);
        savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags & ~0x80);
        astralDisappear(prof);
    } else if (n == 4) {
        steps::wait(25);
        appear();
        steps::sayLines(kProfessor, 1034, 1035);
        astralDisappear(prof);
    } else if (n == 1) {
        steps::say(kDeduver, 1013);
        steps::wait(25);
        appear();
        steps::say(kProfessor, 1014);
        maybeSayAstralProjection();
        astralDisappear(prof);
    }
    steps::unlockInput();
    dropProjection(projection);
}

}  // namespace scripts::outpostscripts

namespace scripts {

void places::professorWaitsByTheButton(systems::actors::Actor* professor) {
    professor->body.x = kProfessorByTheButton.x * 256;
    professor->body.y = kProfessorByTheButton.y * 256;
}

}  // namespace scripts
