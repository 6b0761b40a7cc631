// Gamepad rumble. Content takes rumble slots (or uses a player's quick
// rumble), sets a strength that holds for some frames and then decays to a
// floor; once a frame the rumbler adds up what each player feels and sends
// one strength per enabled player to the runner (256 = full).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/systems/rumbler_players.h"

// Opens the rumbler as a standing global system (boot).
void openRumblerSys(bool gameBoyPlayer);

namespace drune::systems::rumbler {

struct Rumble {
    uint8_t active;
    int32_t strength;  // 256 = full
    int32_t decay;     // lost per frame once the hold has run out
    int32_t floor;     // the decay stops here
    int64_t hold;      // frames left before the decay starts
    uint8_t playerIds; // bit p: player p feels it
};

inline constexpr int kRumbleSlots = 32;

struct Rumbler : System {
    Rumble quick[2];  // player 0's, player 1's
    Rumble slots[kRumbleSlots];
};

struct RumblerState {
    Rumbler* rumblerSys = nullptr;
    // Players of a rumble made for player -1 (1: player 0 only, 3: both).
    uint8_t defaultRumblePlayerIds = 1;
    bool operator==(const RumblerState&) const = default;
};
extern RumblerState state;

inline constexpr auto& rumblerSys = state.rumblerSys;
inline constexpr auto& defaultRumblePlayerIds = state.defaultRumblePlayerIds;

// -1: the default players; p: player p alone.
uint8_t toIdSet(int player);

// The lowest free slot, or nil when all are taken.
Rumble* createRumble(int player);
// Frees the slot and clears the holder's pointer; nil is accepted.
void destroyRumble(Rumble*& rumble);
void setRumble(Rumble* rumble, int32_t strength, int32_t decay, int64_t hold, int32_t floor);

// createRumbleIndex's answer when every slot is taken.
inline constexpr int kNoRumbleIndex = -1;
int createRumbleIndex(int player);
// Both ignore kNoRumbleIndex and any other index outside the slots.
void destroyRumbleIndex(int index);
void setIndexRumble(int index, int32_t strength, int32_t decay, int64_t hold, int32_t floor);

// One slot each for player 0 and player 1 (either nil when none was free).
struct RumblePair {
    Rumble* player0;
    Rumble* player1;
};
RumblePair createRumbles();
void destroy(RumblePair& pair);

// Overwrites the quick rumble of each player (0 or 1) in toIdSet(player).
void quickRumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor, int player);

void setRumbleMultiplayer(bool both);
bool getRumbleMultiplayer();

// One frame of one rumble: the hold counts down, then the strength decays.
void updateRumble(Rumble& rumble);

bool isOpen();
// Module state at load.
void moduleInit();

}  // namespace drune::systems::rumbler
