/*
 * Shows the control hints over the minigame: arrows round the hook and the deduver, an exit sign,
 * a cast caption and a button prompt. Callers set flags, a target and a count; update moves the
 * caption and the button animation, and draw decides from these what goes on screen. take gathers
 * tiles, palettes and the label in one go and suspend returns them in matching numbers, with
 * holding telling whether they are held. The callers' settings outlive a suspend, so resume only
 * needs take.
 */
#include "minigames/fishinggame/fishing_tooltips.h"

#include <cstdlib>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/general/anim_sprite.h"
#include "savedata.h"
#include "systems/uibuttons.h"

namespace minigames::fishinggame::fishing_tooltips {

constinit TooltipsState state;

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace anims = drune::anims;
namespace labels = drune::labels;
namespace tiles = korri::kit::obj_tile_manager;
using gameinput::GameKey;

using general::anim_sprite::entry;
constexpr uint32_t kButtonFrames[] = {entry(0, 2), entry(1, 2)};
constexpr anims::AnimData kButtonAnim = {kButtonFrames, 2, true};

// The small arrows' frames: side (pointing left), up, down, each dim then lit.
constexpr int kSide = 0, kUp = 2, kDown = 4;
// Small arrows use one tile a picture, three directions by two states; big arrows use four tiles
// for each of two pictures.
constexpr int kSmallTiles = 6, kBigTiles = 8, kPressTiles = 16, kSignTiles = 16;
constexpr uint16_t kExitSignFrame = 1;        // of the pause sign's graphic
constexpr uint16_t kCastColours = gfxFishingHintColours;
// The exit sign stands on the quay left of the pier (its top at world y 160),
// the way back to the land, clear of the angler, his line and the catch.
constexpr int32_t kExitX = 80, kExitY = 130;  // world px
constexpr int32_t kButtonX = 288, kButtonY = 148, kPressX = 280, kPressY = 132;
constexpr int32_t kCastLabelY = 150, kCastIconY = 149;
constexpr uint8_t kIconStyle = 2;
constexpr uint16_t kCastSizeCode = 8;  // 8 x 16 sprites
constexpr int kCastSprites = 6;
constexpr unsigned kCastInk = 14, kCastShadow = 11;
constexpr uint8_t kArabic = 6;

bool held(GameKey k) { return keyHeld(k); }

gfx::PalUsage* hintsUsage() { return &gfx::palUsages[gfx::staticGfxData[gfxFishingArrows].paletteId]; }
gfx::PalUsage* castUsage() { return &gfx::palUsages[gfx::staticGfxData[kCastColours].paletteId]; }

// Each call takes the hints palette once more, so the four sprites made in take need four
// releases.
void takeSprite(SpriteWords& w, uint16_t graphic, int tileCount, int alignShift) {
    w = prop::spriteWords(graphic, 2);
    prop::setTile(w, tiles::allocObjTiles(tileCount, alignShift));
    const gfx::GfxData& colours = gfx::staticGfxData[gfxFishingArrows];
    prop::setBank(w, gfx::acquireObjPal(hintsUsage(), gfx::paletteColours(colours), gfx::colourCountOf(colours)));
}

void take(FishingToolTips* t) {
    takeSprite(t->smallArrows, gfxFishingArrows, kSmallTiles, 3);
    takeSprite(t->bigArrows, gfxFishingBigArrows, kBigTiles, 3);
    takeSprite(t->buttonPress, gfxFishingButtonPress, kPressTiles, 4);
    takeSprite(t->exitSign, gfx::gfxPauseSign, kSignTiles, 4);
    const gfx::GfxData& colours = gfx::staticGfxData[kCastColours];
    const int bank = gfx::acquireObjPal(castUsage(), gfx::paletteColours(colours), gfx::colourCountOf(colours));
    labels::init(&t->castLabel, 0, kCastLabelY, kCastSizeCode, kCastSprites, drune::translations::getText(txtcast),
                 &DialogueFont, kCastInk, kCastShadow, 0, getLanguage() == kArabic);
    // The bank sits in the upper half of attr2; the other bits from init are kept.
    t->castLabel.attr2 = (t->castLabel.attr2 & ~prop::kBankMask) | static_cast<uint32_t>(bank) << 16;
    t->holding = 1;
    // The new tiles have no pictures yet; the next draw loads them all.
    t->firstDraw = 1;
}

// Frame `frame` of a graphic into tile `at` onward.
void load(const SpriteWords& w, uint16_t graphic, uint16_t frame, int at) {
    // Works on a copy, so the set keeps its first tile.
    SpriteWords to = w;
    prop::setTile(to, at);
    prop::copyFrame(to, graphic, frame);
}

// A sprite of the set showing its tile `tile` (counted from its first).
void put(const SpriteWords& set, int tile, int32_t x, int32_t y, bool mirrored) {
    SpriteWords w = set;
    prop::setTile(w, prop::tileOf(set) + tile);
    if (mirrored) w.attr1 |= prop::kHFlip;
    prop::putSprite(w, x, y);
}

}  // namespace

void initFishingToolTips() {
    destroyFishingToolTips();
    self = std::make_unique<FishingToolTips>();
    anims::restart(self->buttonAnim, &kButtonAnim);
    take(self.get());
}

// The arrow switches are flags, not counts: one release turns them off however many acquires came
// before.
void fishingToolTips_AcquireSmallArrows() {
    if (self) self->smallArrowsOn = 1;
}
void fishingToolTips_ReleaseSmallArrows() {
    if (self) self->smallArrowsOn = 0;
}
void fishingToolTips_AcquireBigArrows() {
    if (self) self->bigArrowsOn = 1;
}
void fishingToolTips_ReleaseBigArrows() {
    if (self) self->bigArrowsOn = 0;
}

void fishingToolTips_AcquireBtnA() {
    if (!self) return;
    // Users are counted: after two acquires and one release the prompt stays. An acquire that
    // leaves the count above 0 starts the press animation afresh.
    if (++self->buttonUsers > 0) anims::restart(self->buttonAnim, &kButtonAnim);
}

void fishingToolTips_ReleaseBtnA() {
    if (self) --self->buttonUsers;
}

// Shows the prompt whatever the count is; switching it off again leaves the users' claims
// standing.
void fishingToolTips_BtnAOverride(bool on) {
    if (self) self->buttonOverride = on;
}

void fishingToolTips_ExitPromptOverride(bool on) {
    if (self) self->exitOn = on;
}

void fishingToolTips_CastOverride(bool on) {
    if (!self) return;
    self->castOn = on;
    // Only the target jumps here; update slides castX after it.
    self->castTargetX = on ? kCastShownX : kCastHiddenX;
}

bool buttonShown() { return self && (self->buttonUsers > 0 || self->buttonOverride); }

void updateFishingToolTips() {
    if (!self) return;
    if (!self->castOn && buttonShown()) anims::update(self->buttonAnim);
    // Covers 25/256 of the remaining way per update: 100 px left (25600) gives a step of 2500,
    // nearly 10 px.
    self->castX += (self->castTargetX - self->castX) * 25 >> 8;
    // Rounding would stall the slide: with 10 units to go, 250 >> 8 is 0. Under one pixel it
    // therefore lands on the target.
    if (std::abs(self->castTargetX - self->castX) <= 255) self->castX = self->castTargetX;
    if (self->holding) {
        labels::alignLeft(&self->castLabel, (self->castX >> 8) - 10);
        self->castLabel.attr0 = (self->castLabel.attr0 & 0xFFFF) | static_cast<uint32_t>(kCastLabelY) << 16;
    }
}

void drawFishingToolTips() {
    FishingToolTips* t = self.get();
    if (!t || !t->holding) return;
    if (t->firstDraw) {
        for (int k = 0; k < kSmallTiles; ++k) load(t->smallArrows, gfxFishingArrows, static_cast<uint16_t>(k), prop::tileOf(t->smallArrows) + k);
        for (int k = 0; k < 2; ++k) load(t->bigArrows, gfxFishingBigArrows, static_cast<uint16_t>(k), prop::tileOf(t->bigArrows) + 4 * k);
        load(t->exitSign, gfx::gfxPauseSign, kExitSignFrame, prop::tileOf(t->exitSign));
        // The press picture is loaded here too, since the animation may be between frame starts.
        load(t->buttonPress, gfxFishingButtonPress, prop::graphicFrame(t->buttonAnim), prop::tileOf(t->buttonPress));
        t->firstDraw = 0;
    }
    if (anims::frameStarts(t->buttonAnim))
        load(t->buttonPress, gfxFishingButtonPress, prop::graphicFrame(t->buttonAnim), prop::tileOf(t->buttonPress));
    const auto& cam = drune::systems::camera::cameraOffset;
    if (t->smallArrowsOn && drune::objs::objNum >= 4 && game) {
        const int32_t hx = (game->hook.pos.x >> 8) - cam.x, hy = (game->hook.pos.y >> 8) - cam.y;
        // Shoulder buttons light the vertical arrows too. The bool is added to the tile number, so
        // a held key picks the lit picture next to the dim one.
        const bool up = held(gameinput::gkUp) || padHeld(hw::btnRightShoulder);
        const bool down = held(gameinput::gkDown) || padHeld(hw::btnLeftShoulder);
        put(t->smallArrows, kUp + up, hx - 4, hy - 14, false);
        put(t->smallArrows, kDown + down, hx - 4, hy + 12, false);
        put(t->smallArrows, kSide + held(gameinput::gkLeft), hx - 16, hy, false);
        // The right arrow is the left one mirrored; with the hook at (100, 80) the pair stands at
        // x 84 and 108, leaving 8 px free on each side.
        put(t->smallArrows, kSide + held(gameinput::gkRight), hx + 8, hy, true);
    }
    if (t->bigArrowsOn && drune::objs::objNum >= 2 && game) {
        const int32_t mx = (game->deduver.pos.x >> 8) - cam.x, my = (game->deduver.pos.y >> 8) - cam.y;
        // Pictures are 4 tiles apart, so a held key adds 4.
        put(t->bigArrows, 4 * held(gameinput::gkLeft), mx - 40, my - 8, false);
        put(t->bigArrows, 4 * held(gameinput::gkRight), mx + 24, my - 8, true);
    }
    if (t->exitOn) {
        // The sign is fixed in the world and shifts with the camera, unlike the prompts below,
        // which have screen positions.
        const int32_t x = kExitX - cam.x, y = kExitY - cam.y;
        prop::putSprite(t->exitSign, x, y);
        systems::uibuttons::drawAbortIcon(x + 8, y, 0, 0);
    }
    // The caption has priority: until it has slid out to 384 px, well past the right edge at 320,
    // it is drawn and the button prompt is left out.
    if (t->castX < 384 * 256) {
        labels::draw(&t->castLabel);
        systems::uibuttons::drawConfirmIcon((t->castX >> 8) - 28, kCastIconY, 0, 0);
        return;
    }
    if (!buttonShown()) return;
    // On picture 0 the icon sits 2 px higher, y 145 against 147, so it moves with the press
    // picture.
    const int32_t lift = prop::graphicFrame(t->buttonAnim) == 0 ? 2 : 0;
    systems::uibuttons::drawConfirmIcon(kButtonX, kButtonY - 1 - lift, kIconStyle, 0);
    prop::putSprite(t->buttonPress, kPressX, kPressY);
}

void suspendFishingToolTips() {
    FishingToolTips* t = self.get();
    if (!t || !t->holding) return;
    for (SpriteWords* w : {&t->smallArrows, &t->bigArrows, &t->buttonPress, &t->exitSign}) {
        tiles::freeObjTiles(prop::tileOf(*w));
        gfx::releaseObjPal(hintsUsage());
    }
    labels::destroy(&t->castLabel);
    gfx::releaseObjPal(castUsage());
    t->holding = 0;
}

void resumeFishingToolTips() {
    if (self && !self->holding) take(self.get());
}

void destroyFishingToolTips() {
    if (!self) return;
    // Must come before the reset, as it reads the tile numbers from the object.
    suspendFishingToolTips();
    self.reset();
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(544, minigames_fishinggame_fishing_tooltips, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_tooltips, state)

}  // namespace minigames::fishinggame::fishing_tooltips
