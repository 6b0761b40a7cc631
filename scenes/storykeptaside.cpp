#include "scenes/storykeptaside.h"

#include <cstdio>
#include <utility>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/messagepage.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::storykeptaside {

constinit State state;

namespace {

// The page's lines with the two names in. A name is a run of Latin letters,
// digits and marks that reads left to right: on a right-to-left page it is
// turned, as the texts store their Latin words.
void showPage() {
    korri::log("The save file " + state.file + " could not be used as it was; it is kept as " + state.keptAs +
               " (the player is told).");
    const bool rtl = shared::langs::isRightToLeft(getLanguage());
    char file[160], keptAs[160];
    const std::string keptName(hw::fileName(state.keptAs));
    if (rtl) {
        drune::tte_rtl::copyStringMirrored(file, sizeof file, state.file.c_str());
        drune::tte_rtl::copyStringMirrored(keptAs, sizeof keptAs, keptName.c_str());
    } else {
        std::snprintf(file, sizeof file, "%s", state.file.c_str());
        std::snprintf(keptAs, sizeof keptAs, "%s", keptName.c_str());
    }
    char lines[512];
    std::snprintf(lines, sizeof lines, drune::translations::getText(txtStoryKeptAside), file, keptAs);
    messagepage::show(state.page, drune::translations::getText(txtStoryKeptAsideTitle), lines);
}

void show() {
    state.timer = 0;
    state.step = stStart;
    state.page = {};
    messagepage::blank();
}

// Told: the page comes once a start.
void hide() {
    systems::overlay::overlaycommon::hideButton();
    state = {};
}

void update() {
    ++state.timer;
    switch (state.step) {
        case stStart:
            if (!messagepage::black()) break;
            showPage();
            state.step = stShown;
            break;
        case stShown:
            if (messagepage::answered()) state.step = stLeaving;
            break;
        case stLeaving:
            if (!messagepage::black()) break;
            drune::scenes::setScene(state.next);
            break;
    }
}

void draw() { messagepage::draw(state.timer); }

}  // namespace

constexpr drune::scenes::SceneObj StoryKeptAside = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(StoryKeptAside)

void tell(std::string file, std::string keptAs, const drune::scenes::SceneObj* next) {
    state.file = std::move(file);
    state.keptAs = std::move(keptAs);
    state.next = next;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_storykeptaside, moduleInit)
WENDLE_MODULE_STATE(scenes_storykeptaside, state)

}  // namespace scenes::storykeptaside
