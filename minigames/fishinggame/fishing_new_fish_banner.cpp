/*
 * Slides a banner with a title and a bonus line in and out, built from a background band, five
 * sprites drawn twice or once each, and two labels. show and hide only set the direction; update
 * eases the height, and once a hiding banner has passed kGoneY it becomes hidden. Graphics and
 * labels are held from init or resume until suspend, as `holding` records. The labels' palette
 * bank is taken separately, when the banner is shown, and given back when it has gone.
 */
#include "minigames/fishinggame/fishing_new_fish_banner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "savedata.h"
#include "systems/overlay.h"
#include "systems/visuals/framework.h"

namespace minigames::fishinggame::fishing_new_fish_banner {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace labels = drune::labels;
namespace pm = korri::kit::pal_manager;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint16_t kControl = 2 | 0 << 2 | 29 << 8;  // priority 2, character block 0, screen block 29
constexpr uint16_t kBgOn[4] = {0x0100, 0x0200, 0x0400, 0x0800};
constexpr int kBannerColours = 144, kBackdropShade = 9;

bool arabic() { return getLanguage() == kArabic; }
SpriteWords* spriteSet(NewFishBanner* b, int i) {
    SpriteWords* all[5] = {&b->a, &b->b, &b->c, &b->d, &b->e};
    return all[i];
}
// Each of the five: its graphic and frame, its alignment.
struct BannerSprite {
    uint16_t graphic;
    uint16_t frame;
    int alignShift;
};
constexpr BannerSprite kSprites[5] = {{gfxFishingBannerA, 0, 5}, {gfxFishingBannerB, 0, 1},
                              {gfxFishingBannerB, 1, 1}, {gfxFishingBannerD, 0, 3},
                              {gfxFishingBannerE, 0, 2}};

// The band behind the text on the banner's layer: tiles, map and colours.
void loadPicture(const NewFishBanner* b) {
    korri::reg16(systems::visuals::bgCnt(b->layer)) = kControl;
    systems::visuals::loadBackground(b->layer, bgFishingBanner);
    pm::colorBuf[kBackdropShade] = korriBgPalData[bgFishingBanner][0];
}

gfx::PalUsage* usage() { return &gfx::palUsages[gfx::staticGfxData[gfxFishingBannerA].paletteId]; }

// Overwrites the sprite words, so tiles held earlier must have gone through giveSprites first. All
// five acquire the palette use of banner A, which is why giveSprites releases that same use five
// times.
void takeSprites(NewFishBanner* b) {
    for (int i = 0; i < 5; ++i) {
        const BannerSprite& p = kSprites[i];
        SpriteWords& w = *spriteSet(b, i);
        w = prop::spriteWords(p.graphic, 1);
        const gfx::GfxData& g = gfx::staticGfxData[p.graphic];
        prop::setTile(w, tiles::allocObjTiles(g.frameSize / 8, p.alignShift));
        prop::setBank(w, gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g)));
        prop::copyFrame(w, p.graphic, p.frame);
    }
}

void giveSprites(NewFishBanner* b) {
    for (int i = 0; i < 5; ++i) {
        tiles::freeObjTiles(prop::tileOf(*spriteSet(b, i)));
        gfx::releaseObjPal(usage());
    }
}

// The bonus label is built from the stored text, so after resume it shows the last bonus again.
// Both start at height 0 until placeLabels moves them.
void setUpLabels(NewFishBanner* b) {
    const bool rtl = arabic();
    labels::init(&b->title, 0, 0, 8, 15, drune::translations::getText(txtnewFish), &DialogueFont, 1, 2, 1, rtl);
    labels::renderRainbow(&b->title);
    labels::alignCenter(&b->title, kX >> 8);
    labels::init(&b->bonus, 0, 0, 4, 4, b->bonusText, &SmallFont, 14, 15, 1, rtl);
    labels::alignCenter(&b->bonus, kX >> 8);
}

// The labels' lines on the banner where it stands now.
void placeLabels(NewFishBanner* b) {
    setLabelY(b->title, (b->y >> 8) + (arabic() ? 4 : 5));
    setLabelY(b->bonus, (b->y >> 8) + (arabic() ? 19 : 18));
}

// A bank of its own for the labels: the rainbow's colours, turned each
// eighth frame.
void takeRainbow(NewFishBanner* b) {
    // A bank number of 0 or more means one is held, so a repeated call takes no second bank.
    if (b->rainbowBank >= 0) return;
    b->rainbowBank = static_cast<int16_t>(pm::allocObjPal());
    uint16_t* to = pm::colorBuf + pm::kObjPalBase + b->rainbowBank * 16;
    std::memcpy(to, gfx::paletteColours(gfx::staticGfxData[gfxFishingRainbowColours]), 16 * sizeof(uint16_t));
    // Written after the copy, which fills all 16 entries. These are the two numbers given to the
    // bonus label, and turnRainbow leaves them alone, so its colours stand still.
    to[14] = 0x7FFE;
    to[15] = 0x1F53;
    setLabelBank(b->title, b->rainbowBank);
    setLabelBank(b->bonus, b->rainbowBank);
}

void giveRainbow(NewFishBanner* b) {
    if (b->rainbowBank < 0) return;
    pm::freeObjPal(b->rainbowBank);
    b->rainbowBank = -1;
}

void turnRainbow(NewFishBanner* b) {
    if (b->rainbowBank < 0) return;
    uint16_t* c = pm::colorBuf + pm::kObjPalBase + b->rainbowBank * 16;
    // The colours 2..13 move as six pairs: each pair takes the next one's place and the first goes
    // to the end. At one turn every eight updates the cycle repeats after 48.
    const uint16_t first = c[2], second = c[3];
    for (int i = 2; i < 12; i += 2) {
        c[i] = c[i + 2];
        c[i + 1] = c[i + 3];
    }
    c[12] = first;
    c[13] = second;
}

}  // namespace

void init(NewFishBanner* banner, uint8_t layer) {
    *banner = {};
    banner->x = kX;
    banner->y = kStartY;
    // loadPicture reads the layer, so it must be stored first.
    banner->layer = layer;
    banner->state = nbHidden;
    setUpLabels(banner);
    loadPicture(banner);
    takeSprites(banner);
    banner->holding = 1;
}

// On a banner already in view this only changes the bonus and turns a slide out back into a slide
// in; band and bank are still in place.
void show(NewFishBanner* banner, int32_t bonus) {
    if (banner->state == nbHidden) {
        takeRainbow(banner);
        // The band's tiles share the layer with the dialogue box's kind of
        // use: load them again before showing.
        loadPicture(banner);
        drune::scenes::display |= kBgOn[banner->layer & 3];
    }
    systems::overlay::setOverlayImpl(0);
    // Text too long for the buffer is cut off, still terminated.
    std::snprintf(banner->bonusText, sizeof banner->bonusText, "%s %d", drune::translations::getText(txtfishBonus),
                  static_cast<int>(bonus));
    labels::put(&banner->bonus, banner->bonusText);
    labels::alignCenter(&banner->bonus, kX >> 8);
    banner->state = nbShowing;
}

void hide(NewFishBanner* banner) {
    // A hidden banner must stay hidden, or update would start working on one that holds no rainbow
    // bank.
    if (banner->state != nbHidden) banner->state = nbHiding;
}

bool isHidden(const NewFishBanner* banner) { return banner->state == nbHidden; }

void update(NewFishBanner* banner) {
    if (banner->state == nbHidden) return;
    // The band drifts half a pixel per update.
    banner->scroll -= 128;
    if (banner->state == nbShowing) {
        banner->y = easeToward(banner->y, kShownY);
    } else {
        banner->y = easeToward(banner->y, kHiddenY);
        // The bank is kept until the banner is out of view, so the labels hold their colours
        // during the slide.
        if (banner->y < kGoneY) {
            giveRainbow(banner);
            banner->state = nbHidden;
        }
    }
    // Comes after the easing, so the labels follow this frame's height.
    placeLabels(banner);
    if (++banner->rainbowTimer % 8 == 0) turnRainbow(banner);
}

void draw(NewFishBanner* banner) {
    // Hidden, the layer is left to the dialogue box.
    if (banner->state == nbHidden) return;
    const uint32_t layer = banner->layer & 3;
    // Each layer's pair of scroll registers is 4 bytes on from the last: layer 1 uses 0x014 and
    // 0x016. The vertical scroll runs against the banner: at 20 px it is 8 - 20 = -12.
    korri::reg16(0x010 + 4 * layer) = static_cast<uint16_t>(banner->scroll >> 8);
    korri::reg16(0x012 + 4 * layer) = static_cast<uint16_t>(8 - (banner->y >> 8));
    // Without `holding` the tiles and labels have been given back, so nothing may be drawn from
    // them.
    if (banner->y < kGoneY || !banner->holding) return;
    const int32_t x = banner->x >> 8, y = banner->y >> 8;
    // The frame takes ten sprites, so with objNum below ten none is attempted.
    if (x >= 40 && x < 392 && y >= -48 && y < 148 && drune::objs::objNum >= 10) {
        // Takes the words by value, so the flip for a mirrored piece does not stick to the stored
        // sprite.
        auto put = [](SpriteWords w, int32_t px, int32_t py, bool flip) {
            if (flip) w.attr1 |= prop::kHFlip;
            prop::putSprite(w, px, py);
        };
        put(banner->a, x - 72, y, false);
        put(banner->a, x + 8, y, true);
        put(banner->b, x - 8, y, false);
        put(banner->b, x, y, false);
        put(banner->c, x - 8, y + 16, false);
        put(banner->c, x, y + 16, false);
        put(banner->d, x - 72, y + 32, false);
        put(banner->d, x + 40, y + 32, true);
        put(banner->e, x - 40, y + 32, false);
        put(banner->e, x + 24, y + 32, true);
    }
    labels::draw(&banner->title);
    labels::draw(&banner->bonus);
}

// State and height are kept, so resume can carry on mid-slide. The `holding` test makes destroy
// after suspend harmless.
void suspend(NewFishBanner* banner) {
    if (!banner->holding) return;
    giveSprites(banner);
    giveRainbow(banner);
    labels::destroy(&banner->title);
    labels::destroy(&banner->bonus);
    banner->holding = 0;
}

void destroy(NewFishBanner* banner) { suspend(banner); }

void resume(NewFishBanner* banner) {
    if (banner->holding) return;
    // The labels must exist before takeRainbow gives them their bank, and they need placing again
    // at the end because they are built at height 0.
    setUpLabels(banner);
    loadPicture(banner);
    takeSprites(banner);
    banner->holding = 1;
    if (banner->state != nbHidden) {
        takeRainbow(banner);
        drune::scenes::display |= kBgOn[banner->layer & 3];
    }
    placeLabels(banner);
}

}  // namespace minigames::fishinggame::fishing_new_fish_banner
