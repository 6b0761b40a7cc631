// The core boss: not one actor but a level full of parts (veins, tail
// spikes, core shards, the face and its laser, the flipping tail, the
// bridge, the altar exit, the stolen item, the drill hull above it), tied
// together by the fight's module state below and one engine system,
// biggieSys. The state outlives the system and the level (it is never
// saved): the fight's phase, laps, health and flags, with a checkpoint
// backup the scripts take and the system's open restores. The system owns
// the boss's two shared palettes (the flesh and the core shards) and runs
// their effects (the laser glow and hurt flash of the flesh, the heat of the
// shards), the health's drain under the drill and its regrowth, the
// darkening after a theft and the tail spikes' two sounds.
//
// The level's face opens the system when it is made; the boss's scripts move
// the phase and laps on and call the operations here; the level's triggers
// call the fire operations.
#pragma once

#include <cstdint>

#include "drune/audio.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"

namespace actors::biggie {

// globalBiggieFlags bits.
enum BiggieFlag : uint16_t {
    bfKeepState = 1u << 0,       // the next open leaves the state as it is
    bfShardsRetracted = 1u << 1,  // the small core shards have sunk in
    bfFire = 1u << 2,            // the face fires its laser
    bfMark3 = 1u << 3,           // the scripts' marks (bit 3 also counts at open)
    bfMark4 = 1u << 4,
    bfBears = 1u << 5,           // the bears are interfering
    bfMark6 = 1u << 6,
    bfDrillHull = 1u << 7,       // a laser-drill hull is made at open
    bfShardGone0 = 1u << 8,      // small shard 0 destroyed (1, 2: the next bits)
    bfMark11 = 1u << 11,
};

inline constexpr int16_t kFullHealth = 30;
inline constexpr uint8_t kDefaultSong = 81;
inline constexpr uint16_t kHurtFlashFrames = 48;
inline constexpr int32_t kVulnerableHeat = 64;
inline constexpr int32_t kMaxHeat = 256;

// Byte offsets of the boss's colours in the sprite palette data.
inline constexpr int kFleshColours = 7590;     // the flesh (palette palBiggieFlesh)
inline constexpr int kFleshHotColours = 7622;  // glowing under the laser
inline constexpr int kFleshFlashColours = 7654;  // the hard hurt flash
inline constexpr int kFleshPaleColours = 7686;   // the soft hurt flash
inline constexpr int kShardColours = 1192;       // the core shards, cold (9 colours)
inline constexpr int kShardHotColours = 1238;    // and hot (16)

// Made zeroed by the system framework.
struct BiggieSys : drune::systems::System {
    uint16_t hurtFlash;     // frames left of the flesh's flash
    int64_t fleshBank;      // sprite bank of the flesh palette
    int32_t laserGlow;      // 0..256, the face's
    uint8_t veinBroken[2];
    int64_t darkenTimer;    // 30 after a theft, down to -20
    bool drillContact;  // the drill has reached the core: health drains
    bool drilling;      // the drill's beam is strong this frame
    bool stayHeated;
    int32_t heat;           // 0..256; above 64 the big shard can be hurt
    int64_t shardBank;
    uint8_t laserCancel[2];  // [0] stops the drill hull, [1] the face's laser
    drune::systems::rumbler::Rumble* rumble;
    int32_t spikeRiseVolume;  // loudest spike that began warning this frame
    int32_t spikeFallVolume;  // loudest spike that began sinking this frame
};

struct State {
    BiggieSys* biggieSys = nullptr;
    uint8_t biggiePhase = 0;  // 0 before the fight, 1 fire, 2 thefts, 3+ the final part
    uint8_t biggieLaps = 0;
    int16_t biggieHealth = 0;
    uint16_t globalBiggieFlags = 0;
    // The checkpoint; valid once a backup has been taken.
    uint16_t bakGlobalBiggieFlags = 0;
    int16_t bakBiggieHealth = 0;
    uint8_t bakBiggiePhase = 0;
    uint8_t bakBiggieLaps = 0;
    bool backupValid = false;
    uint8_t biggieMusic = kDefaultSong;
    uint8_t biggieOstrovanZoneSwitchStates = 0;  // switch groups 0..2 kept from the bears' interference
    bool operator==(const State&) const = default;
};
extern State state;

// Hurt-flash blend weights (of 32) by frame modulo 12.
extern const uint8_t alphas[12];

// The system is open (the level's face made it).
inline BiggieSys* sys() { return state.biggieSys; }

// The song of the level: 81 while the phase is 2 or less (and kept),
// afterwards what the scripts chose.
drune::audio::Music chooseBiggieMusic();
bool biggieBlockadesActive();
// The arena's blockade cells for the phase: the four-cell plug solid from
// phase 3, the one-way ledge until then.
void setupBiggieBlockades();
void biggieStartFire();
void biggieStartFireAndRaiseCamera();
void biggieStopFire();

void backupBiggieState();
void restoreBiggieState();
// Health down by amount while above 0; at 0 or below it stays at 1 unless
// the drill is drilling (then 0). Shown on the bar.
void takeBiggieHealth(int16_t amount);
bool biggieCoreShardVulnerable();
void biggieCoreShardStayHeated(bool on);
void forceCancelLaserDrill();
void biggieResetVeins();
void includeDarkenedLayers();
void excludeDarkenedLayers();

// A spike that began warning (rise) or sinking (fall) this frame at volume
// v (0..256): the loudest of each plays once in the system's next update.
void noteSpikeRise(int32_t v);
void noteSpikeFall(int32_t v);

// The boss's health bar shows the health (when the bar is open).
void showHealth();

void moduleInit();

}  // namespace actors::biggie

void openBiggieSys();
