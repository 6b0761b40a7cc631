#include "toasts.h"

#include <cstdlib>

#include "drune/translations/translations.h"
#include "korri/modules.h"

namespace toasts {

State state = {};

namespace {

constexpr uint8_t kSavingIcon = 2;
constexpr uint16_t kFileNoticeFrames = 180;  // a save or the settings not written, a file not kept

// Frees the slot's text when it owns one and clears the slot.
void clearSlot(Toast& t) {
    if (t.owned) std::free(const_cast<char*>(t.text));
    t = {};
}

void clearQueue() {
    for (Toast& t : state.toastQueue.entries) clearSlot(t);
}

// Texts still waiting when the runner unloads the module (a soft reset or the
// end of the game) go with it.
struct ReleaseAtUnload {
    ~ReleaseAtUnload() { clearQueue(); }
} gReleaseAtUnload;

}  // namespace

// A fresh queue; the texts the old one owned are freed.
void moduleInit() {
    clearQueue();
    state = {};
}
WENDLE_MODULE(530, toasts, moduleInit)
WENDLE_MODULE_STATE(toasts, state)

void showToast(uint32_t duration, const char* text, bool owned, uint8_t tag, uint8_t icon) {
    ToastQueue& q = state.toastQueue;
    const Toast toast = {text, static_cast<uint16_t>(duration), static_cast<uint8_t>(owned), tag, icon};
    if (q.count >= kQueueSize) {
        clearSlot(q.entries[q.read]);
        q.read = (q.read + 1) % kQueueSize;
        q.count = kQueueSize - 1;
    }
    if (tag != kTagOneOff) {
        for (int64_t i = 0; i < q.count; ++i) {
            Toast& waiting = q.entries[(q.read + i) % kQueueSize];
            if (waiting.tag != tag) continue;
            clearSlot(waiting);
            waiting = toast;
            return;
        }
    }
    clearSlot(q.entries[q.write]);
    q.entries[q.write] = toast;
    q.count += 1;
    q.write = (q.write + 1) % kQueueSize;
}

void showSavingToast(uint16_t duration) {
    showToast(duration, drune::translations::getText(txtSaving), false, kTagOneOff, kSavingIcon);
}

void showSaveFailedToast() {
    showToast(kFileNoticeFrames, drune::translations::getText(txtSaveFailed), false, kTagOneOff, 0);
}

void showNoBackupToast() {
    showToast(kFileNoticeFrames, drune::translations::getText(txtTooManyBackups), false, kTagOneOff, 0);
}

void showSettingsNotSavedToast() {
    showToast(kFileNoticeFrames, drune::translations::getText(txtSettingsSaveFailed), false, kTagOneOff, 0);
}

bool hasScheduledToast() { return state.toastQueue.count != 0; }

bool isShowingToastBorked() { return false; }

bool takeToast(Toast* out) {
    ToastQueue& q = state.toastQueue;
    if (q.count <= 0) return false;
    *out = q.entries[q.read];
    q.entries[q.read] = {};  // moved out: the text now belongs to the taker
    q.read = (q.read + 1) % kQueueSize;
    q.count -= 1;
    return true;
}

}  // namespace toasts
