/*
 * Slides a translated caption into view from above the screen and out again. show and hide only
 * flip a flag; update eases a 24.8 height toward the matching rest position. The label and its
 * object palette are taken and returned as a pair under the holding flag, while the height and the
 * hidden flag survive a suspend, so resume picks up the slide where it stood.
 */
#include "minigames/fishinggame/fishing_nice_catch_label.h"

#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "savedata.h"

namespace minigames::fishinggame::fishing_nice_catch_label {

namespace {
namespace gfx = korri::graphics;
namespace labels = drune::labels;

constexpr uint16_t kPalette = 45;
constexpr int32_t kCentre = 160;

gfx::PalUsage* usage() { return &gfx::palUsages[kPalette]; }

void take(NiceCatchLabel* l) {
    labels::init(&l->label, 0, l->y >> 8, 8, 14, drune::translations::getText(txtniceCatch), &DialogueFont, 5, 7, 0,
                 getLanguage() == kArabic);
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingNiceCatchColours];
    setLabelBank(l->label, gfx::acquireObjPal(usage(), gfx::paletteColours(g), 16));
    labels::alignCenter(&l->label, kCentre);
    l->holding = 1;
}
}  // namespace

void init(NiceCatchLabel* label) {
    *label = {};
    // The height must be set before take, which builds the label at y >> 8.
    label->y = kHiddenY;
    label->hidden = 1;
    take(label);
}

void show(NiceCatchLabel* label) { label->hidden = 0; }
void hide(NiceCatchLabel* label) { label->hidden = 1; }

void update(NiceCatchLabel* label) {
    label->y = easeToward(label->y, label->hidden ? kHiddenY : kShownY);
    setLabelY(label->label, label->y >> 8);
}

void draw(NiceCatchLabel* label) {
    // Hiding ends at -10 px, so drawing stops 2 px before that.
    if (label->holding && label->y >= kDrawnFromY) labels::draw(&label->label);
}

void destroy(NiceCatchLabel* label) {
    if (!label->holding) return;
    labels::destroy(&label->label);
    gfx::releaseObjPal(usage());
    label->holding = 0;
}

void resume(NiceCatchLabel* label) {
    if (!label->holding) take(label);
}

}  // namespace minigames::fishinggame::fishing_nice_catch_label
