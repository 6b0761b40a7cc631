// Toasts: short notifications ("Saving...", a new weapon mode, a capture)
// that the shard counter HUD slides in at the top of the screen. Anyone may
// schedule one; this module keeps the small queue and its rules.
#pragma once

#include <cstdint>
#include <string>

namespace toasts {

struct Toast {
    const char* text;   // UTF-8
    uint16_t duration;  // frames on screen
    uint8_t owned;      // the entry frees its text (malloc'd) when overwritten, dropped or destroyed
    uint8_t tag;        // 1 one-off notices; waiting entries of another equal tag replace each other
    uint8_t icon;       // the HUD's icon beside the text
    uint8_t lasting;    // shown for its whole time: cut short by the end of its scene, it is carried to the next
    bool operator==(const Toast&) const = default;
};

inline constexpr int kQueueSize = 4;

struct ToastQueue {
    Toast entries[kQueueSize];
    int64_t write;  // next slot to write
    int64_t read;   // the oldest entry
    int64_t count;
    bool operator==(const ToastQueue&) const = default;
};

struct State {
    ToastQueue toastQueue = {};
    bool instantShowToast = false;  // the next toast taken shows at once
    uint8_t currentToastTag = 0;    // tag of the toast the HUD shows
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& toastQueue = state.toastQueue;
inline constexpr auto& instantShowToast = state.instantShowToast;
inline constexpr auto& currentToastTag = state.currentToastTag;

inline constexpr uint8_t kTagOneOff = 1;
inline constexpr uint8_t kTagWeaponMode = 2;
inline constexpr uint8_t kTagGamepad = 3;

void moduleInit();

// Schedules a toast: a full queue drops its oldest entry; a tag other than 1
// replaces the first waiting entry of that tag in place; otherwise the toast
// joins the end. The duration keeps its low 16 bits.
void showToast(uint32_t duration, const char* text, bool owned, uint8_t tag, uint8_t icon);
// "Saving..." in the current language, tag 1, icon 2.
void showSavingToast(uint16_t duration);
// "Could not save." in the current language, tag 1, no icon: a save that did
// not reach the disk (savedata::save schedules it, after the saving toast
// where its caller showed one: some saves show none).
void showSaveFailedToast();
// "Too many backups: none made." in the current language, tag 1, no icon: a
// file the game could not take as it found it is written over without a
// copy, as every backup name beside it is taken (filebackup.h).
void showNoBackupToast();
// "Settings not saved." in the current language, tag 1, no icon: settings
// changed where no line of their own can say so (the handheld menu closing
// on the change, the fullscreen key, the credits unlocked at the story's
// end) could not be written.
void showSettingsNotSavedToast();
// "Language not saved." in the current language, tag 1, no icon: the
// storefront's language, taken at a first start, could not be written.
void showLanguageNotSavedToast();
// "Save kept as <name>" in the current language, tag 1, no icon, its
// text owned: the save file that the page at start said was left as it is
// has been kept by a later save, under this name beside it.
void showKeptLaterToast(const std::string& name);
// The notices above (a save, a backup, the settings) are lasting.
// Puts a lasting toast that the end of its scene cut short back at the front
// of the queue, with the frames it had left (none left: nothing happens).
void carryOver(const Toast& toast, int64_t framesLeft);
bool hasScheduledToast();
bool isShowingToastBorked();  // always false
// The HUD takes the oldest toast out; the text's ownership goes with it.
// False (and *out untouched) when none waits.
bool takeToast(Toast* out);

}  // namespace toasts
