// The two-player records for tests that put players where they want them:
// fresh records and the tally of hurts, and a shrunk form to mark a player shrunk.
#pragma once

#include "actors/multiplayer/mdodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/mplayer_links.h"
#include "drune/systems.h"
#include "systems/actors.h"

namespace testsupport::two_players {

namespace mp = actors::multiplayer::mplayer;

inline mp::MPlayer& rec(int i) { return mp::mplayers[i & 1]; }
inline auto& tally() { return mp::links::tally::counts; }

// Both records as the module starts them, and the tally at 0.
inline void reset() {
    mp::moduleInit();
    mp::links::moduleInit();
}

namespace detail {
inline const char* stillName() { return "mplayerSys (held still)"; }
inline constexpr drune::systems::SystemProcs kStill = {.close = mp::sysClose, .getName = stillName};
}  // namespace detail

// Player i shrunk (an active shrunk form in an unlinked slot: never updated
// or drawn, holding no tiles or colours) or back at full size.
inline void setShrunk(int i, bool shrunk) {
    if (!shrunk) {
        rec(i).mdodarov = {};
        return;
    }
    if (rec(i).mdodarov) return;
    namespace md = actors::multiplayer::mdodarov;
    systems::actors::Actor* a = systems::actors::takeSlot(&md::MDodarovImpl);
    md::MDodarov& m = systems::actors::startData<md::MDodarov>(a);
    m.form.state = actors::dodarov::msPlaying;
    m.plr = &rec(i);
    rec(i).mdodarov = systems::actors::ActorRef(a);
}

// The open two-player system keeps only its close: the records stay where a
// test puts them (no frame moves them, no sprite is drawn), for tests of
// what other things do to the players.
inline void holdStill() {
    if (mp::mplayerSys) mp::mplayerSys->procs = &detail::kStill;
}

}  // namespace testsupport::two_players
