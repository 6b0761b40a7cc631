// The break: the inmates gather in the hall, Vorore makes his speech, the
// cards of those who are not friends yet change hands, the detonator fails
// and fails again and the wall blows out; Vorore calls back whoever walks
// away from the hole. In the vents the others catch up, the guard gun wakes
// (a cutscene of its own), the intercom announces the breach and the
// lockdown shuts the trapdoors; the override found, the vent is open again.
// In the halls' lockdown wing the nearest trapdoor shuts behind the player.
#include "actors/door.h"
#include "actors/emitters/emitters.h"
#include "actors/heavensgatedebris.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/vorore.h"
#include "actors/robots/sentrygun.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "korri/platform.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace scripts::lunarpenscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;
using drune::types::Vec2i;
namespace vorore = actors::npcs::vorore;
namespace gun = actors::sentrygun;
namespace cam = drune::systems::camera;
namespace world = systems::world;

constexpr uint8_t kXexCard = 39, kSpatchiCard = 40, kKlikCard = 41;
constexpr uint16_t kVororeStepsOut = 1u << 6;  // miscStoryBits
constexpr uint32_t kLockdownFlag = 1u << 17;   // switchFlags
constexpr int kLockdownGroup = 2;
constexpr int kStageTiles = 2;
constexpr uint8_t kDingDong = 151, kAlert = 152, kEscapeSong = 47;
constexpr uint16_t kHopSound = 130;
constexpr int32_t kHopGravity = 51;
constexpr int32_t kBlastSpot = 274, kBackFromTheGun = 283;
constexpr uint16_t kPureWhite = 0x7FFF, kSoftWhite = 0x7FFB;

savedata::SaveRecord& sav() { return savedata::sav; }
bool isFriend(uint8_t card) { return savedata::testBit(sav().friendBits, card); }
void say(uint16_t text) { steps::say(kVorore, text); }

// A character made by a script, persistent, facing right when asked.
Actor* create(const ActorImpl* kind, const char* name, Vec2i at, bool facingRight) {
    // The position comes in whole pixels and the engine works in 24.8 fixed point, so 100 becomes
    // 25600. A null result is passed on, and the callers below go through ActorRef, whose steps
    // are then skipped while waits and lines run on.
    Actor* a = systems::actors::createImpl(kind, {at.x * 256, at.y * 256}, 0);
    if (!a) {
        korri::logf("The prison break: no room for %s; his steps are left out.", name);
        return nullptr;
    }
    a->flags |= systems::actors::afNeverDespawn;
    if (facingRight) steps::npcFaceRight(a, true);
    return a;
}

// The live Vorore's speeds (24.8 a frame) and gravity.
void move(const ActorRef& v, int32_t vx) {
    // The reference is looked up afresh at each call, because he may have gone during the waits
    // between two steps.
    if (Actor* a = v.get()) actors::npcs::vororeOf(a).vx = vx;
}
void fall(const ActorRef& v, int32_t vx, int32_t vy) {
    if (Actor* a = v.get()) {
        auto& f = actors::npcs::vororeOf(a);
        f.vx = vx;
        f.vy = vy;
        // The gravity, about 0.2 pixel, stays set after this call. A later move() changes vx
        // alone, so he stops going sideways but goes on falling.
        f.gravity = kHopGravity;
    }
}
template <class Step>
void with(const ActorRef& v, Step step) {
    if (Actor* a = v.get()) step(a);
}

void shake(int32_t amount, int32_t decay) {
    steps::screenShake(amount, decay);
    cam::shakeRepeats = 1;
}

// The detonator's clicks: a wait before each.
void triggers(const ActorRef& v, std::initializer_list<int16_t> waits) {
    // A wait of 0 is skipped, so that click comes at once. {0, 12, 12, 12} gives four clicks
    // spread over 36 counts; {20, 60, 40, 30, 30} gives five, the last after 180.
    for (int16_t w : waits) {
        if (w) steps::wait(w);
        with(v, vorore::doDetonate);
    }
}

// The doors the blast has torn out come back in their blown state: every
// door record without a live door spawns at once.
void doorsDue() {
    using systems::spawners::Spawner;
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
        Spawner& s = systems::spawners::spawners[i];
        // Raising the counter to the full delay makes the record due without touching the delay
        // itself. Records that still hold a live door are passed over.
        if (s.impl == &actors::door::DoorImpl && !s.actor) s.respawnCounter = s.respawnDelay;
    }
}

uint64_t packed(int32_t x, int32_t y) {
    // x fills the low 32 bits and y the high ones. Each goes through uint32_t first, or the sign
    // of a negative x would spread over y's half: -768 must stay 0xFFFFFD00.
    return static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
}

void wallPieces() {
    const systems::levels::LevelPoint p = systems::levels::levelPoints[kBlastSpot];
    if (Actor* smoke = systems::actors::createImpl(&actors::emitters::SmokeSpawnerImpl,
                                                   {(p.x - 16) * 256, (p.y - 16) * 256}, 0)) {
        // With the corner 16 pixels up and left of the blast point, a box of 32 by 32 has that
        // point at its centre.
        smoke->body.w = 32;
        smoke->body.h = 32;
    }
    namespace debris = actors::heavensgatedebris;
    // The left piece, at 1560, gets a pair pointing left and up, and the right one, 16 pixels
    // further on, a pair pointing right and up. All the values are 24.8.
    debris::createPrisonDoorDebris(packed(1560 * 256, 912 * 256), packed(-768, -1280), 0);
    debris::createPrisonDoorDebris(packed(1576 * 256, 912 * 256), packed(704, -1408), 1);
}

// Every actor of the kind leaves, its record retired for the visit.
void retire(const ActorImpl* kind) {
    // The search starts over after each removal, so no pointer to a destroyed actor is followed.
    // The spawner has to be looked up before destroyActor, while the actor still leads to it.
    for (Actor* a = steps::firstOfKind(kind); a; a = steps::firstOfKind(kind)) {
        if (systems::spawners::Spawner* s = systems::spawners::spawnerOf(a)) ++s->disabledCount;
        systems::actors::destroyActor(a);
    }
}

void firstArrivalAtTheVent() {
    // The stage goes up before the first wait, so the next run of LunarPen_BeforeEscapeVent takes
    // theAlert and not this scene again.
    sav().lunarPenStage = kAtTheVent;
    steps::lockInput();
    const steps::Vec2i c = cam::cameraCenter;
    // The camera moves here only if that takes it to the right. With its centre at 600, a player
    // at 590 pulls it to 606, while one at 580 would give 596 and leaves it alone.
    if (steps::playerCentre().x + 16 > c.x) {
        steps::cameraGlideTo(steps::playerCentre().x + 16, c.y, 8);
        steps::wait(20);
    } else {
        steps::wait(10);
    }
    const ActorRef v(places::inmateAtTheVent(places::AtTheVent::vorore));
    with(v, vorore::doJump2);
    move(v, 307);
    steps::wait(50);
    move(v, 0);
    steps::wait(2);
    move(v, 256);
    with(v, vorore::doJump1);
    steps::wait(40);
    move(v, 0);
    steps::cameraGlideTo(736, 432, 3);
    steps::wait(50);
    say(2078);
    // These two are placed while the camera is away at 736, 432. Nothing moves them afterwards, so
    // the results are dropped, and Spatchi is there before his line below.
    places::inmateAtTheVent(places::AtTheVent::spatchi);
    places::inmateAtTheVent(places::AtTheVent::klik);
    steps::cameraGlideBackToPlayer(4);
    steps::say(kSpatchi, 2079);
    steps::wait(10);
    // The save point is set before the scene leaves for the gun's cutscene, so it is already in
    // place when the player's return is worked out.
    systems::player::setSavePoint(kBackFromTheGun);
    steps::fadeOut(0, 5);
    steps::wait(48);
    goToSentryGunWakesUp();
    steps::unlockInput();
}

void theAlert() {
    sav().lunarPenStage = kLockdown;
    const steps::Vec2i p = steps::playerCentre();
    steps::cameraJumpTo(p.x + 16, p.y + 10);
    // The camera has just jumped instead of gliding, so the tiles are redrawn for its new place;
    // the call has to follow the jump.
    drune::systems::tileengine::redraw();
    steps::lockInput();
    steps::wait(20);
    // No Vorore is made here. If none is live, only his hop is left out, and the alert and the
    // lockdown still go ahead.
    if (Actor* a = steps::firstOfKind(&actors::npcs::VororeImpl)) {
        const ActorRef v(a);
        vorore::doJump1(a);
        steps::wait(2);
        move(v, 320);
        steps::wait(18);
        fall(v, 192, 256);
        steps::wait(7);
        move(v, 0);
        steps::wait(25);
    }
    steps::pauseSong(5);
    steps::wait(25);
    steps::jingle(kDingDong);
    steps::wait(50);
    steps::say(kIntercom, 2080);
    steps::jingle(kAlert);
    steps::say(kIntercomAlert, 2081);
    steps::wait(16);
    steps::sound(87);
    // The bit goes into the save record and the switch into the world. LunarPen_EscapeVentReopened
    // reads the same group later, and does nothing while it is still on.
    sav().switchFlags |= kLockdownFlag;
    world::setSwitch(kLockdownGroup, true);
    // The follow-up script is named with no wait after the switch is thrown. It locks the input
    // for itself, so the lock taken here can be given back below.
    actors::trapdoor::state.scriptToRunAfterTrapdoors = LunarPen_Escape_AfterTrapdoorsClosed;
    steps::unlockInput();
}

}  // namespace

void LunarPen_GatheringForTheBomb(Coro&) {
    // The stage moves on only behind the white of the blast, so throughout the speech and the duds
    // it is still kBombRevealed.
    if (stage() != kBombRevealed) return;
    steps::lockInput();
    // Turret, door and Vorore are all held as references, since long waits lie between their uses
    // and each may be gone by then.
    const ActorRef turret(steps::nearestOfKind(&gun::SentryGunImpl, steps::playerCentre()));
    if (Actor* g = turret.get()) gun::dataOf(g).disabled = 1;
    steps::wait(10);

    const steps::Vec2i c = cam::cameraCenter;
    steps::cameraGlideTo(c.x, c.y - 15, 4);
    steps::wait(20);
    steps::runLeft();
    steps::wait(18);
    steps::stopRunning();
    steps::wait(3);
    steps::faceRight();
    steps::wait(40);

    // Vorore steps out of the hall's door.
    const ActorRef door(steps::nearestOfKind(&actors::door::DoorImpl, {1568, 912}));
    with(door, [](Actor* d) { actors::door::setForceOpen(d, true); });
    steps::wait(12);
    const ActorRef v(places::vororeStepsOutOfTheHall());
    sav().miscStoryBits = static_cast<uint16_t>(sav().miscStoryBits | kVororeStepsOut);
    steps::wait(2);
    with(v, vorore::doJump2);
    steps::sound(kHopSound);
    steps::wait(5);
    with(door, [](Actor* d) { actors::door::setForceOpen(d, false); });
    // 204 is about 0.8 pixel a frame, so 34 frames take him some 27 pixels to the right before he
    // stops.
    move(v, 204);
    steps::wait(34);
    move(v, 0);
    with(v, vorore::faceLeft);
    steps::wait(50);

    // The speech and the cards.
    steps::sayLines(kVorore, 2057, 2061);
    if (isFriend(kKlikCard) && isFriend(kXexCard) && isFriend(kSpatchiCard)) {
        say(2064);
    } else {
        steps::say(kKlik, 2062);
        // Each card is checked on its own, so a friend's is not handed over again. If only Xex is
        // a friend already, Klik's and then Spatchi's are given.
        for (uint8_t card : {kKlikCard, kXexCard, kSpatchiCard})
            if (!isFriend(card)) steps::friendCard(card);
        say(2063);
    }

    // The countdown, the duds and the blast.
    steps::stopSong(5);
    say(2065);
    triggers(v, {20, 60, 40, 30, 30});
    steps::wait(150);
    say(2066);
    steps::wait(15);
    triggers(v, {0, 12, 12, 12});
    steps::wait(30);
    with(v, vorore::doIdle);
    steps::wait(15);
    say(2067);
    steps::say(kDeduver, 2068);
    steps::wait(15);

    steps::sound(44, 716);
    shake(256, -32);
    steps::wait(20);
    steps::sound(59);
    steps::sound(59, 512);
    steps::sound(45);
    steps::fadeOut(savedata::opts.flashing ? kPureWhite : kSoftWhite, 64);
    steps::wait(4);

    // From here to the fade-in the screen is white, which hides the swap of tiles, doors and gun.
    // The stage is set before the doors are made due, so they spawn with kGathering already in
    // force.
    drune::systems::animtiles::forceFrame(kStageTiles, 0);
    sav().lunarPenStage = kGathering;
    doorsDue();
    with(door, systems::actors::destroyActor);
    actors::door::refreshDoors();
    if (Actor* g = turret.get()) {
        gun::dataOf(g).dazeStars = 0;
        gun::setState(g, gun::gsStunned);
        // The stunned gun is kept from despawning, so it does not leave and come back in another
        // state when the player walks off.
        g->flags |= systems::actors::afNeverDespawn;
    }
    steps::wait(2);

    wallPieces();
    shake(1280, 16);
    steps::fadeIn(4);
    steps::wait(50);
    with(v, vorore::doIdle);
    steps::wait(64);

    steps::say(kKlik, 2069);
    steps::say(kXex, 2071);
    steps::say(kSpatchi, 2070);
    say(2072);

    steps::achievement("ACH_PROGRESS_PRISONBLAST");
    steps::cameraGlideBackToPlayer(32);
    steps::unlockInput();
}

void LunarPen_DontGoAwayFromBlast(Coro&) {
    if (stage() != kGathering) return;
    steps::lockInput();
    Actor* v = steps::firstOfKind(&actors::npcs::VororeImpl);
    if (!v) {
        steps::unlockInput();
        return;
    }
    // He turns to the player, who is sent back towards the hole.
    const bool playerOnHisRight = v->body.x < systems::player::state.body.x;
    if (playerOnHisRight && vorore::facingLeft(v)) vorore::faceRight(v);
    if (!playerOnHisRight && vorore::facingRight(v)) vorore::faceLeft(v);
    steps::wait(3);
    say(2073);
    if (playerOnHisRight) {
        steps::faceLeft();
        steps::wait(3);
        steps::runLeft();
    } else {
        steps::faceRight();
        steps::wait(3);
        steps::runRight();
    }
    steps::wait(6);
    steps::stopRunning();
    steps::unlockInput();
}

void LunarPen_BeforeEscapeVent(Coro&) {
    // Stages before the gathering are let in as well, and past kAtTheVent neither scene runs.
    if (stage() <= kGathering)
        firstArrivalAtTheVent();
    else if (stage() == kAtTheVent)
        theAlert();
}

// The trapdoors are shut: the escape's song and the others' words. It takes
// and gives back its own lock, whether the trapdoors' sequence or a trigger
// started it.
void LunarPen_Escape_AfterTrapdoorsClosed(Coro&) {
    steps::lockInput();
    steps::wait(5);
    steps::song(kEscapeSong);
    steps::say(kDeduver, 2082);
    say(2083);
    steps::say(kXex, 2084);
    steps::wait(5);
    steps::cameraGlideBackToPlayer(8);
    steps::unlockInput();
}

void LunarPen_EscapeVentReopened(Coro&) {
    // Once the stage is past kLockdown this does nothing, and it is raised on the next line,
    // before any wait, so the scene cannot start twice.
    if (stage() > kLockdown || world::switchIsOn(kLockdownGroup)) return;
    sav().lunarPenStage = kVentReopened;
    steps::lockInput();
    steps::wait(20);
    // This must come before the two are created below, since retire takes every actor of a kind
    // and would remove the new Vorore and Xex too.
    for (const ActorImpl* kind : {&actors::npcs::RivevImpl, &actors::npcs::XexImpl, &actors::npcs::VororeImpl,
                                  &actors::npcs::SpatchiImpl, &actors::npcs::KlikImpl})
        retire(kind);
    const ActorRef v(places::inmateAtTheVent(places::AtTheVent::vororeReopened));
    const ActorRef x(places::inmateAtTheVent(places::AtTheVent::xexReopened));
    steps::cameraGlideTo(640, 352, 5);
    say(2087);
    steps::cameraReturnToPlayer(8);
    steps::wait(22);
    // Both were made with afNeverDespawn, so they would stay on unless destroyed here, once the
    // camera has had time to leave them.
    with(v, systems::actors::destroyActor);
    with(x, systems::actors::destroyActor);
    steps::unlockInput();
}

void LunarPen_LockdownCell() {
    if (stage() < kLockdown) return;
    // The mask keeps the group within 0 to 31, so 34 would become 2. With no trapdoor found,
    // nothing is switched.
    if (Actor* t = steps::nearestOfKind(&actors::trapdoor::TrapdoorImpl, steps::playerCentre()))
        world::setSwitch(actors::trapdoor::switchGroupOf(t) & 31, true);
}

}  // namespace scripts::lunarpenscripts

namespace scripts {

namespace lp = lunarpenscripts;
using systems::actors::Actor;

// Facing right, his feet at the door's foot.
Actor* places::vororeStepsOutOfTheHall() {
    // He is made at the origin because his width and height are known only once he exists. Half
    // the width, w * 128 in 24.8, centres him on the point: a width of 24 moves him 12 pixels
    // left.
    Actor* a = lp::create(&actors::npcs::VororeImpl, "Vorore", {0, 0}, true);
    if (a) {
        a->body.x = kVororeOutOfTheHall.x * 256 - a->body.w * 128;
        a->body.y = kVororeOutOfTheHall.y * 256 - a->body.h * 256;
    }
    return a;
}

// All facing right but Vorore by the reopened vent.
Actor* places::inmateAtTheVent(AtTheVent who) {
    switch (who) {
        case AtTheVent::vorore: return lp::create(&actors::npcs::VororeImpl, "Vorore", kVororeAtTheVent, true);
        case AtTheVent::spatchi: return lp::create(&actors::npcs::SpatchiImpl, "Spatchi", kSpatchiAtTheVent, true);
        case AtTheVent::klik: return lp::create(&actors::npcs::KlikImpl, "Klik", kKlikAtTheVent, true);
        case AtTheVent::vororeReopened:
            return lp::create(&actors::npcs::VororeImpl, "Vorore", kVororeByTheOpenVent, false);
        case AtTheVent::xexReopened: return lp::create(&actors::npcs::XexImpl, "Xex", kXexByTheOpenVent, true);
    }
    // Reached only by a value outside the enum; callers must already allow for null, as create
    // returns it when there is no room.
    return nullptr;
}

}  // namespace scripts
