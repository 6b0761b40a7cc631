// One two-player player's frame: the platforming it shares with the single
// player, read through its own keys, and its sprite.
#pragma once

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer::frame {

void update(MPlayer& p);
void draw(MPlayer& p);

}  // namespace actors::multiplayer::mplayer::frame
