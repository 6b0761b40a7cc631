// The escape: the storage's shard box gives back the blaster, the shield and
// the shards the wardens took, and Vorore points at the hangar gate that
// wants a password; in cell D Rudodir bursts out of his crates, and at the
// gate he opens it and hands over a new cloaking device; boarding the ship
// plays the jailbreak film and the flight across the map.
#include "actors/chargeshot.h"
#include "actors/crates.h"
#include "actors/decor/staticsprite.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "actors/shardbox.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/navprisonescape.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/steps.h"
#include "systems/altars.h"
#include "systems/player.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace scripts::lunarpenscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace player = systems::player;
namespace vorore = actors::npcs::vorore;
namespace box = actors::shardbox;

constexpr uint8_t kCloakingDevice = 22;        // pickup kind
constexpr uint8_t kChargeModeMovedOn = 3;      // chargeShotMode
constexpr uint32_t kGateFlag = 1u << 18;       // switchFlags
constexpr int kGateGroup = 3;
constexpr int32_t kGatePoint = 292, kPrisonShipPoint = 289, kEscapeShipPoint = 194;
constexpr uint16_t kBlasterItem = 651, kShieldItem = 650;  // the items' animations
constexpr uint16_t kRiseSound = 13, kBurstSound = 79;

savedata::SaveRecord& sav() { return savedata::sav; }

// The blaster and the shield drift out of the box and home in on the player
// one after the other; the outfit goes back to the player's own colours.
void itemsFlyHome(Actor* shardBox) {
    const steps::Vec2i c = steps::centreOf(shardBox);
    const drune::types::Vec2f at = {c.x * 256, c.y * 256};
    const ActorRef blaster(systems::actors::createImpl(&box::RecoveredPlayerItemImpl, at, 0));
    const ActorRef shield(systems::actors::createImpl(&box::RecoveredPlayerItemImpl, at, 0));
    if (Actor* a = blaster.get()) {
        box::setItemAnim(a, kBlasterItem);
        box::setItemVelocity(a, -640, -896);
    }
    if (Actor* a = shield.get()) {
        box::setItemAnim(a, kShieldItem);
        box::setItemVelocity(a, 640, -896);
    }
    steps::wait(60);
    if (Actor* a = blaster.get()) box::homeOnPlayer(a);
    steps::wait(20);
    player::setStateNoShield();
    steps::wait(10);
    if (Actor* a = shield.get()) box::homeOnPlayer(a);
    steps::wait(20);
    player::setStateAll();
    steps::wait(5);
    sav().playerPalette = 0;
    systems::playerpalettes::state.playerPaletteIndex = 0;
    steps::wait(35);
}

void regainTheThings() {
    if (Actor* b = steps::firstOfKind(&box::ShardBoxImpl)) itemsFlyHome(b);
    savedata::regainYourStuff();
    sav().chargeShotMode = 0;
    actors::chargeshot::refreshChargeShot();
    systems::altars::itemTaken = false;
}

// By the box: the gate, its password and the one who may know it.
void theHangarTalk() {
    sav().lunarPenStage = kThingsBack;
    steps::standWithin(1598, 1650, 1622, 1626, true);
    steps::wait(20);
    steps::say(kDeduver, 2094);
    steps::cameraGlideTo(1738, 629, 4);
    steps::wait(40);
    Actor* v = steps::firstOfKind(&actors::npcs::VororeImpl);
    const ActorRef vr(v);
    if (v) vorore::faceRight(v);
    steps::say(kVorore, 2095);
    if ((v = vr.get())) vorore::faceLeft(v);
    steps::cameraGlideTo(1688, 629, 5);
    steps::say(kVorore, 2096);
    steps::say(kDeduver, 2097);
    steps::say(kKlik, 2098);
    steps::cameraGlideTo(1668, 629, 8);
    steps::say(kDeduver, 2099);
    steps::say(kVorore, 2100);
    steps::cameraGlideBackToPlayer(8);
}

// Moves Rudodir by whole pixels a frame, held in the air meanwhile.
void lift(const ActorRef& r, int32_t pixelsAFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (Actor* a = r.get()) a->body.y -= pixelsAFrame * 256;
        steps::yieldFrame();
    }
}

void hover(const ActorRef& r, bool on) {
    if (Actor* a = r.get()) {
        auto& f = actors::npcs::rudodirOf(a);
        f.gravityOverride = on;
        f.gravity = 0;
        f.walk.vy = 0;
    }
}

// Rudodir rises out of his crates, drops through them and they give way;
// the player is thrown back.
void rudodirBurstsOut(Actor* rudodir) {
    const ActorRef r(rudodir);
    steps::cameraGlideTo(328, 303, 4);
    hover(r, true);
    lift(r, 1, 12);
    steps::wait(30);
    lift(r, -1, 4);
    steps::wait(40);
    lift(r, 5, 4);
    steps::sound(kRiseSound);
    hover(r, false);
    if (Actor* a = r.get()) {
        a->body.y -= 3 * 256;
        actors::npcs::rudodirOf(a).walk.vy = -1280;
    }
    steps::wait(8);
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::crates::CrateImpl) actors::crates::setSpritePriority(a, 2);
    while (Actor* s = steps::firstOfKind(&actors::staticsprite::StaticSpriteImpl)) systems::actors::destroyActor(s);
    steps::wait(15);
    player::state.knockbackVel = {-384, -640};
    steps::wait(10);
    steps::sound(kBurstSound);
    steps::wait(40);
}

void toTheGate() {
    sav().shipPoint = kPrisonShipPoint;
    steps::goToLevelPoint(kGatePoint);
}

void toTheMap() { drune::scenes::setScene(&scenes::navprisonescape::NavPrisonEscape); }

}  // namespace

void LunarPen_ShardBoxGivesYourStuffBack(Coro&) {
    steps::lockInput();
    steps::pauseSong(5);
    if (sav().prisonDayFlags & kThingsConfiscated) regainTheThings();
    if (stage() <= kVentReopened) theHangarTalk();
    steps::resumeSong(5);
    steps::unlockInput();
}

void LunarPen_MeetRudodir(Coro&) {
    if (stage() >= kRudodirMet) return;
    sav().lunarPenStage = kRudodirMet;
    steps::lockInput();
    steps::runRight();
    steps::wait(20);
    steps::stopRunning();
    steps::wait(30);
    if (Actor* r = steps::firstOfKind(&actors::npcs::RudodirImpl))
        rudodirBurstsOut(r);
    else
        korri::logf("LunarPen_MeetRudodir: Rudodir is not in his cell; his burst out is left out.");

    steps::say(kRudodirAngry, 2106);
    steps::say(kDeduverCrying, 2107);
    steps::say(kRudodir, 2108);
    steps::sayLines(kDeduver, 2109, 2110);
    steps::say(kRudodirAngry, 2111);
    steps::say(kRudodir, 2112);

    player::setSavePoint(kGatePoint);
    steps::fadeOut(0, 5);
    steps::stopSong(2);
    steps::wait(100);
    if (sav().chargeShotMode == kChargeModeMovedOn) actors::chargeshot::changeMode();
    steps::wait(30);
    drune::scenes::deferFn(toTheGate);
    steps::unlockInput();
    steps::waitForSceneChange();

    // At the hangar gate. The guards hold their fire while the player cannot
    // move, and take it up again afterwards.
    steps::lockInput();
    const bool botsDocile = actors::prisonbot::prisonBotsDocile(), gunsDocile = actors::sentrygun::sentryGunsDocile();
    actors::prisonbot::setPrisonBotsDocile(true);
    actors::sentrygun::setSentryGunsDocile(true);
    drune::systems::fader::fadeSpeed = 4;
    player::state.camCenterDisplacement = {0, -16 * 256};
    player::state.forceCamUpdate = true;
    player::instantRestoreShield();
    steps::wait(70);
    steps::say(kRudodir, 2113);
    sav().switchFlags |= kGateFlag;
    systems::world::setSwitch(kGateGroup, true);
    steps::wait(60);
    steps::say(kVorore, 2114);
    steps::cameraGlideTo(1892, 624, 4);
    steps::say(kRudodir, 2115);
    steps::cameraGlideTo(1728, 629, 5);
    steps::say(kDeduver, 2116);
    steps::say(kRudodir, 2117);
    steps::give(kCloakingDevice);
    steps::say(kDeduver, 2118);
    steps::say(kRudodir, 2119);
    steps::cameraGlideBackToPlayer(32);
    sav().lunarPenStage = kGateOpen;
    actors::prisonbot::setPrisonBotsDocile(botsDocile);
    actors::sentrygun::setSentryGunsDocile(gunsDocile);
    steps::unlockInput();
}

void LunarPen_TalkToRudodir(Coro&) {
    steps::lockInput();
    if (Actor* r = actors::npcs::curRudodir()) steps::approach(r, -32);
    steps::sayLines(kRudodir, 2120, 2121);
    steps::unlockInput();
}

void LunarPen_BoardingShip(Coro&) {
    if (stage() >= kEscaped) return;
    steps::lockInput();
    steps::wait(30);
    steps::faceLeft();
    steps::cameraGlideTo(1668, 629, 4);
    steps::wait(70);
    steps::say(kDeduver, 2126);
    sav().shipPoint = kEscapeShipPoint;
    sav().lunarPenStage = kEscaped;
    steps::fadeOut(0, 5);
    steps::wait(54);
    steps::stopSong(8);
    steps::fadeOut(0, 8);
    steps::wait(40);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Jailbreak);
    steps::wait(50);
    drune::scenes::deferFn(toTheMap);
    steps::unlockInput();
}

}  // namespace scripts::lunarpenscripts
