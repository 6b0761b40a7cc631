// The tentacle core at the top of the basement: the arena darkens, the boss
// drops in and the fight starts; at its death it bursts into chunks and
// splats, the dry ground gives way and the boss counts as beaten.
#include <cstdint>

#include "actors/mech/dryground.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "savedata.h"
#include "scripts/outpostscripts.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/steps.h"
#include "systems/bosshealthbar.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace scripts::outpostscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace gfx = korri::graphics;
namespace player = systems::player;

// The boss's own palette slot, and the graphic whose colours fill it.
constexpr int kBossSlot = 83;
constexpr int kBossPaletteGraphic = 344;
constexpr int kBossColours = 15;
constexpr uint8_t kFightSong = 6;
constexpr uint8_t kWhiteNoise = 153;
constexpr uint16_t kFlashColour = 0x63DF;
constexpr uint8_t kAimUpForward = 3;

uint64_t bankBit(int slot) { return uint64_t{1} << (16 + gfx::palBank(gfx::palUsages[slot])); }

void holdBossPalette() {
    const gfx::GfxData& g = gfx::staticGfxData[kBossPaletteGraphic];
    gfx::acquireObjPal(&gfx::palUsages[kBossSlot], gfx::paletteColours(g), kBossColours);
}

// The bits of the slots that have users.
uint64_t layerBits(bool withSlot78) {
    uint64_t bits = 0;
    for (int slot : {0, 27, kBossSlot, 78}) {
        if (slot == 78 && !withSlot78) continue;
        if (gfx::palUsers(gfx::palUsages[slot]) > 0) bits |= bankBit(slot);
    }
    return bits;
}

// The camera's mix with its custom focus, (4 k, 2 k).
void setMix(int32_t k) { cam::customMix = {4 * k, 2 * k}; }

}  // namespace

void excludeFadeLayers(bool withSlot78) {
    holdBossPalette();
    fader::fadeExclusions |= layerBits(withSlot78);
}

void includeFadeLayers(bool withSlot78) {
    fader::fadeExclusions &= ~layerBits(withSlot78);
    gfx::releaseObjPal(&gfx::palUsages[kBossSlot]);
}

void detail::throwTentacoreChunks(Vec2f centre) {
    const int32_t cx = centre.x, cy = centre.y;
    struct Chunk {
        int32_t v, dy, vy;
    };
    for (int k = 0; k < 7; ++k) {
        const int32_t n = drune::utils::nextNoise8();
        const int32_t d = 256 * n - 896;
        const Chunk c[] = {
            {(d * 76) >> 8, -1024, -768}, {-d, -256, -512},           {d, -256, -512},
            {(d * -384) >> 8, 512, -256}, {(3 * d) / 2, 512, -256},  {-d, 1280, 0},
            {d, 1280, 0},
        };
        systems::debris::createTentacoreDebris({cx + 3 * c[k].v, cy + c[k].dy}, {c[k].v, c[k].vy});
    }
}

void detail::burstTentacore(Vec2f centre) {
    throwTentacoreChunks(centre);
    systems::debris::createTentacoreSplat({centre.x, centre.y + px(5)}, 3);
    steps::screenShake(768, 64);
    cam::hitStop(8);
}

void OutpostTentacoreStart(Coro&) {
    if (flag(kTentacoreBeaten)) return;
    // The trigger lies across the arena floor: stepping back onto it while a
    // core is there or the fight is on starts nothing.
    if (steps::firstOfKind(links::tentacoreKind()) || actors::tentacore::inTentacoreFight()) return;
    links::setTentacoreArenaBounds({1408, 48}, {1680, 176});
    links::setTentacoreDeathCallback(outpostOnTentacoreDeath);
    cam::cameraBounds = {1346, 0, 1742, 0};
    steps::lockInput();
    player::state.camCenterDisplacement = {0, -px(30)};
    steps::faceLeft();
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });

    steps::stopSong(5);
    steps::wait(10);
    excludeFadeLayers(false);
    steps::darken(204, 4);
    steps::cameraGlideBackToPlayer(8, true);
    steps::wait(50);

    const Vec2i c = cam::cameraCenter;
    steps::cameraGlideTo(c.x, c.y - 32, 4, true);
    steps::wait(30);

    const ActorRef boss(links::createTentacore({1564, 8}));
    steps::wait(10);
    steps::sound(128);
    steps::wait(150);

    steps::cameraGlideBackToPlayer(8, true);
    steps::wait(10);
    steps::faceRight();
    steps::wait(16);
    player::setAim(kAimUpForward);
    steps::wait(35);
    steps::say(kDeduver, 1074);
    player::setAim(0);
    steps::undarken(8);
    steps::song(kFightSong, 5, 256);

    // The fight begins while the camera's mix is still rising.
    for (int32_t i = 0; i <= 32; ++i) {
        setMix(i);
        if (i == 16) {
            steps::unlockInput();
            if (Actor* b = boss.get()) links::startTentacoreFight(b);
            systems::bosshealthbar::show(links::tentacoreMaxHealth() / 6);
        }
        steps::wait(0);
    }
    includeFadeLayers(false);
}

void OutpostTentacoreEnd(Coro&) {
    cam::cameraBounds = {};
    steps::stopSong(5);
    steps::sound(59);
    steps::wait(50);

    steps::sound(127);
    steps::screenFlash(kFlashColour, 1, 6, 8);
    steps::wait(20);
    steps::sound(127);
    steps::screenFlash(kFlashColour, 1, 6, 8);
    steps::wait(2);
    steps::jingle(kWhiteNoise);

    holdBossPalette();
    fader::fadeExclusions |= bankBit(kBossSlot);
    fader::fadeOut(2, flashColour(), true);
    steps::wait(96);
    steps::wait(60);
    fader::fadeIn(16, true);
    steps::sound(59);
    steps::sound(64);

    // Where it burst: its centre, or around (0, -5) px once it is gone.
    Vec2f centre{0, -px(5)};
    if (Actor* boss = steps::firstOfKind(links::tentacoreKind())) {
        centre = {boss->body.x + boss->body.w * 128, boss->body.y + boss->body.h * 128};
        systems::actors::destroyActor(boss);
    }
    burstTentacore(centre);
    const Vec2f low{centre.x, centre.y + px(5)};

    // Splats in seven groups, three frames apart, around the centre 5 px down.
    struct Splat {
        int8_t dx, dy;
    };
    constexpr Splat kLeftRing[] = {{-28, 0}, {-20, -20}, {-24, 10}};
    auto splat = [&](Splat s, int32_t size) {
        systems::debris::createTentacoreSplat({low.x + px(s.dx), low.y + px(s.dy)}, size);
    };
    for (int group = 0; group < 7; ++group) {
        steps::wait(3);
        if (group > 0) splat({static_cast<int8_t>(-kLeftRing[(group - 1) % 3].dx), kLeftRing[(group - 1) % 3].dy}, 2);
        if (group < 6) splat(kLeftRing[group % 3], 2);
    }
    splat({0, 0}, 3);
    steps::wait(40);

    steps::achievement("ACH_BOSS_SLIMER");
    fader::fadeExclusions &= ~bankBit(kBossSlot);
    gfx::releaseObjPal(&gfx::palUsages[kBossSlot]);
    steps::sound(54);
    steps::screenShake(256, 0);

    for (int32_t k = 32; k >= 0; --k) {
        setMix(k);
        steps::wait(0);
    }
    steps::wait(70);

    steps::screenShake(0, 0);
    steps::wait(10);
    actors::dryground::forceCrumble = 1;
    systems::bosshealthbar::hide();
    steps::wait(4);
    player::state.camCenterDisplacement = {};
    steps::wait(40);
    setFlag(kTentacoreBeaten);
}

void outpostOnTentacoreDeath() { systems::cutscene::startScript(OutpostTentacoreEnd); }

}  // namespace scripts::outpostscripts
