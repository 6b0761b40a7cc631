/*
 * Keeps one record per overlay kind and ends it on a key press or a close. show fills the record,
 * update and close go on to finish only while it is up, and finish hides it and runs the
 * completion; open merely counts.
 */
#include "systems/overlay/popups.h"

#include "drune/audio/songs.h"
#include "drune/systems.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "systems/overlay_links.h"

namespace systems::overlay::popups {

State state;

namespace {

bool hit(int player, uint32_t keys) {
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) & keys) != 0;
}
constexpr uint32_t bit(gameinput::GameKey k) { return 1u << k; }

}  // namespace

void open(uint8_t kind) {
    // The array has kLastOverlayKind + 1 records, so the last kind itself is still a valid index.
    if (kind > kLastOverlayKind) return;
    ++state.popups[kind].opens;
}

void close(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    finish(kind);
}

void update(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    if (hit(0, bit(gameinput::gkConfirm) | bit(gameinput::gkCancel))) finish(kind);
}

void show(uint8_t kind, int64_t value, int64_t extra, Proc completion) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    p.shown = true;
    p.value = value;
    p.extra = extra;
    p.completion = completion;
}

void finish(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    p.shown = false;
    ++p.ends;
    if (Proc done = p.completion) {
        // Cleared before the call, so that a completion which shows the same kind again keeps the
        // new one it sets.
        p.completion = nullptr;
        done();
    }
}

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_popups, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_popups, state)

}  // namespace systems::overlay::popups
