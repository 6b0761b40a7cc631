// The two-player props' hall (the test build's level 61), as the first
// room of the temple's mission: both players' keys come from the script
// below, read from where the players are and what they do, so each step
// waits for the last one's outcome:
// - both walk east through the altar, the robot first: each gives an item
//   (the shield, the jetpack), the altar closes behind them;
// - the hero walks on over the drill power-up to the help point and holds
//   Up until the help page opens; a while later confirms it away;
// - the robot walks on over the pawstar and the checkpoint pad to the
//   drop door, the hero follows; both on it, it opens and drops them into
//   the room below.
// Both players play on two pads (two_players_script.h).
#define TWOPLAYERS_ON_PADS
#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "gameinput.h"
#include "missions.h"
#include "systems/overlay/helppopup.h"
#include "tests/actors/probe/two_players_script.h"

namespace {

namespace mp = actors::multiplayer::mplayer;

constexpr uint32_t key(gameinput::GameKey k) { return 1u << k; }
constexpr uint32_t R = key(gameinput::gkRight), U = key(gameinput::gkUp), D = key(gameinput::gkDown), OK = key(gameinput::gkConfirm);

// The hall (pixels, centres).
constexpr int32_t kPastAltar = 320, kHelpPoint = 456, kDoorWest = 720, kDoorEast = 752;
constexpr int kPageFrames = 90;  // how long the hero reads the page
constexpr int64_t kTempleMission = 4;

enum Phase { phStart, phThroughAltar, phToHelp, phReading, phToDoor, phDropped };
Phase phase = phStart;
int frame = 0, waited = 0;

int32_t centre(const mp::MPlayer& p) { return (p.body.x >> 8) + p.body.w / 2; }

// Runs east toward x (the body's centre), stopping within 3 px.
uint32_t walkTo(const mp::MPlayer& p, int32_t x) { return x - centre(p) > 3 ? R : 0; }

void playScript(uint32_t& keys0, uint32_t& keys1) {
    keys0 = keys1 = 0;
    if (!mp::mplayerSys) return;
    ++frame;
    const mp::MPlayer& p0 = mp::mplayers[0];
    const mp::MPlayer& p1 = mp::mplayers[1];
    switch (phase) {
        case phStart:
            // Each pad touched once, the hero's first, so each claims its player.
            if (frame >= 10 && frame < 12) keys0 = D;
            if (frame >= 16 && frame < 18) keys1 = D;
            if (frame > 40) phase = phThroughAltar;
            break;
        case phThroughAltar:
            // The robot ahead; the hero a step behind it.
            keys1 = walkTo(p1, kPastAltar + 24);
            keys0 = centre(p1) > 230 ? walkTo(p0, kPastAltar) : 0;
            if (!keys0 && !keys1) phase = phToHelp;
            break;
        case phToHelp:
            keys0 = walkTo(p0, kHelpPoint);
            if (!keys0 && p0.onFloor) keys0 = U;  // held until the page opens
            if (systems::overlay::helppopup::isShowingHelpPopup()) phase = phReading;
            break;
        case phReading:
            if (++waited == kPageFrames) keys0 = OK;
            if (waited > kPageFrames && !systems::overlay::helppopup::isShowingHelpPopup()) phase = phToDoor;
            break;
        case phToDoor:
            keys1 = walkTo(p1, kDoorEast);
            keys0 = centre(p1) > 600 ? walkTo(p0, kDoorWest) : 0;
            if ((p0.body.y >> 8) > 800 && (p1.body.y >> 8) > 800) phase = phDropped;
            break;
        case phDropped: break;
    }
}

}  // namespace

void probe::scriptedKeys(uint32_t& keys0, uint32_t& keys1) { playScript(keys0, keys1); }

// Played on two pads through the runner (a help page is confirmed away by a
// newly pressed key, which only the runner's input path reads as such).
const probe::Fixture probe::fixture = {
    .level = 61,
    .beforeLevel =
        [] {
            gameinput::beginMultiplayerGameInput(false);
            missions::beginMission(kTempleMission);
        },
    .runnerInput = true,
};
