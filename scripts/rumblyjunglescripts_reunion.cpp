// Jeeko and Teeko together again: the scene at home once the second
// obsidian block is broken (their cards and Jeeko's old jacket), and Teeko's
// last talk after the bear fight with the grip Jeeko dug up.
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "actors/prop.h"
#include "drune/systems/tileengine.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/spawners.h"

namespace scripts::rumblyjunglescripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace actorsys = systems::actors;

constexpr uint8_t kToughJacket = 33, kLaserbladeGrip = 119;
constexpr unsigned kGripQuest = 28, kJacketQuest = 24;
constexpr uint8_t kFinalTalkPath = 1u << 3;  // questPathFlags
constexpr uint32_t kHiddenAndKept = actorsys::afNoDraw | actorsys::afNeverDespawn;

bool onFloor() { return systems::player::state.onFloor; }

using steps::npcFaceRight;

Actor* make(const actorsys::ActorImpl* kind, steps::Vec2i at, bool facingRight) {
    Actor* a = actorsys::createImpl(kind, {at.x * 256, at.y * 256}, 0);
    if (a) npcFaceRight(a, facingRight);
    return a;
}

// The level keeps Jeeko at his camp until the reunion and at home after it.
// While the screen is black the camp's Jeeko goes and every Jeeko record is
// asked again: the one at home is made as soon as the camera has it in range
// (its record had been refused while the camp was his).
void jeekoGoesHome() {
    namespace sp = systems::spawners;
    for (int64_t i = 0; i < sp::spawnerCount(); ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.impl != &actors::npcs::JeekoImpl) continue;
        if (s.actor) actorsys::destroyActor(s.actor);
        s.respawnCounter = s.respawnDelay;
    }
}

}  // namespace

void ReuniteJeekoTeeko(Coro&) {
    if (steps::questDone(kReunited)) return;
    steps::yieldFrame();
    steps::waitUntil(onFloor);
    steps::wait(30);
    // Teeko at home is kept while the scene runs far from where she stood.
    ActorRef levelTeeko(steps::firstOfKind(&actors::npcs::TeekoImpl));
    if (Actor* t = levelTeeko.get()) t->flags |= actorsys::afNeverDespawn;
    steps::lockInput();
    steps::wait(30);
    steps::fadeOut(0, 8);
    steps::wait(32);

    // At home, the player to the right of the couple.
    steps::placePlayer(1680, places::kHomeFloor);
    steps::cameraJumpTo(1650, steps::playerCentre().y - 10);
    drune::systems::tileengine::redraw();
    steps::faceLeft();
    steps::wait(20);
    if (!levelTeeko.get()) levelTeeko = ActorRef(steps::firstOfKind(&actors::npcs::TeekoImpl));
    if (Actor* t = levelTeeko.get()) t->flags |= kHiddenAndKept;
    ActorRef teeko(places::teekoAtHome());
    ActorRef jeeko(places::jeekoAtHome());
    if (!teeko || !jeeko) korri::logf("ReuniteJeekoTeeko: no room for the couple; the scene goes on without them.");
    steps::fadeIn(8);
    steps::wait(32);

    steps::say(kTeeko, 1239);
    steps::say(kJeeko, 1240);
    if (flag(kTeekoTalkedTo)) steps::say(kTeeko, 1241);
    steps::say(kJeeko, 1242);
    if (Actor* t = teeko.get()) npcFaceRight(t, true);
    steps::say(kTeeko, 1243);
    steps::friendCard(kTeekoCard);
    steps::say(kJeeko, 1244);
    steps::friendCard(kJeekoCard);
    steps::say(kTeeko, 1245);
    steps::setQuestDone(kReunited);
    steps::setQuestDone(kReunitedToo);
    steps::setQuestActive(kJacketQuest);
    steps::give(kToughJacket);
    steps::wait(15);

    steps::fadeOut(0, 8);
    steps::wait(32);
    steps::achievement("ACH_PROGRESS_REUNITEJEEKOTEEKO");
    if (Actor* t = levelTeeko.get()) t->flags &= ~kHiddenAndKept;
    for (const ActorRef& r : {teeko, jeeko})
        if (Actor* a = r.get()) actorsys::destroyActor(a);
    jeekoGoesHome();
    steps::cameraGlideBackToPlayer(32);
    steps::wait(15);
    steps::fadeIn(8);
    steps::wait(32);
    steps::unlockInput();
}

void JeekoTeekoFinal(Coro&) {
    if (!steps::questDone(kBearsBeaten) || steps::questDone(kTeekoFinalHeard)) return;
    auto& sav = savedata::sav;
    sav.questPathFlags = static_cast<uint8_t>(sav.questPathFlags & ~kFinalTalkPath);
    steps::lockInput();
    steps::yieldFrame();
    steps::waitUntil(onFloor);
    steps::wait(8);
    standWithin(1650, 1678, 1668, 1672, false);
    steps::wait(15);
    steps::say(kTeeko, 1250);
    steps::say(kDeduver, 1251);
    steps::sayLines(kTeeko, 1252, 1255);
    steps::setQuestDone(kTeekoFinalHeard);
    if (steps::questDone(kFivePookiQuest)) steps::setQuestActive(kGripQuest);
    steps::give(kLaserbladeGrip);
    steps::unlockInput();
    systems::player::state.returnToShipMode = 0;
}

}  // namespace scripts::rumblyjunglescripts

namespace scripts {

// Facing each other: Teeko left, Jeeko right.
systems::actors::Actor* places::teekoAtHome() {
    return rumblyjunglescripts::make(&actors::npcs::TeekoImpl, kTeekoAtHome, false);
}
systems::actors::Actor* places::jeekoAtHome() {
    return rumblyjunglescripts::make(&actors::npcs::JeekoImpl, kJeekoAtHome, true);
}

}  // namespace scripts
