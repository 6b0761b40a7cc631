/*
 * Keeps one sign in the world whose text is a percentage worked out from the save's caught-kind
 * bits. The text lives in the object while the label and palette come and go around it, so a
 * suspended sign keeps its wording. With no sign held, the refresh, draw, suspend, resume and
 * destroy calls return at once.
 */
#include "minigames/fishinggame/fishing_progress_label.h"

#include <bit>
#include <cstdio>

#include "drune/fonts.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/modules.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "savedata.h"

namespace minigames::fishinggame::fishing_progress_label {

constinit ProgressState state;

namespace {
namespace gfx = korri::graphics;
namespace labels = drune::labels;

// The sign's letters are in the angler's colours (palette id 0).
gfx::PalUsage* usage() { return &gfx::palUsages[0]; }

void take(FishingProgressLabel* p) {
    labels::init(&p->label, p->position.x, p->position.y, 8, 5, p->text, &DialogueFont, 2, 1, 2, false);
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingHook];
    setLabelBank(p->label, gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g)));
    p->holding = 1;
}
}  // namespace

// 2133/256 is just under 100/12, so adding 255 before the shift lifts twelve kinds from 99 to 100:
// 25596 + 255 = 25851, and 25851 >> 8 = 100. One kind gives 9, eleven give 92, none gives 0.
int32_t percentOf(int32_t kinds) { return (kinds * 2133 + 255) >> 8; }

void initFishingProgressLabel(drune::types::Vec2i position) {
    // An earlier sign must return its label and palette before the pointer is replaced.
    destroyFishingProgressLabel();
    state.self = std::make_unique<FishingProgressLabel>();
    state.self->position = position;
    take(state.self.get());
    refreshFishingProgressLabel();
}

void refreshFishingProgressLabel() {
    FishingProgressLabel* p = state.self.get();
    if (!p) return;
    // Only the low 12 bits count, one per kind, which keeps the result within 100.
    const int32_t percent = percentOf(std::popcount(static_cast<unsigned>(savedata::sav.fishKindsCaught & 0xFFF)));
    // The text is written even while suspended; resume then shows the newest count.
    std::snprintf(p->text, sizeof p->text, getLanguage() == kArabic ? "%%%d" : "%d%%", static_cast<int>(percent));
    if (p->holding) labels::put(&p->label, p->text);
}

void updateFishingProgressLabel() {}

void drawFishingProgressLabel() {
    FishingProgressLabel* p = state.self.get();
    if (!p || !p->holding) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t y = p->position.y - cam.y;
    if (y < -15) return;
    placeLabel(p->label, p->position.x - cam.x, y);
    labels::draw(&p->label);
}

void suspendFishingProgressLabel() {
    FishingProgressLabel* p = state.self.get();
    if (!p || !p->holding) return;
    labels::destroy(&p->label);
    gfx::releaseObjPal(usage());
    p->holding = 0;
}

void resumeFishingProgressLabel() {
    FishingProgressLabel* p = state.self.get();
    if (!p || p->holding) return;
    take(p);
    labels::put(&p->label, p->text);
}

void destroyFishingProgressLabel() {
    if (!state.self) return;
    suspendFishingProgressLabel();
    state.self.reset();
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(546, minigames_fishinggame_fishing_progress_label, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_progress_label, state)

}  // namespace minigames::fishinggame::fishing_progress_label
