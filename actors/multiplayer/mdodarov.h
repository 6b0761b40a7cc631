// A two-player player's shrunk form: the small figure a player becomes
// while shrunk, one actor per shrunk player (kind "MDodarov"). It walks,
// hops, falls and fires peas as the single player's mini form does
// (actors/dodarov.h), for the player it is bound to: that player's keys,
// record and colours. Player 0 is the small hero, player 1 the small robot.
// While a script runs the player's time small never runs out.
#pragma once

#include <cstdint>

#include "actors/dodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "systems/actors.h"

namespace actors::multiplayer::mdodarov {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using mplayer::MPlayer;

extern const ActorImpl MDodarovImpl;

inline constexpr int64_t kShrinkFrames = 420;

struct MDodarov {
    static constexpr const ActorImpl* kind = &MDodarovImpl;
    ::actors::dodarov::Dodarov form = {};  // first: the figure both kinds share
    MPlayer* plr = nullptr;
};

// Binds the form to its player: the player's mdodarov and 420 frames small,
// the player's colours (graphic 45 + id) and frames, and the jetless set of
// animations when the player has no jet.
void setMPlayer(Actor* a, MPlayer& player);
MPlayer* plr(Actor* a);

// What both kinds share, under the names the players call.
using ::actors::dodarov::die;
using ::actors::dodarov::doOutro;
using ::actors::dodarov::faceLeft;
using ::actors::dodarov::faceRight;
using ::actors::dodarov::facingLeft;
using ::actors::dodarov::playEnterDoor;
using ::actors::dodarov::resetAnim;
using ::actors::dodarov::setAnim;
using ::actors::dodarov::setAnimSet;
using ::actors::dodarov::skipIntro;

// The form's state (DodarovState: 0 intro .. 4 door).
uint8_t stateOf(Actor* a);

}  // namespace actors::multiplayer::mdodarov
