/*
 * Wraps the handheld menu's stat box as a panel that slides sideways on the fishing screen. show
 * and hide only flip a flag; update picks the target x from it and eases towards it, and place
 * moves the box and both its labels together. The count text is rebuilt only by refreshCount,
 * which init calls once, so a change to the save's caught kinds appears after another call to it.
 */
#include "minigames/fishinggame/fishing_widget_statbox.h"

#include <bit>
#include <cstdio>

#include "drune/translations/translations.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "savedata.h"
#include "systems/uibuttons.h"

namespace minigames::fishinggame::fishing_widget_statbox {

namespace {
namespace sb = scenes::pda::widget_statbox;
namespace labels = drune::labels;

// The badge of the menu's stat box icons.
constexpr uint16_t kIcon = 1;

void place(FishingStatBox* box, int32_t x) {
    // Position and target are set alike, so the box has no slide of its own pending and the easing
    // in update is the only motion.
    sb::Statbox& b = box->box;
    b.x = b.targetX = x;
    b.y = b.targetY = kY;
    const int32_t px = x >> 8, py = kY >> 8;
    // At the shown position, 223 px, a left-to-right caption lands at (233, 149) and the value at
    // (244, 159).
    placeLabel(b.caption, (b.caption.flags & labels::kRightToLeft) ? px - 4 : px + 10, py + 4);
    placeLabel(b.value, (b.value.flags & labels::kRightToLeft) ? px + 2 : px + 21, py + 14);
}
}  // namespace

void init(FishingStatBox* box) {
    *box = {};
    sb::init(&box->box, kHiddenX, kY, kIcon, false);
    box->box.hintKey = sb::kNoHint;
    labels::put(&box->box.caption, drune::translations::getText(txttotalSpecies));
    box->hidden = 1;
    refreshCount(box);
    place(box, kHiddenX);
}

void show(FishingStatBox* box) { box->hidden = 0; }
void hide(FishingStatBox* box) { box->hidden = 1; }

void refreshCount(FishingStatBox* box) {
    // One bit per kind; the mask keeps bits above the twelfth out of the count. 0x805 has three
    // bits set and reads "3/12".
    const int caught = std::popcount(static_cast<unsigned>(savedata::sav.fishKindsCaught & 0xFFF));
    std::snprintf(box->countText, sizeof box->countText, "%d/%d", caught, kFishKindCount);
    box->box.value.flags &= static_cast<uint8_t>(~labels::kRightToLeft);
    labels::put(&box->box.value, box->countText);
}

void update(FishingStatBox* box) { place(box, easeToward(box->box.x, box->hidden ? kHiddenX : kShownX)); }

void draw(FishingStatBox* box) {
    // The hidden rest at 330 px draws nothing, while a box sliding out is still drawn until its
    // left edge passes 320 px.
    if (box->box.x > 320 * 256 || !box->box.alive) return;
    sb::draw(&box->box);
    systems::uibuttons::drawConfirmIcon((box->box.x >> 8) + 76, (kY >> 8) + 12, 0, 0);
}

void suspend(FishingStatBox* box) { sb::suspend(&box->box); }
void destroy(FishingStatBox* box) { sb::destroy(&box->box); }
void resume(FishingStatBox* box) {
    sb::resume(&box->box);
    box->box.hintKey = sb::kNoHint;
}

}  // namespace minigames::fishinggame::fishing_widget_statbox
