/*
 * Runs each fish as a state machine around one shared hook. setState does the entry work and
 * stores the state; update advances the animation, then calls the handler for that state, with
 * predator versions for swimming, approaching and biting. Handlers read the hook, and from the
 * bite on they also write to it, which is how one fish drives off or eats another. Draw takes and
 * frees tiles as a fish enters and leaves view. Palette banks are shared, so setupFishModule has
 * to run before initFish and resume.
 */
#include "minigames/fishinggame/fishing_fish.h"

#include <algorithm>
#include <bit>

#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_thought_bubble.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "minigames/general/anim_sprite.h"
#include "savedata.h"

namespace minigames::fishinggame::fishing_fish {

constinit FishPalettes palettes;

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace pm = korri::kit::pal_manager;
namespace anims = drune::anims;
namespace bubbles = fishing_thought_bubble;

// Safe to repeat: hasTiles is cleared with the tiles, so draw, suspend and destroy can each call
// this without freeing twice.
void freeTiles(Fish* fish) {
    if (!fish->hasTiles) return;
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(fish->sprite));
    fish->hasTiles = 0;
}

// The fish palettes' ids; each takes the colours its fish were drawn in
// (the first fish graphic of that palette).
constexpr uint16_t kPaletteIds[3] = {64, 65, 66};
constexpr uint16_t kColourSources[3] = {262, 270, 272};
constexpr int kColourCounts[3] = {15, 16, 16};

const gfx::GfxData& graphicOf(const Fish& f) { return gfx::staticGfxData[fishKindGraphics[f.kind]]; }
int tilesOf(const Fish& f) { return graphicOf(f).frameSize / 8; }
// One bit per kind, with kind 0 in the lowest bit.
bool caught(FishKind kind) { return savedata::sav.fishKindsCaught >> kind & 1; }

// A missing bank is -1, which is raised to 0 before it goes into the sprite's attribute bits.
void wearBank(Fish* fish, int bank) { prop::setBank(fish->sprite, std::max(bank, 0)); }

}  // namespace

int createGreyScalePalette(int colourBank) {
    // Without a free bank the allocator would share bank 0 with its owner.
    if (std::find(pm::objPals, pm::objPals + pm::kObjPalCount, 0) == pm::objPals + pm::kObjPalCount) return -1;
    const int bank = pm::allocObjPal();
    uint16_t* to = pm::colorBuf + pm::kObjPalBase + bank * 16;
    const uint16_t* from = pm::colorBuf + pm::kObjPalBase + colourBank * 16;
    to[0] = from[0];
    for (int i = 1; i < 16; ++i) {
        const int r = from[i] & 31, g = from[i] >> 5 & 31, b = from[i] >> 10 & 31, sum = r + g + b;
        // White (31, 31, 31) has sum 93 and becomes (16, 31, 27); black becomes (2, 25, 14). Only
        // green can pass 31 (here 9 + 3 + 25 = 37), so only green is clamped before the three are
        // packed into 5 bits each.
        const int r2 = (sum >> 3) + (r >> 3) + 2;
        const int g2 = std::min(sum / 10 + (g >> 3) + 25, 31);
        const int b2 = sum / 9 + (b >> 3) + 14;
        to[i] = static_cast<uint16_t>(r2 | g2 << 5 | b2 << 10);
    }
    return bank;
}

void setupFishModule() {
    for (int i = 0; i < 3; ++i) {
        const gfx::GfxData& g = gfx::staticGfxData[kColourSources[i]];
        palettes.colour[i] = static_cast<int16_t>(gfx::acquireObjPal(
            &gfx::palUsages[kPaletteIds[i]], gfx::paletteColours(g), std::min(kColourCounts[i], gfx::colourCountOf(g))));
        // The tint is computed from the colour bank's entries in the palette buffer, so the colour
        // bank has to be acquired first.
        palettes.grey[i] = static_cast<int16_t>(createGreyScalePalette(palettes.colour[i]));
    }
}

void destroyFishModule() {
    for (int i = 0; i < 3; ++i) {
        // Colour banks go back through their usage record and tints straight to the palette
        // manager, matching how each was obtained. The reset to -1 afterwards makes a second call
        // do nothing.
        if (palettes.colour[i] >= 0) gfx::releaseObjPal(&gfx::palUsages[kPaletteIds[i]]);
        if (palettes.grey[i] >= 0) pm::freeObjPal(palettes.grey[i]);
    }
    palettes = {};
}

void setToColourPalette(Fish* fish) { wearBank(fish, palettes.colour[fishKindPaletteIndex[fish->kind]]); }

void setPaletteBasedOnCaught(Fish* fish) {
    const int i = fishKindPaletteIndex[fish->kind];
    // A tint without a bank of its own: the fish shows its colours.
    wearBank(fish, caught(fish->kind) || palettes.grey[i] < 0 ? palettes.colour[i] : palettes.grey[i]);
}

void initFish(FishKind kind, Fish* fish) {
    *fish = {};
    // The kind is set before anything else because the sprite, the palette and the spawn band are
    // all looked up by it.
    fish->kind = kind;
    fish->sprite = prop::spriteWords(fishKindGraphics[kind], 2);
    setState(fish, fsSwim);
    setPaletteBasedOnCaught(fish);
    const SpawnLimits& band = fishKindSpawnLimits[kind];
    const int32_t x = randomPointInHorizontalBounds();
    // The + 1 lets maxY itself come up: a band of 40 to 60 draws from 21 values.
    const int32_t y = band.minY + korri::utils::randomBelow(band.maxY - band.minY + 1);
    fish->pos = {x * 256, y * 256};
    // The target shares the starting y, so the first swim is level.
    fish->target = {randomPointInHorizontalBounds() * 256, y * 256};
    bubbles::init(&fish->bubble);
}

namespace {

namespace camera = drune::systems::camera;
namespace tips = fishing_tooltips;
using general::anim_sprite::entry;

constexpr int32_t kPx = 256;
constexpr uint32_t kBite[] = {entry(9, 3), entry(10, 3), entry(11, 3), entry(12, 3)};
constexpr uint32_t kHooked[] = {entry(13, 3), entry(14, 3)};
constexpr anims::AnimData kBiteAnim = {kBite, 4, false};
constexpr anims::AnimData kHookedAnim = {kHooked, 2, true};
constexpr int32_t kFleeLeft = 0, kFleeRight = 400 * kPx;
constexpr int64_t kBubbleAfter = 120;

bool facingLeft(const Fish* f) { return f->sprite.attr1 & prop::kHFlip; }
void face(Fish* f, bool left) { f->sprite.attr1 = (f->sprite.attr1 & ~prop::kHFlip) | (left ? prop::kHFlip : 0); }
// d in front of the hook as the fish sees it: -d facing right, +d facing left.
int32_t ahead(const Fish* f, int32_t d) { return facingLeft(f) ? d : -d; }
void setPriority(Fish* f, int p) { f->sprite.attr2 = (f->sprite.attr2 & ~prop::kPriorityMask) | prop::priorityBits(p); }

void moveToward(Fish* f, Vec2f goal, int32_t sx, int32_t sy) {
    f->pos.x = approach(f->pos.x, goal.x, sx);
    f->pos.y = approach(f->pos.y, goal.y, sy);
}

FishingHook& hook() { return game->hook; }
bool hookNames(const Fish* f) {
    // The range is checked before the index is used, since the hook's index need not name a fish.
    return hook().fishIndex >= 0 && hook().fishIndex < game->fishCount && &game->fish[hook().fishIndex] == f;
}

void takeButton(Fish* f) {
    // The flag pairs each acquire with one release per fish, however often the states ask for the
    // button.
    if (f->showsTooltipA) return;
    tips::fishingToolTips_AcquireBtnA();
    f->showsTooltipA = 1;
}
void giveButton(Fish* f) {
    if (!f->showsTooltipA) return;
    tips::fishingToolTips_ReleaseBtnA();
    f->showsTooltipA = 0;
}

// The turn in progress: once its animation has run, the fish faces the
// other way and turns back into its swim.
bool turning(Fish* f) {
    if (!f->turning) return false;
    // Facing flips only after the turning animation has run. The update that finishes the turn
    // still returns true, so swimming resumes on the next one.
    if (anims::ended(f->anim)) {
        f->turning = 0;
        face(f, !facingLeft(f));
        prop::startAnim(f->anim, gfx::animFishTurnBack);
    }
    return true;
}
void startTurn(Fish* f) {
    f->turning = 1;
    prop::startAnim(f->anim, gfx::animFishTurn);
}
void restartSwimWhenDone(Fish* f) {
    if (anims::ended(f->anim)) prop::startAnim(f->anim, gfx::animFishSwim);
}
bool targetAhead(const Fish* f) {
    // Being exactly at the target counts as ahead, so a fish that has arrived doesn't start
    // turning on the spot.
    return facingLeft(f) ? f->pos.x >= f->target.x : f->pos.x <= f->target.x;
}

void wander(Fish* f) {
    // Swims to the target at up to 1 px per update, then rests there while the timer runs down.
    // With the timer at 60 it waits 60 updates and picks a new place on the 61st, setting the
    // timer for the next rest.
    if (f->pos.x != f->target.x) {
        if (targetAhead(f))
            moveToward(f, f->target, 256, 256);
        else
            startTurn(f);
    } else if (f->timer <= 0) {
        f->timer = 60;
        f->target.x = randomPointInHorizontalBounds() * kPx;
    } else {
        --f->timer;
    }
}

// The fish hangs by its mouth on the hook.
void hangOnHook(Fish* f) {
    const drune::types::Vec2i m = fishKindMouthOffsets[f->kind];
    // For a mouth offset of 10 px, a fish facing right is placed 10 px left of the hook and one
    // facing left 10 px right of it, so turning round keeps the mouth on the hook.
    f->pos = {hook().pos.x + ahead(f, m.x * kPx), hook().pos.y + m.y * kPx};
}

// The nibble ran its course: this fish takes the hook (a fish that held it
// flees), or the nibbling goes on until the timer runs out.
void holdHook(Fish* f, int64_t index, bool predator) {
    // The timer below doesn't run until the bite animation has ended, so its 30 updates come on
    // top of the animation.
    if (!anims::ended(f->anim)) return;
    FishingHook& h = hook();
    // Taking the hook happens once: after fishIndex is set, hookNames is true and later updates
    // only hold and count down.
    if (!hookNames(f)) {
        if (predator) {
            drune::audio::playSound(124, 1024, 256, 128);
        } else {
            // The previous holder is found through the hook, so it must be sent off before
            // fishIndex is overwritten below.
            if (Fish* before = getHookedFish(game.get()); before && before != f) setState(before, fsFlee);
            drune::audio::playSound(39, 1024, 256, 128);
        }
        drune::systems::rumbler::setRumble(game->biteRumble, fishKindBiteRumble[f->kind], 25, 10, 0);
        // The prey is looked up the same way, so it too has to be marked eaten before the
        // predator's index replaces it.
        if (predator)
            if (Fish* prey = getHookedFish(game.get())) setState(prey, fsEaten);
        h.fishIndex = index;
        h.hasFish = 1;
        takeButton(f);
    }
    // Clearing the velocity on each update of the hold cancels whatever speed the hook had built
    // up.
    h.vel = {};
    if (--f->timer <= 0) {
        setState(f, fsFlee);
        if (predator) h.hasFish = 0;
    }
}

void normalSwim(Fish* f) {
    if (turning(f)) return;
    restartSwimWhenDone(f);
    const FishingHook& h = hook();
    if (h.state == hkInWater && hookWithinRange(f)) {
        // Drifts at up to half a pixel per update to a point short of the hook. With an approach
        // distance of 12 px, a fish facing right stops 12 px to the hook's left.
        moveToward(f, {h.pos.x + ahead(f, fishKindApproachDistance[f->kind] * kPx), h.pos.y}, 128, 128);
        // Exact equality is enough only because approach ends on its goal instead of stepping past
        // it.
        if (f->pos.x == h.pos.x + ahead(f, fishKindApproachDistance[f->kind] * kPx) && f->pos.y == h.pos.y)
            setState(f, fsApproach);
        return;
    }
    // A fish already on the hook scares the small and middle fish that notice it.
    if (h.state == hkFishOn && hookWithinRange(f)) {
        setState(f, fsFlee);
        return;
    }
    wander(f);
}

void predatorSwim(Fish* f) {
    if (turning(f)) return;
    restartSwimWhenDone(f);
    const FishingHook& h = hook();
    if (h.state == hkFishOn) {
        if (!hookWithinRange(f)) {
            wander(f);
            return;
        }
        const Fish* prey = getHookedFish(game.get());
        // fishKindPrey is a bit mask of the kinds this predator eats, so a hooked fish outside it
        // makes the predator flee instead of closing in.
        if (prey && (fishKindPrey[f->kind] >> prey->kind & 1)) {
            const Vec2f stop = {h.pos.x + ahead(f, fishKindApproachDistance[f->kind] * kPx), h.pos.y};
            moveToward(f, stop, 256, 128);
            if (f->pos == stop) setState(f, fsApproach);
        } else {
            setState(f, fsFlee);
        }
        return;
    }
    // The counter moves only while the hook is in range and isn't reset here when it leaves, so
    // the 120 updates may come from several visits. Testing for equality opens the bubble once,
    // not on every later update.
    if (hookWithinRange(f) && ++f->bubbleCounter == kBubbleAfter) bubbles::open(&f->bubble);
    wander(f);
}

void normalApproach(Fish* f) {
    const FishingHook& h = hook();
    moveToward(f, {h.pos.x + ahead(f, fishKindApproachDistance[f->kind] * kPx), h.pos.y + 4 * kPx}, 256, 256);
    if (h.state == hkFishOn) setState(f, fsFlee);
    // The entry action sets the timer to 30, so the bite starts on the 30th update of the
    // approach.
    if (--f->timer == 0) setState(f, fsBite);
}

void predatorApproach(Fish* f) {
    if (const Fish* prey = getHookedFish(game.get()))
        moveToward(f, {prey->pos.x + ahead(f, fishKindApproachDistance[f->kind] * kPx), prey->pos.y}, 512, 512);
    if (hook().state != hkFishOn) setState(f, fsSwim);
    setState(f, fsBite);
}

void normalBite(Fish* f, int64_t index) {
    const FishingHook& h = hook();
    const drune::types::Vec2i b = fishKindBiteOffsets[f->kind];
    // The goal follows the hook. A vertical bite offset of 3 puts the fish 4 - 3 = 1 px below it.
    moveToward(f, {h.pos.x + ahead(f, b.x * kPx), h.pos.y + 4 * kPx - b.y * kPx}, 512, 512);
    if (h.state == hkInWater)
        holdHook(f, index, false);
    else
        setState(f, fsFlee);
}

void predatorBite(Fish* f, int64_t index) {
    const FishingHook& h = hook();
    const drune::types::Vec2i b = fishKindBiteOffsets[f->kind];
    // The vertical offset is added here, unlike in normalBite: an offset of 3 gives 8 + 3 = 11 px
    // below the hook.
    moveToward(f, {h.pos.x + ahead(f, b.x * kPx), h.pos.y + 8 * kPx + b.y * kPx}, 1024, 1024);
    if (h.state == hkFishOn)
        holdHook(f, index, true);
    else
        setState(f, fsFlee);
}

void hooked(Fish* f) {
    // The position is copied from the hook before the pull is added, so the fish feels its own tug
    // only once the hook has moved.
    hangOnHook(f);
    FishingHook& h = hook();
    const int32_t s = fishKindStrength[f->kind];
    // The fish fights by pushing the hook's velocity, down on each update and sideways toward its
    // target. When the target is level with the hook in x there is no sideways pull and the facing
    // stays.
    h.vel.y += s;
    if (f->target.x < h.pos.x) {
        h.vel.x -= s;
        face(f, true);
    } else if (f->target.x != h.pos.x) {
        h.vel.x += s;
        face(f, false);
    }
    // A new random target each time the timer runs out changes the direction of the pull.
    if (--f->timer <= 0) {
        f->timer = 60;
        f->target.x = randomPointInHorizontalBounds() * kPx;
    }
}

void finale(Fish* f) {
    hangOnHook(f);
    FishingHook& h = hook();
    const int32_t s = fishKindStrength[f->kind];
    // Pulls sideways as in hooked, but without the downward part and without choosing new targets.
    // Facing comes from the game's fishSide, not from the target.
    if (f->target.x < h.pos.x)
        h.vel.x -= s;
    else if (f->target.x > h.pos.x)
        h.vel.x += s;
    face(f, game->fishSide == 0);
}

void flee(Fish* f) {
    if (turning(f)) return;
    restartSwimWhenDone(f);
    if (targetAhead(f)) {
        // Flees at up to 2 px per update across but only about a tenth of a pixel (25/256) up or
        // down.
        f->pos.x = approach(f->pos.x, f->target.x, 512);
        f->pos.y = approach(f->pos.y, f->target.y, 25);
    } else {
        startTurn(f);
    }
}

// Out of the water and into the display box.
void flyToBox(Fish* f) {
    const Vec2f box = {game->displayBox.x, game->displayBox.y};
    const int32_t dx = std::abs(f->pos.x - box.x);
    // Closes 19/256 of the remaining distance per update, so the flight slows near the box. At
    // exactly 1 px the step is still 19, and below that the fish snaps into place, so x can't
    // stall short of the box.
    f->pos.x = dx < 256 ? box.x : approach(f->pos.x, box.x, dx * 19 >> 8);
    // Starting from -1792 (7 px up per update), the speed stays negative for 47 updates and
    // reaches 32 on the 48th. From then on it serves as the step toward the box, so the fall ends
    // on the box's y.
    f->vel.y += 38;
    if (f->vel.y < 0)
        f->pos.y += f->vel.y;
    else
        f->pos.y = approach(f->pos.y, box.y, f->vel.y);
    if (f->pos == box) setState(f, fsDisplayed);
}

}  // namespace

bool hookWithinRange(const Fish* fish) {
    const FishingHook& h = game->hook;
    // The limits are one unit under 20 px (5120) and 64 px (16384), so a hook at exactly that
    // distance is out of range.
    if (std::abs(h.pos.y - fish->pos.y) > 5119 || std::abs(h.pos.x - fish->pos.x) > 16383) return false;
    return facingLeft(fish) ? h.pos.x <= fish->pos.x : h.pos.x >= fish->pos.x;
}

void setState(Fish* fish, uint8_t state) {
    // Compares with the old state, so it must run before the new one is stored at the end.
    const bool keepsButton = state == fsBite || state == fsHooked || state == fsFinale ||
                             (state == fsFlee && fish->state == fsFlee);
    if (!keepsButton) giveButton(fish);
    switch (state) {
        case fsSwim: prop::startAnim(fish->anim, gfx::animFishSwim); break;
        case fsApproach: fish->timer = 30; break;
        case fsBite:
            anims::restart(fish->anim, &kBiteAnim);
            fish->timer = 30;
            // A biting fish shows its true colours even if its kind was never caught; fleeing puts
            // the tint back.
            setToColourPalette(fish);
            setPriority(fish, 1);
            break;
        case fsHooked:
            drune::audio::playSound(79, 1024, 256, 128);
            anims::restart(fish->anim, &kHookedAnim);
            setToColourPalette(fish);
            setPriority(fish, 1);
            break;
        case fsFlee: {
            // A second order to flee keeps the chosen side and depth and doesn't repeat the sound.
            if (fish->state == fsFlee) break;
            drune::audio::playSound(15, 819, 153, 128);
            setPaletteBasedOnCaught(fish);
            setPriority(fish, 2);
            prop::startAnim(fish->anim, gfx::animFishSwim);
            // Drops a half-finished turn, whose animation has just been replaced.
            fish->turning = 0;
            // The side is random whatever the facing; flee turns the fish round first if the
            // target lies behind it.
            fish->target.x = (korri::utils::prngStep() & 1) ? kFleeRight : kFleeLeft;
            // The random part spans 0 to 10240, or 40 px, so the depth changes by at most 20 px
            // either way.
            fish->target.y = fish->pos.y - 20 * kPx + korri::utils::randomBelow(10241);
            break;
        }
        case fsCaught:
            fish->vel.y = -1792;
            fishing_fx::createBigSplash(fish->pos, 2);
            drune::audio::playSound(57, 1024, 256, 128);
            break;
        // An eaten fish stays in the list without graphics; draw skips it, so its tiles aren't
        // taken again.
        case fsEaten: destroy(fish); break;
        case fsDisplayed:
            actors::shard::playShardSound();
            prop::startAnim(fish->anim, gfx::animFishSwim);
            face(fish, false);
            break;
        default: break;
    }
    fish->state = state;
}

void update(Fish* fish, int64_t index) {
    // Goes before the handlers, which test whether the animation has ended and may start another.
    anims::update(fish->anim);
    const bool predator = fish->kind >= 8;
    switch (fish->state) {
        case fsSwim: predator ? predatorSwim(fish) : normalSwim(fish); break;
        case fsApproach: predator ? predatorApproach(fish) : normalApproach(fish); break;
        case fsBite: predator ? predatorBite(fish, index) : normalBite(fish, index); break;
        case fsHooked: hooked(fish); break;
        case fsFinale: finale(fish); break;
        case fsFlee: flee(fish); break;
        case fsCaught: flyToBox(fish); break;
        // Copied anew on each update, so the fish moves with the box while it slides.
        case fsDisplayed: fish->pos = {game->displayBox.x, game->displayBox.y}; break;
        default: break;
    }
    bubbles::update(&fish->bubble);
}

void draw(Fish* fish) {
    if (fish->state == fsEaten) return;
    const gfx::GfxData& g = graphicOf(*fish);
    const drune::types::Vec2i off = fishKindSpriteOffsets[fish->kind];
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t left = (fish->pos.x >> 8) - cam.x - off.x, top = (fish->pos.y >> 8) - cam.y - off.y;
    const bool visible = left + g.width >= 0 && top + g.height >= 0 && left < 320 && top < 180;
    const uint16_t graphic = fishKindGraphics[fish->kind];
    const uint16_t frame = prop::graphicFrame(fish->anim);
    if (fish->hasTiles) {
        // The tiles keep the last picture, so a copy is needed only when a new frame starts.
        if (anims::frameStarts(fish->anim)) prop::copyFrame(fish->sprite, graphic, frame);
        if (visible)
            prop::putSprite(fish->sprite, left, top);
        else
            freeTiles(fish);
    } else if (visible) {
        const int n = tilesOf(*fish);
        // The second argument is the exponent of the tile count rounded up to a power of two: 12
        // tiles round to 16 and give 4.
        prop::setTile(fish->sprite, korri::kit::obj_tile_manager::allocObjTiles(n, std::countr_zero(std::bit_ceil(static_cast<unsigned>(n)))));
        fish->hasTiles = 1;
        // Fresh tiles need the current frame at once, even in the middle of its showing.
        prop::copyFrame(fish->sprite, graphic, frame);
        prop::putSprite(fish->sprite, left, top);
    }
    // Called even when the fish itself is out of view, with the bubble placed at the fish's x and
    // 32 px above its sprite.
    bubbles::draw(&fish->bubble, left + off.x, top - 32);
}

void destroy(Fish* fish) {
    freeTiles(fish);
    bubbles::destroy(&fish->bubble);
}

void suspend(Fish* fish) {
    freeTiles(fish);
    bubbles::suspend(&fish->bubble);
}

void resume(Fish* fish) {
    // No tiles are taken here; draw does that once the fish is visible. The palette is set again
    // because the banks may have new numbers after setupFishModule.
    bubbles::resume(&fish->bubble);
    const uint8_t s = fish->state;
    if (s == fsHooked || s == fsFinale || s == fsCaught || s == fsDisplayed)
        setToColourPalette(fish);
    else
        setPaletteBasedOnCaught(fish);
}

namespace {
void moduleInit() { palettes = {}; }
}  // namespace
WENDLE_MODULE(541, minigames_fishinggame_fishing_fish, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_fish, palettes)

}  // namespace minigames::fishinggame::fishing_fish
