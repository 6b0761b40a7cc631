// Heaven's gate in the upper city. At the first visit the cherub holograms
// descend into their spotlights, the bears and Planck teleport in, and Planck
// sends the hero a thousand light years away. Back again, the hero sees
// Rudodir parachute in, and from then on the cherubs want proof that he is
// liked: with two friends short of their figure they give him their own two
// cards, and Captain Mamacuda's goons bomb the gate open. The open gate
// leads into the council's hall.
#include <cstdint>

#include "actors/goonzbomb.h"
#include "actors/heavensgatedebris.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/rudodir.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/transition.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/echelonindustrialscripts_gate_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/visuals/vis_echelonupper.h"

namespace scripts::echelonindustrialscripts {

namespace detail {

namespace vis = systems::visuals::vis_echelonupper;

void darknessSetUp(void (*spotlights)()) {
    vis::state.spotLightScale = vis::state.spotLightScaleTarget = 0;
    vis::vis_setToDarkness();
    spotlights();
    steps::sound(48);  // the lights going out
    steps::pauseSong(32);
    vis::state.darknessAlphaTarget = 160;
    vis::state.darknessAlpha = 256;
    steps::screenShake(512, 51);
}

void awaitDaylight() {
    // The dark fades only while the city's visual runs.
    steps::waitUntil([] { return vis::state.darknessAlpha == 0 || !vis::state.vis_echelonupper_sys; });
    vis::vis_setToBackdrop();
}

}  // namespace detail

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace npcs = actors::npcs;
namespace mama = actors::mamacuda;
namespace bear = actors::ostrovanboss;
namespace player = systems::player;

constexpr uint8_t kDeduverCrying = 2, kPlanck = 13, kRudodir = 26, kMamacuda = 43, kGal = 74, kGuy = 75;
// echelonFlags
constexpr uint32_t kFirstVisitSeen = 1u << 8, kRevisitSeen = 1u << 9;
// questDone and questActive
constexpr unsigned kMetTheCherubs = 83, kGateOpen = 84, kCherubQuest = 142;
constexpr uint8_t kEntryCheckPaths = 0x3A;  // questPathFlags bits 1, 3, 4 and 5
constexpr uint8_t kGalCard = 60, kGuyCard = 61;
constexpr int32_t kFriendsAsked = 48;       // the cherubs ask at least this many, plus two
constexpr int32_t kXenolithPoint = 522, kCouncilHallPoint = 117;
constexpr uint8_t kAimAhead = 0, kAimUpForward = 3;
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB, kOminousColour = 0x63DF, kTeleportColour = 0x7E5F;
constexpr uint16_t kHumStart = 54, kHum = 55, kThunder = 127, kWhoosh = 126, kTeleportIn = 157,
                   kSubmarineAway = 102;
constexpr uint8_t kSpotlightJingle = 146, kBombingJingle = 124, kPiratesJingle = 125, kAmbience = 48;
constexpr uint32_t kOminousLayers = 14, kTeleportLayers = 10;
constexpr uint32_t kBearParams[2] = {1, 4};  // Dravik facing right, Kestrin
constexpr int kGateTiles = 2;  // the animated tile set of the gate: frame 1 is the gate blown open
// The bombing's scatter starts from this state, so it looks the same every time.
constexpr uint32_t kBombRandomState = 0x2B1E5F07;
constexpr int32_t kBombX = 0x40600, kBombY = 0x1F600, kBombSpread = 5120;
// How long the scripts wait for an actor that should come before going on
// without it.
constexpr int32_t kArrivalWait = 120, kParachuteWait = 600, kMamacudaIdleWait = 100;

constexpr Vec2f px(int32_t x, int32_t y) { return {x * 256, y * 256}; }

Actor* create(const ActorImpl* kind, int32_t x, int32_t y, uint32_t param = 0) {
    return systems::actors::createImpl(kind, px(x, y), param);
}
Actor* create(const ActorImpl* kind, Vec2i at) { return create(kind, at.x, at.y); }
void remove(const ActorRef& who) {
    if (Actor* a = who.get()) systems::actors::destroyActor(a);
}
// The body's top y, pixels.
int32_t topOf(const Actor* a) { return static_cast<int32_t>(a->body.y >> 8); }

// The walk-up before the gate's middle, facing right.
void standBeforeTheGate() { steps::standWithin(967, 985, 974, 978, true); }

// A crack of thunder over the gate: a rumble, the sound, a shake and the
// backdrop lit (no waiting).
void ominousFlash() {
    rumbler::quickRumble(192, 25, 3, 0, -1);
    steps::sound(kThunder);
    steps::screenShake(1280, 64);
    cam::state.shakeTarget = 256;
    steps::screenFlash(kOminousColour, 1, 5, kOminousLayers);
}

// Someone appears (or goes) at the point: the teleport's flash, sound,
// shake and dust, and four frames more.
void teleportBurst(Vec2i at) {
    steps::teleportFlash(at, kTeleportIn, kTeleportLayers);
    steps::wait(4);
}
void teleportBurstAt(const Actor* who) { teleportBurst({static_cast<int32_t>(who->body.x >> 8), topOf(who)}); }

// ---- the first visit

void goToXenolith() { steps::goToLevelPoint(kXenolithPoint); }

// The first visit's company, made by the script and needed by it.
struct Arrivals {
    ActorRef guy, gal, bearA, bearB, planck;
    rumbler::Rumble* rumble = nullptr;
    drune::audio::SoundInstance hum = 0;
};

// The pool had no room for someone the scene needs: the city lit again, the
// sounds and the company gone, the camera back. The gate's visit is not
// marked seen, so the next approach plays it again.
void abandonFirstVisit(Arrivals& a, const char* missing) {
    korri::logf("EchelonUpper_Gate_FirstVisit: no room for %s; the visit ends and plays again next time.", missing);
    drune::audio::cancel(a.hum);
    rumbler::destroyRumble(a.rumble);
    for (const ActorRef* r : {&a.guy, &a.gal, &a.bearA, &a.bearB, &a.planck}) remove(*r);
    vis::state.spotLightScaleTarget = 4096;
    vis::state.darknessAlphaTarget = 0;
    if (vis::state.darkMode) awaitDaylight();
    player::setAim(kAimAhead);
    steps::resumeSong(5);
    steps::cameraGlideBackToPlayer(4, true);
}

void EchelonUpper_Gate_FirstVisit() {
    Arrivals a;
    steps::setQuestDone(kMetTheCherubs);
    steps::setQuestActive(kCherubQuest);
    steps::say(steps::kDeduver, 2480);

    // The holograms, high over the gate in the dark.
    a.guy = ActorRef(places::cherubSourAtTheGate());
    a.gal = ActorRef(places::cherubSweetAtTheGate());
    if (!a.guy || !a.gal) return abandonFirstVisit(a, "the cherubs");
    steps::wait(30);
    darknessSetUp(vis::setupCherubSpotlights);
    steps::wait(10);
    player::faceLeft();
    steps::wait(30);
    player::faceRight();
    steps::wait(30);
    standBeforeTheGate();
    steps::wait(60);
    player::setAim(kAimUpForward);

    // They come down into the light.
    steps::cameraGlideAtDistanceSpeed(kGateTopX, kGateTopY, 2, true);
    steps::wait(64);
    vis::state.spotLightScaleTarget = 4096;
    steps::jingle(kSpotlightJingle);
    steps::wait(5);
    if (Actor* g = a.guy.get()) npcs::cherub::setTarget(g, px(981, 788));
    steps::wait(10);
    if (Actor* g = a.gal.get()) npcs::cherub::setTarget(g, px(1077, 788));
    steps::waitUntil([&a] {
        const Actor* g = a.guy.get();
        return !g || topOf(g) >= 704;
    });
    steps::cameraGlideAtDistanceSpeed(1024, 832, 1, true);
    steps::wait(128);
    vis::state.darknessAlphaTarget = 0;
    steps::wait(128);
    awaitDaylight();
    steps::wait(1);

    steps::say(kGal, 2481);
    steps::say(kGuy, 2482);
    steps::say(steps::kDeduver, 2483);
    steps::say(kGuy, 2484);
    steps::say(kGal, 2485);
    steps::wait(30);

    // The bears teleport in on both sides and throw the hero about.
    steps::openShipDust();
    a.bearA = ActorRef(places::bearAtTheGate(0));
    if (!a.bearA) return abandonFirstVisit(a, "the first bear");
    teleportBurstAt(a.bearA.get());
    steps::wait(2);
    player::faceLeft();
    player::setAim(kAimAhead);
    player::state.knockbackVel = {512, -512};
    steps::wait(15);
    if (Actor* b = a.bearA.get()) bear::setState(b, bear::bsAimMayKick);
    if (const int32_t x = steps::playerCentre().x; x < 1032 || x > 1048) steps::runTo(1038, 1042);
    steps::wait(20);

    a.bearB = ActorRef(places::bearAtTheGate(1));
    if (!a.bearB) return abandonFirstVisit(a, "the second bear");
    teleportBurstAt(a.bearB.get());
    steps::wait(2);
    if (Actor* b = a.bearB.get()) bear::setState(b, bear::bsAimMayKick);
    player::state.knockbackVel = {-512, -512};
    steps::wait(30);

    // Planck.
    a.planck = ActorRef(places::planckSendsTheHeroAway());
    if (!a.planck) return abandonFirstVisit(a, "Planck");
    teleportBurstAt(a.planck.get());
    steps::wait(20);
    player::setAim(kAimUpForward);
    steps::wait(50);
    steps::sayLines(kPlanck, 2486, 2488);
    player::setAim(kAimAhead);
    steps::wait(20);

    // The storm gathers.
    ominousFlash();
    player::faceLeft();
    steps::wait(30);
    ominousFlash();
    player::faceRight();
    steps::wait(30);
    a.rumble = rumbler::createRumble(-1);
    if (a.rumble) rumbler::setRumble(a.rumble, 64, 0, 0, 0);
    steps::screenShake(0, -12);
    a.hum = drune::audio::playSoundRaw(kHum);
    steps::wait(20);
    steps::screenShake(256, 0);
    steps::sound(kThunder);
    steps::screenFlash(kOminousColour, 1, 5, kOminousLayers);
    player::setAim(kAimUpForward);
    steps::song(kAmbience, 5, 256);

    steps::say(kPlanck, 2489);
    steps::wait(20);
    ominousFlash();
    steps::wait(40);
    ominousFlash();
    player::setAim(kAimUpForward);
    steps::wait(16);
    steps::say(steps::kDeduver, 2490);

    steps::sound(kHumStart);
    for (int32_t volume = 240; volume >= 0; volume -= 16) {
        drune::audio::setVolume(a.hum, volume);
        steps::yieldFrame();
    }
    drune::audio::cancel(a.hum);
    steps::wait(5);
    player::setAim(kAimAhead);
    player::faceLeft();
    ominousFlash();
    steps::wait(15);
    ominousFlash();
    player::faceRight();
    steps::wait(10);
    ominousFlash();
    steps::wait(5);
    player::faceLeft();

    // The white-out, and the hero is gone.
    steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, 4);
    steps::sound(kWhoosh);
    steps::wait(65);
    if (a.rumble) rumbler::setRumble(a.rumble, 0, 0, 0, 0);
    {
        const auto& b = player::state.body;
        steps::teleportFlash({static_cast<int32_t>(b.x >> 8) - 16, static_cast<int32_t>(b.y >> 8) - 16}, kTeleportIn,
                             kTeleportLayers);
        steps::wait(4);
    }
    player::state.flags |= player::pfHidden;
    steps::screenShake(3072, 51);
    steps::stopSong(64);
    steps::fadeIn(64);
    savedata::sav.echelonFlags |= kFirstVisitSeen;
    steps::wait(120);

    steps::say(kGuy, 2491);
    player::setAim(kAimAhead);
    steps::fadeOut(0, 2);
    steps::wait(150);
    rumbler::destroyRumble(a.rumble);
    drune::scenes::deferFn(goToXenolith);
}

// ---- the revisit

// Rudodir's way to the gate set, and him turned to it.
constexpr uint8_t kWalkToTarget = 3;  // his mode
void turnToTheGate(Actor* rudodir) {
    constexpr Vec2i kTarget = places::kRudodirWalksToTheGate;
    npcs::Npc& n = npcs::rudodirOf(rudodir);
    npcs::rudodirOf(rudodir).walkTarget = kTarget;
    const int32_t c = steps::centreOf(rudodir).x;
    if (c < kTarget.x - 5) n.obj.attr1 &= ~actors::prop::kHFlip;
    if (c > kTarget.x + 5) n.obj.attr1 |= actors::prop::kHFlip;
}

void EchelonUpper_Gate_FirstRevisit() {
    steps::say(kGal, 2499);
    steps::wait(30);
    darknessSetUp(vis::setupRudodirSpotlight);
    steps::wait(30);
    standBeforeTheGate();
    steps::wait(60);
    player::setAim(kAimUpForward);

    const ActorRef chute(places::rudodirParachutesIn());
    if (!chute)
        korri::logf("EchelonUpper_Gate_FirstRevisit: no room for Rudodir's parachute; he is not seen coming down.");
    steps::cameraGlideAtDistanceSpeed(kGateTopX, kGateTopY, 2, true);
    steps::wait(64);
    vis::state.spotLightScaleTarget = 4096;
    steps::jingle(kSpotlightJingle);

    // Down into the light, and onto his feet.
    const auto chuteBelow = [&chute](int32_t y) {
        return [&chute, y] {
            const Actor* p = chute.get();
            return !p || p->body.y >= y;
        };
    };
    if (!steps::waitUntil(chuteBelow(704 * 256), kParachuteWait))
        korri::logf("EchelonUpper_Gate_FirstRevisit: the parachute did not come down; the scene goes on.");
    steps::cameraGlideAtDistanceSpeed(1024, 832, 1, true);
    steps::wait(128);
    vis::state.darknessAlphaTarget = 0;
    if (!steps::waitUntil(chuteBelow(832 * 256 + 1), kParachuteWait))
        korri::logf("EchelonUpper_Gate_FirstRevisit: the parachute did not land; the scene goes on.");
    player::setAim(kAimAhead);
    steps::yieldFrame();
    awaitDaylight();
    steps::wait(1);
    steps::yieldFrame();

    const bool landed = steps::waitUntil([&chute] { return !chute.get() && places::landedRudodir(); }, kParachuteWait);
    const ActorRef rudodir(landed ? places::landedRudodir() : nullptr);
    if (!rudodir) korri::logf("EchelonUpper_Gate_FirstRevisit: Rudodir is not here; his lines are said without him.");
    if (Actor* r = rudodir.get()) r->flags |= systems::actors::afNeverDespawn;
    steps::say(kRudodir, 2500);

    // He heads off into the city.
    static constexpr Vec2i kTarget = places::kRudodirWalksToTheGate;
    if (Actor* r = rudodir.get()) turnToTheGate(r);
    steps::say(kGal, 2501);
    if (Actor* r = rudodir.get()) npcs::rudodir::setMode(r, kWalkToTarget);
    steps::say(kGuy, 2502);
    steps::resumeSong(5);
    steps::yieldFrame();
    const bool arrived = steps::waitUntil([&rudodir] {
        const Actor* r = rudodir.get();
        if (!r) return true;
        const Vec2i c = steps::centreOf(r);
        return c.x >= kTarget.x - 5 && c.x <= kTarget.x + 5 && c.y >= kTarget.y - 15 && c.y <= kTarget.y + 15;
    }, kParachuteWait);
    if (!arrived) korri::logf("EchelonUpper_Gate_FirstRevisit: Rudodir did not reach the tower's door; he leaves from where he is.");
    remove(rudodir);
    steps::wait(20);
    savedata::sav.echelonFlags |= kRevisitSeen;
}

// ---- the entry check

// She flies in over the houses: her collisions stay off until the blast.
void spawnTheSubmarine() {
    if (Actor* m = create(&mama::MamacudaImpl, 800, 720))
        mama::disableCollisions(m);
    else
        korri::logf("Cherubs_Ask_To_Enter: no room for Mamacuda's submarine.");
}

// A bomb over the gate, `spread` (24.8) either side of its middle, still.
Actor* spawnMamacudaGateBomb(int32_t spread) {
    korri::utils::prngStep();
    const int32_t r = static_cast<int32_t>(korri::utils::prngState & 0x7FFF);
    const int32_t x = kBombX + static_cast<int32_t>((static_cast<int64_t>(r) * (2 * spread + 1)) >> 15) - spread;
    Actor* b = systems::actors::createImpl(&actors::goonzbomb::GoonzBombImpl, {x, kBombY}, 0);
    if (b) actors::goonzbomb::of(b).vx = actors::goonzbomb::of(b).vy = 0;
    return b;
}
void spawnSpreadBomb() { spawnMamacudaGateBomb(kBombSpread); }

void throwGateDebris() {
    namespace debris = actors::heavensgatedebris;
    const auto pack = [](int32_t x, int32_t y) {
        return static_cast<uint64_t>(static_cast<uint32_t>(x)) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
    };
    debris::createHeavensGateDebris(pack(1032 * 256, 816 * 256), pack(-768, -1280), 0);
    debris::createHeavensGateDebris(pack(1056 * 256, 816 * 256), pack(768, -1280), 1);
}

bool anyBombLeft() { return steps::firstOfKind(&actors::goonzbomb::GoonzBombImpl) != nullptr; }

// The submarine's own steps, skipped when it is not there.
struct Submarine {
    ActorRef ref;
    void moveTo(int32_t x, int32_t y) const {
        if (Actor* m = ref.get()) mama::moveTo(m, px(x, y));
    }
    void waitUntilIdle() const {
        steps::waitUntil([this] {
            Actor* m = ref.get();
            return !m || mama::idleActionComplete(m);
        }, kMamacudaIdleWait);
    }
};

// Mamacuda comes, talks, bombs the gate open and leaves.
void openTheGate() {
    drune::scenes::deferFn(spawnTheSubmarine);
    if (!steps::waitUntil([] { return steps::firstOfKind(&mama::MamacudaImpl) != nullptr; }, kArrivalWait))
        korri::logf("Cherubs_Ask_To_Enter: Mamacuda did not come; the gate is blown open without her.");
    const Submarine sub{ActorRef(steps::firstOfKind(&mama::MamacudaImpl))};
    sub.moveTo(944, 800);
    steps::jingle(kPiratesJingle);
    steps::cameraGlideAtDistanceSpeed(992, 832, 8, true);
    player::faceLeft();
    steps::wait(120);
    steps::sayLines(kMamacuda, 2516, 2518);
    player::setAim(kAimAhead);

    // Everyone stands clear of the gate; the submarine rises over it.
    steps::standWithin(919, 937, 926, 930, true);
    const ActorRef guy(steps::firstOfKind(&npcs::CherubSourImpl)), gal(steps::firstOfKind(&npcs::CherubSweetImpl));
    if (Actor* g = guy.get()) npcs::cherub::setTarget(g, px(912, 789));
    if (Actor* g = gal.get()) npcs::cherub::setTarget(g, px(944, 789));
    sub.moveTo(1040, 528);
    steps::yieldFrame();
    for (const ActorRef* cherub : {&guy, &gal})
        if (!steps::waitUntil([cherub] {
                Actor* c = cherub->get();
                return !c || npcs::cherub::atTarget(c);
            }, kArrivalWait))
            korri::logf("Cherubs_Ask_To_Enter: a cherub did not reach its place; the bombing goes on.");
    steps::wait(20);
    for (const ActorRef* cherub : {&guy, &gal})
        if (Actor* c = cherub->get()) npcs::cherub::faceRight(c);
    player::setAim(kAimUpForward);

    darknessSetUp(vis::setupRudodirSpotlight);
    steps::wait(60);
    steps::cameraGlideAtDistanceSpeed(kGateTopX, kGateTopY, 2, true);
    steps::wait(64);
    vis::state.spotLightScaleTarget = 4096;
    steps::jingle(kSpotlightJingle);
    steps::wait(120);

    // The bombs.
    korri::utils::prngState = kBombRandomState;
    const ActorRef first(spawnMamacudaGateBomb(0));
    steps::waitUntil([&first] {
        const Actor* b = first.get();
        return !b || b->body.y > 0x2BFFF;
    });
    vis::state.darknessAlphaTarget = 0;
    steps::jingle(kBombingJingle);
    steps::cameraGlideAtDistanceSpeed(992, 832, 8, true);
    player::setAim(kAimAhead);
    for (int n = 0; n < 4; ++n) {
        drune::scenes::deferFn(spawnSpreadBomb);
        korri::utils::prngStep();
        steps::wait(static_cast<int16_t>(15 + ((korri::utils::prngState & 0x7FFF) * 11 >> 15)));
    }
    steps::yieldFrame();
    awaitDaylight();
    steps::yieldFrame();
    steps::waitUntil([] { return !anyBombLeft(); });

    // The blast.
    if (savedata::opts.flashing) {
        steps::fadeOut(kWhite, 64);
        steps::wait(4);
    } else {
        steps::fadeOut(kSoftWhite, 32);
        steps::wait(8);
    }
    drune::scenes::deferFn(throwGateDebris);
    steps::fadeIn(64);
    steps::wait(2);
    rumbler::quickRumble(256, 12, 30, 0, -1);
    steps::screenShake(2560, 128);
    drune::systems::animtiles::forceFrame(kGateTiles, 1);
    vis::vis_activateDoorPalCycle();

    if (Actor* m = sub.ref.get()) {
        mama::runAction(m, 12);
        mama::enableCollisions(m);
        mama::setQueuedAction(m, 23);
    }
    steps::yieldFrame();
    sub.waitUntilIdle();
    steps::resumeSong(5);
    steps::setQuestDone(kGateOpen);

    steps::sayLines(kMamacuda, 2519, 2520);
    steps::sound(kSubmarineAway, 1536);
    sub.moveTo(800, 720);
    steps::yieldFrame();
    sub.waitUntilIdle();
    if (Actor* m = sub.ref.get()) {
        mama::Mamacuda& body = mama::bossOf(m);
        remove(body.pilot);
        remove(body.nose);
        systems::actors::destroyActor(m);
    }
    steps::achievement("ACH_PROGRESS_OPENHEAVENSGATE");
}

void Cherubs_Ask_To_Enter() {
    savedata::sav.questPathFlags |= kEntryCheckPaths;
    standBeforeTheGate();
    steps::cameraGlideAtDistanceSpeed(1024, 832, 4, true);
    player::setAim(kAimUpForward);

    steps::say(kGal, 2503);
    steps::say(kGuy, 2504);
    const int32_t friends = savedata::sav.friendCount;
    const int32_t asked = (friends > kFriendsAsked ? friends : kFriendsAsked) + 2;
    steps::say(kGal, 2505, asked);
    steps::say(kGuy, 2506);
    steps::sayCounted(kDeduverCrying, 2507, friends, steps::cfThreeToTen);

    if (friends < kFriendsAsked) {
        steps::say(kGal, 2511);
        steps::sayCounted(kGal, 2512, asked - friends, steps::cfThreeToTen);
        steps::say(kGal, 2513);
    } else {
        steps::say(kGal, 2514);
        steps::friendCard(kGalCard);
        steps::friendCard(kGuyCard);
        steps::say(kGuy, 2515);
        openTheGate();
    }

    steps::setQuestDone(kCherubQuest);
    player::setAim(kAimAhead);
    steps::cameraGlideBackToPlayer(4, true);
}

// ---- the cherubs' talks

void talkToCherub(uint8_t avatar, uint16_t line) {
    steps::lockInput();
    if (steps::questDone(kGateOpen))
        steps::say(avatar, line);
    else
        Cherubs_Ask_To_Enter();
    steps::unlockInput();
}

void toTheCouncilHall() { steps::goToLevelPoint(kCouncilHallPoint); }

}  // namespace

void ApproachHeavensGate(Coro&) {
    steps::lockInput();
    const uint32_t flags = savedata::sav.echelonFlags;
    if (!(flags & kFirstVisitSeen)) {
        EchelonUpper_Gate_FirstVisit();
    } else if (!(flags & kRevisitSeen)) {
        EchelonUpper_Gate_FirstRevisit();
        Cherubs_Ask_To_Enter();
    }
    steps::unlockInput();
}

void TalkToCherubsweet(Coro&) { talkToCherub(kGal, 2521); }
void TalkToCherubsour(Coro&) { talkToCherub(kGuy, 2522); }

void EnterHeavensGate(Coro&) {
    steps::lockInput();
    steps::stopSong(5);
    drune::systems::transition::closingFade(5, nullptr);
    steps::wait(60);
    drune::scenes::deferFn(toTheCouncilHall);
    steps::unlockInput();
    steps::waitForSceneChange();
    steps::lockInput();
    steps::runRight();
    steps::wait(40);
    steps::stopRunning();
    steps::unlockInput();
}

}  // namespace scripts::echelonindustrialscripts

namespace scripts {

namespace ei = echelonindustrialscripts;
using systems::actors::Actor;

Actor* places::cherubSourAtTheGate() { return ei::create(&ei::npcs::CherubSourImpl, kCherubSourAtTheGate); }
Actor* places::cherubSweetAtTheGate() { return ei::create(&ei::npcs::CherubSweetImpl, kCherubSweetAtTheGate); }
Actor* places::planckSendsTheHeroAway() { return ei::create(&ei::npcs::PlanckImpl, kPlanckSendsTheHeroAway); }

// Bear 0 is Dravik, 1 Kestrin; each with its picture's timer started afresh.
Actor* places::bearAtTheGate(int32_t bear) {
    if (bear < 0 || bear > 1) return nullptr;
    Actor* b = ei::create(&ei::bear::BossBearImpl, kBearsAtTheGate[bear].x, kBearsAtTheGate[bear].y, ei::kBearParams[bear]);
    if (b) ei::bear::restartPictureTimer(b);
    return b;
}

// High over the gate, drifting straight down.
Actor* places::rudodirParachutesIn() {
    Actor* p = ei::create(&ei::npcs::RudodirParachuteImpl, 1040, 528, 1);
    if (p) ei::npcs::rudodir::setParachuteSpeed(p, 0, 256);
    return p;
}

// The one that the parachute left standing near where it came down.
Actor* places::landedRudodir() { return steps::nearestOfKind(&ei::npcs::RudodirImpl, {1040, 848}); }

void places::rudodirWalksToTheGate(Actor* rudodir) {
    ei::turnToTheGate(rudodir);
    ei::npcs::rudodir::setMode(rudodir, ei::kWalkToTarget);
}

}  // namespace scripts
