// What the two players need of the two-player parts built around them: the
// altars, whose state goes with a checkpoint. The players' hurts and deaths
// are counted here, for tests.
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer::links {

// ---- altars: their state goes with a checkpoint
void saveMAltarData();
void saveMAltarDataAllItems();

namespace standin {
struct Calls {
    int hurts[kPlayers] = {};
    uint8_t lastHurtKind[kPlayers] = {};
    int deaths[kPlayers] = {};
    bool operator==(const Calls&) const = default;
};
extern Calls calls;
}  // namespace standin

void moduleInit();

}  // namespace actors::multiplayer::mplayer::links
