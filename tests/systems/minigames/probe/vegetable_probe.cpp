// The slicing game's own level (45) entered at the plank floor's middle.
// Select starts a game (what the game's starting board will do), with the
// player's gun put away and the laser blade given, so that Shoot slashes. After every frame the probe
// writes for the harness: 0x300 the score, 0x302 1 while the game runs,
// 0x304 where the player should go (0 stay, 1 left, 2 right: under the
// lowest vegetable coming down), 0x306 1 when a vegetable is within the
// slash's reach, 0x308 the frames left on the clock, 0x30A the vegetables in the air,
// 0x30C and 0x30E the player's centre.
#include <algorithm>

#include "actors/minigames/vegetablesamuraiactors.h"
#include "systems/actors.h"
#include "systems/minigames/vegetablesamurai.h"
#include "systems/player.h"
#include "wendle/savedata.h"
#include "tests/support/level_probe.h"

namespace {

namespace vs = systems::minigames::vegetablesamurai;
namespace veg = actors::minigames::vegetablesamuraiactors;
using systems::actors::Actor;

constexpr uint16_t kLaserBlade = 1u << 8;  // of the save's upgrade bits

void start() {
    savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kLaserBlade);
    systems::player::setStateNoGun();
    vs::vegetableSamurai_start();
}

void publish() {
    hw::SharedHardwareBlock* mem = probe::detail::block;
    const vs::VegetableSamuraiSys* s = vs::vegetableSamuraiSys;
    mem->reg16(0x300) = s ? static_cast<uint16_t>(s->score) : 0;
    mem->reg16(0x302) = s && s->running;
    mem->reg16(0x308) = s ? static_cast<uint16_t>(s->timer.counter) : 0;
    const auto& body = systems::player::state.body;
    const int32_t px = (body.x >> 8) + body.w / 2, py = (body.y >> 8) + body.h / 2;
    const Actor* target = nullptr;
    bool inReach = false;
    uint16_t flying = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &veg::VegetableImpl) continue;
        ++flying;
        const int32_t vx = (a->body.x >> 8) + 5, vy = (a->body.y >> 8) + 5;
        if (vx - px > -44 && vx - px < 44 && vy - py > -48 && vy - py < 12) inReach = true;
        if (veg::vegetableOf(a).velocity.y > 0 && vy < py && (!target || a->body.y > target->body.y)) target = a;
    }
    uint16_t go = 0;
    if (target) {
        // Not off the planks' ends: the tank is open beyond them.
        const int32_t tx = std::clamp((target->body.x >> 8) + 5, 110, 320);
        go = tx < px - 12 ? 1 : tx > px + 12 ? 2 : 0;
    }
    // The slash lunges forward: near the planks' ends the player only walks
    // back toward the middle.
    if (px < 130) go = 2, inReach = false;
    if (px > 300) go = 1, inReach = false;
    mem->reg16(0x304) = go;
    mem->reg16(0x306) = inReach;
    mem->reg16(0x30A) = flying;
    mem->reg16(0x30C) = static_cast<uint16_t>(px);
    mem->reg16(0x30E) = static_cast<uint16_t>(py);
}

}  // namespace

const probe::Fixture probe::fixture = {.level = 45, .levelPoint = 467, .onSelect = start, .afterFrame = publish};
