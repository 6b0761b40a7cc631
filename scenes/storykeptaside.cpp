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

using Fate = filebackup::Kept::Fate;

// What the page told since the game started (0: nothing), kept across a
// soft reset in the transparent entry of the sprites' second palette bank,
// which no picture shows (the accessory's state is in the first's).
constexpr int kToldEntry = 16;
uint16_t gTold = 0;

// What the page tells of the file, as a number: the fate and the backup
// name it is kept under.
uint16_t toldCode(const std::string& file, const filebackup::Kept& kept) {
    int name = 0;
    for (int n = 0; n < hw::kBackupNames && kept.fate == Fate::keptAs; ++n) {
        if (kept.name != hw::backupPath(file, n)) continue;
        name = n + 1;
        break;
    }
    return static_cast<uint16_t>(1 + static_cast<int>(kept.fate) + 4 * name);
}

// A name as a line shows it: a run of Latin letters, digits and marks that
// reads left to right, turned on a right-to-left page as the texts store
// their Latin words.
void putName(char* out, size_t size, const std::string& name, bool rtl) {
    if (rtl)
        drune::tte_rtl::copyStringMirrored(out, size, name.c_str());
    else
        std::snprintf(out, size, "%s", name.c_str());
}

// The page's lines: the file's path, and the name it is kept under beside
// itself or why it is left as it is.
void showPage() {
    const filebackup::Kept& kept = state.kept;
    gTold = toldCode(state.file, kept);
    const bool rtl = shared::langs::isRightToLeft(getLanguage());
    char file[160], keptAs[160];
    putName(file, sizeof file, state.file, rtl);
    char lines[512];
    if (kept.fate == Fate::keptAs) {
        korri::log("The save file " + state.file + " could not be used as it was; it is kept as " + kept.name +
                   " (the player is told).");
        putName(keptAs, sizeof keptAs, std::string(hw::fileName(kept.name)), rtl);
        std::snprintf(lines, sizeof lines, drune::translations::getText(txtStoryKeptAside), file, keptAs);
        messagepage::show(state.page, drune::translations::getText(txtStoryKeptAsideTitle), lines);
        return;
    }
    const bool tooMany = kept.fate == Fate::tooManyBackups;
    korri::log("The save file " + state.file + " could not be used as it was; it is left as it is, as " +
               (tooMany ? "every one of its backup names is taken" : "the folder takes no writes") +
               " (the player is told).");
    std::snprintf(lines, sizeof lines,
                  drune::translations::getText(tooMany ? txtStoryLeftTooManyBackups : txtStoryLeftNoWrites), file);
    messagepage::show(state.page, drune::translations::getText(txtStoryLeftTitle), lines);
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

void draw() { messagepage::draw(state.timer, messagepage::CloseSign::confirmKey); }

}  // namespace

constexpr drune::scenes::SceneObj StoryKeptAside = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(StoryKeptAside)

void tell(std::string file, filebackup::Kept kept, const drune::scenes::SceneObj* next) {
    state.file = std::move(file);
    state.kept = std::move(kept);
    state.next = next;
}

bool toldSinceStart(const std::string& file, const filebackup::Kept& kept) {
    return gTold != 0 && gTold == toldCode(file, kept);
}

void softResetKeepTold() { korriMem()->objPalMem[kToldEntry] = gTold; }

void moduleInit() {
    state = {};
    gTold = korriMem()->objPalMem[kToldEntry];
}
WENDLE_MODULE(600, scenes_storykeptaside, moduleInit)
WENDLE_MODULE_STATE(scenes_storykeptaside, state)

}  // namespace scenes::storykeptaside
