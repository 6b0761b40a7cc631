// Captain Mamacuda's raid on Plestro's warehouse. Once the warehouse has its
// outcome, six goons pour in through the start door, bounce the hero about
// on their way through the loading floor and carry the loot back out; she
// crashes through the skylight, her goons stack into two towers at the
// arena's sides and the fight starts. Back after a defeat, the shorter
// restarts replay her entrance with a taunt that changes with the retries;
// after four she suggests giving up. Beaten, she concedes, her goons come
// back and stack on her head, and she flies off through the roof, leaving
// a pooki pack.
#include <algorithm>
#include <array>

#include "actors/door.h"
#include "actors/mamacuda/fightsteps.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/pickup.h"
#include "actors/prop.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/bosshealthbar.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace scripts::zanduniascripts {

namespace {

using namespace detail;
namespace cam = drune::systems::camera;
namespace goon = actors::npcs::goon;
namespace mama = actors::mamacuda;
namespace prop = actors::prop;
namespace fight = actors::mamacuda::fightsteps;
namespace player = systems::player;
using drune::systems::rumbler::quickRumble;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorRef;

// Actor positions are held in 1/256 pixel, while sizes (w, h), goon targets and the coordinates in
// this file's tables are whole pixels. Multiply by kPx to go to positions, shift right by 8 to
// come back.
constexpr int32_t kPx = 256;
constexpr int32_t kArenaSavePoint = 558;
constexpr int32_t kWarehouseLevel = 52;
constexpr uint8_t kFightSong = 22, kIntroSong = 23, kLaughJingle = 125;
constexpr uint16_t kSfxGlass = 70, kSfxJump = 95, kSfxFlyOff = 102, kSfxTurn = 165;
constexpr int32_t kGlassVolume = 230, kSqueakVolume = 192;
constexpr uint32_t kRaidRandomState = 0x75FA5243;  // the raid plays the same every time
constexpr uint16_t kLootLook = 939;                 // + goonItems[i]
constexpr uint16_t kStackedLook = 937;
constexpr int8_t kSilent = -1;                      // a squeak timer that never runs out
constexpr uint8_t kPrizePooki = 100;
// Frames the scripts wait at most for her arrival and her goons' regrouping.
constexpr int kArrivalFrames = 100, kRegroupFrames = 600, kLandingFrames = 300;
// The restart triggers count only while the hero's centre lies in the arena.
constexpr int32_t kRestartLeft = 209921, kRestartRight = 209921 + 67582;

Vec2f at(int32_t x, int32_t y) { return {x * kPx, y * kPx}; }
Vec2f at(Vec2i p) { return at(p.x, p.y); }
// Half of a width in pixels is w * 128 in position units. With x = 25600 (pixel 100) and w = 16
// the centre is 25600 + 2048 = 27648, pixel 108.
int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }

Actor* mamacuda() { return steps::firstOfKind(&mama::MamacudaImpl); }

// The next actor is read only after the callback returns, so the callback must not destroy the
// goon it is given. destroyTheFight has its own loop for that reason.
template <class F>
void forEachGoon(F each) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &goon::GoonImpl) each(a, goon::of(a));
}

// The result can be null, so users of a new goon test it before touching its fields.
Actor* makeGoon() { return systems::actors::createImpl(&goon::GoonImpl, at(goonSpawnPoint), 0); }

// The reverse of centreX and centreY: takes a centre in whole pixels and writes the body's top
// left corner in position units.
void placeCentre(Actor* a, int32_t x, int32_t y) {
    a->body.x = x * kPx - a->body.w * 128;
    a->body.y = y * kPx - a->body.h * 128;
}

// Gives up after kLandingFrames, so a hero who never touches the floor cannot hold up the scene;
// callers go on either way.
void waitForLanding() {
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; }, kLandingFrames);
}

// Halfway between the hero and the arena's middle, a little lower.
void arenaLook() {
    const Vec2i p = steps::playerCentre();
    steps::cameraGlideTo((p.x + arenaCenter.x) / 2, (p.y + arenaCenter.y) / 2 + 12, 4, true);
}

// Run through deferFn, which leaves no way to return the new actor; mamacudaEnter therefore looks
// for her in the actor list.
void mamacudaArrives() {
    mama::state.mamacudaCombatStyle = 0;
    if (Actor* m = systems::actors::createImpl(&mama::MamacudaImpl, at(952, 840), 0)) mama::runAction(m, 12);
}

// The roof crash: the skylight shatters, she drops in laughing and turns
// to the hero. Her actor, or nil when she never came.
Actor* mamacudaEnter() {
    // Callers lock the input first. The scene yields many times, so actors are kept as ActorRef
    // and fetched again after each wait instead of through raw pointers.
    steps::wait(30);
    arenaLook();
    steps::wait(20);
    forEachGoon([](Actor*, goon::Goon& g) { g.squeakTimer = kSilent; });
    systems::cutscene::createGlass(at(952, 820));
    steps::sound(kSfxGlass, 1024, kGlassVolume);
    quickRumble(179, 25, 10, 0, kDefaultPlayers);
    steps::wait(20);
    mama::state.mamacudaCombatStyle = 0;
    drune::scenes::deferFn(mamacudaArrives);
    Actor* found = nullptr;
    // She is looked for before every wait, so if she is already there no time is lost. After
    // kArrivalFrames waits the scene returns null, and the callers must cope with a raid without
    // her.
    for (int n = 0; !(found = mamacuda()); ++n) {
        if (n >= kArrivalFrames) {
            korri::logf("Mamacuda did not arrive in the warehouse; the raid goes on without her.");
            return nullptr;
        }
        steps::wait(0);
    }
    const ActorRef m(found);
    steps::jingle(kLaughJingle);
    steps::song(kIntroSong, 5, 256);
    steps::wait(40);
    player::setAim(3);
    steps::yieldFrame();
    fight::waitUntilIdle(m.get());
    player::setAim(0);
    // Y grows downwards, so the negative speeds here throw the hero, the goons and her into the
    // air together as she lands.
    player::state.vel.y = -768;
    // The random part spreads the goons' jumps between -896 and -640, so they do not all hop to
    // the same height.
    forEachGoon([](Actor*, goon::Goon& g) { g.vy = -896 + korri::utils::randomBelow(257); });
    if (Actor* boss = m.get()) {
        mama::bossOf(boss).vy = -256;
        mama::runAction(boss, 23);
    }
    steps::wait(40);
    return m.get();
}

// Two towers of four at the arena's sides, out of the six goons given and
// two more; a missing goon leaves its place out.
void stackTheGoons(const std::array<Actor*, 6>& g) {
    // Even indices make the left tower and odd ones the right, each topped by one of the two new
    // goons. Callers may pass null entries.
    goon::state.goonBlockRange = 45;
    Actor* x = makeGoon();
    Actor* y = makeGoon();
    const std::array<Actor*, 4> towers[2] = {{g[0], g[2], g[4], x}, {g[1], g[3], g[5], y}};
    for (int side = 0; side < 2; ++side) {
        // Each goon gets the one beneath it as leader. A null entry does not reset this, so with
        // g[2] missing, g[4] follows g[0] directly.
        Actor* below = nullptr;
        for (Actor* a : towers[side]) {
            if (!a) continue;
            if (below) goon::of(a).leader = ActorRef(below);
            if (side == 1) goon::of(a).words.attr1 |= prop::kHFlip;
            below = a;
        }
    }
    // This puts every goon into the standing mode, the two bottom ones included, so it has to come
    // before the loop below that sets those two walking.
    forEachGoon([](Actor* a, goon::Goon& gd) {
        gd.mode = goon::gmStandOn;
        goon::setAnim(a, kStackedLook);
        gd.words.attr2 = (gd.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(2);
        // A random starting frame keeps the stacked goons from moving in step; the remainder keeps
        // it within the animation's frame count.
        gd.anim.frame = drune::utils::nextNoise8() % gd.anim.anim->count;
    });
    struct Base {
        Vec2i position, target;
        uint8_t side;
    };
    // Centre positions and walking targets in whole pixels. The left bottom goon starts at 748 and
    // walks inwards to 776, the right one from 1140 to 1128. The goons above are not placed here,
    // since they go by their leader.
    constexpr Base kBases[2] = {{{748, 928}, {776, 936}, goon::bsLeftWall}, {{1140, 928}, {1128, 936}, goon::bsRightWall}};
    for (int side = 0; side < 2; ++side) {
        Actor* a = g[side];
        if (!a) continue;
        goon::Goon& gd = goon::of(a);
        gd.mode = goon::gmWalkStay;
        placeCentre(a, kBases[side].position.x, kBases[side].position.y);
        gd.vx = gd.vy = 0;
        gd.targetX = kBases[side].target.x;
        gd.targetY = kBases[side].target.y;
        gd.blockSide = kBases[side].side;
    }
}

// The view back on the hero in the arena, the fight's song, and the fight
// on halfway through the camera's blend.
void startMamacudaFight(Actor* boss) {
    // Expects locked input and is the place where it is unlocked again, so callers do not unlock
    // it themselves. The boss may be null.
    const ActorRef m(boss);
    steps::cameraGlideBackToPlayer(8, true);
    player::state.camCenterDisplacement.y = -30 * kPx;
    // Holds the camera to the arena for the fight. MamacudaBossFightEnd widens these bounds and
    // then replaces them.
    cam::cameraBounds.left = 758;
    cam::cameraBounds.top = 0;
    cam::cameraBounds.right = 1146;
    steps::song(kFightSong, 5, 256);
    // Runs 33 passes, taking the mix from 0, 0 to 128, 64. At i = 16 it stands at 64, 32, and
    // there the hero gets control and she becomes active.
    for (int i = 0; i <= 32; ++i) {
        cam::customMix = {4 * i, 2 * i};
        if (i == 16) {
            // Unlocked before she is looked up, so the hero can move again even when she is
            // missing and no fight begins.
            steps::unlockInput();
            systems::bosshealthbar::show(mama::MamacudaHealth(0) / 6);
            if (Actor* b = m.get()) {
                mama::setBossState(b, mama::bsFighting);
                mama::setPattern(b, 11);
                mama::setActive(b, true);
            } else {
                korri::logf("Mamacuda is not in the warehouse; her fight cannot start.");
            }
        }
        steps::wait(1);
    }
}

// Six fresh goons at the door for a restart's towers.
std::array<Actor*, 6> sixGoons() {
    std::array<Actor*, 6> g{};
    for (Actor*& a : g) a = makeGoon();
    return g;
}

// In pixels the limits come to just past 820 and just short of 1084, measured at the hero's centre
// and not at his left edge.
bool inRestartWindow() {
    const auto& b = player::state.body;
    const int32_t x = b.x + b.w * 128;
    return x >= kRestartLeft && x <= kRestartRight;
}

// A retry's taunt by the number of retries (the suggestion to give up took
// the fifth, so the counting goes on from it).
void taunt() {
    // Counts 0 to 3 pick cases 0 to 3. From 4 on one is taken off, so 4 gives case 3 again, 5
    // gives case 0 and 6 gives case 1.
    const uint8_t r = state.mamacudaRepeat;
    switch ((r >= 4 ? r - 1 : r) % 4) {
    case 0: steps::say(kMamacuda, 1448); break;
    case 1: steps::sayLines(kMamacuda, 1449, 1450); break;
    case 2: steps::sayLines(kMamacuda, 1451, 1452); break;
    default: steps::sayLines(kMamacuda, 1453, 1454); break;
    }
}

// Acts only when the count is exactly 4 and she is not there yet. It brings her in without
// starting the fight and raises the count to 5, the value by which the quick starts know that she
// stands waiting.
void preQuickStart(uint16_t suggestion) {
    if (!flag(kRaidStarted) || flag(kMamacudaBeaten) || mamacuda() || state.mamacudaRepeat != 4) return;
    steps::lockInput();
    waitForLanding();
    mamacudaEnter();
    setFlag(kGiveUpSuggested);
    steps::say(kMamacuda, 1445);
    steps::say(kMamacuda, suggestion);
    ++state.mamacudaRepeat;
    steps::unlockInput();
    steps::cameraGlideBackToPlayer(32);
}

// Needs locked input, which startMamacudaFight releases. The taunt comes before the increment
// because it is chosen by the old count; moving the count past 5 also ends the waiting state.
void restart() {
    taunt();
    ++state.mamacudaRepeat;
    stackTheGoons(sixGoons());
    startMamacudaFight(mamacuda());
}

// ---- the goons in the end scene

struct EndGoons {
    // Slots 0 to 3 belong to the left side and 4 to 7 to the right, with 0 and 4 at the bottom. A
    // slot yields null when it was never filled, was cleared, or its goon is gone, so each use
    // tests it.
    std::array<ActorRef, 8> slot{};
    Actor* get(int i) const { return slot[i].get(); }
};

EndGoons gatherEndGoons() {
    std::array<Actor*, 8> found{};
    const int n = fight::gatherTowerGoons(found);
    EndGoons g;
    for (int i = 0; i < n; ++i) g.slot[i] = ActorRef(found[i]);
    if (n < 8) korri::logf("Mamacuda's end scene found %d of her eight goons.", n);
    return g;
}

// Accepts null, so a reference can be passed on without a test of its own.
void squeak(Actor* a, int8_t timer, uint8_t voice = 0) {
    if (!a) return;
    goon::of(a).squeakTimer = timer;
    goon::of(a).squeakVoice = voice;
}

void turnAround() {
    player::turn();
    steps::sound(kSfxTurn);
}

// The goons run back in from both sides under her, one after another; the
// first four to arrive leave, the next four stack on her head.
void regroup(EndGoons& g, Actor* boss) {
    Actor* first = g.get(0);
    // The width only serves to place the left entry; 16 pixels stand in when the first goon is
    // missing.
    const int32_t width = first ? first->body.w : 16;
    const int32_t targetX = centreX(boss) >> 8;
    // The hero's feet in whole pixels, less 16. With his feet at pixel 943 the goons aim for 927.
    const int32_t targetY = ((player::state.body.y + player::state.body.h * kPx) >> 8) - 16;
    // The entries lie 170 pixels either side of the camera's centre. A body's x is its left edge,
    // so the left entry moves out by a further goon's width.
    const int32_t leftEntry = cam::cameraCenter.x - 170 - width, rightEntry = cam::cameraCenter.x + 170;
    // Alternates between the sides: 0 from the left, 4 from the right, 1 from the left and so on.
    constexpr int kOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int k = 0; k < 8; ++k) {
        if (k == 6) turnAround();
        const int i = kOrder[k];
        if (Actor* a = g.get(i)) {
            goon::Goon& gd = goon::of(a);
            gd.mode = goon::gmWalkRest;
            a->body.y -= 32 * kPx;
            a->body.x = (i < 4 ? leftEntry : rightEntry) * kPx;
            gd.targetX = targetX;
            gd.targetY = targetY;
        }
        // The pause is kept for a missing goon too, so the others still come in on the same beat.
        steps::wait(13);
    }
    squeak(g.get(2), 15, 1);
    squeak(g.get(6), 20);

    const ActorRef m(boss);
    Actor* below = boss;
    // Counts the goons still to arrive. Each was set to gmWalkRest above, so one found in gmIdle
    // has reached its target.
    int n = 8;
    for (int frames = 0; n > 0; ++frames) {
        // With fewer than eight goons the count cannot reach zero, and this limit is what ends the
        // loop. The stack then stays shorter and the scene goes on.
        if (frames >= kRegroupFrames) {
            korri::logf("Mamacuda's goons did not all come back; %d are still missing.", n);
            break;
        }
        steps::wait(0);
        for (ActorRef& r : g.slot) {
            Actor* a = r.get();
            if (!a || goon::of(a).mode != goon::gmIdle || n == 0) continue;
            --n;
            goon::Goon& gd = goon::of(a);
            // The count has already dropped, so the first four arrivals see 7, 6, 5 and 4 and are
            // thrown up; the last four see 3, 2, 1 and 0 and are stacked.
            if (n > 3) {
                gd.vy = -512;
                gd.mode = goon::gmThrownUp;
                // Emptying the slot keeps a thrown goon from being counted again and from being
                // silenced in the loop at the end.
                r = ActorRef();
                if (n == 6) turnAround();
            } else {
                if (n == 3) {
                    // The first stacked goon follows her and each later one follows the goon
                    // before it. She is fetched anew because frames have passed since the function
                    // began.
                    below = m.get();
                    squeak(a, 10, 1);
                }
                gd.leader = ActorRef(below);
                gd.mode = goon::gmFollow;
                below = a;
            }
        }
    }
    for (ActorRef& r : g.slot) squeak(r.get(), kSilent);
}

void destroyTheFight() {
    const systems::actors::ActorImpl* kinds[] = {&goon::GoonImpl, &mama::MamacudaImpl, &mama::MamacudaNoseImpl,
                                                 &mama::MamacudaPilotImpl};
    for (Actor* a = systems::actors::firstActor(); a;) {
        // The next actor has to be taken before this one is destroyed, as the link cannot be read
        // afterwards.
        Actor* next = systems::actors::nextActor(a);
        for (const auto* k : kinds)
            if (a->impl == k) {
                systems::actors::destroyActor(a);
                break;
            }
        a = next;
    }
}

}  // namespace

void MamacudaBossFightStart(Coro&) {
    // The started flag is raised before the first wait, so a second trigger during the long scene
    // returns here. Later attempts go through the quick starts, which require that flag.
    if (!outcomeDecided() || flag(kRaidStarted)) return;
    setFlag(kRaidStarted);
    steps::lockInput();
    if (savedata::sav.savePoint != kArenaSavePoint) steps::saveAtLevelPoint(kArenaSavePoint);
    steps::stopSong(5);
    steps::wait(20);
    if (Actor* door = steps::firstOfKind(&actors::door::DoorImpl)) actors::door::setForceOpen(door, true);
    steps::wait(30);
    korri::utils::prngState = kRaidRandomState;

    // Six goons come through the door, one after another, and the fifth
    // pushes the hero aside.
    struct Raider {
        uint8_t phase;
        int32_t vy;
    };
    constexpr Raider kRaiders[6] = {{0, -640}, {3, -256}, {6, -409}, {6, -409}, {9, -716}, {12, -486}};
    std::array<Actor*, 6> g{};
    std::array<ActorRef, 6> refs{};
    // Fills both arrays: the raw pointer for the moment and the reference for use after waits. A
    // goon that could not be made leaves null in both, and the squeak is heard all the same.
    auto comeIn = [&](int i) {
        Actor* a = makeGoon();
        g[i] = a;
        refs[i] = ActorRef(a);
        if (a) {
            goon::Goon& gd = goon::of(a);
            gd.bounceCounter = kRaiders[i].phase;
            gd.vx = -409;
            gd.vy = kRaiders[i].vy;
        }
        goon::playGoonSqueakSound(kSqueakVolume);
    };
    comeIn(0);
    steps::wait(15);
    comeIn(1);
    steps::wait(13);
    comeIn(2);
    squeak(refs[2].get(), 15, 1);
    squeak(refs[1].get(), 20);
    steps::wait(15);
    comeIn(3);
    steps::wait(14);
    comeIn(4);
    // Slides the hero until his right edge is at 1157 and his feet at 943. Each step moves at most
    // half a pixel across and a quarter down or up, so 14 steps cover up to 7 and 3.5 pixels; min
    // and max stop him exactly on the spot.
    for (int k = 0; k < 14; ++k) {
        auto& body = player::state.body;
        // Cleared on every step so that his own speed does not work against the slide.
        player::state.vel = {0, 0};
        const int32_t toX = (1157 - body.w) * kPx, toY = (943 - body.h) * kPx;
        body.x = body.x < toX ? std::min(body.x + 128, toX) : std::max(body.x - 128, toX);
        body.y = body.y < toY ? std::min(body.y + 64, toY) : std::max(body.y - 64, toY);
        steps::wait(0);
    }
    comeIn(5);

    // Through the loading floor and back out with the loot.
    for (const ActorRef& r : refs)
        if (Actor* a = r.get()) {
            goon::Goon& gd = goon::of(a);
            gd.bouncy = true;
            gd.mode = goon::gmWalkStay;
            gd.targetX = 736;
            gd.targetY = 936;
        }
    steps::wait(200);
    steps::faceLeft();
    steps::wait(50);
    steps::yieldFrame();
    // Only the second goon is waited for. One that is gone counts as arrived, and the limit of 500
    // ends the wait if it gets stuck.
    steps::waitUntil([&] { Actor* b = refs[1].get(); return !b || goon::atTarget(b); }, 500);
    for (int i = 0; i < 6; ++i) {
        if (Actor* a = refs[i].get()) {
            goon::Goon& gd = goon::of(a);
            gd.bouncy = false;
            gd.mode = goon::gmWalkStay;
            gd.targetX = 1288;
            gd.targetY = 936;
            goon::setAnim(a, kLootLook + goonItems[i]);
        }
        steps::wait(14);
    }
    steps::wait(10);
    steps::faceRight();
    steps::wait(20);

    const ActorRef m(mamacudaEnter());
    if (savedata::sav.totummyFlags >> 14 & 1u) {
        steps::say(kMamacuda, 1439);
        steps::sayLines(kMamacuda, 1440, 1442);
    } else {
        steps::say(kMamacuda, 1439);
        steps::sayLines(kMamacuda, 1443, 1444);
    }
    // The pointers stored by comeIn are many frames old, so they are refreshed from the
    // references, and goons that have gone become null.
    for (int i = 0; i < 6; ++i) g[i] = refs[i].get();
    stackTheGoons(g);
    startMamacudaFight(m.get());
}

void MamacudaBossFightPreQuickStart(Coro&) { preQuickStart(1446); }
void MamacudaBossFightPreQuickStartRight(Coro&) { preQuickStart(1447); }

void MamacudaBossFightQuickStart(Coro&) {
    if (!flag(kRaidStarted) || flag(kMamacudaBeaten)) return;
    const bool waiting = mamacuda() != nullptr;
    // When she is present with any other count, she is not waiting after the suggestion, so
    // nothing is restarted.
    if (waiting && state.mamacudaRepeat != 5) return;
    if (!inRestartWindow()) return;
    steps::lockInput();
    waitForLanding();
    // A waiting Mamacuda has already made her entrance, so only the camera moves; otherwise the
    // whole roof crash is played.
    if (waiting)
        arenaLook();
    else
        mamacudaEnter();
    restart();
}

void MamacudaBossFightPreQuickStartBullet(Coro&) {
    if (!flag(kRaidStarted) || flag(kMamacudaBeaten)) return;
    Actor* boss = mamacuda();
    if (!boss || state.mamacudaRepeat != 5 || !inRestartWindow()) return;
    // An active pilot means the fight is already on, and this trigger then does nothing.
    if (Actor* pilot = mama::bossOf(boss).pilot.get(); pilot && mama::pilotOf(pilot).active) return;
    steps::lockInput();
    waitForLanding();
    arenaLook();
    restart();
}

void MamacudaBossFightEnd(Coro&) {
    steps::stopSong(5);
    steps::wait(80);
    steps::lockInput();
    steps::wait(30);

    // She rises and comes down beside the hero, facing him.
    ActorRef m(mamacuda());
    // She is fetched again after every wait, and each step is skipped if she has gone in the
    // meantime.
    if (m.get()) {
        steps::yieldFrame();
        fight::waitUntilIdle(m.get());
        if (Actor* b = m.get()) mama::runAction(b, 10);
        steps::yieldFrame();
        fight::waitUntilIdle(m.get());
        const int32_t px = player::state.body.x + player::state.body.w * 128;
        // She lands 70 pixels from the hero on the side towards the arena's middle: to his right
        // when he stands left of it, with action 24, otherwise to his left with action 25.
        const bool heroLeft = px < arenaCenter.x * kPx;
        if (Actor* b = m.get()) mama::moveTo(b, {px + (heroLeft ? 70 : -70) * kPx, 926 * kPx});
        steps::yieldFrame();
        fight::waitUntilIdle(m.get());
        if (Actor* b = m.get()) mama::runAction(b, heroLeft ? 24 : 25);
        if (heroLeft)
            steps::faceRight();
        else
            steps::faceLeft();
    }
    systems::bosshealthbar::hide();
    steps::wait(30);
    player::setAim(3);

    // The two bottom goons walk off to the sides.
    EndGoons g = gatherEndGoons();
    for (int i : {0, 4})
        if (Actor* a = g.get(i)) {
            goon::Goon& gd = goon::of(a);
            gd.mode = goon::gmWalkStay;
            gd.targetX = i == 0 ? 736 : 1288;
            gd.targetY = 936;
            // Clears the wall side that stackTheGoons gave the bottom goons.
            gd.blockSide = goon::bsNone;
        }
    steps::say(kMamacuda, savedata::sav.totummyFlags >> 14 & 1u ? 1455 : 1456);
    steps::sayLines(kMamacuda, 1457, 1458);
    for (int i = 0; i < 8; ++i)
        if (Actor* a = g.get(i)) {
            goon::Goon& gd = goon::of(a);
            // The towers are undone before the goons are moved: no leader, idle, and placed out at
            // the sides with loot looks. Here goonItems is read for all eight indices, where the
            // raid reads six.
            gd.leader = ActorRef();
            gd.mode = goon::gmIdle;
            placeCentre(a, i < 4 ? 736 : 1288, 936);
            goon::setAnim(a, kLootLook + goonItems[i]);
        }

    // Without her the whole departure is left out, prize included, but the clearing up below still
    // runs and gives back control.
    if (m.get()) {
        if (Actor* b = m.get()) mama::runAction(b, 12);
        steps::yieldFrame();
        fight::waitUntilIdle(m.get());
        player::setAim(0);
        player::state.vel.y = -640;
        squeak(g.get(0), 15, 1);
        squeak(g.get(4), 20);
        if (Actor* b = m.get()) regroup(g, b);
        steps::wait(5);
        if (Actor* b = m.get()) mama::moveTo(b, {centreX(b), centreY(b) - 40 * kPx});
        steps::sound(kSfxJump);
        steps::wait(25);
        player::setAim(3);
        steps::wait(10);
        steps::say(kMamacuda, 1459);
        for (int k = 0; k < 4; ++k) {
            // Adds 256 to her speed over four frames, a downward dip before she shoots up.
            if (Actor* b = m.get()) mama::bossOf(b).vy += 64;
            steps::wait(0);
        }
        // The arena's middle serves as the prize's place if she is gone; otherwise her latest
        // known centre replaces it.
        int32_t prizeX = arenaCenter.x * kPx;
        if (Actor* b = m.get()) {
            // Collisions go off before the climb of 250 pixels, which takes her through the roof.
            mama::disableCollisions(b);
            mama::moveTo(b, {centreX(b), centreY(b) - 250 * kPx});
            prizeX = centreX(b);
        }
        steps::wait(10);
        steps::sound(kSfxFlyOff, 1536);
        player::state.camCenterDisplacement.y = 0;
        player::state.forceCamUpdate = true;
        steps::cameraGlideTo(cam::cameraCenter.x, cam::cameraCenter.y - 20, 8, true);
        // Undoes the blend of startMamacudaFight in the same 33 steps, from 128, 64 back to 0, 0.
        for (int32_t mix = 8192; mix >= 0; mix -= 256) {
            cam::customMix = {mix / 64, mix / 128};
            steps::wait(0);
        }
        // The pooki pack she leaves behind.
        if (Actor* b = m.get()) prizeX = centreX(b);
        const Vec2f prize{prizeX, 790 * kPx};
        if (Actor* item = systems::actors::createImpl(&actors::pickup::PickupItemImpl, prize, kPrizePooki * 4u))
            actors::pickup::setMode(item, 2);
        systems::cutscene::createGlass(prize);
        steps::sound(kSfxGlass, 1024, kGlassVolume);
        cam::shake(960, 64);
        quickRumble(179, 25, 10, 0, kDefaultPlayers);
    }
    // Also removes goons thrown off earlier, since it goes by actor kind and not by the slots.
    destroyTheFight();
    steps::wait(30);
    steps::cameraGlideBackToPlayer(8);
    player::setAim(0);
    steps::achievement("ACH_BOSS_MAMACUDAWAREHOUSE");
    // Opens the bounds by 56 pixels on each side, from 758 to 702 and from 1146 to 1202, so the
    // view eases out before the level's own bounds take over.
    for (int k = 0; k < 28; ++k) {
        cam::cameraBounds.left -= 2;
        cam::cameraBounds.right += 2;
        steps::wait(0);
    }
    const auto* level = systems::world::state.level;
    // The level's size is used only if the hero is still in the warehouse after all the waits;
    // otherwise the bounds are cleared. Cells are 16 pixels, so a width of 100 gives a right bound
    // of 1609.
    if (systems::world::state.currentLevelId == kWarehouseLevel && level)
        cam::cameraBounds = {0, 0, level->width * 16 + 9, level->height * 16 + 9};
    else
        cam::cameraBounds = {};
    steps::unlockInput();
    // From here on the quick starts return at once, as they all test this flag.
    setFlag(kMamacudaBeaten);
    player::state.returnToShipMode = 0;
}

}  // namespace scripts::zanduniascripts
