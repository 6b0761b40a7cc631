/*
 * Keeps the fight's state and runs the system that acts on it each frame. An update recolours the
 * flesh and the shards in the colour buffer, counts down the darkening, moves the heat, drains or
 * regrows the health and plays the spike sounds gathered since the last one. openBiggieSys
 * publishes the new system in the state, sets it up and then adds it. The operations called from
 * outside change the state directly or reach the system through sys(), and those that need it do
 * nothing while it is closed.
 */
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "drune/audio/sounds.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "savedata.h"
#include "scripts/biggiescripts.h"
#include "systems/bosshealthbar.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::biggie {

constinit State state;

const uint8_t alphas[12] = {24, 12, 0, 0, 0, 0, 12, 24, 32, 32, 32, 32};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace player = systems::player;
namespace pal = korri::kit::pal_manager;
using drune::systems::System;

constexpr int kColours = 16;
constexpr int kShardColdColours = 9;
constexpr uint8_t kOpenedOrder = 110;
constexpr int64_t kDarkenEnd = -20;
constexpr int32_t kUndarkenSpeed = 6;
constexpr int32_t kHeatStep = 8;
constexpr int32_t kRegrowLimit = 14;   // health grows back while 1..14
constexpr drune::audio::Sfx kSfxSpikeRise = static_cast<drune::audio::Sfx>(19);
constexpr drune::audio::Sfx kSfxSpikeFall = static_cast<drune::audio::Sfx>(20);
constexpr int kFleshPalette = gfx::palBiggieFlesh;
constexpr int kShardPalette = gfx::palCoreShards;
// The darkened layers: every background bank 0..7, and the sprite banks of
// the player's, the pickups', the effects' and the flesh palettes.
constexpr int kDarkenedPalettes[] = {0, 27, 76, kFleshPalette};

// The offsets count bytes and the palette data is 16-bit colours, so byte 7590 is colour 3795.
const uint16_t* colours(int byteOffset) { return korriGfxPalData + byteOffset / 2; }

uint16_t* objBank(int64_t bank) { return pal::colorBuf + korri::kit::pal_manager::kObjPalBase + bank * kColours; }

void takePalettes(BiggieSys* s) {
    s->fleshBank = gfx::acquireObjPal(&gfx::palUsages[kFleshPalette], colours(kFleshColours), kColours);
    s->shardBank = gfx::acquireObjPal(&gfx::palUsages[kShardPalette], colours(kShardColours), kShardColdColours);
}

void givePalettes() {
    // Must come before the releases: darkenedLayers() counts only palettes with users, so once the
    // flesh palette had lost its last one, its exclusion bit would be left set.
    includeDarkenedLayers();
    gfx::releaseObjPal(&gfx::palUsages[kFleshPalette]);
    gfx::releaseObjPal(&gfx::palUsages[kShardPalette]);
}

// Leaves the checkpoint copies and backupValid alone.
void freshFight() {
    state.biggiePhase = 0;
    state.biggieLaps = 0;
    state.biggieHealth = kFullHealth;
    state.globalBiggieFlags = 0;
    player::setStateAll();
}

// The state at the level's entry: kept, restored from the checkpoint, or a
// fresh fight. A checkpoint never taken is no checkpoint: the fight starts
// fresh instead of restoring a health of 0.
void enterState() {
    uint16_t& flags = state.globalBiggieFlags;
    if (flags & bfKeepState) {
        // The flag works for one open only; the next one decides afresh.
        flags &= static_cast<uint16_t>(~bfKeepState);
        return;
    }
    const bool checkpoint = state.biggiePhase >= 2 || (state.biggiePhase == 1 && (flags & bfMark3));
    if (!state.backupValid || !((flags & bfBears) || checkpoint)) {
        freshFight();
        return;
    }
    // Read before the restore, which overwrites the flags that the reference above points to.
    const bool bears = flags & bfBears;
    restoreBiggieState();
    if (bears)
        player::setStateNoShield();
    else
        player::setStateAll();
}

void opened(BiggieSys* s) {
    s->order = kOpenedOrder;
    // Comes first because the drill hull and the blockades below depend on the flags and the phase
    // it settles.
    enterState();
    if (state.globalBiggieFlags & bfDrillHull) scripts::biggiescripts::spawnBiggieLaserDrillHull();
    setupBiggieBlockades();
    takePalettes(s);
    // A restored checkpoint may carry the fire flag, since the backup masks out only bfKeepState;
    // the level opens with the laser off.
    state.globalBiggieFlags &= static_cast<uint16_t>(~bfFire);
    s->veinBroken[0] = s->veinBroken[1] = 0;
    for (int group = 0; group < 3; ++group)
        if (state.biggieOstrovanZoneSwitchStates >> group & 1) world::setSwitch(group, true);
    s->rumble = drune::systems::rumbler::createRumble(-1);
    s->spikeRiseVolume = s->spikeFallVolume = 0;
}

void flesh(BiggieSys* s) {
    uint16_t* bank = objBank(s->fleshBank);
    // Blends from the source colours each frame, so the glow does not build up on itself. A glow
    // of 128 gives weight 16 of 32, and 256 gives 32.
    korri::video::clrBlend(colours(kFleshColours), colours(kFleshHotColours), bank, kColours,
                           static_cast<uint32_t>(s->laserGlow * 32 / 256));
    if (s->hurtFlash > 0) {
        // Counts down before use, so a flash of 48 runs t from 47 to 0.
        const int t = --s->hurtFlash;
        if (!savedata::opts.flashing) {
            // The soft flash pulses through the table until the last 12 frames, which hold 24. At
            // t 47 the index is 11 and the weight 32; at t 36 it is 0 and 24.
            const uint32_t alpha = t > 11 ? alphas[t % 12] : 24;
            korri::video::clrBlend(bank, colours(kFleshPaleColours), bank, kColours, alpha);
        } else if (t & 4) {
            // The hard flash alternates four frames on and four off: on for t 47 to 44, off for 43
            // to 40.
            std::copy_n(colours(kFleshFlashColours), kColours, bank);
        }
    }
    // Copied last so that the background tiles show the glow and the flash as well.
    std::copy_n(bank, kColours, pal::colorBuf + 1 * kColours);  // background bank 1: the boss's tiles
}

void darken(BiggieSys* s) {
    // From 30 the timer reaches 0 after 30 updates, when the backgrounds begin to brighten. The
    // layers stay excluded from the fader for 20 more, and at -20 the timer rests.
    if (s->darkenTimer < kDarkenEnd + 1) return;
    --s->darkenTimer;
    if (s->darkenTimer == 0) drune::systems::fader::undarkenBgs(kUndarkenSpeed);
    if (s->darkenTimer == kDarkenEnd) includeDarkenedLayers();
}

void heat(BiggieSys* s) {
    const bool wasCold = s->heat == 0;
    // Full heat takes 32 frames from cold. Cooling takes as long, or 64 frames once the face's
    // laser has been cancelled.
    if (s->drilling || s->stayHeated)
        s->heat = std::min(s->heat + kHeatStep, kMaxHeat);
    else
        s->heat = std::max(s->heat - (s->laserCancel[1] ? kHeatStep / 2 : kHeatStep), 0);
    // Skips the palette only if the shard was cold and still is; the frame on which the heat falls
    // to 0 must still blend, to put the cold colours back.
    if (wasCold && s->heat == 0) return;
    const int64_t t = world::state.globalTimer;
    // Kept heated, the colour is steady: heat 256 gives 256 * 256 / 2048 = 32, the full weight.
    // Otherwise m swings about 224, which at full heat is weight 28.
    const int32_t m = s->stayHeated ? 256 : (sin_lut[(t * 1100 >> 7) & 511] / 8 + 3584) / 16;
    korri::video::clrBlend(colours(kShardColours), colours(kShardHotColours), objBank(s->shardBank), kColours,
                           static_cast<uint32_t>(s->heat * m / 2048));
}

void healthUnderDrill(BiggieSys* s) {
    if (!s->drillContact) return;
    const int64_t t = world::state.globalTimer;
    int16_t& health = state.biggieHealth;
    if (s->drilling) {
        // The drain takes 1 every fourth tick and stops at 1; health reaches 0 only through
        // takeBiggieHealth() while drilling.
        if ((t & 3) == 0 && health > 1) {
            --health;
            showHealth();
        }
    } else if ((t & 7) == 0 && health >= 1 && health <= kRegrowLimit) {
        // Grows by 1 every eighth tick. The last step is from 14 to 15, and a health of 0 does not
        // come back.
        ++health;
        showHealth();
    }
}

void sounds(BiggieSys* s) {
    using korri::utils::randomBelow;
    if (s->spikeRiseVolume > 0) {
        drune::audio::playSound(kSfxSpikeRise, (409 + randomBelow(78)) * 4, s->spikeRiseVolume * 230 / 256, 128);
        // Cleared once played, so that the next update stays silent unless another spike reports.
        s->spikeRiseVolume = 0;
    }
    if (s->spikeFallVolume > 0) {
        drune::audio::playSound(kSfxSpikeFall, (307 + randomBelow(52)) * 4, s->spikeFallVolume * 153 / 256, 128);
        s->spikeFallVolume = 0;
    }
}

void update(System* sys) {
    auto* s = static_cast<BiggieSys*>(sys);
    flesh(s);
    darken(s);
    heat(s);
    healthUnderDrill(s);
    sounds(s);
}

void draw(System*) {}

void closeSys(System* sys) {
    auto* s = static_cast<BiggieSys*>(sys);
    // A suspended system has already given its palettes back, and a second release would upset the
    // use counts.
    if (!(sys->flags & drune::systems::sfSuspended)) givePalettes();
    drune::systems::rumbler::destroyRumble(s->rumble);
    sys->procs = nullptr;
    // From here sys() is null and the operations that test it do nothing, while the rest of the
    // state lives on.
    state.biggieSys = nullptr;
}

void suspend(System*) { givePalettes(); }
void resume(System* sys) { takePalettes(static_cast<BiggieSys*>(sys)); }

const char* getName() { return "biggieSys"; }

constexpr drune::systems::SystemProcs biggieSys_Procs = {
    .draw = draw,
    .update = update,
    .close = closeSys,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

// The fader's exclusion bits of the darkened layers (the palettes in use).
uint64_t darkenedLayers() {
    uint64_t bits = 0xFF;  // background banks 0..7
    for (int id : kDarkenedPalettes) {
        // The bank is looked up at each call. A sprite bank b has bit b + 16, so bank 3 is bit 19;
        // a palette without users has no bank to mark.
        const gfx::PalUsage u = gfx::palUsages[id];
        if (gfx::palUsers(u) > 0) bits |= uint64_t{1} << (gfx::palBank(u) + 16);
    }
    return bits;
}

}  // namespace

drune::audio::Music chooseBiggieMusic() {
    if (state.biggiePhase <= 2) state.biggieMusic = kDefaultSong;
    return static_cast<drune::audio::Music>(state.biggieMusic);
}

bool biggieBlockadesActive() { return state.biggiePhase > 2; }

void setupBiggieBlockades() {
    const bool late = state.biggiePhase >= 3;
    // Both groups of cells are written for either case, so this can be called again after the
    // phase has changed.
    for (int cy = 54; cy <= 55; ++cy)
        for (int cx = 90; cx <= 91; ++cx) world::cellRef(cx, cy) = late ? 1 : 0;
    for (int cx = 104; cx <= 107; ++cx) world::cellRef(cx, 49) = late ? 0 : 2;
}

void biggieStartFire() {
    // Only a fight not yet begun moves to phase 1; later phases keep their number.
    if (state.biggiePhase == 0) state.biggiePhase = 1;
    state.globalBiggieFlags |= bfFire;
}

void biggieStartFireAndRaiseCamera() {
    biggieStartFire();
    player::state.camCenterDisplacement = {0, -24 * 256};
    player::state.forceCamUpdate = true;
}

void biggieStopFire() { state.globalBiggieFlags &= static_cast<uint16_t>(~bfFire); }

void backupBiggieState() {
    state.bakGlobalBiggieFlags = static_cast<uint16_t>(state.globalBiggieFlags & ~bfKeepState);
    state.bakBiggieHealth = state.biggieHealth;
    state.bakBiggiePhase = state.biggiePhase;
    state.bakBiggieLaps = state.biggieLaps;
    state.backupValid = true;
}

// Does not look at backupValid, so the caller must: before the first backup this would set the
// health to 0.
void restoreBiggieState() {
    state.globalBiggieFlags = state.bakGlobalBiggieFlags;
    state.biggieHealth = state.bakBiggieHealth;
    state.biggiePhase = state.bakBiggiePhase;
    state.biggieLaps = state.bakBiggieLaps;
}

void takeBiggieHealth(int16_t amount) {
    int16_t& health = state.biggieHealth;
    if (health <= 0) return;
    health = static_cast<int16_t>(health - amount);
    // With health 2, a wound of 2 leaves 1, or 0 while the drill is drilling.
    if (health < 1) health = (sys() && sys()->drilling) ? 0 : 1;
    showHealth();
}

bool biggieCoreShardVulnerable() { return sys() && sys()->heat > kVulnerableHeat; }

void biggieCoreShardStayHeated(bool on) {
    if (sys()) sys()->stayHeated = on;
}

void forceCancelLaserDrill() {
    if (sys()) sys()->laserCancel[0] = sys()->laserCancel[1] = 1;
}

void biggieResetVeins() {
    if (sys()) sys()->veinBroken[0] = sys()->veinBroken[1] = 0;
}

// Clears the bits without counting, so one call undoes several excludes.
void includeDarkenedLayers() { drune::systems::fader::fadeExclusions &= ~darkenedLayers(); }
void excludeDarkenedLayers() { drune::systems::fader::fadeExclusions |= darkenedLayers(); }

void noteSpikeRise(int32_t v) {
    if (sys()) sys()->spikeRiseVolume = std::max(sys()->spikeRiseVolume, v);
}

void noteSpikeFall(int32_t v) {
    if (sys()) sys()->spikeFallVolume = std::max(sys()->spikeFallVolume, v);
}

void showHealth() {
    if (systems::bosshealthbar::state.bossHealthbarSys) systems::bosshealthbar::setValue(state.biggieHealth);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(576, actors_biggie, moduleInit)
WENDLE_MODULE_STATE(actors_biggie, state)

}  // namespace actors::biggie

void openBiggieSys() {
    namespace b = actors::biggie;
    auto* s = drune::systems::newSystem<b::BiggieSys>(&b::biggieSys_Procs);
    // Set before opened(), so that whatever is called from there already finds the system through
    // sys().
    b::state.biggieSys = s;
    b::opened(s);
    drune::systems::addSystem(s);
}
