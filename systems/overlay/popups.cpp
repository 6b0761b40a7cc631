#include "systems/overlay/popups.h"

#include "drune/audio/songs.h"
#include "drune/systems.h"
#include "gameinput.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay_links.h"

namespace systems::overlay::popups {

State state;

namespace {

bool hit(int player, uint32_t keys) {
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) & keys) != 0;
}
constexpr uint32_t bit(gameinput::GameKey k) { return 1u << k; }

// The pause popups end their own pause: one unpause and the music back up.
void endPause(Popup& p, uint8_t kind) {
    p.shown = false;
    ++p.ends;
    drune::systems::unpause();
    drune::audio::setMusicFade(5, 256);
    if (kind == okPausePopup) links::hideFrogAppleCounter();
}

}  // namespace

void open(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    ++state.popups[kind].opens;
    if (kind == okControlsPopup) controlspopup::open();
}

void close(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    if (kind == okControlsPopup) controlspopup::close();
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    if (kind == okMpPausePopup) {
        endPause(p, kind);
        return;
    }
    finish(kind);
}

void update(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    switch (kind) {
        case okPausePopup:
            if (drune::systems::pauseVal > 0 && hit(0, bit(gameinput::gkPause))) endPause(p, kind);
            return;
        case okMpPausePopup:
            if (drune::systems::pauseVal > 0 &&
                hit(static_cast<int>(p.value), bit(gameinput::gkPause) | bit(gameinput::gkAbort) | bit(gameinput::gkCancel)))
                endPause(p, kind);
            return;
        case okNavPanel:
            return;  // the world map takes it down
        default:
            if (hit(0, bit(gameinput::gkConfirm) | bit(gameinput::gkCancel))) finish(kind);
            return;
    }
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
        p.completion = nullptr;
        done();
    }
}

void moduleInit() { state = {}; }

}  // namespace systems::overlay::popups
