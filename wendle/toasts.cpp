#include "toasts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/modules.h"
#include "savedata.h"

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
    const Toast toast = {text, static_cast<uint16_t>(duration), static_cast<uint8_t>(owned), tag, icon, 0};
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

namespace {
// A notice of the files: a save, a backup or the settings that did not land.
void showFileNotice(uint16_t textId) {
    showToast(kFileNoticeFrames, drune::translations::getText(textId), false, kTagOneOff, 0);
    ToastQueue& q = state.toastQueue;
    q.entries[(q.write + kQueueSize - 1) % kQueueSize].lasting = 1;
}
}  // namespace

void showSaveFailedToast() { showFileNotice(txtSaveFailed); }
void showNoBackupToast() { showFileNotice(txtTooManyBackups); }
void showSettingsNotSavedToast() { showFileNotice(txtSettingsSaveFailed); }
void showLanguageNotSavedToast() { showFileNotice(txtLanguageNotSaved); }

void showKeptLaterToast(const std::string& name) {
    // A name reads left to right: on a right-to-left line it is stored
    // turned, as the texts store their Latin words.
    char shown[64];
    if (shared::langs::isRightToLeft(getLanguage()))
        drune::tte_rtl::copyStringMirrored(shown, sizeof shown, name.c_str());
    else
        std::snprintf(shown, sizeof shown, "%s", name.c_str());
    const char* format = drune::translations::getText(txtStoryKeptLater);
    const int length = std::snprintf(nullptr, 0, format, shown);
    if (length < 0) return;
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!text) return;
    std::snprintf(text, static_cast<size_t>(length) + 1, format, shown);
    showToast(kFileNoticeFrames, text, true, kTagOneOff, 0);
    ToastQueue& q = state.toastQueue;
    q.entries[(q.write + kQueueSize - 1) % kQueueSize].lasting = 1;
}

void carryOver(const Toast& toast, int64_t framesLeft) {
    if (!toast.lasting || framesLeft <= 0 || toast.owned) return;
    ToastQueue& q = state.toastQueue;
    if (q.count >= kQueueSize) return;  // the queue is full of newer notices: they go first
    q.read = (q.read + kQueueSize - 1) % kQueueSize;
    q.entries[q.read] = toast;
    q.entries[q.read].duration = static_cast<uint16_t>(std::min<int64_t>(framesLeft, toast.duration));
    q.count += 1;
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
