// The real game, booted as the runner boots it, for a two-player mission
// played from the title on the runner's keyboard and pads: once mission 0
// is up, the test asks for both players to stand beside its end door.
//
// The word the test writes: 0x300 1 to place both players right of the end
// door (done once, then cleared).
// Words the harness reads: 0x304 1 while the mission's level is up with
// both players; 0x306 the mission results' state + 1 (0 without them);
// 0x308 1 while the title is up.
#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/irq.h"
#include "missions.h"
#include "output/scenes/levelscenes.h"
#include "scenes/mpmissionresults.h"
#include "scenes/newtitle.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace mp = actors::multiplayer::mplayer;

constexpr int32_t kFeetY = 176;                     // the end door's floor
constexpr int32_t kStandX[mp::kPlayers] = {1704, 1736};  // centres, right of the door at 1664

bool missionUp() {
    const auto* level = output::scenes::scenesByLevelId[missions::missionData[0].levelId];
    return drune::scenes::currentScene == level && mp::mplayerSys != nullptr;
}

void placeBesideTheDoor() {
    for (int p = 0; p < mp::kPlayers; ++p) {
        mp::MPlayer& pl = mp::mplayers[p];
        pl.body.x = (kStandX[p] - pl.body.w / 2) * 256;
        pl.body.y = (kFeetY - pl.body.h) * 256;
        pl.vel = {};
    }
}

void publish(hw::SharedHardwareBlock* mem) {
    namespace mr = scenes::mpmissionresults;
    mem->reg16(0x304) = missionUp() ? 1 : 0;
    mem->reg16(0x306) = mr::state.record ? static_cast<uint16_t>(mr::state.record->state + 1) : 0;
    mem->reg16(0x308) = drune::scenes::currentScene == &scenes::newtitle::NewTitle ? 1 : 0;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) { probe::bootGame(block); }

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        hw::SharedHardwareBlock* mem = korriMem();
        if (mem->reg16(0x300) == 1 && missionUp()) {
            placeBesideTheDoor();
            mem->reg16(0x300) = 0;
        }
        korriUpdate();
        publish(mem);
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }

// Asked by the test: the pad buttons (bits of hw::GamepadButton) player 1's
// bindings put on these game keys.
PROBE_EXPORT uint32_t missionPadButtons(uint32_t keys) {
    uint32_t buttons = 0;
    for (uint32_t g = 0; g < gameinput::gkCount; ++g)
        if (keys & 1u << g) buttons |= 1u << gameinput::getButton(static_cast<gameinput::GameKey>(g), 1);
    return buttons & ~1u;  // btnNone
}
