/*
 * Moves, draws and switches the state of the fishing hook, with positions and speeds in 24.8 fixed
 * point. Each frame update advances the hook by the rule of its current state, and setState runs
 * the entry actions of a new one. rodTug and obstacleCollision bring in events from outside and
 * end in setState too. The hook refers to its fish and its junk by index into the lists in the
 * shared game object, so an index is checked before it is followed. Tiles and palette uses are
 * taken by takeGraphics and given back by destroy, in matching pairs.
 */
#include "minigames/fishinggame/fishing_hook.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_music.h"
#include "minigames/fishinggame/fishing_obstacles.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "systems/cutscene.h"

namespace minigames::fishinggame::fishing_hook {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace camera = drune::systems::camera;
namespace tips = fishing_tooltips;
using gameinput::GameKey;

constexpr int32_t kPx = 256;
constexpr int32_t kLeft = 64 * kPx, kRight = 376 * kPx, kBottom = 1000 * kPx;
constexpr Vec2f kRodTipFromAngler = {33 * kPx, 17 * kPx};
constexpr uint16_t kHookFrame = 0, kBaitFrame = 1;

bool held(GameKey k) { return keyHeld(k); }
bool downHeld() { return padHeld(hw::btnLeftShoulder) || held(gameinput::gkDown); }
bool upHeld() { return padHeld(hw::btnRightShoulder) || held(gameinput::gkUp); }


// Under water: down and up sink and raise the hook, left and right move it
// sideways; with no key it drifts to a slow sink when `drifts`, else it
// keeps its speed (a fish pulls it).
void steer(Vec2f& v, bool drifts) {
    // Down wins when both are held. The targets are 1 px per frame down, 3 px up and half a pixel
    // for the drift; steps of 12 bring a still hook to full sinking speed in about 22 frames.
    if (downHeld())
        v.y = approach(v.y, 256, 12);
    else if (upHeld())
        v.y = approach(v.y, -768, 12);
    else if (drifts)
        v.y = approach(v.y, 128, 12);
    if (held(gameinput::gkLeft))
        v.x = approach(v.x, -256, 12);
    else if (held(gameinput::gkRight))
        v.x = approach(v.x, 256, 12);
    else if (drifts)
        v.x = approach(v.x, 0, 25);
}

// The rest point is a snapshot of the angler's position less the rod tip offset. setState takes it
// afresh on rest, cast and reel-out, so the hook returns to where the angler stands at that
// moment.
void realignRest(FishingHook* hook) {
    const Vec2f at = game->deduver.pos;
    hook->rest = {at.x - kRodTipFromAngler.x, at.y - kRodTipFromAngler.y};
}

// The mask wraps the index into 512 entries, so the phase may run on past a full turn.
int32_t sine(int32_t index) { return sin_lut[index & 511]; }

gfx::PalUsage* usage() { return &gfx::palUsages[gfx::staticGfxData[gfxFishingHook].paletteId]; }

// Each sprite takes one tile and makes its own palette acquisition, which destroy answers with one
// release per sprite.
void takeGraphics(FishingHook* hook) {
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingHook];
    for (SpriteWords* s : {&hook->hookSprite, &hook->baitSprite}) {
        prop::setTile(*s, korri::kit::obj_tile_manager::allocObjTiles(1, 0));
        prop::setBank(*s, gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g)));
    }
    prop::copyFrame(hook->hookSprite, gfxFishingHook, kHookFrame);
    prop::copyFrame(hook->baitSprite, gfxFishingHook, kBaitFrame);
}

void smallSplash(const FishingHook* hook) {
    fishing_fx::createSmallSplash({hook->pos.x, hook->pos.y + 4 * kPx}, 0);
    drune::audio::playSound(132, 1024, 256, 128);
}

// Null when the index lies outside the fish list; fishEnters then does nothing.
Fish* heldFish(const FishingHook* hook) {
    return hook->fishIndex >= 0 && hook->fishIndex < game->fishCount ? &game->fish[hook->fishIndex] : nullptr;
}

void fishEnters(const FishingHook* hook, uint8_t state) {
    if (Fish* f = heldFish(hook)) fishing_fish::setState(f, state);
}

}  // namespace

// The wipe forgets the tile numbers, so a hook that still holds graphics must go through destroy
// first. The sprite words must exist before takeGraphics writes tile and bank into them.
void init(FishingHook* hook, Vec2f position) {
    *hook = {};
    hook->pos = hook->rest = position;
    hook->state = hkRest;
    hook->hookSprite = prop::spriteWords(gfxFishingHook, 2);
    hook->baitSprite = prop::spriteWords(gfxFishingHook, 2);
    takeGraphics(hook);
}

// The new state is stored last, so code called from an entry action still finds the old one in
// hook->state. The entry actions compare `previous` to tell where the hook came from.
void setState(FishingHook* hook, uint8_t state) {
    const uint8_t previous = hook->state;
    switch (state) {
        case hkRest:
            realignRest(hook);
            hook->phase = 0;
            hook->pos = hook->rest;
            break;
        case hkCast:
            realignRest(hook);
            hook->phase = 0;
            hook->vel = {};
            hook->pos = hook->rest;
            break;
        case hkInWater:
            tips::fishingToolTips_AcquireSmallArrows();
            fishing_music::setMood(drune::audio::bgmFishingUnderwater);
            // Only a cast breaks the surface here; a lost fish or loosened junk leaves the hook
            // already under water.
            if (previous == hkCast) smallSplash(hook);
            hook->hasFish = 0;
            hook->hasObstacle = 0;
            break;
        // hasFish is not set here: it must be set already, or the next update drops back to
        // hkInWater.
        case hkFishOn:
            hook->vel = {};
            hook->hasObstacle = 0;
            camera::hitStop(10);
            camera::shake(1024, 51);
            break;
        case hkSnagged:
            fishing_music::setMood(drune::audio::bgmFishingUnderwater);
            hook->hasFish = 0;
            camera::hitStop(5);
            camera::shake(512, 51);
            break;
        case hkFinale:
            tips::fishingToolTips_ReleaseSmallArrows();
            fishEnters(hook, fsFinale);
            break;
        case hkReelOut:
            // Starts at 7 px per frame upward. update adds 38 each frame, so without a tug the
            // hook rises for 47 frames, about 161 px, before it homes in on the rest height.
            hook->vel.y = -1792;
            realignRest(hook);
            drune::audio::playSound(135, 1024, 256, 128);
            // Both flags are rebuilt from the state being left, so the catch or the junk stays
            // marked on the way up.
            hook->hasObstacle = previous == hkSnagged;
            hook->hasFish = previous == hkFishOn || previous == hkFinale;
            if (previous == hkInWater) {
                smallSplash(hook);
            } else if (previous == hkSnagged) {
                fishing_fx::createBigSplash(hook->pos, 2);
                drune::audio::playSound(57, 1024, 256, 128);
            } else if (previous == hkFishOn || previous == hkFinale) {
                fishEnters(hook, fsCaught);
            }
            // Out of the water the steering arrows go, whatever it left.
            tips::fishingToolTips_ReleaseSmallArrows();
            break;
        default: break;
    }
    hook->state = state;
}

// The limited vel.y is written back, so the cast's throw of -5120 goes on as -768 after its first
// move. vel.x has no limit of its own; at the side walls only the position stops.
void applyVelocity(FishingHook* hook) {
    const int32_t limit = hook->state == hkFishOn ? 256 : 768;
    hook->vel.y = std::clamp(hook->vel.y, -limit, limit);
    hook->pos.x = std::clamp(hook->pos.x + hook->vel.x, kLeft, kRight);
    hook->pos.y = std::clamp(hook->pos.y + hook->vel.y, 0, kBottom);
}

void update(FishingHook* hook) {
    // A running script freezes the hook, except for its bobbing at rest.
    if (systems::cutscene::scriptInProgress() && hook->state != hkRest) return;
    Vec2f& v = hook->vel;
    switch (hook->state) {
        case hkRest:
            // The vertical index advances 12 per frame and the sideways one 6, so the hook traces
            // a figure of eight. Shifting down and then up by 8 keeps the offsets to whole pixels.
            hook->phase += 768;
            hook->pos.y = hook->rest.y + ((sine(hook->phase >> 6) >> 12) << 8);
            hook->pos.x = hook->rest.x + (((sine(hook->phase >> 7) * 3) >> 13) << 8);
            break;
        case hkCast:
            // The phase starts at 0 and grows by exactly 256, so the equality tests hit: the back
            // swing comes on the first frame, the throw on the sixteenth.
            hook->phase += 256;
            if (hook->phase == 256) {
                v = {1792, -768};  // the back swing
                drune::audio::playSound(135, 1024, 256, 128);
            } else if (hook->phase == 4096) {
                v = {-2560, -5120};  // the throw
                drune::audio::playSound(136, 1024, 256, 128);
            }
            v.y = approach(v.y, 768, 51);
            // Air drag keeps 238/256 of the sideways speed: the throw's -2560 is already -2380
            // when it first moves the hook.
            v.x = v.x * 238 >> 8;
            applyVelocity(hook);
            if (hook->pos.y > kWaterLine) setState(hook, hkInWater);
            break;
        case hkInWater:
            steer(v, true);
            applyVelocity(hook);
            break;
        case hkFishOn:
            // A fish that got away leaves the hook in the water; the rest of
            // this frame still steers as with a fish on.
            if (!hook->hasFish) setState(hook, hkInWater);
            steer(v, false);
            applyVelocity(hook);
            break;
        case hkSnagged:
            // Snagged, only the up key lifts, at up to 2 px per frame; otherwise the weight sinks
            // it slowly. Down has no effect here.
            v.y = upHeld() ? approach(v.y, -512, 12) : approach(v.y, 64, 25);
            if (held(gameinput::gkLeft))
                v.x = approach(v.x, -128, 7);
            else if (held(gameinput::gkRight))
                v.x = approach(v.x, 128, 7);
            else
                v.x = approach(v.x, 0, 25);
            applyVelocity(hook);
            break;
        case hkFinale:
            // The depth is held while the sideways speed dies away by 8/256 per frame.
            v.x = v.x * 248 >> 8;
            v.y = 0;
            applyVelocity(hook);
            break;
        case hkReelOut: {
            const int32_t distance = std::abs(hook->pos.x - hook->rest.x);
            // Covers 19/256 of the remaining distance, so 100 px away it moves about 7.4 px. Under
            // one pixel it snaps to the rest point, which the exact comparison below relies on.
            hook->pos.x = distance <= 255 ? hook->rest.x : approach(hook->pos.x, hook->rest.x, distance * 19 >> 8);
            v.y += 38;
            if (v.y < 0)
                hook->pos.y += v.y;
            else
                hook->pos.y = approach(hook->pos.y, hook->rest.y, v.y);
            if (hook->pos == hook->rest) setState(hook, hkRest);
            break;
        }
        default: break;
    }
    // At zero sideways speed the last facing is kept.
    if (v.x != 0) {
        const uint32_t flip = v.x < 0 ? prop::kHFlip : 0;
        for (SpriteWords* s : {&hook->hookSprite, &hook->baitSprite}) s->attr1 = (s->attr1 & ~prop::kHFlip) | flip;
    }
}

// Jerks the line, by half as much with a fish on and not at all during the cast. A strike on a
// biting fish enters hkFishOn, which zeroes the velocity, so the jerk just added is dropped.
void rodTug(FishingHook* hook) {
    if (hook->state == hkFishOn) {
        hook->vel.y -= 128;
        if (!hook->hasFish) return;
    } else if (hook->state == hkCast) {
        if (!hook->hasFish) return;
    } else {
        hook->vel.y -= 256;
    }
    if (hook->state == hkFishOn || hook->state == hkCast || hook->hasFish) {
        Fish* f = heldFish(hook);
        if (f && f->state == fsBite) {
            fishing_fish::setState(f, fsHooked);
            setState(hook, hkFishOn);
        }
    }
    // The index is checked before shake is called; junk that shakes loose frees the hook into the
    // water.
    if (hook->state == hkSnagged && hook->obstacleIndex >= 0 && hook->obstacleIndex < game->obstacleCount &&
        fishing_obstacles::shake(&game->obstacles[hook->obstacleIndex]))
        setState(hook, hkInWater);
}

// The fish is sent fleeing before the snag begins. The index is stored unchecked; rodTug tests it
// against the list before use.
void obstacleCollision(FishingHook* hook, int64_t index) {
    if (hook->fishIndex >= 0) {
        fishEnters(hook, fsFlee);
        hook->hasFish = 0;
    }
    hook->hasObstacle = 1;
    hook->obstacleIndex = index;
    setState(hook, hkSnagged);
}

drune::types::Body getBody(const FishingHook* hook) { return {hook->pos.x - 4 * kPx, hook->pos.y - 4 * kPx, 8, 8}; }

void draw(FishingHook* hook) {
    const auto& cam = camera::cameraOffset;
    // Whole pixels relative to the camera, less 4 to centre the 8 px sprite on the position.
    const int32_t x = (hook->pos.x >> 8) - 4 - cam.x, y = (hook->pos.y >> 8) - 4 - cam.y;
    if (!prop::putSprite(hook->hookSprite, x, y)) return;
    // With a fish on, the bait is not shown.
    if (hook->state == hkFishOn || hook->state == hkFinale) return;
    prop::putSprite(hook->baitSprite, x, y + (hook->vel.y <= 0 ? 7 : 6));
}

// No flag records that the graphics are gone, so each call must match one init or resume.
void destroy(FishingHook* hook) {
    for (SpriteWords* s : {&hook->hookSprite, &hook->baitSprite}) {
        korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(*s));
        gfx::releaseObjPal(usage());
    }
}

// State, position and speed are left alone; only tile, bank and picture are renewed.
void resume(FishingHook* hook) { takeGraphics(hook); }

}  // namespace minigames::fishinggame::fishing_hook
