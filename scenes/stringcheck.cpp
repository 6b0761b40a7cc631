/*
 * Runs a single script on the cutscene engine: show starts it, hide finishes it, and the scene's
 * own update and draw stay empty because the script does the work.
 */
#include "scenes/stringcheck.h"

#include "drune/translations/translations.h"
#include "korri/kit/pal_manager.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"
#include "scripts/steps.h"

namespace scenes::stringcheck {

namespace {

namespace ie = scenes::iecutscene;

constexpr uint16_t kBackdrop = 0x2108;  // dark grey
constexpr int32_t kFadeSpeed = 8;

void show() {
    ie::setDisplay(0);  // the dialogue box only: the overlay shows its own layer
    korri::kit::pal_manager::colorBuf[0] = kBackdrop;
    ie::startScript(AllDialogue);
}
void hide() { ie::finish(); }
void nothing() {}

}  // namespace

void AllDialogue(drune::lib::lcoro::Coro&) {
    namespace tr = drune::translations;
    ie::fadeIn(kFadeSpeed);
    for (int category : kDialogueCategories) {
        const tr::TextCategory c = tr::textCategories[category];
        // The last id is included, so a category from 5 to 7 gives three lines.
        for (uint32_t id = c.first; id <= c.last; ++id)
            scripts::steps::sayWithSamples(scripts::steps::kDeduver, static_cast<uint16_t>(id));
    }
    ie::closeDialogue();
    ie::fadeOut(kFadeSpeed);
    // 256 / 8 makes a wait of 32, the number of steps of 8 in 256, before the debug menu is
    // requested.
    ie::wait(256 / kFadeSpeed);
    goToDebug();
}

constexpr drune::scenes::SceneObj StringCheck = {.show = show, .hide = hide, .update = nothing, .draw = nothing};
WENDLE_SCENE(StringCheck)

}  // namespace scenes::stringcheck
