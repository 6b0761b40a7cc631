#include "systems/overlay/popups.h"

#include "drune/audio/songs.h"
#include "drune/systems.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "systems/overlay/missionspopup.h"
#include "systems/overlay_links.h"
#include "wendle/missions.h"

namespace systems::overlay::popups {

State state;

namespace {

bool hit(int player, uint32_t keys) {
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) & keys) != 0;
}
constexpr uint32_t bit(gameinput::GameKey k) { return 1u << k; }

// The missions popup: player one starts the current mission or backs out.
void updateMissions(Popup& p) {
    namespace mp = missionspopup;
    if (hit(0, bit(gameinput::gkPause) | bit(gameinput::gkConfirm))) {
        mp::selectedMultiplayerMission = missions::currentMissionId;
        mp::selectedMultiplayerLevel = missions::missionData[missions::currentMissionId].level;
        if (Proc start = mp::onCompleteStart) {
            mp::onCompleteStart = nullptr;
            start();
        }
        finish(okMissionsPopup);
    } else if (hit(0, bit(gameinput::gkAbort) | bit(gameinput::gkCancel))) {
        p.shown = false;
        ++p.ends;
        p.completion = nullptr;
        if (Proc cancel = p.cancel) {
            p.cancel = nullptr;
            cancel();
        }
    }
}

}  // namespace

void open(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    ++state.popups[kind].opens;
}

void close(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    if (kind == okMissionsPopup) {
        // Closed under the title: neither a start nor a cancel.
        p.shown = false;
        return;
    }
    finish(kind);
}

void update(uint8_t kind) {
    if (kind > kLastOverlayKind) return;
    Popup& p = state.popups[kind];
    if (!p.shown) return;
    switch (kind) {
        case okMissionsPopup:
            updateMissions(p);
            return;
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
WENDLE_MODULE(370, systems_overlay_popups, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_popups, state)

}  // namespace systems::overlay::popups

namespace systems::overlay::missionspopup {

constinit State state;

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_missionspopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_missionspopup, state)

}  // namespace systems::overlay::missionspopup
