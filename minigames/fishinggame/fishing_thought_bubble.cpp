/*
 * Runs a small pop-up through hidden, opening, open and closing, and back to hidden. open starts
 * the cycle, update moves it on when an animation ends or the frame count runs out, and setState
 * does the work of each entry. Two sprites are held separately: the bubble's from opening on, the
 * icon's from open on, both until hidden. suspend returns the graphics but leaves state,
 * animations and count alone, so resume can take back just what the state shows.
 */
#include "minigames/fishinggame/fishing_thought_bubble.h"

#include <algorithm>

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::fishinggame::fishing_thought_bubble {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace anims = drune::anims;
namespace tiles = korri::kit::obj_tile_manager;
using general::anim_sprite::entry;

// Opening ends and closing starts on picture 5, the one kOpen holds, so the changes of state show
// no jump.
constexpr uint32_t kOpening[] = {entry(0, 1), entry(1, 1), entry(2, 1), entry(3, 1), entry(4, 1), entry(5, 1)};
constexpr uint32_t kOpen[] = {entry(5, 1)};
constexpr uint32_t kClosing[] = {entry(5, 1), entry(4, 1), entry(3, 1), entry(2, 1), entry(1, 1), entry(0, 1)};
constexpr uint32_t kIcon[] = {entry(13, 3), entry(14, 3)};
constexpr anims::AnimData kOpeningAnim = {kOpening, 6, false};
constexpr anims::AnimData kOpenAnim = {kOpen, 1, true};
constexpr anims::AnimData kClosingAnim = {kClosing, 6, false};
constexpr anims::AnimData kIconAnim = {kIcon, 2, true};

// The icon is the smallest fish of the basin, in the first fish palette.
constexpr uint16_t kIconGraphic = 262;
constexpr uint16_t kBubblePalette = 69, kIconPalette = 64;
constexpr int kIconColours = 15;
constexpr int kBubbleTiles = 16, kIconTiles = 4;

gfx::PalUsage* usage(uint16_t id) { return &gfx::palUsages[id]; }

void takeBubble(ThoughtBubble* b) {
    if (b->bubbleTiles) return;
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingThoughtBubble];
    prop::setTile(b->bubble, tiles::allocObjTiles(kBubbleTiles, 4));
    prop::setBank(b->bubble, gfx::acquireObjPal(usage(kBubblePalette), gfx::paletteColours(g), gfx::colourCountOf(g)));
    b->bubbleTiles = 1;
}

void takeIcon(ThoughtBubble* b) {
    if (b->iconTiles) return;
    const gfx::GfxData& g = gfx::staticGfxData[kIconGraphic];
    prop::setTile(b->icon, tiles::allocObjTiles(kIconTiles, 2));
    // At most 15 colours are loaded, however many the graphic has.
    prop::setBank(b->icon, gfx::acquireObjPal(usage(kIconPalette), gfx::paletteColours(g),
                                              std::min(kIconColours, gfx::colourCountOf(g))));
    b->iconTiles = 1;
}

void giveBack(ThoughtBubble* b) {
    // Each sprite is checked on its own, because during opening, or after a resume while closing,
    // the bubble is held without the icon. The cleared flags make a second call do nothing.
    if (b->bubbleTiles) {
        tiles::freeObjTiles(prop::tileOf(b->bubble));
        gfx::releaseObjPal(usage(kBubblePalette));
    }
    if (b->iconTiles) {
        tiles::freeObjTiles(prop::tileOf(b->icon));
        gfx::releaseObjPal(usage(kIconPalette));
    }
    b->bubbleTiles = b->iconTiles = 0;
}

}  // namespace

void init(ThoughtBubble* b) {
    *b = {};
    b->bubble = prop::spriteWords(gfxFishingThoughtBubble, 1);
    b->icon = prop::spriteWords(kIconGraphic, 1);
    b->state = tbHidden;
}

void open(ThoughtBubble* b) {
    // A bubble already up is left alone, so repeated calls do not restart it.
    if (b->state == tbHidden) setState(b, tbOpening);
}

void setState(ThoughtBubble* b, uint8_t state) {
    switch (state) {
        case tbOpening:
            anims::restart(b->bubbleAnim, &kOpeningAnim);
            takeBubble(b);
            break;
        case tbOpen:
            b->framesLeft = kOpenFrames;
            takeIcon(b);
            anims::restart(b->bubbleAnim, &kOpenAnim);
            anims::restart(b->iconAnim, &kIconAnim);
            break;
        case tbClosing:
            if (b->state != tbHidden) anims::restart(b->bubbleAnim, &kClosingAnim);
            break;
        case tbHidden: giveBack(b); break;
        default: break;
    }
    b->state = state;
}

void update(ThoughtBubble* b) {
    switch (b->state) {
        case tbOpening:
            if (anims::ended(b->bubbleAnim)) setState(b, tbOpen);
            break;
        case tbOpen:
            // Starting from 300, this closes the bubble on the 300th update.
            if (--b->framesLeft <= 0) setState(b, tbClosing);
            anims::update(b->iconAnim);
            break;
        case tbClosing:
            if (anims::ended(b->bubbleAnim)) setState(b, tbHidden);
            break;
        default: break;
    }
    // Runs after the switch, so a bubble animation just restarted takes its first step in the same
    // update.
    if (b->state != tbHidden) anims::update(b->bubbleAnim);
}

void draw(ThoughtBubble* b, int32_t x, int32_t y) {
    if (b->state == tbHidden || !b->bubbleTiles) return;
    // Pictures are copied before the off-screen test; otherwise a frame starting off screen would
    // be missed and the old picture shown on return.
    if (anims::frameStarts(b->bubbleAnim))
        prop::copyFrame(b->bubble, gfxFishingThoughtBubble, prop::graphicFrame(b->bubbleAnim));
    if (b->state == tbOpen && b->iconTiles && anims::frameStarts(b->iconAnim))
        prop::copyFrame(b->icon, kIconGraphic, prop::graphicFrame(b->iconAnim));
    if (x < -32 || x >= 320 || y < -32 || y >= 180) return;
    // The icon goes up only if the bubble around it did.
    if (!prop::putSprite(b->bubble, x, y)) return;
    if (b->state == tbOpen && b->iconTiles) prop::putSprite(b->icon, x + 10, y + 3);
}

void suspend(ThoughtBubble* b) { giveBack(b); }

void resume(ThoughtBubble* b) {
    if (b->state == tbHidden) return;
    takeBubble(b);
    // Freshly taken tiles need the current picture now, as draw copies only when a frame starts.
    prop::copyFrame(b->bubble, gfxFishingThoughtBubble, prop::graphicFrame(b->bubbleAnim));
    if (b->state == tbOpen) {
        takeIcon(b);
        prop::copyFrame(b->icon, kIconGraphic, prop::graphicFrame(b->iconAnim));
    }
}

void destroy(ThoughtBubble* b) { giveBack(b); }

}  // namespace minigames::fishinggame::fishing_thought_bubble
