// Xenolith's way down: the warp's arrival (shared with the return to
// Echelon), the film, the glimpse of a xeno, the darkness, the lightning
// strike over the arena, the chase's start and the rock food.
#include "scripts/xenolithscripts.h"

#include "actors/creatures/xeno.h"
#include "actors/shard/shard.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/transition.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "scripts/xenolithscripts_internal.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"

namespace scripts::xenolithscripts {

constinit State state;
// Puts the module's state back to its initial values.
void moduleInit() { state = {}; }
WENDLE_MODULE(880, scripts_xenolithscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_xenolithscripts, state)

namespace detail {

// Kept in the save, so a step that has played stays played. The scripts compare stages with < and
// >, so the order of the values matters.
uint8_t stage() { return savedata::sav.xenolithStage; }
void setStage(uint8_t s) { savedata::sav.xenolithStage = s; }

void closeCircle() {
    namespace cw = drune::systems::circularwindow;
    if (cw::CircularWindow* w = cw::circularWindowSys) {
        w->mode = cw::cwClosing;
        // A negative speed makes the radius shrink.
        w->radiusSpeed = -1024;
    }
}

void openSmallCircle() {
    drune::systems::transition::limitedOpeningCircle(nullptr, 28, &systems::player::state.playerScreenPos);
}

}  // namespace detail

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace xeno = actors::xeno;

constexpr int32_t kArrivalPoint = 523, kEchelonArrivalPoint = 233;
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB;
constexpr uint16_t kWindow0 = 1u << 13;  // of the display control
constexpr uint8_t kAimUp = 3;
constexpr int kDarknessGroup = 15;
constexpr uint8_t kSongXenolith = 78, kSongChase = 79;
constexpr uint16_t kObsidianKind = 32;
constexpr uint32_t kRestoredBlocks = 5;  // the variant of the blocks by the acid

// In pixels; the lightning scene looks here and brings the hero within 8 pixels of its x.
constexpr Vec2i kCentrePoint{696, 1008};

constexpr Vec2f fixed(Vec2i p) { return {p.x * 256, p.y * 256}; }

// Body positions are in 1/256 pixel but sizes in pixels, so half a width is w * 128: 24 pixels add
// 3072, which is 12 pixels.
Vec2f centreFixed(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// A xeno the scripts make, kept alive when the camera leaves it.
Actor* makeXeno(Vec2i at, uint32_t param, Vec2i target) {
    Actor* x = systems::actors::createImpl(&xeno::XenoImpl, fixed(at), param);
    // Creation can fail, so callers have to cope with null.
    if (!x) return nullptr;
    x->flags |= systems::actors::afNeverDespawn;
    xeno::setTarget(x, fixed(target));
    return x;
}

// The sky's big strike with its three flashes.
void bigLightningStrike() {
    systems::visuals::vis_xenolith::setXenoBigLightningStrike();
    steps::screenFlash(0, 0, 1, 8);
    steps::screenFlash(0x7FFF, 1, 5, 14);
    steps::screenFlash(0x7FFF, 6, 5, 8);
}

// Only a xeno still standing takes the new pattern; one that is gone, or has changed its pattern
// during the waits, is left alone.
void setPatternIfStanding(const systems::actors::ActorRef& ref, uint8_t pattern) {
    if (Actor* x = ref.get(); x && xeno::viewOf(x).pattern == xeno::xpStand) xeno::setPattern(x, pattern);
}

// Out of the warp: the player held hidden in place while the screen fades
// to white, the flash and dust of the arrival, then a tumble onto the
// ground, saved at the arrival point.
void warpArrival(bool xenolith) {
    // Input stays locked when this returns, so both callers unlock it when their own scene is
    // over.
    steps::lockInput();
    steps::openShipDust();
    player::State& p = player::state;
    // Window 0 is off only while the screen whitens and comes back before the fade-in.
    if (xenolith) drune::scenes::display = static_cast<uint16_t>(drune::scenes::display & ~kWindow0);
    p.flags = static_cast<uint8_t>(p.flags | player::pfHidden);
    const Vec2f held{p.body.x, p.body.y};
    // Place and speed are written anew before each frame, so that neither falling nor leftover
    // speed moves the hidden hero.
    const auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            p.body.x = held.x;
            p.body.y = held.y;
            p.vel = {};
            steps::yieldFrame();
        }
    };
    const auto fade = [](int32_t speed) {
        // The player's flashing option picks the colour: full white, or the softer one when
        // flashing is off.
        steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, speed);
        steps::sound(126);
    };
    if (xenolith) {
        // The hold goes with the fade's speed: 4 gets 65 frames and the twice as fast 8 gets 34.
        fade(4);
        hold(65);
    } else {
        hold(30);
        fade(8);
        hold(34);
    }
    const Vec2i c = steps::playerCentre();
    steps::teleportFlash({c.x - 16, c.y - 16});
    steps::wait(4);
    p.flags = static_cast<uint8_t>(p.flags & ~player::pfHidden);
    if (xenolith) drune::scenes::display = static_cast<uint16_t>(drune::scenes::display | kWindow0);
    if (xenolith)
        steps::screenShake(3072, 51);
    else
        steps::screenShake(1536, 64);
    steps::fadeIn(64);
    p.vel = {0, -768};
    // Set before the save below, so that the save holds the new stage; the return to Echelon sets
    // its stage before it calls.
    if (xenolith) setStage(kArrived);
    player::tumble();
    steps::wait(10);
    const int32_t point = xenolith ? kArrivalPoint : kEchelonArrivalPoint;
    if (savedata::sav.savePoint != point) steps::saveAtLevelPoint(point);
    steps::yieldFrame();
    // The launch at -768 has to come down first; the -640 after it is a smaller bounce off the
    // ground.
    steps::waitUntil([] { return player::state.onFloor; });
    p.vel.y = -640;
    steps::closeShipDust();
}

// Every obsidian block of the variant by the acid comes back: its record's
// used-up mark is cleared, so it spawns again.
void restoreBlocksByTheAcid() {
    namespace sp = systems::spawners;
    namespace shard = actors::shard;
    // Walks the level's spawner records and not the live actors, since a used-up block has no
    // actor to find.
    for (int64_t i = 0; i < sp::spawnerCount(); ++i) {
        const systems::levels::SpawnInfo* info = sp::state.spawners[i].spawnInfo;
        // The variant sits in bits 2 to 9 of the parameter: 20 >> 2 is 5 and matches, and so do 21
        // to 23, as the two lowest bits are dropped.
        if (!info || info->kind != kObsidianKind || (info->spawnParam >> 2 & 0xFF) != kRestoredBlocks) continue;
        const int64_t index = shard::getShardIndex(info);
        // Keeps the write inside the bit array, and skips records that have no index.
        if (index < 0 || index >= shard::kShardMemoryBits) continue;
        // One bit for each record, eight to a byte: index 19 is bit 3 of byte 2. The other seven
        // marks in the byte stay as they are.
        shard::shardsCollected[index / 8] = static_cast<uint8_t>(shard::shardsCollected[index / 8] & ~(1u << index % 8));
    }
}

}  // namespace

void XenolithFirstVisit(Coro&) {
    if (stage() != kNeverArrived) return;
    warpArrival(true);
    steps::wait(30);
    player::turn();
    steps::sound(165);
    steps::wait(30);
    player::setAim(kAimUp);
    player::turn();
    steps::sound(165);
    steps::wait(30);
    // The screen is black before the film starts and fades in after it, so the cuts to and from
    // the film don't show.
    steps::fadeOut(0, 8);
    steps::wait(32);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Xeno);
    steps::fadeIn(8);
    player::setAim(0);
    steps::wait(24);
    steps::unlockInput();
    steps::achievement("ACH_VISIT_XENOLITH");
}

void EchelonUpperFromXenolith(Coro&) {
    if (stage() != kWarpedBack) return;
    // Set before the arrival, so a save made there already counts the hero as back and the scene
    // isn't played again.
    setStage(kBackInEchelon);
    warpArrival(false);
    steps::unlockInput();
}

void XenolithFirstGlimpse(Coro&) {
    // Plays at most once: the stage moves on before the xeno is made, and also if making it fails.
    if (stage() > kArrived) return;
    setStage(kGlimpsed);
    places::xenoOfTheGlimpse();
    steps::sound(13, 304);
}

void XenolithGoDark(Coro&) {
    systems::visuals::vis_xenolith::setXenoDark();
    // The dark sky comes at each call, but the switch is thrown only as long as the lightning has
    // not been seen.
    if (stage() <= kGlimpsed) systems::world::setSwitch(kDarknessGroup, true);
}

void XenolithLightningStrike(Coro&) {
    // On later visits the strike is over, so only the ordinary sky is put back.
    if (stage() > kGlimpsed) {
        systems::visuals::vis_xenolith::setXenoRegular();
        return;
    }
    setStage(kLightningSeen);
    steps::lockInput();
    cam::smoothLook(fixed(kCentrePoint), 5);
    // Anywhere from 688 to 704 is near enough; from outside, he runs to the narrower 694 to 698
    // around the centre.
    if (const int32_t x = steps::playerCentre().x; x < 688 || x > 704) steps::runTo(694, 698);
    steps::wait(20);
    // Both are kept as references, because the scene waits many times before it uses them again.
    const systems::actors::ActorRef left(places::xenoOfTheChase(0));
    const systems::actors::ActorRef right(places::xenoOfTheChase(1));
    steps::wait(50);
    steps::sound(113, 2048);
    player::state.vel.y = -512;
    steps::wait(80);
    steps::screenShake(512, 64);
    bigLightningStrike();
    steps::sound(59, 716);
    steps::wait(20);
    steps::sound(59, 512);
    // The hero is free from here on, while the rest of the scene runs alongside him.
    steps::unlockInput();
    // Standing is also what setPatternIfStanding looks for below, so without this step neither
    // xeno would be sent on the chase.
    for (const systems::actors::ActorRef* r : {&left, &right})
        if (Actor* x = r->get()) xeno::setPattern(x, xeno::xpStand);
    steps::wait(20);
    steps::sound(59, 304);
    steps::cameraGlideBackToPlayer(4);
    steps::wait(120);
    // The right one sets off first and the left one 40 frames later, so they don't come as a pair.
    setPatternIfStanding(right, xeno::xpChase);
    steps::wait(40);
    setPatternIfStanding(left, xeno::xpChase);
}

// Xenos from makeXeno carry afNeverDespawn and would stay when the camera leaves them. The test on
// backRef spares those that have one.
void despawnSpawnerlessXenos() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &xeno::XenoImpl && !a->backRef) systems::actors::destroyActor(a);
    systems::world::setSwitch(kDarknessGroup, false);
}

// Holds until XenolithLookAtChaser sets it back to 0.
void makeXenoIgnoreZooWalls() { xeno::state.xenoIgnoreZooWalls = 1; }

void XenolithMusicNormal(Coro&) { steps::song(kSongXenolith, 5, 256); }

void XenolithLookAtChaser(Coro&) {
    steps::song(kSongChase, 5, 256);
    // Done as the chase begins, so blocks used up earlier can spawn again for it.
    restoreBlocksByTheAcid();
    steps::lockInput();
    xeno::state.xenoIgnoreZooWalls = 0;
    steps::wait(15);
    closeCircle();
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    steps::wait(8);
    steps::faceRight();
    // Takes whichever xeno is nearest to the hero, with no check on how it was made.
    const systems::actors::ActorRef chaser(steps::nearestOfKind(&xeno::XenoImpl, steps::playerCentre()));
    Actor* x = chaser.get();
    if (!x) {
        steps::unlockInput();
        return;
    }
    // The camera goes back to the hero before the chase starts, and the chaser must not despawn
    // meanwhile.
    x->flags |= systems::actors::afNeverDespawn;
    cam::smoothLook(centreFixed(x), 5);
    steps::wait(26);
    // Looked up anew after the waits; x may no longer be valid here.
    if (Actor* c = chaser.get()) xeno::faceLeft(c);
    steps::wait(20);
    steps::sound(113, 2048);
    steps::wait(13);
    bigLightningStrike();
    steps::sound(59, 716);
    steps::wait(20);
    steps::sound(59, 512);
    steps::wait(20);
    steps::sound(59, 307);
    steps::unlockInput();
    steps::cameraGlideBackToPlayer(8);
    steps::wait(10);
    openSmallCircle();
    steps::wait(20);
    // Comes last, 30 frames after the camera turns back, so the hero has control and a head start
    // before he is chased.
    if (Actor* c = chaser.get()) xeno::setPattern(c, xeno::xpAcidChase);
}

void GotRockfood(Coro&) {
    // The line depends on whether the quest is active, so it has to be chosen before the quest is
    // marked done. Both quests are booked even if he finds the food before he was asked for it.
    steps::say(kDeduver, steps::questActive(kFindFoodQuest) ? lnDdSupposedToBeFood : lnDdWhatCouldThisBe);
    steps::setQuestDone(kFindFoodQuest);
    steps::setQuestActive(kFeedPetriasQuest);
}

}  // namespace scripts::xenolithscripts

namespace scripts {

namespace xs = xenolithscripts;
using systems::actors::Actor;

// Facing left, gone once it gets there.
Actor* places::xenoOfTheGlimpse() {
    // The second argument of param turns the xeno to the left; leaving it out, as the left one of
    // the chase does, has it face right.
    Actor* x = xs::makeXeno(kXenoGlimpseFrom, xs::xeno::param(xs::xeno::xpGoToTarget, true), kXenoGlimpseTo);
    if (x) xs::xeno::setDespawnAtTarget(x, true);
    return x;
}

// Each facing the other.
Actor* places::xenoOfTheChase(int32_t side) {
    if (side == 0) return xs::makeXeno(kXenoChaseLeftFrom, xs::xeno::param(xs::xeno::xpGoToTarget), kXenoChaseLeftTo);
    if (side == 1) return xs::makeXeno(kXenoChaseRightFrom, xs::xeno::param(xs::xeno::xpGoToTarget, true), kXenoChaseRightTo);
    // A side other than 0 or 1 makes nothing.
    return nullptr;
}

}  // namespace scripts
