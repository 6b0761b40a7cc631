#include "scenes/savefolderinuse.h"

#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "scenes/messagepage.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::savefolderinuse {

constinit State state;

namespace {

namespace fader = drune::systems::fader;

constexpr int kFadeSpeed = 16;
constexpr uint16_t kObj1D = 0x40;

bool faded() { return fader::fadeValue > 255; }

void show() {
    state = {};
    drune::scenes::display = kObj1D;
    fader::fadeValue = 256;
}

void hide() {
    systems::overlay::overlaycommon::hideButton();
    state = {};
}

void update() {
    ++state.timer;
    switch (state.step) {
        case stStart:
            if (!faded()) break;
            messagepage::show(state.page, drune::translations::getText(txtSaveFolderInUseTitle),
                              drune::translations::getText(txtSaveFolderInUse));
            state.step = stShown;
            break;
        case stShown:
            if (gameinput::menukeyHit(korri::input::kiA, 0) || gameinput::menukeyHit(korri::input::kiB, 0)) {
                systems::overlay::overlaycommon::hideButton();
                fader::fadeOut(kFadeSpeed, 0, false);
                state.step = stLeaving;
            }
            break;
        case stLeaving:
            if (!faded()) break;
            state.step = stDone;
            if (auto quit = korriMem()->services.quit) quit();
            break;
        case stDone:
            break;
    }
}

void draw() { messagepage::draw(state.timer); }

}  // namespace

constexpr drune::scenes::SceneObj SaveFolderInUse = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(SaveFolderInUse)

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_savefolderinuse, moduleInit)
WENDLE_MODULE_STATE(scenes_savefolderinuse, state)

}  // namespace scenes::savefolderinuse
