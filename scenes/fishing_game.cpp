/*
 * Runs the fishing minigame as a state machine over one record, game, which show() creates and
 * hide() frees. update() moves the widgets, angler and hook, then fish and obstacles, then runs
 * the step of the current state; steps read input and the hook, and change state through
 * setState(), which does the entry work. A catch goes from ready through line out, fish on,
 * finale, reel in, catch shown and catch closing back to ready. A lost finale goes to failed, and
 * a closing circle then rebuilds the round. Fish and obstacles sit in packed arrays, so removing
 * one can change another's index.
 */
#include "scenes/fishing_game.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_card.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_deduver.h"
#include "minigames/fishinggame/fishing_deduver_shadow.h"
#include "minigames/fishinggame/fishing_display_box.h"
#include "minigames/fishinggame/fishing_failure_rod.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/fishinggame/fishing_line.h"
#include "minigames/fishinggame/fishing_map.h"
#include "minigames/fishinggame/fishing_music.h"
#include "minigames/fishinggame/fishing_new_fish_banner.h"
#include "minigames/fishinggame/fishing_nice_catch_label.h"
#include "minigames/fishinggame/fishing_obstacles.h"
#include "minigames/fishinggame/fishing_progress_label.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "minigames/fishinggame/fishing_widget_statbox.h"
#include "minigames/fishinggame/fishing_yamo.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/visuals/vis_fishing.h"
#include "systems/world.h"

namespace scenes::fishing_game {

namespace {

namespace fishing = minigames::fishinggame;
using fishing::game;
using fishing::kMaxFish;

// Does not test for room. topUp() checks kMaxFish first, and respawnFish() has just removed a fish
// or found the array empty.
void append(FishingGameRecord* g, fishing::FishKind kind) {
    fishing::fishing_fish::initFish(kind, &g->fish[g->fishCount++]);
}

// One class topped up to `want`: each pass picks among the kinds of
// [first, last] still under their caps, in ascending order.
void topUp(FishingGameRecord* g, FishCensus& census, int64_t& classCount, int64_t want, int first, int last) {
    // The census is not taken again between passes, so both counts are raised by hand. With 3 of 5
    // wanted there are two passes, fewer if the array fills up.
    while (classCount < want && g->fishCount < kMaxFish) {
        int candidates[fishing::kFishKindCount];
        int n = 0;
        for (int k = first; k <= last; ++k)
            if (census.perKind[k] < fishing::fishKindSpawnLimits[k].cap) candidates[n++] = k;
        // With the whole range at its caps the class stays short; going on would loop without end
        // and draw from an empty list.
        if (n == 0) return;
        const int kind = candidates[korri::utils::randomBelow(n)];
        ++classCount;
        ++census.perKind[kind];
        append(g, static_cast<fishing::FishKind>(kind));
    }
}

}  // namespace

// Kind 3 shows up in perKind but in none of the three class totals; respawnFish() deals with it
// separately.
FishCensus getFishCensus() {
    FishCensus c;
    for (int64_t i = 0; i < game->fishCount; ++i) ++c.perKind[game->fish[i].kind];
    for (int k = 0; k <= 2; ++k) c.small += c.perKind[k];
    for (int k = 4; k <= 7; ++k) c.middle += c.perKind[k];
    for (int k = 8; k <= 11; ++k) c.predators += c.perKind[k];
    return c;
}

// Fills the gap with the last fish to keep the array packed. The order changes: the former last
// fish now has index i, so a loop must look at i again and a stored index may point to another
// fish. i must be below fishCount. The vacated slot is cleared so that one record alone stands for
// the moved fish.
void removeFish(FishingGameRecord* g, int64_t i) {
    fishing::fishing_fish::destroy(&g->fish[i]);
    g->fish[i] = g->fish[--g->fishCount];
    g->fish[g->fishCount] = {};
}

// Same swap with the last entry as removeFish(), with the same effect on stored indices.
void removeObstacle(FishingGameRecord* g, int64_t i) {
    fishing::fishing_obstacles::destroy(&g->obstacles[i]);
    g->obstacles[i] = g->obstacles[--g->obstacleCount];
    g->obstacles[g->obstacleCount] = {};
}

void respawnFish() {
    FishingGameRecord* g = game.get();
    // One random fish leaves before the count, so the stock changes a little from round to round.
    // It can be the hooked one, which is why enterReady() drops the hook's indices before it calls
    // this.
    if (g->fishCount > 0) removeFish(g, korri::utils::randomBelow(static_cast<int32_t>(g->fishCount)));
    FishCensus c = getFishCensus();
    // The deep kind is always there; made now, it counts as one of the five
    // small fish of this pass (a census never counts it as small).
    if (c.perKind[3] == 0) {
        append(g, 3);
        ++c.small;
        ++c.perKind[3];
    }
    // Caps permitting, an empty water ends with 12 fish: kind 3, four small, four middle and three
    // predators. If kind 3 was already there, five small ones are wanted and the total is 13.
    topUp(g, c, c.small, 5, 0, 2);
    topUp(g, c, c.middle, 4, 4, 7);
    topUp(g, c, c.predators, 3, 8, 11);
}

// With the count at 0, respawnFish() skips its random removal and fills from nothing.
void resetFish() {
    for (int64_t i = 0; i < game->fishCount; ++i) fishing::fishing_fish::destroy(&game->fish[i]);
    game->fishCount = 0;
    respawnFish();
}

void resetObstacles() {
    FishingGameRecord* g = game.get();
    for (int64_t i = 0; i < g->obstacleCount; ++i) fishing::fishing_obstacles::destroy(&g->obstacles[i]);
    g->obstacleCount = 0;
    for (int k = 1; k <= fishing::kMaxObstacles; ++k) {
        const int32_t x = fishing::randomPointInHorizontalBounds();
        // Each obstacle gets its own depth band: 350 to 440 pixels for the first, 440 to 530 for
        // the second, so they spread downwards instead of bunching.
        const int32_t y = 90 * k + korri::utils::randomBelow(91) + 260;
        fishing::fishing_obstacles::initObstacle({x * 256, y * 256}, &g->obstacles[g->obstacleCount++]);
    }
}

namespace {

namespace angler = fishing::fishing_deduver;
namespace shadow = fishing::fishing_deduver_shadow;
namespace rod = fishing::fishing_failure_rod;
namespace ff = fishing::fishing_fish;
namespace fx = fishing::fishing_fx;
namespace hook = fishing::fishing_hook;
namespace line = fishing::fishing_line;
namespace music = fishing::fishing_music;
namespace junk = fishing::fishing_obstacles;
namespace tips = fishing::fishing_tooltips;
namespace yamo = fishing::fishing_yamo;
namespace box = fishing::fishing_display_box;
namespace card = fishing::fishing_card;
namespace counter = fishing::fishing_widget_statbox;
namespace banner = fishing::fishing_new_fish_banner;
namespace nice = fishing::fishing_nice_catch_label;
namespace progress = fishing::fishing_progress_label;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace transition = drune::systems::transition;
namespace audio = drune::audio;
using fishing::Vec2f;
using gameinput::GameKey;

// Positions are fixed point with 8 fraction bits: 256 units are one pixel, and >> 8 gives whole
// pixels.
constexpr int32_t kPx = 256;
constexpr int32_t kFishingLevel = 19;
constexpr Vec2f kAnglerHome = {219 * kPx, 151 * kPx};
constexpr Vec2f kHookRest = {182 * kPx, 130 * kPx};
constexpr Vec2f kYamoAt = {333 * kPx, 82 * kPx};
constexpr drune::types::Vec2i kSignAt = {147, 156};
constexpr int32_t kFocusX = 220 * kPx, kReadyHeight = 140 * kPx, kFinaleHeight = 172 * kPx;
constexpr int32_t kLowest = 930 * kPx, kHookSpan = 30 * kPx, kEase = 12;
constexpr int32_t kPierLeft = 173 * kPx, kPierRight = 265 * kPx;  // the angler stays on the pier inside these
constexpr uint16_t kDisplay = 0x1000 | 0x0040;                     // sprites, one-dimensional tiles
constexpr uint16_t kBlend = 0x003F | 0x00C0;                       // every layer, darkened by the fader
constexpr uint32_t kCharBlocksBytes = 4 * 0x8000;
constexpr size_t kScriptStack = 16384;

FishingGameRecord& g() { return *game; }

// True in the one frame where the key goes from up to down, so holding it does not repeat a tug.
bool newPress(GameKey k) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}
bool held(GameKey k) { return (gameinput::controls[0].keysNow >> k) & 1; }
bool tugPressed() {
    return newPress(gameinput::gkJump) || newPress(gameinput::gkShoot) || newPress(gameinput::gkConfirm) ||
           newPress(gameinput::gkCancel);
}

// y grows downwards, so a negative speed is upwards. Both tests are needed: a hook dropping
// towards the water is above the line too.
bool hookAboveSurfaceRising() { return g().hook.pos.y < fishing::kWaterLine && g().hook.vel.y < 0; }

void startScript(void (*script)(drune::lib::lcoro::Coro&)) {
    (void)kScriptStack;  // the coroutine's own stack is larger than the 16 KiB asked for
    systems::cutscene::startScript(script);
}

// Begins the hiding; catchClosingStep() waits until the banner and the card are really gone.
void hideWidgets() {
    box::hide(&g().displayBox);
    banner::hide(&g().banner);
    counter::hide(&g().statBox);
    card::hide(&g().card);
    nice::hide(&g().niceCatchLabel);
}

// Entry to the ready state from the introduction, a finished reel-in or a failure. The hook's fish
// and obstacle must go while their indices still hold, which means before the loop below moves
// other fish about.
void enterReady() {
    FishingGameRecord& r = g();
    // Undoes the pausing lock that payOut() sets.
    systems::overlay::state.pausingDisabled = false;
    angler::setState(&r.deduver, fishing::mwIdle);
    hook::setState(&r.hook, fishing::hkRest);
    music::setMood(audio::bgmFishing);
    if (r.hook.hasFish && r.hook.fishIndex >= 0 && r.hook.fishIndex < r.fishCount) removeFish(&r, r.hook.fishIndex);
    rod::deactivate(&r.failureRod);
    hideWidgets();
    tips::fishingToolTips_BtnAOverride(false);
    tips::fishingToolTips_CastOverride(true);
    tips::fishingToolTips_ExitPromptOverride(true);
    if (r.hook.hasObstacle && r.hook.obstacleIndex >= 0 && r.hook.obstacleIndex < r.obstacleCount)
        removeObstacle(&r, r.hook.obstacleIndex);
    // Drops fish that were eaten or that fled as far as either side, x 0 or 400 pixels. Fish still
    // on their way out stay.
    for (int64_t i = 0; i < r.fishCount;) {
        const fishing::Fish& f = r.fish[i];
        const bool departed = f.state == fishing::fsFlee && (f.pos.x == 0 || f.pos.x == 400 * kPx);
        if (f.state == fishing::fsEaten || departed) {
            removeFish(&r, i);  // the fish moved into its place is examined next
            continue;
        }
        r.fish[i].bubbleCounter = 0;
        ++i;
    }
    // The removals may have moved fish, so the old indices mean nothing from here on.
    r.hook.fishIndex = r.hook.obstacleIndex = -1;
    r.hook.hasFish = r.hook.hasObstacle = 0;
    respawnFish();
}

void enterFinale() {
    FishingGameRecord& r = g();
    // tugPower starts with a reserve: without a tug it is 1750 after the first frame, with one
    // 2250. finaleStep() compares it with finaleStrength, which difficulty 0 lowers by 128.
    r.stamina = 2560;
    r.tugPower = 1792;
    r.fishSide = korri::utils::prngStep() & 1;
    const fishing::Fish* f = fishing::getHookedFish(game.get());
    // Kind 0 stands in if no hooked fish is found, which keeps the table index valid.
    const int kind = f ? f->kind : 0;
    r.finaleStrength = fishing::fishKindFinaleStrength[kind] - (savedata::opts.difficulty == 0 ? 128 : 0);
    hook::setState(&r.hook, fishing::hkFinale);
    angler::setState(&r.deduver, fishing::mwFinale);
    tips::fishingToolTips_AcquireBigArrows();
    tips::fishingToolTips_BtnAOverride(true);
}

void enterFailed() {
    FishingGameRecord& r = g();
    music::setMood(audio::bgmFishing);
    angler::setState(&r.deduver, fishing::mwPulledIn);
    tips::fishingToolTips_ReleaseBigArrows();
    tips::fishingToolTips_BtnAOverride(false);
    // The sideways part points to the side where the hook is.
    rod::activate(&r.failureRod, r.deduver.pos, {r.hook.pos.x < r.deduver.pos.x ? -768 : 768, -1024});
    if (r.hook.hasFish) {
        if (fishing::Fish* f = fishing::getHookedFish(game.get())) ff::setState(f, fishing::fsFlee);
        // The fish is let go, so enterReady() will not take it for a catch and remove it.
        r.hook.hasFish = 0;
    }
    line::clear(&r.line);
}

// Reached from the finale and also straight from line out, with no fish or just an obstacle on the
// hook. reelInStep() then waits for the hook to come to rest.
void enterReelIn() {
    FishingGameRecord& r = g();
    tips::fishingToolTips_ReleaseBigArrows();
    tips::fishingToolTips_BtnAOverride(false);
    hook::setState(&r.hook, fishing::hkReelOut);
    angler::setState(&r.deduver, fishing::mwCatch);
    music::setMood(audio::bgmFishing);
}

// The catch is paid: the kind's value, and for a first catch ten times
// more on the banner, the kind recorded.
void payOut() {
    FishingGameRecord& r = g();
    // Pausing stays locked until enterReady() lifts it, which covers the whole catch display.
    systems::overlay::state.pausingDisabled = true;
    tips::fishingToolTips_ReleaseBigArrows();
    tips::fishingToolTips_BtnAOverride(false);
    counter::show(&r.statBox);
    card::show(&r.card);
    const fishing::Fish* f = fishing::getHookedFish(game.get());
    if (!f) return;
    const fishing::FishKind kind = f->kind;
    const int32_t value = fishing::fishKindValue[kind];
    // The bit is read before catchFishKind() records the kind; afterwards a first catch could not
    // be told from a repeat.
    if (savedata::sav.fishKindsCaught >> kind & 1) {
        r.newFish = 0;
        nice::show(&r.niceCatchLabel);
        actors::shard::collectShard(value, 200);
        audio::playSound(9, 1024, 256, 128);
        return;
    }
    r.newFish = 1;
    banner::show(&r.banner, value * 10);
    savedata::catchFishKind(kind);
    // Follows the recording, so the count on show can include the new kind.
    counter::refreshCount(&r.statBox);
    // The fish's own value plus the bonus of ten times that: a value of 20 would show 200 on the
    // banner and pay 220.
    actors::shard::collectShard(value * 11, 200);
    // Others of this kind may already be swimming, set up while it was still uncaught, so they are
    // switched here.
    for (int64_t i = 0; i < r.fishCount; ++i)
        if (r.fish[i].kind == kind) ff::setToColourPalette(&r.fish[i]);
    audio::playSound(66, 1024, 256, 128);
    progress::refreshFishingProgressLabel();
}

// ---- the per-frame steps

void readyStep() {
    FishingGameRecord& r = g();
    cameraSmoothMove(kReadyHeight, kEase);
    // Set by cleanUpAfterFailure(): the screen is still closed after a failure. The first ready
    // frame opens it and takes no input.
    if (r.circleClosed) {
        transition::openingCircle(nullptr);
        r.circleClosed = 0;
        return;
    }
    // The exit sign shows the abort key; the weapon switch key leaves too.
    if ((newPress(gameinput::gkWeaponSwitch) || newPress(gameinput::gkAbort)) && !transition::transitionSys) {
        // A transition already running blocks this branch, so the exit is not requested twice.
        // exitLevel is handed over as the callback, not called here.
        transition::closingCircle(exitLevel);
        return;
    }
    if (tugPressed()) {
        // setState() just changes the tooltips for this state; the throw itself is ordered by the
        // two calls that follow.
        setState(fishing::fgLineOut);
        angler::setState(&r.deduver, fishing::mwCast);
        hook::setState(&r.hook, fishing::hkCast);
    }
}

void lineOutStep() {
    FishingGameRecord& r = g();
    if (tugPressed()) {
        hook::rodTug(&r.hook);
        rumbler::setRumble(r.sceneRumble, 128, 64, 2, 0);
    }
    // The cast is left out because the hook then flies upwards above the water, which would pass
    // for a line pulled in.
    if (hookAboveSurfaceRising() && r.hook.state != fishing::hkCast)
        setState(fishing::fgReelIn);
    else if (r.hook.state == fishing::hkFishOn)
        setState(fishing::fgFishOn);
    cameraPosFollowHook();
}

void fishOnStep() {
    FishingGameRecord& r = g();
    if (tugPressed()) hook::rodTug(&r.hook);
    const int32_t vy = r.hook.vel.y;
    // Rumble grows with the upward speed: 51 when still or sinking, 115 at 512 units a frame, and
    // 179 from 1024 on, where the clamp holds it.
    rumbler::setRumble(r.sceneRumble, vy > 0 ? 51 : (std::clamp(-vy, 0, 1024) * 64 >> 9) + 51, 25, 0, 0);
    // Coming out of the water is tested first, so a fish brought to the surface leads to the
    // finale even if the hook changed state in that frame.
    if (hookAboveSurfaceRising())
        setState(fishing::fgFinale);
    else if (r.hook.state != fishing::hkFishOn)
        setState(fishing::fgLineOut);
    cameraPosFollowHook();
}

// A tug of war on the pier. Tugs build up tugPower, which fades by itself; while it exceeds
// finaleStrength the fish tires. Meanwhile the angler is dragged towards the hook and must be
// steered to stay on the pier.
void finaleStep() {
    FishingGameRecord& r = g();
    const fishing::Fish* f = fishing::getHookedFish(game.get());
    const int32_t s = f ? fishing::fishKindStrength[f->kind] : 0;
    cameraSmoothMove(kFinaleHeight, kEase);
    if (tugPressed()) {
        r.tugPower += 512;
        fx::createSmallSplash(r.hook.pos, 0);
        angler::finaleHop(&r.deduver);
    }
    // Loses about 2 percent a frame, 2000 becoming 1953, so the player has to keep tugging.
    r.tugPower = r.tugPower * 250 >> 8;
    // A tugPower of 1750 gives a strength of 152.
    rumbler::setRumble(r.sceneRumble, std::clamp(((r.tugPower * 25 >> 8) * 153 >> 8) + 51, 0, 256), 25, 0, 0);
    int32_t pull = 2 * s;
    // Above the threshold the drag is halved and stamina falls. With strength 5 the loss is 10 a
    // frame, so the full 2560 last 256 frames; a stronger fish tires more slowly and pulls harder.
    if (r.finaleStrength < r.tugPower) {
        r.stamina -= 15 - s;
        pull = s;
    }
    // The drag is towards the hook, whichever side it is on.
    if (r.hook.pos.x < r.deduver.pos.x) pull = -pull;
    int32_t& v = r.deduver.vel.x;
    v += pull;
    if (held(gameinput::gkLeft))
        v -= 13;
    else if (held(gameinput::gkRight))
        v += 13;
    // Friction keeps a steady push from speeding up for ever: 13 a frame levels off near 115
    // units, a little under half a pixel.
    v = v * 230 >> 8;
    r.deduver.pos.x += v;
    // The fish's target lies 100 pixels to one side at full stamina (2560 * 10 / 256) and closes
    // in on the angler as it tires.
    if (fishing::Fish* hooked = fishing::getHookedFish(game.get()))
        hooked->target.x = r.deduver.pos.x + (r.fishSide ? r.stamina * 10 : -r.stamina * 10);
    // One outcome a frame: off the pier, the failure wins over a fish that
    // tired in the same frame.
    if (r.deduver.pos.x < kPierLeft || r.deduver.pos.x > kPierRight) {
        setState(fishing::fgFailed);
    } else if (r.stamina <= 0) {
        box::show(&r.displayBox);
        setState(fishing::fgReelIn);
        rumbler::setRumble(r.sceneRumble, 256, 12, 30, 0);
        camera::bounceAmount = {0, 1};
        camera::bounceFrame = 0;
    }
    // The side is drawn again every 101 frames; being a coin toss, it may come out the same.
    if (r.sideTimer <= 0) {
        r.sideTimer = 100;
        r.fishSide = korri::utils::prngStep() & 1;
    } else {
        --r.sideTimer;
    }
}

void failedStep() {
    FishingGameRecord& r = g();
    // Waits until the angler is in the water and a key is pressed. circleClosed keeps further
    // presses from starting a second circle while the first is closing.
    if (r.deduver.state != fishing::mwInWater || !tugPressed() || r.circleClosed) return;
    const auto& cam = camera::cameraOffset;
    // The circle is centred on the angler: whole world pixels minus the camera offset give the
    // screen position.
    transition::closingCircle(cleanUpAfterFailure, {(r.deduver.pos.x >> 8) - cam.x, (r.deduver.pos.y >> 8) - cam.y});
    r.circleClosed = 1;
}

void reelInStep() {
    cameraSmoothMove(kReadyHeight, kEase);
    // A fish on the hook leads to the payout; otherwise the round goes straight back to ready,
    // where a hooked obstacle is removed.
    if (g().hook.state == fishing::hkRest) setState(g().hook.hasFish ? fishing::fgCatchShown : fishing::fgReady);
}

void catchShownStep() {
    cameraSmoothMove(kReadyHeight, kEase);
    if (g().hook.state == fishing::hkRest && tugPressed()) setState(fishing::fgCatchClosing);
}

void catchClosingStep() {
    cameraSmoothMove(kReadyHeight, kEase);
    // Leaving sooner would cut off the hiding that setState() began on entry to this state.
    if (!banner::isHidden(&g().banner) || g().card.state != fishing::fcHidden) return;
    const bool newKind = g().newFish;
    setState(fishing::fgReady);
    // The script starts after ready has been entered, so play goes on from there once it ends:
    // update() skips the state steps while a script runs.
    if (newKind) startScript(NewFishCaught);
}

// ---- the scene table

void show() {
    // Comes first because g() dereferences game. The new record is zeroed or defaulted, so
    // resetFish() and resetObstacles() find nothing to destroy.
    game = std::make_unique<FishingGameRecord>();
    FishingGameRecord& r = g();
    drune::systems::fader::fadeIn(25, false);
    openOverlaySys();
    openCutsceneSys();
    std::memset(korriGetTileMem(), 0, kCharBlocksBytes);
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = kBlend;
    yamo::init(&r.yamo, kYamoAt);
    fx::setupFishingFXModule();
    // The shared fish module is set up before resetFish() makes fish; resume() keeps the same
    // order.
    ff::setupFishModule();
    tips::initFishingToolTips();
    progress::initFishingProgressLabel(kSignAt);
    systems::world::openWorldSys(kFishingLevel, false);
    openShardSys(kFishingLevel);
    banner::init(&r.banner, 0);
    counter::init(&r.statBox);
    card::init(&r.card);
    box::init(&r.displayBox);
    line::init(&r.line);
    rod::init(&r.failureRod);
    nice::init(&r.niceCatchLabel);
    angler::init(&r.deduver, kAnglerHome);
    shadow::init(&r.shadow);
    hook::init(&r.hook, kHookRest);
    resetFish();
    resetObstacles();
    music::initMusicManager();
    // The focus must have its starting value before it is handed to the camera, or the first view
    // would be taken from an unset point.
    r.cameraFocus = {kFocusX, kReadyHeight};
    openCameraSys();
    camera::setCameraTarget(r.cameraFocus);
    camera::update();
    openVis_fishing_sys();
    fishing::fishing_map::openFishingMap();
    // Starts the introduction script, so the cutscene system has to be open by now.
    setState(fishing::fgIntro);
    r.sceneRumble = rumbler::createRumble(-1);
    r.biteRumble = rumbler::createRumble(-1);
}

// Everything held by the record is destroyed while it still exists, the fish before their shared
// module. After the reset, update(), draw() and a second hide() return at once.
void hide() {
    if (!game) return;
    FishingGameRecord& r = g();
    angler::destroy(&r.deduver);
    shadow::destroy(&r.shadow);
    hook::destroy(&r.hook);
    line::destroy(&r.line);
    rod::destroy(&r.failureRod);
    box::destroy(&r.displayBox);
    banner::destroy(&r.banner);
    counter::destroy(&r.statBox);
    card::destroy(&r.card);
    nice::destroy(&r.niceCatchLabel);
    yamo::destroy(&r.yamo);
    for (int64_t i = 0; i < r.fishCount; ++i) ff::destroy(&r.fish[i]);
    for (int64_t i = 0; i < r.obstacleCount; ++i) junk::destroy(&r.obstacles[i]);
    ff::destroyFishModule();
    fx::destroyFishingFXModule();
    music::destroyMusicManager();
    tips::destroyFishingToolTips();
    progress::destroyFishingProgressLabel();
    rumbler::destroyRumble(r.sceneRumble);
    rumbler::destroyRumble(r.biteRumble);
    game.reset();
}

// The record stays alive, with state, positions and counts intact. The fish and effects modules
// are torn down completely here, and resume() sets them up anew.
void suspend() {
    FishingGameRecord& r = g();
    angler::suspend(&r.deduver);
    shadow::suspend(&r.shadow);
    hook::suspend(&r.hook);
    line::suspend(&r.line);
    rod::suspend(&r.failureRod);
    box::suspend(&r.displayBox);
    banner::suspend(&r.banner);
    counter::suspend(&r.statBox);
    card::suspend(&r.card);
    nice::suspend(&r.niceCatchLabel);
    yamo::suspend(&r.yamo);
    for (int64_t i = 0; i < r.fishCount; ++i) ff::suspend(&r.fish[i]);
    for (int64_t i = 0; i < r.obstacleCount; ++i) junk::suspend(&r.obstacles[i]);
    ff::destroyFishModule();
    fx::destroyFishingFXModule();
    tips::suspendFishingToolTips();
    progress::suspendFishingProgressLabel();
}

void resume() {
    FishingGameRecord& r = g();
    // The modules torn down by suspend() come back before the fish that belong to them.
    ff::setupFishModule();
    fx::setupFishingFXModule();
    tips::resumeFishingToolTips();
    progress::resumeFishingProgressLabel();
    angler::resume(&r.deduver);
    shadow::resume(&r.shadow);
    hook::resume(&r.hook);
    line::resume(&r.line);
    rod::resume(&r.failureRod);
    box::resume(&r.displayBox);
    banner::resume(&r.banner);
    counter::resume(&r.statBox);
    card::resume(&r.card);
    nice::resume(&r.niceCatchLabel);
    yamo::resume(&r.yamo);
    for (int64_t i = 0; i < r.obstacleCount; ++i) junk::resume(&r.obstacles[i]);
    for (int64_t i = 0; i < r.fishCount; ++i) ff::resume(&r.fish[i]);
}

void update() {
    if (!game || drune::systems::pauseVal > 0) return;
    FishingGameRecord& r = g();
    music::updateMusic();
    angler::update(&r.deduver);
    shadow::update(&r.shadow);
    yamo::update(&r.yamo);
    box::update(&r.displayBox);
    banner::update(&r.banner);
    counter::update(&r.statBox);
    card::update(&r.card);
    rod::update(&r.failureRod);
    nice::update(&r.niceCatchLabel);
    // The hook moves before the state step, so the steps below judge its position and state of
    // this frame.
    hook::update(&r.hook);
    tips::updateFishingToolTips();
    progress::updateFishingProgressLabel();
    // During a script the angler, hook and widgets above keep moving, while fish, obstacles, game
    // state, line, effects and camera target stand still.
    if (systems::cutscene::scriptInProgress()) return;
    for (int64_t i = 0; i < r.fishCount; ++i) ff::update(&r.fish[i], i);
    for (int64_t i = 0; i < r.obstacleCount; ++i) junk::update(&r.obstacles[i], i);
    switch (r.state) {
        // Because of the return above, this is reached when the introduction script is over, and
        // so moves on to ready at the right time.
        case fishing::fgIntro: setState(fishing::fgReady); break;
        case fishing::fgReady: readyStep(); break;
        case fishing::fgLineOut: lineOutStep(); break;
        case fishing::fgFishOn: fishOnStep(); break;
        case fishing::fgFinale: finaleStep(); break;
        case fishing::fgFailed: failedStep(); break;
        case fishing::fgReelIn: reelInStep(); break;
        case fishing::fgCatchShown: catchShownStep(); break;
        case fishing::fgCatchClosing: catchClosingStep(); break;
        default: break;
    }
    line::update(&r.line);
    fx::updateFishingFXModule();
    // Done last, so the camera gets the focus as this frame's step left it.
    camera::setCameraTarget(r.cameraFocus);
}

void draw() {
    if (!game) return;
    FishingGameRecord& r = g();
    progress::drawFishingProgressLabel();
    fx::drawFishingFXModule();
    box::draw(&r.displayBox);
    banner::draw(&r.banner);
    shadow::draw(r.shadow);
    angler::draw(&r.deduver);
    for (int64_t i = 0; i < r.fishCount; ++i) ff::draw(&r.fish[i]);
    for (int64_t i = 0; i < r.obstacleCount; ++i) junk::draw(&r.obstacles[i]);
    card::draw(&r.card);
    yamo::draw(&r.yamo);
    rod::draw(&r.failureRod);
    // After a failure the line has been cleared and the rod is drawn as an object of its own, so
    // hook and line are left out.
    if (r.state != fishing::fgFailed) {
        hook::draw(&r.hook);
        line::draw(&r.line);
    }
    counter::draw(&r.statBox);
    nice::draw(&r.niceCatchLabel);
    if (!systems::cutscene::scriptInProgress()) tips::drawFishingToolTips();
}

}  // namespace

// Stores the state, then does its entry work once. It does not check which state it comes from,
// and the entry functions do not call it again, so a change is complete on return.
void setState(uint8_t state) {
    FishingGameRecord& r = g();
    r.state = state;
    switch (state) {
        case fishing::fgIntro:
            startScript(FishingIntroduction);
            tips::fishingToolTips_BtnAOverride(false);
            break;
        case fishing::fgReady: enterReady(); break;
        case fishing::fgLineOut:
            tips::fishingToolTips_BtnAOverride(false);
            tips::fishingToolTips_CastOverride(false);
            tips::fishingToolTips_ExitPromptOverride(false);
            break;
        case fishing::fgFishOn:
            music::setMood(audio::bgmFishingFrantic);
            tips::fishingToolTips_BtnAOverride(true);
            break;
        case fishing::fgFinale: enterFinale(); break;
        case fishing::fgFailed: enterFailed(); break;
        case fishing::fgReelIn: enterReelIn(); break;
        case fishing::fgCatchShown: payOut(); break;
        case fishing::fgCatchClosing:
            // The catch was paid and recorded on entry to the state before; it is written to the
            // save here, once the player dismisses the display.
            savedata::save();
            hideWidgets();
            break;
        default: break;
    }
}

// Passed to the closing circle in failedStep(). The scene may have been hidden by then, hence the
// test of game.
void cleanUpAfterFailure() {
    if (!game) return;
    FishingGameRecord& r = g();
    r.deduver.pos = kAnglerHome;
    // Entering ready clears the hook's indices before the fish and obstacles they refer to are
    // replaced.
    setState(fishing::fgReady);
    resetFish();
    resetObstacles();
    // Tells readyStep() to open the circle again.
    r.circleClosed = 1;
}

void exitLevel() { goToNavigator(); }

// Lets the hook move up to 30 pixels from the focus before the view follows. With the focus at 400
// and the hook at 450, the focus goes to 420. The result is kept between 140 and 930 pixels.
void cameraPosFollowHook() {
    int32_t& y = g().cameraFocus.y;
    const int32_t hookY = g().hook.pos.y;
    const int32_t d = y - hookY;
    if (d > kHookSpan) y = hookY + kHookSpan;
    if (d < -kHookSpan) y = hookY - kHookSpan;
    y = std::clamp(y, kReadyHeight, kLowest);
}

// Covers speed/256 of the remaining distance per call, so it slows down on arrival: at speed 12, a
// distance of 100 pixels gives a step of about 4.7. Below 22 units the step rounds to 0, which
// leaves the focus a fraction of a pixel short. The cap at the full distance prevents overshoot
// for speeds above 256.
void cameraSmoothMove(int32_t target, int32_t speed) {
    int32_t& y = g().cameraFocus.y;
    const int32_t d = target - y;
    const int32_t step = std::min(std::abs(d) * speed >> 8, std::abs(d));
    y += d < 0 ? -step : step;
}

constexpr drune::scenes::SceneObj FishingGame = {
    .show = show, .hide = hide, .suspend = suspend, .resume = resume, .update = update, .draw = draw};
WENDLE_SCENE(FishingGame)

}  // namespace scenes::fishing_game
