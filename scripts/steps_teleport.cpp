// The teleport of Planck and his bears as the scripts show it: the flash,
// the sound, the shake and the tall dust where one of them appears or goes,
// and Planck squeezed thin before he vanishes.
#include "actors/npcs/planck.h"
#include "actors/prop.h"
#include "scripts/steps.h"
#include "systems/shipdustfx.h"

namespace scripts::steps {

namespace {
constexpr uint16_t kTeleportFlashColour = 32351;
}  // namespace

void teleportFlash(std::initializer_list<Vec2i> at, uint16_t sound, uint32_t layers) {
    screenFlash(kTeleportFlashColour, 2, 2, layers);
    wait(3);
    steps::sound(sound);
    screenShake(512, 64);
    uint64_t packed[4] = {};
    int n = 0;
    for (const Vec2i& p : at)
        if (n < 4) packed[n++] = systems::shipdustfx::packPosition(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    systems::shipdustfx::createShipDustTallBursts(packed, n, 1);
}

void teleportFlash(Vec2i at, uint16_t sound, uint32_t layers) { teleportFlash({at}, sound, layers); }

void teleportFlashAt(const Actor* who, uint16_t sound, uint32_t layers, Vec2i nudge) {
    if (!who) return;
    teleportFlash({static_cast<int32_t>(who->body.x >> 8) + nudge.x, static_cast<int32_t>(who->body.y >> 8) + nudge.y},
                  sound, layers);
}

void openShipDust() {
    if (!systems::shipdustfx::state.shipDustFxSys) openShipDustFxSys();
    systems::shipdustfx::loadShipDust();
}

void closeShipDust() {
    namespace dust = systems::shipdustfx;
    if (dust::state.shipDustFxSys) dust::shipDustFxSys_Procs_close(dust::state.shipDustFxSys);
    if (dust::state.shipDustFxDrawSys) dust::shipDustFxDrawSys_Procs_close(dust::state.shipDustFxDrawSys);
}

void squeezePlanck(Actor* planck) {
    if (!planck) return;
    auto& f = actors::npcs::planckOf(planck);
    f.obj.attr0 |= actors::prop::kAffineDoubleSize;
    f.affine[0] = 1536;
    f.affine[1] = f.affine[2] = 0;
    f.affine[3] = 179;
}

}  // namespace scripts::steps
