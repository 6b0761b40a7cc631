/*
 * show blanks the picture, update waits for black before it puts the two texts up, waits for an
 * answer, waits for black again and then asks the platform to quit. Progress sits in the shared
 * state, which show and hide both reset, so each showing starts over from stStart.
 */
#include "scenes/savefolderinuse.h"

#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "scenes/messagepage.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::savefolderinuse {

constinit State state;

namespace {

void show() {
    state = {};
    messagepage::blank();
}

void hide() {
    systems::overlay::overlaycommon::hideButton();
    state = {};
}

void update() {
    ++state.timer;
    switch (state.step) {
        case stStart:
            if (!messagepage::black()) break;
            messagepage::show(state.page, drune::translations::getText(txtSaveFolderInUseTitle),
                              drune::translations::getText(txtSaveFolderInUse));
            state.step = stShown;
            break;
        case stShown:
            if (messagepage::answered()) state.step = stLeaving;
            break;
        case stLeaving:
            if (!messagepage::black()) break;
            state.step = stDone;
            // The step is already stDone here, so quit is called once a showing. A platform that
            // sets no quit service is left sitting in stDone, which does nothing.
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
