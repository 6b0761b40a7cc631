// One two-player player's frame: the platforming it shares with the single
// player, read through its own keys, and its sprite.
#pragma once

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer::frame {

// The frame step (probes, cell effects, the mode's routine).
void update(MPlayer& p);
// The colour fade: the chosen palette, or in a borrowed bank faded toward
// fadeColor while the fade is on (no flash when no bank is free).
void updateFader(MPlayer& p);
// gkBark pressed with the cooldown over: a bark bubble above the player.
void updateBarking(MPlayer& p);
// The sprite (after both players' frames).
void draw(MPlayer& p);
// The graphic whose frames the player's sprite shows.
uint16_t sheetOf(const MPlayer& p);

}  // namespace actors::multiplayer::mplayer::frame
