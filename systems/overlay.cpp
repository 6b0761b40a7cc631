#include "systems/overlay.h"

#include "drune/systems.h"
#include "savedata.h"
#include "systems/frogapplecounter.h"
#include "systems/overlay/pausepopup.h"
#include "systems/world.h"

namespace systems::overlay {

uint8_t dialogueState = 0;
bool dialogue::isRevealing = false;

namespace standin {
Record record{};
void reset() {
    record = {};
    pausepopup::pausePopupShown = false;
    dialogueState = 0;
    dialogue::isRevealing = false;
}
void finishOpening() { dialogueState = 7; }
void finishHiding() {
    dialogueState = 0;
    if (Proc p = record.onHidden) {
        record.onHidden = nullptr;
        p();
    }
}
void pauseRequested() {
    if (record.kind == okPausePopup && pausepopup::pausePopupShown) {
        pausepopup::resume();
        return;
    }
    if (drune::systems::pauseVal > 0) return;
    if (systems::world::isMultiplayerMode()) {
        drune::systems::pause();
        setOverlayImpl(okMultiplayerPause);
    } else if (savedata::sav.modeFlags & 1) {
        drune::systems::pause();
        setOverlayImpl(okPausePopup);
        pausepopup::show();
        systems::frogapplecounter::showFrogAppleCounter();
    }
}
void closePopup() {
    const Proc p = record.onClose;
    const bool pausing = record.popup != okPalettePicker;
    record.popup = okNone;
    record.onClose = nullptr;
    if (pausing) drune::systems::unpause();
    if (p) p();
}
}  // namespace standin

namespace {
void openPopup(uint8_t kind, int32_t value, Proc onClose, bool pausing) {
    standin::record.popup = kind;
    standin::record.popupValue = value;
    standin::record.onClose = onClose;
    if (pausing) drune::systems::pause();
}
}  // namespace

void setOverlayImpl(uint8_t kind) {
    if (standin::record.kind == okPausePopup && kind != okPausePopup) pausepopup::close();
    standin::record.kind = kind;
    if (kind != okDialogue) dialogueState = 0;
}
void showItemPopup(uint8_t kind, Proc onClose) { openPopup(okItemPopup, kind, onClose, true); }
void showNewAppPopup(uint8_t app, Proc onClose) { openPopup(okNewAppPopup, app, onClose, true); }
void showFriendPopup(uint8_t friendId, uint8_t mode, Proc onClose) {
    standin::record.friendMode = mode;
    openPopup(okFriendPopup, friendId, onClose, true);
}
void showScorecardPopup(int8_t minigame, Proc onClose, bool customScoreMode, int32_t customScore, bool isHighScore) {
    standin::record.customScoreMode = customScoreMode;
    standin::record.customScore = customScore;
    standin::record.isHighScore = isHighScore;
    openPopup(okScorecard, minigame, onClose, true);
}
void showPalettePickerPopup(Proc onClose) { openPopup(okPalettePicker, 0, onClose, false); }

namespace dialogue {
void show() {
    ++standin::record.shows;
    if (dialogueState == 0) dialogueState = 1;
}
void setAvatar(uint8_t avatar) { standin::record.avatar = avatar; }
void clear() {
    if (dialogueState >= 5) ++standin::record.clears;
}
void hide(Proc onHidden) { standin::record.onHidden = onHidden; }
void skip() {
    ++standin::record.skips;
    isRevealing = false;
}
}  // namespace dialogue

}  // namespace systems::overlay
