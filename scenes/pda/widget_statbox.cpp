/*
 * Runs a small panel that slides between a shown and a hidden place. init, or resume after a
 * suspend, takes the tiles, the palette and both labels; update then moves the box toward its
 * target and lays the labels out from the new position, and draw copies pending images and emits
 * the sprites. showStatbox and hideStatbox only change the target of the box named by the shared
 * curStatbox, so nothing moves until update runs. The box image, the icon and both text lines
 * share one palette bank.
 */
#include "scenes/pda/widget_statbox.h"

#include <algorithm>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/uibuttons.h"
#include "systems/world.h"

namespace scenes::pda::widget_statbox {

State state;

namespace {

namespace tiles = korri::kit::obj_tile_manager;
namespace labels = drune::labels;
using korri::graphics::gfxStatbox;
using korri::graphics::gfxStatboxIcon;

constexpr int kBoxTiles = 32, kIconTiles = 16;
constexpr int32_t kSpeed = 640, kSpeedTwoPlayers = 896;  // 2.5 and 3.5 pixels a frame
constexpr uint16_t kCaptionSize = 4, kValueSize = 8;     // 16 x 8 and 8 x 16 sprites
constexpr int kCaptionSprites = 4, kValueSprites = 8;

bool rightToLeft() { return shared::langs::isRightToLeft(getLanguage()); }

// The clamp makes a value land exactly on its target instead of swinging around it, and draw
// relies on that when it compares the position with the hidden place for equality. Between kHideY
// and kShowY lie 35 pixels, 8960 in 24.8: 14 frames at 640 or 10 at 896.
int32_t stepToward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Only the high half of each attribute word is replaced, so what the label keeps in the low halves
// survives the move.
void setPos(labels::Label& l, int32_t x, int32_t y) {
    l.attr0 = parts::withHigh(l.attr0, y);
    l.attr1 = parts::withHigh(l.attr1, x);
}

// Tiles, palette and both labels (empty, in the box's bank).
void take(Statbox* box, bool captionRtl, bool valueRtl) {
    // Acquired once for the whole box, so destroy releases it once. The bank is also merged into
    // both labels below, after labels::init has set up their attributes.
    const int bank = parts::acquirePal(gfxStatbox);
    box->boxObj = parts::makeObj(parts::kWide, 3, tiles::allocObjTiles(kBoxTiles, 5), bank, 0);   // 64 x 32
    box->iconObj = parts::makeObj(parts::kSquare, 2, tiles::allocObjTiles(kIconTiles, 4), bank, 0);  // 32 x 32
    const int32_t px = box->x >> 8, py = box->y >> 8;
    labels::init(&box->caption, px, py, kCaptionSize, kCaptionSprites, nullptr, &SmallFont, 13, 10, 0, captionRtl);
    labels::init(&box->value, px, py, kValueSize, kValueSprites, nullptr, &DialogueFont, 15, 8, 0, valueRtl);
    box->caption.attr2 |= static_cast<uint32_t>(bank) << 16;
    box->value.attr2 |= static_cast<uint32_t>(bank) << 16;
    box->alive = 1;
    // Freshly allocated tiles do not hold the panel's images yet; this makes the next visible draw
    // copy them.
    box->tilesDirty = 1;
}

}  // namespace

// The position must be stored before take, which places the labels from it. Target and position
// start equal, so the box stands still until a target is changed.
void init(Statbox* box, int32_t x, int32_t y, uint16_t kind, bool isCurrent) {
    box->isCurrent = isCurrent;
    if (isCurrent) curStatbox = box;
    box->x = box->targetX = x;
    box->y = box->targetY = y;
    box->kind = kind;
    box->valueOffset = 0;
    box->hintKey = getButtonIcon(kind);
    box->hintPlayer = 0;
    box->caption = {};
    box->value = {};
    take(box, rightToLeft(), rightToLeft());
}

// The alive flag makes a second call do nothing, which keeps the tile frees and the palette
// release matched to a single take.
void destroy(Statbox* box) {
    if (!box->alive) return;
    box->alive = 0;
    labels::destroy(&box->caption);
    labels::destroy(&box->value);
    tiles::freeObjTiles(parts::tileOf(box->boxObj));
    tiles::freeObjTiles(parts::tileOf(box->iconObj));
    parts::releasePal(gfxStatbox);
    curStatbox = nullptr;
}

void suspend(Statbox* box) { destroy(box); }

// Texts and directions are read out first because take initialises both labels afresh with no
// text. The directions come from the labels' old flags rather than from the language, which is
// consulted again at the next setLabels.
void resume(Statbox* box) {
    if (box->isCurrent) curStatbox = box;
    const bool captionRtl = box->caption.flags & labels::kRightToLeft;
    const bool valueRtl = box->value.flags & labels::kRightToLeft;
    const char* captionText = box->caption.text;
    const char* valueText = box->value.text;
    take(box, captionRtl, valueRtl);
    labels::put(&box->caption, captionText);
    labels::put(&box->value, valueText);
}

void showStatbox() {
    if (!curStatbox) return;
    curStatbox->targetX = kShowX;
    curStatbox->targetY = kShowY;
}

void hideStatbox() {
    if (!curStatbox) return;
    curStatbox->targetX = kHideX;
    curStatbox->targetY = kHideY;
}

void setLabels(Statbox* box, const char* caption, const char* value) {
    labels::put(&box->caption, caption, rightToLeft());
    labels::put(&box->value, value, rightToLeft());
}

// Marking the tiles dirty is what brings the new icon frame to the screen. The hint is taken as
// given; the default from getButtonIcon is applied only in init.
void changeStyle(Statbox* box, uint16_t kind, int64_t hintKey, int64_t hintPlayer) {
    box->tilesDirty = 1;
    box->kind = kind;
    box->hintKey = hintKey;
    box->hintPlayer = hintPlayer;
}

int64_t getButtonIcon(uint16_t kind) { return kind == 0 ? int64_t{gameinput::gkPause} : kNoHint; }

uint8_t getPal(const Statbox* box) { return static_cast<uint8_t>(parts::bankOf(box->boxObj)); }

void update(Statbox* box) {
    const int32_t speed = systems::world::isMultiplayerMode() ? kSpeedTwoPlayers : kSpeed;
    box->x = stepToward(box->x, box->targetX, speed);
    box->y = stepToward(box->y, box->targetY, speed);
    const int32_t x = box->x >> 8, y = box->y >> 8;
    // The caption's line in its band, a row under the band's lit edge.
    setPos(box->caption, (box->caption.flags & labels::kRightToLeft) ? x - 4 : x + 10, y + 4);
    // Only the row matters here; alignCenter on the next line settles the column. With the box
    // shown and no offset, the line is centred at 223 + 40 = 263.
    setPos(box->value, 0, y + 14);
    labels::alignCenter(&box->value, x + kValueCentre + box->valueOffset);
    // Rewritten at every update so a changed kind takes effect. Only the panel sprite is hidden
    // for kinds 2 and above; the icon and labels are still drawn.
    box->boxObj.attr0 = (box->boxObj.attr0 & ~parts::kModeMask) | (box->kind >= 2 ? parts::kModeHidden : 0);
}

void draw(Statbox* box) {
    // A box resting at the hidden place costs no sprites or copies. Its tilesDirty flag stays set
    // meanwhile, so the images are copied once it starts to move.
    if (box->x == kHideX && box->y == kHideY) return;
    if (box->tilesDirty) {
        parts::copyFrame(parts::tileOf(box->boxObj), gfxStatbox, 0);
        parts::copyFrame(parts::tileOf(box->iconObj), gfxStatboxIcon, box->kind);
        box->tilesDirty = 0;
    }
    const int32_t x = box->x >> 8, y = box->y >> 8;
    // Panel and icon appear together or not at all.
    if (drune::objs::objNum >= 2) {
        parts::put(box->boxObj, x, y);
        parts::put(box->iconObj, x + 63, y + 1);
    }
    labels::draw(&box->caption);
    labels::draw(&box->value);
    // The position is read through curStatbox, hence the null test. For a shown box the key icon
    // goes to 223 + 77 = 300, 145 + 18 = 163.
    if (box->hintKey != kNoHint && curStatbox) {
        const int32_t cx = curStatbox->x >> 8, cy = curStatbox->y >> 8;
        systems::uibuttons::drawGamekeyIcon(static_cast<gameinput::GameKey>(box->hintKey), cx + 77, cy + 18, 0,
                                            static_cast<int>(box->hintPlayer));
    }
}

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_pda_widget_statbox, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_widget_statbox, state)

}  // namespace scenes::pda::widget_statbox
