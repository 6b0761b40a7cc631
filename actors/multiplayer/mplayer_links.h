// What the two players need of the two-player parts built around them: the
// altars, whose state goes with a checkpoint. The players' hurts and deaths
// are tallied here for the tests that put creatures against them.
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer::links {

// ---- altars: their state goes with a checkpoint
void saveMAltarData();
void saveMAltarDataAllItems();

// ---- the tally of hurts and deaths, by player
namespace tally {
struct Counts {
    int hurts[kPlayers] = {};
    uint8_t lastHurtKind[kPlayers] = {};
    int deaths[kPlayers] = {};
    bool operator==(const Counts&) const = default;
};
extern Counts counts;
}  // namespace tally

void moduleInit();

}  // namespace actors::multiplayer::mplayer::links
