// The big dust clouds of arrivals and departures: the puff under the ship
// as it gets ready, the burst when it lifts off, and tall columns where
// characters teleport or land. One animation shown at one to three places.
// Two systems: shipDustFxSys (order 205) steps the animation, its companion
// shipDustFxDrawSys (order 99) draws it. Every level's show opens both; the
// graphics are loaded only when a caller asks (loadShipDust) and stay until
// unloadShipDust or the close.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"

namespace systems::shipdustfx {

inline constexpr int kMaxPositions = 3;
inline constexpr int16_t kNotLoaded = -1;

struct DustPosition {
    uint32_t x = 0;  // world pixels
    uint32_t y = 0;
    bool operator==(const DustPosition&) const = default;
};

struct State {
    int16_t dustTid = kNotLoaded;  // first of the 32 sprite tiles while loaded
    drune::anims::AnimState dustAnim = {};
    DustPosition dustPositions[kMaxPositions] = {};
    int16_t dustCount = 0;
    uint32_t dustObj[3] = {};  // template sprite words: shape, size, tile | bank | priority
    drune::systems::rumbler::Rumble* dustRumble = nullptr;
    drune::systems::System* shipDustFxSys = nullptr;
    drune::systems::System* shipDustFxDrawSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& dustTid = state.dustTid;
inline constexpr auto& dustAnim = state.dustAnim;
inline constexpr auto& dustCount = state.dustCount;

// A position packed as x in the low and y in the high 32 bits (world pixels).
constexpr uint64_t packPosition(uint32_t x, uint32_t y) { return static_cast<uint64_t>(y) << 32 | x; }

bool loaded();
// Takes the tiles, the palette and the rumble once; a second call does nothing.
void loadShipDust();
// Gives them back; nothing while not loaded.
void unloadShipDust();

// The puff and the burst at one place, without rumble.
void createShipDustPuff(uint64_t position, int priority);
void createShipDustBurst(uint64_t position, int priority);
// A tall burst at one place or at up to three (more are clamped to three),
// with the dust rumble; replaces whatever dust was playing. While the dust is
// not loaded the burst starts but nothing rumbles (and nothing is drawn).
void createShipDustTallBurst(uint64_t position, int priority);
void createShipDustTallBursts(const uint64_t* positions, int n, int priority);

// The two systems' closes, which a few scripts call directly.
void shipDustFxSys_Procs_close(drune::systems::System* sys);
void shipDustFxDrawSys_Procs_close(drune::systems::System* sys);

void moduleInit();

}  // namespace systems::shipdustfx

void openShipDustFxSys();
